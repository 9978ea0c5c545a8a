// The per-run working folder ("KatalogTemp"): created at start-up inside the system's temporary
// folder, private to the user (mode 0700, a random name made atomically), holding the four C
// headers the generated program includes and everything the generator and compiler write; removed
// with its content when the program ends.
#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

class TWorkFolder
{
public:
    // Creates "vlm_" + a random suffix under parent (the system's temporary folder when empty),
    // writes the C headers into it and makes it the compiler's working folder.
    // Throws TError when the folder cannot be created.
    explicit TWorkFolder(const QString &parent = {});
    ~TWorkFolder();
    TWorkFolder(const TWorkFolder &) = delete;
    TWorkFolder &operator=(const TWorkFolder &) = delete;

    // With a trailing separator.
    const QString &path() const { return fPath; }

private:
    std::unique_ptr<QTemporaryDir> fDir;
    QString fPath;
};

// The working folder of this run (with a trailing separator); empty before start-up made one.
QString KatalogTemp();
