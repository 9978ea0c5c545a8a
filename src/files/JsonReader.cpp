#include "files/JsonReader.h"

#include "files/ProjectContainer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

QString typeName(const element &v)
{
    switch (v.type()) {
    case element_type::NULL_VALUE:
        return QStringLiteral("null");
    case element_type::BOOL:
        return QStringLiteral("wartość logiczna");
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        return QStringLiteral("liczba");
    case element_type::STRING:
        return QStringLiteral("tekst");
    case element_type::ARRAY:
        return QStringLiteral("tablica");
    case element_type::OBJECT:
        return QStringLiteral("obiekt");
    }
    return QStringLiteral("brak wartości");
}

[[noreturn]] void wrongType(const QString &path, const element &v, const QString &expected)
{
    FailAt(path, QStringLiteral("oczekiwano: %1, jest: %2").arg(expected, typeName(v)));
}

void checkCapacity(const TJsonArray &a, qsizetype capacity, const QString &path)
{
    if (a.size() > capacity)
        FailAt(
            path,
            QStringLiteral("%1 elementów, a mieści się najwyżej %2").arg(a.size()).arg(capacity));
}

[[noreturn]] void outOfRange(double d, qint64 min, qint64 max, const QString &path)
{
    FailAt(path,
           QStringLiteral("wartość %1 poza zakresem %2..%3").arg(d, 0, 'f', 0).arg(min).arg(max));
}

// An integer within min..max; a number with a fraction or outside the range is refused.
qint64 checkedInt(const element &v, qint64 min, qint64 max, const QString &path)
{
    switch (v.type()) {
    case element_type::NULL_VALUE:
        return 0;
    case element_type::INT64: {
        const qint64 i = int64_t(v);
        if (i < min || i > max)
            outOfRange(double(i), min, max, path);
        return i;
    }
    case element_type::UINT64:
        // Only numbers above the signed range come as unsigned.
        outOfRange(double(uint64_t(v)), min, max, path);
    case element_type::DOUBLE: {
        const double d = double(v);
        if (d != std::trunc(d))
            FailAt(path, QStringLiteral("%1 nie jest liczbą całkowitą").arg(d));
        if (d < double(min) || d > double(max))
            outOfRange(d, min, max, path);
        return qint64(d);
    }
    default:
        wrongType(path, v, QStringLiteral("liczba całkowita"));
    }
}

// A number with at most two decimal places, as hundredths.
qint32 checkedHundredths(const element &v, qint32 min, qint32 max, const QString &path)
{
    double d = 0;
    switch (v.type()) {
    case element_type::INT64:
        d = double(int64_t(v));
        break;
    case element_type::DOUBLE:
        d = double(v);
        break;
    case element_type::UINT64:
        d = double(uint64_t(v));
        break;
    default:
        wrongType(path, v, QStringLiteral("liczba"));
    }
    // The parser gives the nearest double; a value written with two places is within a
    // rounding error of a whole number of hundredths, one with more places is not.
    const double scaled = d * 100.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e9)
        FailAt(path, QStringLiteral("wartość %1 poza zakresem").arg(d));
    const double whole = std::round(scaled);
    if (std::fabs(scaled - whole) > 1e-6)
        FailAt(path,
               QStringLiteral("%1 ma więcej niż dwa miejsca po przecinku").arg(d, 0, 'g', 12));
    const qint32 hundredths = qint32(whole);
    if (hundredths < min || hundredths > max)
        FailAt(path, QStringLiteral("wartość %1 poza zakresem %2..%3")
                         .arg(d, 0, 'g', 12)
                         .arg(min / 100.0, 0, 'f', 1)
                         .arg(max / 100.0, 0, 'f', 1));
    return hundredths;
}

QString text(const element &v)
{
    const std::string_view s = std::string_view(v);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Whether any byte is above 127, eight bytes at a time.
bool hasHighBytes(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    quint64 any = 0;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; p != end; ++p)
        any |= quint64(uchar(*p));
    return (any & 0x8080808080808080ULL) != 0;
}

