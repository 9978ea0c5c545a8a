// "Do pliku" with a stand-in compiler whose output decides what the user is asked.
#include "generation/PackageCommand.h"
#include "generation/CompilerSetup.h"
#include "generation/Headers.h"
#include "generation/Package.h"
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
        QTest::newRow("clean") << "" << int(TAnswer::Yes) << true << "info: Plik: ";
        QTest::newRow("warning, go on")
            << "plik.c:3: warning: x" << int(TAnswer::Yes) << true
            << "ask: Kompilator zwrócił komunikat:\nplik.c:3: warning: x";
        QTest::newRow("warning, stop")
            << "plik.c:3: warning: x" << int(TAnswer::No) << false
            << "ask: Kompilator zwrócił komunikat:\nplik.c:3: warning: x";
        QTest::newRow("error") << "plik.c:3: error: y" << int(TAnswer::Yes) << false
                               << "error: Kompilator zwrócił komunikat:\nplik.c:3: error: y";
    }
    void compilerOutputDecides()
    {
        QFETCH(QString, printed);
        QFETCH(int, answer);
        QFETCH(bool, written);
        QFETCH(QString, firstMessage);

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
                     "echo object > \"$2\"\nprintf '%s' \"$VELMORA_TEST_OUTPUT\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        qputenv("VELMORA_TEST_OUTPUT", printed.toUtf8());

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
        setup.KatGCC = dir.filePath(QStringLiteral("bin"));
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
};

QTEST_GUILESS_MAIN(PackageCommandTest)
#include "PackageCommandTest.moc"
