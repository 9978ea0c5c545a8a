// velmora-cli print, run as a separate process without a display, and the PDF it writes read
// back with the poppler tools (pdftotext, pdfinfo, pdffonts).
#include "files/ProjectFile.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "printing/WmfWriter.h"
#include "support/CliRun.h"
#include "support/MaximalProject.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Printing the maximal project takes minutes on a busy machine; the test's own time limit
// guards it.
TRunOptions unlimited()
{
    TRunOptions options;
    options.timeoutMs = -1;
    return options;
}

// The command runs without a display, as on a build server.
TProcessRun cli(const QStringList &args)
{
    TRunOptions options = unlimited();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    options.environment = env;
    return RunCli(args, options);
}

// What a poppler tool prints about the PDF.
QString popplerOutput(const QString &tool, const QStringList &args)
{
    return RunProcess(tool, args, unlimited()).outText();
}

QString pdfText(const QString &pdf, int first = 0, int last = 0)
{
    QStringList args;
    if (first > 0)
        args << "-f" << QString::number(first) << "-l" << QString::number(last);
    args << pdf << "-";
    return popplerOutput(QStringLiteral("pdftotext"), args);
}

// Page sizes in points, by page number.
QList<QSizeF> pageSizes(const QString &pdf, int pages)
{
    const QString info =
        popplerOutput(QStringLiteral("pdfinfo"), {"-f", "1", "-l", QString::number(pages), pdf});
    static const QRegularExpression size(
        QStringLiteral("Page\\s+(\\d+) size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    QList<QSizeF> sizes;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.append(QSizeF(m.captured(2).toDouble(), m.captured(3).toDouble()));
    }
    return sizes;
}

int pageCount(const QString &pdf)
{
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(info).captured(1).toInt();
}

bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty();
}

} // namespace

class PrintCliTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { CzyscZmienne(); }
    void exampleProject();
    void maximalProject();
    void sections_data();
    void sections();
    void usageErrors_data();
    void usageErrors();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void headerPicture_data();
    void headerPicture();

private:
    QTemporaryDir fDir;
    QString fExample;
    QString fMaximal;
};

void PrintCliTest::initTestCase()
{
    if (!havePoppler())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdffonts, pdfimages) not installed");
    QVERIFY(fDir.isValid());
    fExample = QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg");
    QVERIFY(QFile::exists(fExample));
    BuildMaximalProject();
    fMaximal = fDir.filePath(QStringLiteral("maks.prg"));
    ZapisProjektu(fMaximal, GetCurrentProject());
}

void PrintCliTest::exampleProject()
{
    const QString pdf = fDir.filePath(QStringLiteral("przyklad.pdf"));
    const TProcessRun r = cli({"print", fExample, "-o", pdf});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.outText(), QStringLiteral("Zapisano: %1\n").arg(pdf));
    const int pages = pageCount(pdf);
    QVERIFY(pages > 5);
    QVERIFY(!pdfText(pdf, 1, 1).contains(QStringLiteral("strona:")));
    QVERIFY(pdfText(pdf, 1, 1).contains(QStringLiteral("DOKUMENTACJA PROGRAMU DLA STEROWNIKA")));
    QVERIFY(pdfText(pdf, 2, 2).contains(QStringLiteral("strona: 1")));
    const QString text = pdfText(pdf).simplified();
    const QStringList order = {QStringLiteral("Wyposażenie  sterownika"),
                               QStringLiteral("Grupy sygnalizacyjne"),
                               QStringLiteral("Ustawienia trybów pracy"),
                               QStringLiteral("Harmonogram przełączeń programów"),
                               QStringLiteral("Podłączenie grup sygnalizacyjnych"),
                               QStringLiteral("Spis treści")};
    qsizetype at = 0;
    for (const QString &title : order) {
        const qsizetype found = text.indexOf(title.simplified(), at);
        QVERIFY2(found >= 0, qPrintable(title));
        at = found;
    }
    QVERIFY(pdfText(pdf, pages, pages).contains(QStringLiteral("Spis treści")));
    QVERIFY(text.contains(QStringLiteral("Żółty migający:")));
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.contains(QStringLiteral("Wydruk dokumentacji Velmora")));
}