// Length of the UTF-8 sequence that starts at p (end excluded), 0 when it is not one: no
// overlong forms, no surrogates, nothing above U+10FFFF.
int utf8SequenceLength(const uchar *p, const uchar *end)
{
    const uchar b = p[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80, high = 0xBF; // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// Refuses bytes that are no UTF-8, naming where the first such sequence starts.
void checkUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *const end = p + bytes.size();
    int line = 1, column = 1;
    while (p != end) {
        const int length = utf8SequenceLength(p, end);
        if (length == 0)
            throw TJsonFormatError{
                QStringLiteral("Dokument nie jest poprawnym tekstem UTF-8 (wiersz %1, kolumna %2)")
                    .arg(line)
                    .arg(column)};
        if (*p == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        p += length;
    }
}

// bytes as UTF-8 with the padding the parser reads ahead into.
QByteArray paddedUtf8(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    utf8.reserve(utf8.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    return utf8;
}

} // namespace

namespace {

struct TSharedParser
{
    simdjson::dom::parser parser;
    bool busy = false;
};

thread_local TSharedParser sharedParser;

} // namespace

TJsonDocument::~TJsonDocument()
{
    if (fParser == &sharedParser.parser)
        sharedParser.busy = false;
}

TJsonDocument::TJsonDocument(TJsonDocument &&other) noexcept
    : fParser(std::exchange(other.fParser, nullptr)), fOwnParser(std::move(other.fOwnParser)),
      fRoot(other.fRoot)
{}

TJsonDocument ParseProjectJson(const QByteArray &bytes, TDocumentText textKind)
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
        utf8 = paddedUtf8(text);
    } else if (textKind == TDocumentText::Utf8) {
        // An editor may start the text with the byte-order mark; JSON itself has none.
        const QByteArrayView body =
            bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : bytes;
        checkUtf8(body);
        utf8.reserve(body.size() + qsizetype(simdjson::SIMDJSON_PADDING));
        utf8.append(body);
    } else if (hasHighBytes(bytes)) {
        // Each byte is the character with the same code. Files we write are 7-bit, which is
        // already UTF-8; only a document with bytes above 127 needs widening.
        utf8 = paddedUtf8(QString::fromLatin1(bytes));
    } else if (const_cast<QByteArray &>(bytes).data_ptr().freeSpaceAtEnd() >=
               qsizetype(simdjson::SIMDJSON_PADDING)) {
        // (Qt 6.4 offers the spare room at the end only through the non-const accessor, which
        // neither detaches nor changes anything.)
        utf8 = bytes;
    } else {
        utf8.reserve(bytes.size() + qsizetype(simdjson::SIMDJSON_PADDING));
        utf8.append(bytes);
    }

    TJsonDocument doc;
    if (!sharedParser.busy) {
        sharedParser.busy = true;
        doc.fParser = &sharedParser.parser;
    } else {
        doc.fOwnParser = std::make_unique<simdjson::dom::parser>();
        doc.fParser = doc.fOwnParser.get();
    }
    simdjson::dom::parser &parser = *doc.fParser;
    const size_t length = size_t(utf8.size());
    if (parser.capacity() < length) {
        // The parser's sizes, as it allocates them itself: a tape entry per input byte at
        // most, and the unescaped strings.
        if (parser.allocate(length) == simdjson::SUCCESS) {
            AdviseHugePages(parser.doc.tape.get(), (length + 3) * sizeof(uint64_t));
            AdviseHugePages(parser.doc.string_buf.get(), 5 * length / 3);
        }
    }
    element root;
    const simdjson::error_code error = parser.parse(utf8.constData(), length, false).get(root);
    if (error)
        throw TJsonFormatError{QStringLiteral("Dokument nie jest poprawnym JSON-em (%1)")
                                   .arg(QString::fromUtf8(simdjson::error_message(error)))};
    if (root.get(doc.fRoot) != simdjson::SUCCESS)
        throw TJsonFormatError{QStringLiteral("Dokument JSON nie jest obiektem")};
    return doc;
}

void FailAt(const QString &path, const QString &detail)
{
    if (path.isEmpty())
        throw TJsonFormatError{detail};
    throw TJsonFormatError{QStringLiteral("Element \"%1\": %2").arg(path, detail)};
}

TJsonIn::TJsonIn(TJsonObject object, QString path) : fObject(object), fPath(std::move(path)) {}

QString TJsonIn::PathOf(const char *key) const
{
    if (fPath.isEmpty())
        return QString::fromLatin1(key);
    return fPath + QLatin1Char('.') + QLatin1StringView(key);
}

std::optional<element> TJsonIn::member(const char *key) const
{
    if (!fObject.valid)
        return std::nullopt;
    element v;
    if (fObject.object.at_key(key).get(v) != simdjson::SUCCESS || v.is_null())
        return std::nullopt;
    return v;
}

bool TJsonIn::Has(const char *key) const
{
    return member(key).has_value();
}

