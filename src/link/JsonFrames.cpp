#include "link/JsonFrames.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

void AppendString(QByteArray &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'"':
            out.append("\\\"");
            continue;
        case u'\\':
            out.append("\\\\");
            continue;
        case u'/':
            out.append("\\/");
            continue;
        case u'\b':
            out.append("\\b");
            continue;
        case u'\t':
            out.append("\\t");
            continue;
        case u'\n':
            out.append("\\n");
            continue;
        case u'\f':
            out.append("\\f");
            continue;
        case u'\r':
            out.append("\\r");
            continue;
        default:
            break;
        }
        if (c < 0x20 || c >= 0x7f) {
            const char escape[] = {
                '\\',       'u', hex[(c >> 12) & 15], hex[(c >> 8) & 15], hex[(c >> 4) & 15],
                hex[c & 15]};
            out.append(escape, sizeof escape);
        } else {
            out.append(char(c));
        }
    }
    out.append('"');
}

void AppendNumber(QByteArray &out, double d)
{
    if (!std::isfinite(d)) {
        out.append("null"); // JSON has no infinity or NaN
        return;
    }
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
