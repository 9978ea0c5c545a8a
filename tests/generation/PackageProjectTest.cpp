// Reading the project back out of a program package: a damaged package is refused naming what is
// wrong, the project inside reads as the project file it was packed from, and reading a file to
// compare with leaves the open project as it was.
#include "files/ProjectFixtures.h"

#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "generation/PackageProject.h"
#include "generation/SentPackage.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class PackageProjectTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir fDir;
    QString fProject; // the small project, saved
    QString fPackage; // its file package, with a map and the network settings

    TPackageSource source(bool withProject) const
    {
        TPackageSource s;
        s.fDescription = {QStringLiteral("Łódź"), QStringLiteral("Rondo"), QStringLiteral("1.2"),
                          QStringLiteral("2026-04-15"), QStringLiteral("S1")};
        s.fProjectFile = withProject ? fProject : fDir.filePath(QStringLiteral("brak.prg"));
        s.fMapFile = fDir.filePath(QStringLiteral("mapa.svg"));
        s.fNetworkConf = QStringLiteral("STR_01\n10.0.0.5");
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        fProject = fDir.filePath(QStringLiteral("mały.prg"));
        fPackage = fDir.filePath(QStringLiteral("mały.vlp"));
        BuildSmallProject();
        ZapisProjektu(fProject, GetCurrentProject());
        writeAll(fDir.filePath(QStringLiteral("mapa.svg")), "<svg/>");
        PlikDanych(source(true), fPackage);
    }

    void packageGivesItsDescriptionAndTheProjectFile()
    {
        const TPackageProject p = ReadPackageProject(readAll(fPackage));
        QCOMPARE(p.fDescription.fMiasto, QStringLiteral("Łódź"));
        QCOMPARE(p.fDescription.fObiekt, QStringLiteral("Rondo"));
        QCOMPARE(p.fDescription.fWersjaProgramu, QStringLiteral("1.2"));
        QCOMPARE(p.fDescription.fDataProgramu, QStringLiteral("2026-04-15"));
        QCOMPARE(p.fProjectFile, readAll(fProject));
    }

    // Every refusal names what is wrong; a changed checksum names its member whichever it is.
    void damagedPackageIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        const QString md5 = QStringLiteral("Uszkodzona paczka programu: suma MD5 składnika \"%1\" "
                                           "nie zgadza się z jego zawartością");
        QTest::newRow("project content changed") << "project" << md5.arg("program.prg");
        QTest::newRow("network checksum changed") << "network md5" << md5.arg("network.conf");
        QTest::newRow("map checksum changed") << "map md5" << md5.arg("map.svg");
        QTest::newRow("cut short")
            << "cut"
            << "Uszkodzona paczka programu: składnik \"network.conf\" wykracza "
               "poza koniec pliku";
        QTest::newRow("no project inside")
            << "no project"
            << "Paczka programu nie zawiera projektu (składnik \"program.prg\")";
        QTest::newRow("not a package") << "magic"
                                       << "Uszkodzona paczka programu: brak znacznika VLMP";
    }
    void damagedPackageIsRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QByteArray bytes = readAll(fPackage);
        const qsizetype descriptorEnd = 8 + qFromLittleEndian<quint32>(bytes.constData() + 4);
        const auto changeMd5Of = [&](const char *member) {
            // The first hex digit of the "md5" in the member's record, changed in place.
            const qsizetype record = bytes.lastIndexOf('{', bytes.indexOf(member));
            const qsizetype at = bytes.indexOf("\"md5\":\"", record) + 7;
            bytes[at] = bytes[at] == '0' ? '1' : '0';
        };
        if (damage == QLatin1String("project"))
            bytes[descriptorEnd + 20] = char(bytes[descriptorEnd + 20] ^ 0x01);
        else if (damage == QLatin1String("network md5"))
            changeMd5Of("network.conf");
        else if (damage == QLatin1String("map md5"))
            changeMd5Of("map.svg");
        else if (damage == QLatin1String("cut"))
            bytes.chop(10);
        else if (damage == QLatin1String("magic"))
            bytes[0] = 'X';
        else if (damage == QLatin1String("no project")) {
            const QString path = fDir.filePath(QStringLiteral("bez.vlp"));
            PlikDanych(source(false), path);
            bytes = readAll(path);
        }
        try {
            ReadPackageProject(bytes);
            QFAIL("the package was accepted");
        } catch (const TError &e) {
            QCOMPARE(e.message(), message);
        }
        // Opening it says which file it was.
        const QString path = fDir.filePath(QStringLiteral("uszkodzona.vlp"));
        writeAll(path, bytes);
        BuildNewProject();
        try {
            ReadProjectOrPackage(path, GetCurrentProject());
            QFAIL("the package was opened");
        } catch (const TError &e) {
            QVERIFY2(e.message().startsWith(BladOtwarciaProjektu), qPrintable(e.message()));
            // Without the mark the file is taken for a project file, and refused as one.
            if (damage != QLatin1String("magic"))
                QVERIFY2(e.message().endsWith(message), qPrintable(e.message()));
        }
    }

    // The project file and the package made from it read as the same document, and reading
    // either beside an open, changed project neither replaces nor changes it.
    void documentOfAFileLeavesTheOpenProjectAlone()
    {
        BuildSmallProject();
        const QByteArray small = SerializeProject(GetCurrentProject());

        BuildNewProject();
        Grupy[1].Nazwa = "Otwarta";
        rc.IloscGrup = 1;
        PlikProjektu = "/tmp/otwarty.prg";
        SetZmiana(true);
        TProject *open = &GetCurrentProject();
        const QByteArray openDocument = SerializeProject(*open);

        QCOMPARE(ProjectDocumentOfFile(fProject), small);
        QCOMPARE(ProjectDocumentOfFile(fPackage), small);

        QCOMPARE(&GetCurrentProject(), open);
        QCOMPARE(SerializeProject(GetCurrentProject()), openDocument);
        QCOMPARE(PlikProjektu, QByteArray("/tmp/otwarty.prg"));
        QVERIFY(GetZmiana());
    }

    // The package kept at an upload, and what the next upload says about it.
    void changesSinceTheLastUpload()
    {
        QCOMPARE(SentPackagePath(QStringLiteral("/d/skrzyżowanie.prg")),
                 QStringLiteral("/d/skrzyżowanie.wyslany.vlp"));
        QCOMPARE(SentPackagePath(QString()), QString());

        const QString project = fDir.filePath(QStringLiteral("wysylany.prg"));
        QFile::copy(fProject, project);
        const QByteArray package = readAll(fPackage);
        TSentChanges none = ChangesSinceSent(project, package);
        QVERIFY(!none.fKept);
        QCOMPARE(none.Summary(), QString());

        // What an upload writes is what it keeps.
        const auto copy = std::make_shared<QByteArray>();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        CopyingPackageWriter([&](QIODevice &device) { device.write(package); }, copy)(out);
        QCOMPARE(out.data(), package);
        QCOMPARE(*copy, package);
        KeepSentPackage(project, *copy);
        QCOMPARE(readAll(fDir.filePath(QStringLiteral("wysylany.wyslany.vlp"))), package);

        const TSentChanges same = ChangesSinceSent(project, package);
        QVERIFY(same.fKept);
        QCOMPARE(same.Summary(), QStringLiteral("Zmiany od ostatniego wysłania: 0"));

        BuildSmallProject();
        Grupy[1].Nazwa = "K1a";
        rc.Debug = 1;
        const QString changed = fDir.filePath(QStringLiteral("zmieniony.prg"));
        ZapisProjektu(changed, GetCurrentProject());
        TPackageSource s = source(true);
        s.fProjectFile = changed;
        const QString changedPackage = fDir.filePath(QStringLiteral("zmieniony.vlp"));
        PlikDanych(s, changedPackage);
        const TSentChanges two = ChangesSinceSent(project, readAll(changedPackage));
        QCOMPARE(two.Summary(), QStringLiteral("Zmiany od ostatniego wysłania: 2"));
        QCOMPARE(two.fDifferences.at(0).Line(),
                 QStringLiteral("Grupy: K1 [1]: Nazwa: \"K1\" -> \"K1a\""));

        // A kept package that cannot be read is said so, not counted.
        writeAll(fDir.filePath(QStringLiteral("wysylany.wyslany.vlp")), "VLMP");
        const TSentChanges broken = ChangesSinceSent(project, package);
        QVERIFY(broken.Summary().startsWith(
            QStringLiteral("Nie można porównać z ostatnio wysłaną paczką: ")));
    }

    void missingFileIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(TError,
                                 ProjectDocumentOfFile(fDir.filePath(QStringLiteral("nie.prg"))));
    }
};

QTEST_GUILESS_MAIN(PackageProjectTest)
#include "PackageProjectTest.moc"