qint64 TJsonIn::Int(const char *key, qint64 min, qint64 max) const
{
    const std::optional<element> v = member(key);
    if (!v)
        return 0;
    if (v->type() == element_type::INT64) {
        const qint64 i = int64_t(*v);
        if (i >= min && i <= max)
            return i;
    }
    return checkedInt(*v, min, max, PathOf(key));
}

qint32 TJsonIn::Int32(const char *key) const
{
    return qint32(Int(key, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint32 TJsonIn::Hundredths(const char *key, qint32 min, qint32 max) const
{
    const std::optional<element> v = member(key);
    if (!v)
        FailAt(PathOf(key), QStringLiteral("brak wartości"));
    return checkedHundredths(*v, min, max, PathOf(key));
}

bool TJsonIn::Bool(const char *key) const
{
    const std::optional<element> v = member(key);
    if (!v)
        return false;
    if (!v->is_bool())
        wrongType(PathOf(key), *v, QStringLiteral("wartość logiczna"));
    return bool(*v);
}

QString TJsonIn::String(const char *key) const
{
    const std::optional<element> v = member(key);
    if (!v)
        return {};
    if (!v->is_string())
        wrongType(PathOf(key), *v, QStringLiteral("tekst"));
    return text(*v);
}

std::optional<TJsonIn> TJsonIn::OptObject(const char *key) const
{
    const std::optional<element> v = member(key);
    if (!v)
        return std::nullopt;
    if (!v->is_object())
        wrongType(PathOf(key), *v, QStringLiteral("obiekt"));
    return TJsonIn(TJsonObject{simdjson::dom::object(*v), true}, PathOf(key));
}

std::optional<TJsonArray> TJsonIn::OptArray(const char *key, qsizetype capacity) const
{
    const std::optional<element> v = member(key);
    if (!v)
        return std::nullopt;
    if (!v->is_array())
        wrongType(PathOf(key), *v, QStringLiteral("tablica"));
    TJsonArray a{simdjson::dom::array(*v)};
    checkCapacity(a, capacity, PathOf(key));
    return std::optional<TJsonArray>(std::move(a));
}

TJsonIn TJsonIn::ReqObject(const char *key) const
{
    if (auto o = OptObject(key))
        return *o;
    Fail(QStringLiteral("brak wymaganej sekcji \"%1\"").arg(QLatin1StringView(key)));
}

TJsonArray TJsonIn::ReqArray(const char *key, qsizetype capacity) const
{
    if (auto a = OptArray(key, capacity))
        return std::move(*a);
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

bool ElementIsNull(const TJsonArray &array, qsizetype i)
{
    return array.at(i).is_null();
}

qint64 ElementInt(const TJsonArray &array, qsizetype i, qint64 min, qint64 max,
                  const QString &arrayPath)
{
    const element v = array.at(i);
    if (v.type() == element_type::INT64) {
        // The common case (and the hot loop of phase transition tables): a plain integer.
        const qint64 n = int64_t(v);
        if (n >= min && n <= max)
            return n;
    }
    return checkedInt(v, min, max, ElementPath(arrayPath, i));
}

QString ElementString(const TJsonArray &array, qsizetype i, const QString &arrayPath)
{
    const element v = array.at(i);
    if (v.is_null())
        return {};
    if (!v.is_string())
        wrongType(ElementPath(arrayPath, i), v, QStringLiteral("tekst"));
    return text(v);
}

TJsonIn ElementObject(const TJsonArray &array, qsizetype i, const QString &arrayPath)
{
    const element v = array.at(i);
    if (!v.is_object())
        wrongType(ElementPath(arrayPath, i), v, QStringLiteral("obiekt"));
    return TJsonIn(TJsonObject{simdjson::dom::object(v), true}, ElementPath(arrayPath, i));
}

qint32 ElementHundredths(const TJsonArray &array, qsizetype i, qint32 min, qint32 max,
                         const QString &arrayPath)
{
    return checkedHundredths(array.at(i), min, max, ElementPath(arrayPath, i));
}

TJsonArray ElementArray(const TJsonArray &array, qsizetype i, qsizetype capacity,
                        const QString &arrayPath)
{
    const element v = array.at(i);
    if (!v.is_array())
        wrongType(ElementPath(arrayPath, i), v, QStringLiteral("tablica"));
    TJsonArray a{simdjson::dom::array(v)};
    checkCapacity(a, capacity, ElementPath(arrayPath, i));
    return a;
}
