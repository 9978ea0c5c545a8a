// A small ini file kept in memory: sections of "key=value" lines. The tool's settings file is
// read and written through it so that every reader and writer of the file (the settings dialog,
// the state diagram window, the compiler driver) shares one object and one on-disk form.
// Section and key names compare case-insensitively, as ini files traditionally do; a write keeps
// the order in which sections and keys first appeared.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TIniFile
{
public:
    // Loads the file when it exists; a missing or unreadable file gives an empty ini.
    explicit TIniFile(QString path);

    const QString &path() const { return fPath; }

    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // A value that is not a whole number reads as the fallback.
    int readInteger(const QString &section, const QString &key, int fallback) const;
    // Stored as "1"/"0"; any other whole number other than 0 reads as true.
    bool readBool(const QString &section, const QString &key, bool fallback) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Replaces the whole file with the in-memory content, atomically (a failed write leaves the
    // previous file as it was). Returns false when the file could not be written.
    bool save() const;

    // The text that save() writes (UTF-8, one "[section]" line per section, LF line ends).
    QByteArray toBytes() const;
    void parse(const QByteArray &bytes);

private:
    struct TEntry
    {
        QString key;
        QString value;
    };
    struct TSection
    {
        QString name;
        std::vector<TEntry> entries;
    };

    const TSection *findSection(const QString &section) const;
    const TEntry *find(const QString &section, const QString &key) const;

    QString fPath;
    std::vector<TSection> fSections;
};