void PrintCliTest::maximalProject()
{
    const QString pdf = fDir.filePath(QStringLiteral("maks.pdf"));
    const TProcessRun r = cli({"print", fMaximal, "-o", pdf});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const int pages = pageCount(pdf);
    QVERIFY(pages > 100);
    qInfo("maximal project: %d pages", pages);

    // Landscape pages for the groups and the intergreen tables, portrait for the rest.
    const QList<QSizeF> sizes = pageSizes(pdf, pages);
    QCOMPARE(sizes.size(), pages);
    const QString text = pdfText(pdf);
    const QStringList pageTexts = text.split(QLatin1Char('\f'));
    QVERIFY(pageTexts.size() >= pages);
    for (int p = 1; p <= pages; ++p) {
        const QString &page = pageTexts.at(p - 1);
        const bool landscape = sizes.at(p - 1).width() > sizes.at(p - 1).height();
        if (page.contains(QStringLiteral("Spis treści")) ||
            page.contains(QStringLiteral("Wyjścia 24V\n")))
            QVERIFY2(!landscape, qPrintable(QString::number(p)));
        else if (page.contains(QStringLiteral("Grupy sygnalizacyjne\n")) ||
                 page.contains(QStringLiteral("czasów międzyzielonych")))
            QVERIFY2(landscape, qPrintable(QString::number(p)));
    }

    // The fonts travel with the file.
    const QString fonts = popplerOutput(QStringLiteral("pdffonts"), {pdf});
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines) {
        QVERIFY2(line.contains(QStringLiteral("Liberation")), qPrintable(line));
        // Columns: name, type, encoding, embedded, subset, unicode map.
        QVERIFY2(line.contains(QRegularExpression(
                     QStringLiteral("\\s+yes\\s+(yes|no)\\s+yes\\s+\\d+\\s+\\d+$"))),
                 qPrintable(line));
    }

    QVERIFY(text.contains(QStringLiteral("Łódź")));
    QVERIFY(text.contains(QStringLiteral("Żółty migający:")));
    // The longest labels of the settings stand whole, each with its value after it.
    const QString flowing = text.simplified();
    for (const char *label : {"Długość czerwono-żółtego dla grup kołowych litewskich:",
                              "Długość zielonego migającego dla grup kołowych litewskich:",
                              "Długość zielonego migającego dla grup tramwajowych:",
                              "Okres agregacji pomiarów ruchu:"}) {
        static const QRegularExpression value(QStringLiteral(" \\d+ (\\[s\\]|min\\.)"));
        const QString whole = QString::fromUtf8(label);
        const qsizetype at = flowing.indexOf(whole);
        QVERIFY2(at >= 0, label);
        QVERIFY2(value
                     .match(flowing, at + whole.size(), QRegularExpression::NormalMatch,
                            QRegularExpression::AnchorAtOffsetMatchOption)
                     .hasMatch(),
                 qPrintable(flowing.mid(at, 120)));
    }

    // Every function named in a code heading is one the generator writes.
    const QString c = fDir.filePath(QStringLiteral("maks.cpp"));
    const TProcessRun g = cli({"generate", fMaximal, "-o", c});
    QVERIFY2(g.exitCode == 0, qPrintable(g.err));
    QFile source(c);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString code = QString::fromUtf8(source.readAll());
    static const QRegularExpression heading(
        QStringLiteral("(_[A-Za-z]+\\d+[PFG]\\d+(?:[PFG]\\d+)?) - "));
    int checked = 0;
    for (auto it = heading.globalMatch(text); it.hasNext(); ++checked) {
        const QString name = it.next().captured(1);
        QVERIFY2(code.contains(name + QStringLiteral("(void)")), qPrintable(name));
    }
    QVERIFY(checked > 100);
}

void PrintCliTest::sections_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("grupy") << "grupy" << QStringList{"Grupy sygnalizacyjne", "Spis treści"}
                           << QStringList{"Wyposażenie  sterownika", "Harmonogram"};
    QTest::newRow("kolejność dokumentu, nie listy")
        << "podlaczenie-grup,ustawienia"
        << QStringList{"Ustawienia trybów pracy", "Podłączenie grup sygnalizacyjnych"}
        << QStringList{"Grupy sygnalizacyjne\n"};
}

void PrintCliTest::sections()
{
    QFETCH(QString, list);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString pdf = fDir.filePath(QStringLiteral("sekcje.pdf"));
    const TProcessRun r = cli({"print", fExample, "-o", pdf, "--sections", list});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString text = pdfText(pdf);
    for (const QString &t : present)
        QVERIFY2(text.contains(t), qPrintable(t));
    for (const QString &t : absent)
        QVERIFY2(!text.contains(t), qPrintable(t));
    // Page 1 the title, page 2 the first chosen section numbered 1, contents last.
    QVERIFY(pdfText(pdf, 2, 2).contains(QStringLiteral("strona: 1")));
    const int pages = pageCount(pdf);
    QVERIFY(pdfText(pdf, pages, pages).contains(QStringLiteral("Spis treści")));
    if (list.startsWith(QLatin1String("podlaczenie")))
        QVERIFY(text.indexOf(present.at(0)) < text.lastIndexOf(present.at(1)));
}

void PrintCliTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("nieznana sekcja")
        << QStringList{"print", "x.prg", "-o", "x.pdf", "--sections", "grupy,mapy"}
        << "nieznana sekcja \"mapy\"; dostępne sekcje: wyposazenie,wyjscia24v,detektory,grupy,"
           "ustawienia,tmz,geometria,harmonogram,programy,podlaczenie-grup,podlaczenie-detektorow";
    QTest::newRow("brak -o") << QStringList{"print", "x.prg"} << "brak opcji -o";
    QTest::newRow("brak projektu")
        << QStringList{"print", "-o", "x.pdf"} << "zła liczba argumentów";
}

void PrintCliTest::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const TProcessRun r = cli(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(QStringLiteral("x.pdf")));
}

void PrintCliTest::failuresLeaveNoFile_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("message");
    QTest::newRow("nieczytelny projekt") << "brak.prg"
                                         << "a.pdf" << false << "";
    QTest::newRow("projekt nie jest projektem") << "zly.prg"
                                                << "b.pdf" << true << "";
    QTest::newRow("folder nie istnieje")
        << ""
        << "nie/ma/folderu/c.pdf" << false << "Nie można zapisać pliku ";
    QTest::newRow("w miejscu pliku jest folder") << ""
                                                 << "ro" << false << "Nie można zapisać pliku ";
}

void PrintCliTest::failuresLeaveNoFile()
{
    QFETCH(QString, project);
    QFETCH(QString, output);
    QFETCH(bool, existing);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("zly.prg")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("to nie jest projekt");
    bad.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ro")));
    const QString out = dir.filePath(output);
    if (existing) {
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("poprzedni plik");
        old.close();
    }
    const QString input = project.isEmpty() ? fExample : dir.filePath(project);
    const TProcessRun r = cli({"print", input, "-o", out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    if (existing) {
        QFile old(out);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("poprzedni plik"));
    } else if (output == QLatin1String("ro")) {
        QVERIFY(QFileInfo(out).isDir());
    } else {
        QVERIFY(!QFile::exists(out));
    }
    // Nor a half-written temporary file beside it.
    const QFileInfo target(out);
    if (target.absoluteDir().exists()) {
        const QStringList left = target.absoluteDir().entryList(
            {target.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
}

void PrintCliTest::headerPicture_data()
{
    QTest::addColumn<QString>("file"); // the header picture the settings name
    // The reason after "Ostrzeżenie: Nie można wczytać grafiki nagłówka PATH: "; empty: none.
    QTest::addColumn<QString>("warning");
    QTest::newRow("WMF") << "naglowek.wmf"
                         << "";
    QTest::newRow("domyślny WMF, którego nie ma") << "print-header.wmf"
                                                  << "plik nie istnieje";
    QTest::newRow("uszkodzony WMF") << "zepsuty.wmf"
                                    << "program wmf2svg nie odczytał pliku";
}

// The settings beside the program name the header picture; a picture that cannot be read is
// left out of the title page and told once on stderr, and the PDF is written all the same.
void PrintCliTest::headerPicture()
{
    QFETCH(QString, file);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("velmora-cli"));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_CLI), program));
    QFile wmf(dir.filePath(QStringLiteral("naglowek.wmf")));
    QVERIFY(wmf.open(QIODevice::WriteOnly));
    wmf.write(WmfWriter::Rectangle(2000, 500, 1000));
    wmf.close();
    QFile broken(dir.filePath(QStringLiteral("zepsuty.wmf")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("to nie jest obrazek");
    broken.close();
    const QString picture = dir.filePath(file);
    QFile ini(dir.filePath(QStringLiteral("velmora.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[PLIKI]\nNAGLOWEK=" + picture.toUtf8() + "\n");
    ini.close();

    const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
    TRunOptions options = unlimited();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    options.environment = env;
    const TProcessRun r =
        RunProcess(program, {"print", fExample, "-o", pdf, "--sections", "ustawienia"}, options);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    if (warning.isEmpty()) {
        QCOMPARE(r.err, QString());
    } else {
        // One line, whatever the converter's own words after the reason.
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(r.err.startsWith(
                     QStringLiteral("Ostrzeżenie: Nie można wczytać grafiki nagłówka %1: %2")
                         .arg(picture, warning)),
                 qPrintable(r.err));
    }
    // The title page holds the picture exactly when it could be read.
    const QString images =
        popplerOutput(QStringLiteral("pdfimages"), {"-list", "-f", "1", "-l", "1", pdf});
    // Columns: page, number, type ("image", or "smask" for a transparency mask), ...
    int listed = 0;
    for (const QString &line : images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2))
        listed += line.simplified().section(QLatin1Char(' '), 2, 2) == QLatin1String("image");
    QCOMPARE(listed, warning.isEmpty() ? 1 : 0);
    QVERIFY(pdfText(pdf, 1, 1).contains(QStringLiteral("DOKUMENTACJA PROGRAMU DLA STEROWNIKA")));
}

QTEST_GUILESS_MAIN(PrintCliTest)
#include "PrintCliTest.moc"
