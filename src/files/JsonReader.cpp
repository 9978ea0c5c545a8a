#include "JsonReader.h"

#include <QJsonParseError>

#include <cmath>

namespace {

QString typeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("wartość logiczna");
    case QJsonValue::Double:
        return QStringLiteral("liczba");
    case QJsonValue::String:
        return QStringLiteral("tekst");
    case QJsonValue::Array:
        return QStringLiteral("tablica");
    case QJsonValue::Object:
        return QStringLiteral("obiekt");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("brak wartości");
}

[[noreturn]] void wrongType(const QString &path, const QJsonValue &v, const QString &expected)
{
    FailAt(path, QStringLiteral("oczekiwano: %1, jest: %2").arg(expected, typeName(v)));
}

void checkCapacity(const QJsonArray &a, qsizetype capacity, const QString &path)
{
    if (a.size() > capacity)
        FailAt(
            path,
            QStringLiteral("%1 elementów, a mieści się najwyżej %2").arg(a.size()).arg(capacity));
}

} // namespace

QJsonObject ParseProjectJson(const QByteArray &bytes)
{
    QByteArray utf8;
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) {
        const qsizetype units = (bytes.size() - 2) / 2;
        if ((bytes.size() - 2) % 2)
            throw TJsonFormatError{QStringLiteral("Tekst UTF-16 ma nieparzystą liczbę bajtów")};
        QString text(units, Qt::Uninitialized);
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
        utf8 = text.toUtf8();
    } else {
        // Each byte is the character with the same code. Files we write are 7-bit, which is
        // already UTF-8; only a document with bytes above 127 needs widening.
        bool ascii = true;
        for (char c : bytes) {
            if (uchar(c) >= 0x80) {
                ascii = false;
                break;
            }
        }
        utf8 = ascii ? bytes : QString::fromLatin1(bytes).toUtf8();
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError)
        throw TJsonFormatError{QStringLiteral("Dokument nie jest poprawnym JSON-em (%1, znak %2)")
                                   .arg(error.errorString())
                                   .arg(error.offset)};
    if (!doc.isObject())
        throw TJsonFormatError{QStringLiteral("Dokument JSON nie jest obiektem")};
    return doc.object();
}

void FailAt(const QString &path, const QString &detail)
{
    if (path.isEmpty())
        throw TJsonFormatError{detail};
    throw TJsonFormatError{QStringLiteral("Element \"%1\": %2").arg(path, detail)};
}

qint64 CheckedInt(const QJsonValue &v, qint64 min, qint64 max, const QString &path)
{
    if (v.isNull() || v.isUndefined())
        return 0;
    if (!v.isDouble())
        wrongType(path, v, QStringLiteral("liczba całkowita"));
    const double d = v.toDouble();
    if (d != std::trunc(d))
        FailAt(path, QStringLiteral("%1 nie jest liczbą całkowitą").arg(d));
    if (d < double(min) || d > double(max))
        FailAt(
            path,
            QStringLiteral("wartość %1 poza zakresem %2..%3").arg(d, 0, 'f', 0).arg(min).arg(max));
    return qint64(d);
}

TJsonIn::TJsonIn(QJsonObject object, QString path)
    : fObject(std::move(object)), fPath(std::move(path))
{}

QString TJsonIn::PathOf(const char *key) const
{
    if (fPath.isEmpty())
        return QString::fromLatin1(key);
    return fPath + QLatin1Char('.') + QLatin1StringView(key);
}

QJsonValue TJsonIn::member(const char *key) const
{
    return fObject.value(QLatin1StringView(key));
}

bool TJsonIn::Has(const char *key) const
{
    const QJsonValue v = member(key);
    return !v.isUndefined() && !v.isNull();
}

qint64 TJsonIn::Int(const char *key, qint64 min, qint64 max) const
{
    const QJsonValue v = member(key);
    if (v.isUndefined() || v.isNull())
        return 0;
    return CheckedInt(v, min, max, PathOf(key));
}

qint32 TJsonIn::Int32(const char *key) const
{
    return qint32(Int(key, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

bool TJsonIn::Bool(const char *key) const
{
    const QJsonValue v = member(key);
    if (v.isUndefined() || v.isNull())
        return false;
    if (!v.isBool())
        wrongType(PathOf(key), v, QStringLiteral("wartość logiczna"));
    return v.toBool();
}

QString TJsonIn::String(const char *key) const
{
    const QJsonValue v = member(key);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        wrongType(PathOf(key), v, QStringLiteral("tekst"));
    return v.toString();
}

std::optional<TJsonIn> TJsonIn::OptObject(const char *key) const
{
    const QJsonValue v = member(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isObject())
        wrongType(PathOf(key), v, QStringLiteral("obiekt"));
    return TJsonIn(v.toObject(), PathOf(key));
}

std::optional<QJsonArray> TJsonIn::OptArray(const char *key, qsizetype capacity) const
{
    const QJsonValue v = member(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray())
        wrongType(PathOf(key), v, QStringLiteral("tablica"));
    QJsonArray a = v.toArray();
    checkCapacity(a, capacity, PathOf(key));
    return a;
}

TJsonIn TJsonIn::ReqObject(const char *key) const
{
    if (auto o = OptObject(key))
        return *o;
    Fail(QStringLiteral("brak wymaganej sekcji \"%1\"").arg(QLatin1StringView(key)));
}

QJsonArray TJsonIn::ReqArray(const char *key, qsizetype capacity) const
{
    if (auto a = OptArray(key, capacity))
        return *a;
    Fail(QStringLiteral("brak wymaganej sekcji \"%1\"").arg(QLatin1StringView(key)));
}

void TJsonIn::Fail(const QString &detail) const
{
    FailAt(fPath, detail);
}

QString ElementPath(const QString &arrayPath, qsizetype i)
{
    return arrayPath + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
}

qint64 ElementInt(const QJsonArray &array, qsizetype i, qint64 min, qint64 max,
                  const QString &arrayPath)
{
    const QJsonValue v = array.at(i);
    if (v.isDouble()) {
        // The common case (and the hot loop of phase transition tables): a plain integer.
        const double d = v.toDouble();
        if (d >= double(min) && d <= double(max) && d == std::trunc(d))
            return qint64(d);
    }
    return CheckedInt(v, min, max, ElementPath(arrayPath, i));
}

QString ElementString(const QJsonArray &array, qsizetype i, const QString &arrayPath)
{
    const QJsonValue v = array.at(i);
    if (v.isNull())
        return {};
    if (!v.isString())
        wrongType(ElementPath(arrayPath, i), v, QStringLiteral("tekst"));
    return v.toString();
}

TJsonIn ElementObject(const QJsonArray &array, qsizetype i, const QString &arrayPath)
{
    const QJsonValue v = array.at(i);
    if (!v.isObject())
        wrongType(ElementPath(arrayPath, i), v, QStringLiteral("obiekt"));
    return TJsonIn(v.toObject(), ElementPath(arrayPath, i));
}

QJsonArray ElementArray(const QJsonArray &array, qsizetype i, qsizetype capacity,
                        const QString &arrayPath)
{
    const QJsonValue v = array.at(i);
    if (!v.isArray())
        wrongType(ElementPath(arrayPath, i), v, QStringLiteral("tablica"));
    QJsonArray a = v.toArray();
    checkCapacity(a, capacity, ElementPath(arrayPath, i));
    return a;
}
