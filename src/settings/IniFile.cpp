#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TIniFile::TIniFile(QString path) : fPath(std::move(path))
{
    if (fPath.isEmpty())
        return;
    QFile file(fPath);
    if (file.open(QIODevice::ReadOnly))
        parse(file.readAll());
}

void TIniFile::parse(const QByteArray &bytes)
{
    fSections.clear();
    // Lines end in LF, CR LF or a lone CR, whichever system wrote the file.
    QString text = QString::fromUtf8(bytes);
    text.replace(u'\r', u'\n');
    QString section;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            if (close > 0) {
                section = line.mid(1, close - 1).trimmed().toString();
                if (!findSection(section))
                    fSections.push_back({section, {}});
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty())
            continue;
        writeString(section, key, line.mid(eq + 1).toString());
    }
}

const TIniFile::TSection *TIniFile::findSection(const QString &section) const
{
    for (const TSection &s : fSections) {
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

const TIniFile::TEntry *TIniFile::find(const QString &section, const QString &key) const
{
    const TSection *s = findSection(section);
    if (!s)
        return nullptr;
    for (const TEntry &e : s->entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

bool TIniFile::hasKey(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

QString TIniFile::readString(const QString &section, const QString &key,
                             const QString &fallback) const
{
    const TEntry *e = find(section, key);
    return e ? e->value : fallback;
}

int TIniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    const TEntry *e = find(section, key);
    if (!e)
        return fallback;
    bool ok = false;
    const int value = e->value.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool TIniFile::readBool(const QString &section, const QString &key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Line breaks would split the entry on the next read; a settings value never needs one.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    TSection *s = const_cast<TSection *>(findSection(section));
    if (!s) {
        fSections.push_back({section, {}});
        s = &fSections.back();
    }
    for (TEntry &e : s->entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = clean;
            return;
        }
    }
    s->entries.push_back({key, clean});
}

void TIniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void TIniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::sections() const
{
    QStringList names;
    for (const TSection &s : fSections)
        names << s.name;
    return names;
}

QStringList TIniFile::keys(const QString &section) const
{
    QStringList names;
    if (const TSection *s = findSection(section)) {
        for (const TEntry &e : s->entries)
            names << e.key;
    }
    return names;
}

QByteArray TIniFile::toBytes() const
{
    QString text;
    for (const TSection &s : fSections) {
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + s.name + QStringLiteral("]\n");
        for (const TEntry &e : s.entries)
            text += e.key + u'=' + e.value + u'\n';
    }
    return text.toUtf8();
}

bool TIniFile::save() const
{
    const QByteArray bytes = toBytes();
    // Settings are written back on every close; a file that already holds them is left alone,
    // so it keeps its time and closing costs no write.
    QFile current(fPath);
    if (current.open(QIODevice::ReadOnly) && current.size() == bytes.size() &&
        current.readAll() == bytes)
        return true;
    const QFileInfo info(fPath);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile file(fPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}
