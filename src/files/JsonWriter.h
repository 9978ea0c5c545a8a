// Writer of the project file's JSON text: 7-bit ASCII, objects and arrays indented (one tab
// per level) with one member or element per line, members in the order they are written. Texts
// are escaped the way every reader of our files expects (model/JsonString.h, U+007F as it is),
// so the output is byte-for-byte the same for the same model.
//
// The writer streams into one buffer; nesting is explicit (BeginObject/EndObject), which is how
// the dotted keys of the file ("Controller.Signals.Vehicular.RY") become nested objects.
#pragma once

#include "model/AnsiText.h"
#include "model/JsonString.h"

#include <QByteArray>
#include <QString>

#include <vector>

class TJsonWriter
{
public:
    TJsonWriter();
    // The document follows prefix in the same buffer (a file header, so that the whole file
    // can be compressed in one call without copying the document).
    // reserve: the expected size of the document, so that the buffer is allocated once.
    explicit TJsonWriter(QByteArrayView prefix, qsizetype reserve = 0);

    // Containers: the variants with a key add a member to the current object, those without
    // add an element to the current array (or open the document's root).
    void BeginObject();
    void BeginObject(const char *key);
    void EndObject();
    void BeginArray();
    void BeginArray(const char *key);
    void EndArray();

    // Members of the current object.
    void Int(const char *key, qint64 value);
    void Bool(const char *key, bool value);
    void String(const char *key, QStringView value);
    // An 8-bit model text: widened from Windows-1250 first.
    void Ansi(const char *key, const TAnsiString &value);
    void Null(const char *key);
    // A number with two decimal places kept as an integer of hundredths, written with one
    // place when the second is 0 ("10.0", "8.25").
    void Hundredths(const char *key, qint32 hundredths);

    // Elements of the current array.
    void Int(qint64 value);
    void String(QStringView value);
    void Null();
    void Hundredths(qint32 hundredths);

    // The finished document; every container must have been closed. Hands over the buffer
    // without copying it: the writer is done after this.
    QByteArray Result();

private:
    struct TSink;
    char *grow(qsizetype n);
    void beginItem();
    void key(const char *key);
    void appendInt(qint64 value);
    void appendHundredths(qint32 hundredths);
    void append(const char *text, qsizetype n);
    void appendString(QStringView s);
    void open(char bracket);
    void close(char bracket);

    QByteArray fOut; // fUsed bytes of it are the document so far
    qsizetype fUsed = 0;
    qsizetype fPrefix = 0;
    std::vector<bool> fHasItems; // per open container: has it an item already
};
