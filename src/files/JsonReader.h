// Reading side of the project file's JSON: the text rules of the file (UTF-16LE after a
// byte-order mark, otherwise one character per byte) and typed access to members that turns
// every surprise in a document into a message naming the member, so that a damaged or foreign
// file is refused instead of being half-understood.
#pragma once

#include "model/AnsiText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <optional>

// What is wrong with a document. Thrown inside the file code only; the file reader turns it
// into the user's message.
struct TJsonFormatError
{
    QString detail;
};

// Parses a project document. Throws TJsonFormatError when it is not standard JSON or its root
// is not an object.
QJsonObject ParseProjectJson(const QByteArray &bytes);

// An object of the document with the path that leads to it ("Programs[2].Phases[0]").
class TJsonIn
{
public:
    TJsonIn(QJsonObject object, QString path);

    const QJsonObject &Object() const { return fObject; }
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

    // Containers: nullopt when missing (or null); refused when of another type. Arrays longer
    // than capacity are refused: nothing is cut silently.
    std::optional<TJsonIn> OptObject(const char *key) const;
    std::optional<QJsonArray> OptArray(const char *key, qsizetype capacity) const;
    // The same, but a missing member is refused as a missing section.
    TJsonIn ReqObject(const char *key) const;
    QJsonArray ReqArray(const char *key, qsizetype capacity) const;

    [[noreturn]] void Fail(const QString &detail) const;

private:
    QJsonValue member(const char *key) const;

    QJsonObject fObject;
    QString fPath;
};

// Elements of an array whose path is arrayPath.
QString ElementPath(const QString &arrayPath, qsizetype i);
qint64 ElementInt(const QJsonArray &array, qsizetype i, qint64 min, qint64 max,
                  const QString &arrayPath);
QString ElementString(const QJsonArray &array, qsizetype i, const QString &arrayPath);
TJsonIn ElementObject(const QJsonArray &array, qsizetype i, const QString &arrayPath);
// Nested array element, refused when longer than capacity.
QJsonArray ElementArray(const QJsonArray &array, qsizetype i, qsizetype capacity,
                        const QString &arrayPath);
// Checks a value read from a document: an integer (no fraction) within min..max.
qint64 CheckedInt(const QJsonValue &v, qint64 min, qint64 max, const QString &path);
[[noreturn]] void FailAt(const QString &path, const QString &detail);
