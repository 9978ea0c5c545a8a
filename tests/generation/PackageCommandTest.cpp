// "Do pliku" with a stand-in compiler whose output decides what the user is asked.
#include "generation/PackageCommand.h"
#include "generation/Compiler.h"
#include "generation/CompilerSetup.h"
#include "generation/Headers.h"
#include "generation/Package.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class TScriptedQuestions : public TQuestions
{
public:
    QStringList log;
    TAnswer answer = TAnswer::Yes;
    TAnswer ask(const QString &text, TAskButtons) override
    {
        log << QStringLiteral("ask: ") + text;
        return answer;
    }
    void information(const QString &text) override { log << QStringLiteral("info: ") + text; }
    void warning(const QString &text) override { log << QStringLiteral("warning: ") + text; }
    void error(const QString &text) override { log << QStringLiteral("error: ") + text; }
};

} // namespace

class PackageCommandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compilerOutputDecides_data()
    {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("firstMessage");
        QTest::addColumn<QString>("compiler"); // "" runs normally, else "exit N", "crash",
                                               // "no object" or "missing"
        QTest::newRow("clean") << "" << int(TAnswer::Yes) << true << "info: Plik: "
                               << "";
        QTest::newRow("warning, go on")
            << "plik.c:3: warning: x" << int(TAnswer::Yes) << true
            << "ask: Kompilator zwrócił komunikat:\nplik.c:3: warning: x"
            << "";
        QTest::newRow("warning, stop") << "plik.c:3: warning: x" << int(TAnswer::No) << false
                                       << "ask: Kompilator zwrócił komunikat:\nplik.c:3: warning: x"
                                       << "";
        QTest::newRow("error") << "plik.c:3: error: y" << int(TAnswer::Yes) << false
                               << "error: Kompilator zwrócił komunikat:\nplik.c:3: error: y"
                               << "";
        // A compiler that did not do its work has failed, whatever it printed: no question.
        const QString failed = QStringLiteral("error: Kompilator zwrócił komunikat:\n");
        QTest::newRow("compiler missing")
            << "" << int(TAnswer::Yes) << false << failed + "Nie można uruchomić programu"
            << "missing";
        QTest::newRow("silent non-zero exit")
            << "" << int(TAnswer::Yes) << false << failed + "Program"
            << "exit 1";
        QTest::newRow("warning and a non-zero exit") << "plik.c:3: warning: x" << int(TAnswer::Yes)
                                                     << false << failed + "plik.c:3: warning: x"
                                                     << "exit 4";
        QTest::newRow("crash") << "" << int(TAnswer::Yes) << false << failed + "Program"
                               << "crash";
        QTest::newRow("no object, nothing said")
            << "" << int(TAnswer::Yes) << false << failed + "Kompilator nie utworzył pliku"
            << "no object";
        QTest::newRow("no object, only a warning") << "plik.c:3: warning: x" << int(TAnswer::Yes)
                                                   << false << failed + "plik.c:3: warning: x"
                                                   << "no object";
    }
    void compilerOutputDecides()
    {
        QFETCH(QString, printed);
        QFETCH(int, answer);
        QFETCH(bool, written);
        QFETCH(QString, firstMessage);
        QFETCH(QString, compiler);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        const QString work = dir.filePath(QStringLiteral("work")) + QLatin1Char('/');
        WriteCHeaders(work);
        // A stand-in compiler: prints the scripted text and writes the object file.
        const QString gcc = dir.filePath(QStringLiteral("bin/gcc"));
        QFile script(gcc);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nwhile [ \"$1\" != \"-o\" ]; do shift; done\n"
                     "[ \"$VELMORA_TEST_RUN\" = 'no object' ] || echo object > \"$2\"\n"
                     "printf '%s' \"$VELMORA_TEST_OUTPUT\"\n"
                     "[ \"$VELMORA_TEST_RUN\" = crash ] && kill -SEGV $$\n"
                     "case \"$VELMORA_TEST_RUN\" in exit*) exit ${VELMORA_TEST_RUN#exit };; esac\n"
                     "exit 0\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        qputenv("VELMORA_TEST_OUTPUT", printed.toUtf8());
        qputenv("VELMORA_TEST_RUN", compiler.toUtf8());

        CzyscZmienne();
        SetProject(std::make_unique<TProject>());
        TProject &project = GetCurrentProject();
        const QString projectFile = dir.filePath(QStringLiteral("rondo.prg"));
        QFile prg(projectFile);
        QVERIFY(prg.open(QIODevice::WriteOnly));
        prg.write("saved project");
        prg.close();
        project.SetFilePath(projectFile);

        auto questions = std::make_unique<TScriptedQuestions>();
        TScriptedQuestions *log = questions.get();
        log->answer = TAnswer(answer);
        SetQuestions(std::move(questions));
        TCompilerSetup setup;
        setup.KatGCC = dir.filePath(compiler == QLatin1String("missing") ? QStringLiteral("brak")
                                                                         : QStringLiteral("bin"));
        setup.KatalogTemp = work;
        const bool result = EksportDoPliku(setup, project);
        // Keeps the scripted questions alive until the checks below are done.
        const std::unique_ptr<TQuestions> scripted = SetQuestions(nullptr);

        const QString target = dir.filePath(QStringLiteral("rondo.vlp"));
        QCOMPARE(result, written);
        QCOMPARE(QFile::exists(target), written);
        QVERIFY2(!log->log.isEmpty() && log->log.first().startsWith(firstMessage),
                 qPrintable(log->log.join(QLatin1Char('|'))));
        if (written) {
            QCOMPARE(log->log.last(), QStringLiteral("info: Plik: %1 został utworzony pomyślnie")
                                          .arg(QDir::toNativeSeparators(target)));
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const TPackageContents c = ReadPackage(f.readAll());
            QVERIFY(c.member(QStringLiteral("program.so")));
            QVERIFY(c.member(QStringLiteral("program.prg")));
            QCOMPARE(c.member(QStringLiteral("program.prg"))->fContent,
                     QByteArray("saved project"));
            QVERIFY(!QFile::exists(work + QStringLiteral("tmp.vlp")));
        }
    }

    // A project whose own name ends like a companion file: the companion would overwrite it.
    void companionNeverReplacesTheProject_data()
    {
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("command");
        QTest::newRow("package of x.vlp") << "x.vlp"
                                          << "package";
        QTest::newRow("error file of x.ERR") << "x.ERR"
                                             << "compile";
        QTest::newRow("C file of x.cpp") << "x.cpp"
                                         << "cpp";
        QTest::newRow("package named as the project") << "x.prg"
                                                      << "package to itself";
    }
    void companionNeverReplacesTheProject()
    {
        QFETCH(QString, projectName);
        QFETCH(QString, command);
        QTemporaryDir dir;
        const QString work = dir.filePath(QStringLiteral("work")) + QLatin1Char('/');
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        WriteCHeaders(work);
        CzyscZmienne();
        SetProject(std::make_unique<TProject>());
        TProject &project = GetCurrentProject();
        rc.IloscProg = 2;
        rc.NrPZM = 0;
        rc.NrPWE = 1;
        const QString projectFile = dir.filePath(projectName);
        QFile prg(projectFile);
        QVERIFY(prg.open(QIODevice::WriteOnly));
        prg.write("saved project");
        prg.close();
        project.SetFilePath(projectFile);
        TCompilerSetup setup;
        setup.KatGCC = dir.filePath(QStringLiteral("brak"));
        setup.KatalogTemp = work;

        QString error;
        try {
            if (command == QLatin1String("package"))
                WritePackageBesideProject(work, project);
            else if (command == QLatin1String("package to itself"))
                WritePackageBesideProject(work, project, projectFile);
            else if (command == QLatin1String("compile"))
                KompilacjaProjektu(QString(), setup, project);
            else
                DoPlikuCPP(project);
        } catch (const TError &e) {
            error = e.message();
        }
        QVERIFY2(error.contains(QStringLiteral("jest plikiem projektu")), qPrintable(error));
        QFile again(projectFile);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("saved project"));
    }
};

QTEST_GUILESS_MAIN(PackageCommandTest)
#include "PackageCommandTest.moc"
