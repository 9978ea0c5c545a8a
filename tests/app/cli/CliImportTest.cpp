// velmora-cli import-scats: the dialog's defaults and rules on the command line, exit codes,
// and the project written to -o.

#include "import/SCATSXml.h"

#include "files/ProjectFile.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/CliRun.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_CliImport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir fDir;
    QString fXml, fProject;

    QString Path(const QString &name) const { return fDir.filePath(name); }

    static TProcessRun Import(const QStringList &args)
    {
        TRunOptions options;
        options.timeoutMs = 60000;
        return RunCli(QStringList{QStringLiteral("import-scats")} + args, options);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        fXml = Path(QStringLiteral("plik.xml"));
        QFile xml(fXml);
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(SCATSXml::Crossing());
        xml.close();

        CzyscZmienne();
        rc.IloscGrup = 4;
        for (int i = 1; i <= 4; ++i)
            Grupy[i].Nazwa = "G" + QByteArray::number(i);
        fProject = Path(QStringLiteral("projekt.prg"));
        TProject project;
        ZapisProjektu(fProject, project);
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("programs"); // names of the programs after the two special
        QTest::addColumn<QString>("firstGroup");
        QTest::addColumn<int>("phases");     // IleFaz of the phase program, -1 when none
        QTest::addColumn<int>("transition"); // TPG of phase 2 towards phase 1 for group 1
        QTest::addColumn<bool>("matrix");    // the matrix cell (0, 2) was imported
        QTest::newRow("defaults") << QStringList{} << "S_ProgF S_ProgG"
                                  << "GS_K1" << 2 << 6 << true;
        QTest::newRow("names") << QStringList{"--phase-program", "F", "--group-program", "G"}
                               << "F G"
                               << "GS_K1" << 2 << 6 << true;
        QTest::newRow("no groups drops phases, transitions and matrix")
            << QStringList{"--no-groups"} << "S_ProgF S_ProgG"
            << "G1" << 0 << 0 << false;
        QTest::newRow("no phases drops transitions")
            << QStringList{"--no-phases", "--no-group-program"} << "S_ProgF"
            << "GS_K1" << 0 << 0 << true;
        QTest::newRow("no transitions")
            << QStringList{"--no-transitions", "--no-matrix"} << "S_ProgF S_ProgG"
            << "GS_K1" << 2 << 0 << false;
        QTest::newRow("no programs")
            << QStringList{"--no-phases", "--no-phase-program", "--no-group-program"} << ""
            << "GS_K1" << -1 << 0 << true;
    }
    void options()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, programs);
        QFETCH(QString, firstGroup);
        QFETCH(int, phases);
        QFETCH(int, transition);
        QFETCH(bool, matrix);
        const QString out = Path(QStringLiteral("wynik.prg"));
        QCOMPARE(Import(QStringList{fXml, fProject, QStringLiteral("-o"), out} + options).exitCode,
                 0);

        CzyscZmienne();
        TProject project;
        OdczytProjektu(out, project);
        QStringList names;
        for (int i = 2; i < Programy.Ilosc(); ++i)
            names.append(AnsiToText(Programy.GetProg(i)->Nazwa));
        QCOMPARE(names.join(QLatin1Char(' ')), programs);
        QCOMPARE(AnsiToText(Grupy[1].Nazwa), firstGroup);
        if (phases >= 0) {
            const TProgramFazowoGrupowy *fg = Programy.GetProgFazowy(2);
            QCOMPARE(int(fg->IleFaz), phases);
            QCOMPARE(int(fg->Fazy[2].TPG[1][1]), transition);
        }
        QCOMPARE(project.IntergreenMatrix().Size() == 4 &&
                     project.IntergreenMatrix().GetValue(0, 2).HasValue(),
                 matrix);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output") << QStringList{"@xml", "@prg"} << 2 << "-o OUT.prg";
        QTest::newRow("one positional") << QStringList{"@xml", "-o", "@out"} << 2 << "argumentów";
        QTest::newRow("phase program both ways") << QStringList{"@xml",
                                                                "@prg",
                                                                "-o",
                                                                "@out",
                                                                "--phase-program",
                                                                "X",
                                                                "--no-phase-program"}
                                                 << 2 << "wykluczają się";
        QTest::newRow("phases without the phase program")
            << QStringList{"@xml", "@prg", "-o", "@out", "--no-phase-program"} << 2
            << "--no-phase-program wymaga";
        QTest::newRow("missing SCATS file")
            << QStringList{"@missing", "@prg", "-o", "@out"} << 1 << "Nie można otworzyć";
        QTest::newRow("missing project")
            << QStringList{"@xml", "@missing", "-o", "@out"} << 1 << "Błąd otwierania";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString out = Path(QStringLiteral("odrzucony.prg"));
        for (QString &a : args) {
            if (a == QLatin1String("@xml"))
                a = fXml;
            else if (a == QLatin1String("@prg"))
                a = fProject;
            else if (a == QLatin1String("@out"))
                a = out;
            else if (a == QLatin1String("@missing"))
                a = Path(QStringLiteral("brak.xml"));
        }
        const TProcessRun run = Import(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(tst_CliImport)
#include "CliImportTest.moc"
