/*
 * Serializes Qt JSON values into the link's compact bytes by walking the value tree recursively
 * into one growing buffer. AppendValue dispatches on the type, sends strings and object keys
 * through the shared escaping routine and numbers through AppendNumber. The two public functions
 * only create the buffer and start the walk.
 */
#include "link/JsonFrames.h"

#include "model/JsonString.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// The frames escape U+007F as well (model/JsonString.h).
void AppendString(QByteArray &out, QStringView text)
{
    AppendJsonString(out, text, TJsonDel::Escaped);
}

void AppendNumber(QByteArray &out, double d)
{
    if (!std::isfinite(d)) {
        out.append("null"); // JSON has no infinity or NaN
        return;
    }
    // Integral values below 2^53 in magnitude, where every integer is exact in a double, print
    // without a fraction (3.0 gives 3, -0.0 gives 0). Everything else gets 17 significant digits
    // so it reads back as the same double, e.g. 0.1 gives 0.10000000000000001.
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) {
        out.append(QByteArray::number(qint64(d)));
        return;
    }
    out.append(QByteArray::number(d, 'g', 17));
}

void AppendValue(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        break;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double:
        // toInteger() yields 0 for a fractional value, so 2.5 compares unequal and goes to
        // AppendNumber, while 7.0 prints as 7 here.
        if (value.isDouble() && value.toDouble() == double(value.toInteger()))
            out.append(QByteArray::number(value.toInteger()));
        else
            AppendNumber(out, value.toDouble());
        break;
    case QJsonValue::String:
        AppendString(out, value.toString());
        break;
    case QJsonValue::Array: {
        out.append('[');
        bool first = true;
        for (const QJsonValue &element : value.toArray()) {
            if (!first)
                out.append(',');
            first = false;
            AppendValue(out, element);
        }
        out.append(']');
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        out.append('{');
        bool first = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!first)
                out.append(',');
            first = false;
            AppendString(out, it.key());
            out.append(':');
            AppendValue(out, it.value());
        }
        out.append('}');
        break;
    }
    }
}

} // namespace

QByteArray WriteJsonCompact(const QJsonValue &value)
{
    QByteArray out;
    AppendValue(out, value);
    return out;
}

QByteArray WriteJsonString(QStringView text)
{
    QByteArray out;
    AppendString(out, text);
    return out;
}
