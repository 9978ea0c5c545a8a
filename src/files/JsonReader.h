// Reading side of the project file's JSON: the text rules of the file (UTF-16LE after a
// byte-order mark, otherwise one character per byte; a document kept as a text file is UTF-8)
// and typed access to members that turns
// every surprise in a document into a message naming the member, so that a damaged or foreign
// file is refused instead of being half-understood.
//
// The document is parsed once into simdjson's compact tape (no tree of Qt values is built); the
// readers then walk it member by member and fill the tables directly.
#pragma once

#include "files/ProjectJson.h"
#include "model/AnsiText.h"

#include <QString>

#include <simdjson.h>

#include <memory>
#include <optional>
#include <vector>

// What is wrong with a document. Thrown inside the file code only; the file reader turns it
// into the user's message.
struct TJsonFormatError
{
    QString detail;
};

// A JSON object of a parsed document; a default one is empty (every member missing).
struct TJsonObject
{
    simdjson::dom::object object;
    bool valid = false;
};

// A JSON array of a parsed document. The readers walk arrays front to back, so access keeps a
// cursor: the next element is reached in constant time, without a list of the elements.
class TJsonArray
{
public:
    TJsonArray() = default;
    explicit TJsonArray(simdjson::dom::array array)
        : fArray(array), fSize(qsizetype(array.size())), fCursor(array.begin())
    {}

    qsizetype size() const { return fSize; }
    bool isEmpty() const { return fSize == 0; }
    simdjson::dom::element at(qsizetype i) const
    {
        if (i < fPosition) {
            fCursor = fArray.begin();
            fPosition = 0;
        }
        for (; fPosition < i; ++fPosition)
            ++fCursor;
        return *fCursor;
    }

private:
    simdjson::dom::array fArray;
    qsizetype fSize = 0;
    mutable simdjson::dom::array::iterator fCursor;
    mutable qsizetype fPosition = 0;
};

// A parsed project document; the objects and arrays read from it are valid while it lives.
class TJsonDocument
{
public:
    TJsonDocument() = default;
    ~TJsonDocument();
    TJsonDocument(TJsonDocument &&other) noexcept;
    TJsonDocument &operator=(TJsonDocument &&) = delete;

    TJsonObject Root() const { return {fRoot, true}; }

private:
    friend TJsonDocument ParseProjectJson(const QByteArray &bytes, TDocumentText text);
    // The thread's parser, kept for the next document (its buffers are the size of the
    // largest document read), or one of its own while that one is in use.
    simdjson::dom::parser *fParser = nullptr;
    std::unique_ptr<simdjson::dom::parser> fOwnParser;
    simdjson::dom::object fRoot;
};

// Parses a project document. Throws TJsonFormatError when it is not standard JSON or its root
// is not an object, and, read as UTF-8, when a byte sequence is no UTF-8 (naming its line and
// column, counted in characters from 1).
TJsonDocument ParseProjectJson(const QByteArray &bytes, TDocumentText text = TDocumentText::Bytes);

// An object of the document with the path that leads to it ("Programs[2].Phases[0]").
class TJsonIn
{
public:
    TJsonIn(TJsonObject object, QString path);

    const QString &Path() const { return fPath; }
    QString PathOf(const char *key) const;

    // Present and not null.
    bool Has(const char *key) const;

    // Scalars: a missing (or null) member reads as 0, false or the empty text; a member of
    // another type, a fraction or a number outside min..max is refused.
    qint64 Int(const char *key, qint64 min, qint64 max) const;
    quint8 Byte(const char *key) const { return quint8(Int(key, 0, 255)); }
    qint32 Int32(const char *key) const;
    bool Bool(const char *key) const;
    QString String(const char *key) const;
    TAnsiString Ansi(const char *key) const { return TextToAnsi(String(key)); }
    // A required number with at most two decimal places within min..max (hundredths), as an
    // integer of hundredths; missing, of another type, with more places or outside is refused.
    qint32 Hundredths(const char *key, qint32 min, qint32 max) const;

    // Containers: nullopt when missing (or null); refused when of another type. Arrays longer
    // than capacity are refused: nothing is cut silently.
    std::optional<TJsonIn> OptObject(const char *key) const;
    std::optional<TJsonArray> OptArray(const char *key, qsizetype capacity) const;
    // The same, but a missing member is refused as a missing section.
    TJsonIn ReqObject(const char *key) const;
    TJsonArray ReqArray(const char *key, qsizetype capacity) const;

    [[noreturn]] void Fail(const QString &detail) const;

private:
    // The member, or nullopt when it is missing or null.
    std::optional<simdjson::dom::element> member(const char *key) const;

    TJsonObject fObject;
    QString fPath;
};

// Elements of an array whose path is arrayPath.
QString ElementPath(const QString &arrayPath, qsizetype i);
bool ElementIsNull(const TJsonArray &array, qsizetype i);
// The hot loops' check: true with the value when the element is a plain integer in min..max;
// otherwise ElementInt gives the value or the message (the path is built only then).
inline bool PlainElementInt(const TJsonArray &array, qsizetype i, qint64 min, qint64 max,
                            qint64 *value)
{
    const simdjson::dom::element v = array.at(i);
    if (v.type() != simdjson::dom::element_type::INT64)
        return false;
    int64_t n = 0;
    if (v.get_int64().get(n) != simdjson::SUCCESS)
        return false;
    *value = n;
    return n >= min && n <= max;
}
qint64 ElementInt(const TJsonArray &array, qsizetype i, qint64 min, qint64 max,
                  const QString &arrayPath);
QString ElementString(const TJsonArray &array, qsizetype i, const QString &arrayPath);
qint32 ElementHundredths(const TJsonArray &array, qsizetype i, qint32 min, qint32 max,
                         const QString &arrayPath);
TJsonIn ElementObject(const TJsonArray &array, qsizetype i, const QString &arrayPath);
// Nested array element, refused when longer than capacity.
TJsonArray ElementArray(const TJsonArray &array, qsizetype i, qsizetype capacity,
                        const QString &arrayPath);
[[noreturn]] void FailAt(const QString &path, const QString &detail);
