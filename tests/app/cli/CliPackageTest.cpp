// velmora-cli's package, package-info and upload commands, run as a user's script would run
// them; the upload goes to the controller double on loopback.
#include "files/ProjectFile.h"
#include "generation/ControllerDouble.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/CliRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class CliPackageTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir fDir;
    QTemporaryDir fTmp; // TMPDIR of the commands: nothing may stay behind in it
    QString fProject;
    QString fUnsafe; // the example with two groups of its entry program's phase 1 in conflict

    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("TMPDIR"), fTmp.path());
        e.remove(QStringLiteral("VELMORA_PASSWORD"));
        return e;
    }

    // Runs velmora-cli in the project's folder while this process keeps serving the double.
    TProcessRun runCli(const QStringList &arguments) const { return runCli(arguments, env()); }
    TProcessRun runCli(const QStringList &arguments, const QProcessEnvironment &environment) const
    {
        TRunOptions options;
        options.environment = environment;
        options.workingDirectory = fDir.path();
        return RunCli(arguments, options);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        QVERIFY(fTmp.isValid());
        fProject = fDir.filePath(QStringLiteral("skrzyżowanie.prg"));
        const TProcessRun made = runCli({QStringLiteral("new"), fProject});
        QCOMPARE(made.exitCode, 0);

        CzyscZmienne();
        SetProject(std::make_unique<TProject>());
        TProject &project = GetCurrentProject();
        OdczytProjektu(QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg"), project);
        const TProgramWE *entry = Programy.GetProgWE(1);
        QVERIFY(entry && entry->IleFaz >= 1);
        QList<int> green;
        for (int g = 0; g < rc.IloscGrup && green.size() < 2; ++g) {
            if (GetBit(entry->Fazy[1].Grupy, g))
                green << g;
        }
        QCOMPARE(green.size(), 2);
        project.IntergreenMatrix().SetValue(green[0], green[1], 5);
        fUnsafe = fDir.filePath(QStringLiteral("niebezpieczny.prg"));
        ZapisProjektu(fUnsafe, project);
    }
    void cleanup()
    {
        // No package, working folder or other temporary file stays behind.
        QCOMPARE(QDir(fTmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void packageWritesTheFilePackageBesideTheProject()
    {
        const TProcessRun run = runCli({QStringLiteral("package"), fProject});
        QCOMPARE(run.exitCode, 0);
        const QString target = fDir.filePath(QStringLiteral("skrzyżowanie.vlp"));
        QCOMPARE(QString::fromUtf8(run.out),
                 QStringLiteral("Plik: %1 został utworzony pomyślnie\n").arg(target));

        const TProcessRun info = runCli({QStringLiteral("package-info"), target});
        QCOMPARE(info.exitCode, 0);
        const QJsonObject doc = QJsonDocument::fromJson(info.out).object();
        QCOMPARE(doc.value(QStringLiteral("encoding")).toString(), QStringLiteral("ascii"));
        QStringList names;
        for (const QJsonValue &m : doc.value(QStringLiteral("files")).toArray()) {
            names << m.toObject().value(QStringLiteral("name")).toString();
            QVERIFY(m.toObject().value(QStringLiteral("md5_ok")).toBool());
        }
        QCOMPARE(names, (QStringList{QStringLiteral("program.prg"), QStringLiteral("program.so"),
                                     QStringLiteral("network.conf")}));
    }

    // A compiler that cannot run is a failed compilation: exit 1 and no package.
    void packageWithACompilerThatDidNotWork_data()
    {
        QTest::addColumn<QString>("compilerDir");
        QTest::newRow("folder that does not exist") << "/nonexistent";
        QTest::newRow("folder without the compiler") << "empty";
    }
    void packageWithACompilerThatDidNotWork()
    {
        QFETCH(QString, compilerDir);
        QTemporaryDir empty;
        const QString dir = compilerDir == QLatin1String("empty") ? empty.path() : compilerDir;
        const QString target = fDir.filePath(QStringLiteral("nie.vlp"));
        const TProcessRun run = runCli({QStringLiteral("package"), fProject, QStringLiteral("-o"),
                                        target, QStringLiteral("--compiler-dir"), dir});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFile::exists(target));
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains(QStringLiteral("Nie można uruchomić programu")),
                 qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("pomyślnie")));
    }

    void packageInfoRefusesDamagedFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated") << "truncate"
                                   << "Uszkodzona paczka programu";
        QTest::newRow("tampered member") << "flip"
                                         << "Suma MD5 nie zgadza się z zawartością: program.prg";
        QTest::newRow("not a package") << "text"
                                       << "brak znacznika VLMP";
    }
    void packageInfoRefusesDamagedFiles()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        const QString good = fDir.filePath(QStringLiteral("dobry.vlp"));
        QCOMPARE(runCli({QStringLiteral("package"), fProject, QStringLiteral("-o"), good}).exitCode,
                 0);
        QFile file(good);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        if (damage == QLatin1String("truncate")) {
            bytes.chop(10);
        } else if (damage == QLatin1String("flip")) {
            // The first member of the file writer is the raw project file.
            const quint32 n = qFromLittleEndian<quint32>(bytes.constData() + 4);
            bytes[8 + n + 5] = char(bytes[8 + n + 5] ^ 0x20);
        } else {
            bytes = "to nie jest paczka";
        }
        const QString bad = fDir.filePath(QStringLiteral("zly.vlp"));
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        const TProcessRun run = runCli({QStringLiteral("package-info"), bad});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void uploadAnswersAndExitCodes_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("keep");
        QTest::newRow("--yes keeps the program") << "--yes" << 0 << true;
        QTest::newRow("--no discards it") << "--no" << 1 << false;
    }
    void uploadAnswersAndExitCodes()
    {
        QFETCH(QString, answer);
        QFETCH(int, exitCode);
        QFETCH(bool, keep);
        TControllerDouble controller;
        controller.fPassword = QStringLiteral("p&a\"ss\\word");
        const QString passwordFile = fDir.filePath(QStringLiteral("haslo.txt"));
        QFile f(passwordFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(controller.fPassword.toUtf8() + "\n");
        f.close();
        const TProcessRun run = runCli(
            {QStringLiteral("upload"), fProject, QStringLiteral("--address"), controller.address(),
             QStringLiteral("--login"), controller.fLogin, QStringLiteral("--password-file"),
             passwordFile, QStringLiteral("--start"), QStringLiteral("0"), answer});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(controller.fConfirmations, 1);
        QCOMPARE(controller.fLastKeep, keep);
        QCOMPARE(controller.fFormFields.value(QStringLiteral("start")), QByteArray("0"));
        const QJsonObject shown = QJsonDocument::fromJson(run.out).object();
        QVERIFY(shown.contains(QStringLiteral("Program w sterowniku")));
        QVERIFY(!run.err.contains(controller.fPassword)); // never echoed
    }

    // A loaded program's package stays beside the project; the next upload counts the changes
    // against it on stderr, and only a program the controller keeps replaces it.
    void uploadKeepsWhatItSentAndCountsTheChanges()
    {
        const QString kept = fDir.filePath(QStringLiteral("skrzyżowanie.wyslany.vlp"));
        QFile::remove(kept);
        QProcessEnvironment e = env();
        TControllerDouble controller;
        e.insert(QStringLiteral("VELMORA_PASSWORD"), controller.fPassword);
        const auto upload = [&](const QString &answer) {
            return runCli({QStringLiteral("upload"), fProject, QStringLiteral("--address"),
                           controller.address(), QStringLiteral("--login"), controller.fLogin,
                           answer},
                          e);
        };
        const auto keptBytes = [&] {
            QFile f(kept);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        TProcessRun run = upload(QStringLiteral("--yes"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(!run.err.contains(QStringLiteral("Zmiany od ostatniego")), qPrintable(run.err));
        QCOMPARE(keptBytes(), controller.fPackage);
        const QByteArray first = controller.fPackage;

        run = upload(QStringLiteral("--no"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Zmiany od ostatniego wysłania: 0\n")),
                 qPrintable(run.err));
        QCOMPARE(keptBytes(), first);

        // The project changed in one field since.
        const QString document = fDir.filePath(QStringLiteral("dokument.json"));
        QJsonObject doc =
            QJsonDocument::fromJson(runCli({QStringLiteral("dump"), fProject}).out).object();
        QJsonObject network = doc.value(QStringLiteral("Network")).toObject();
        network.insert(QStringLiteral("IpAddress"), QStringLiteral("10.1.2.3"));
        doc.insert(QStringLiteral("Network"), network);
        QFile json(document);
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(QJsonDocument(doc).toJson());
        json.close();
        QCOMPARE(runCli({QStringLiteral("pack"), document, fProject}).exitCode, 0);

        run = upload(QStringLiteral("--yes"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("Zmiany od ostatniego wysłania: 1\n")),
                 qPrintable(run.err));
        QCOMPARE(keptBytes(), controller.fPackage);
        QVERIFY(controller.fPackage != first);
    }

    void uploadFailures_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("withPassword");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password")
            << QStringList() << false << 1 << "Błąd logowania: Nieprawidłowy login lub hasło.";
        QTest::newRow("tmz without the right") << QStringList{QStringLiteral("--tmz")} << true << 1
                                               << "Brak uprawnień do programowania TMZ.";
        QTest::newRow("start out of range")
            << QStringList{QStringLiteral("--start"), QStringLiteral("3")} << true << 2
            << "--start przyjmuje 0, 1 lub 2";
        QTest::newRow("yes and no") << QStringList{QStringLiteral("--yes"), QStringLiteral("--no")}
                                    << true << 2 << "wykluczają się";
    }
    void uploadFailures()
    {
        QFETCH(QStringList, extra);
        QFETCH(bool, withPassword);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TControllerDouble controller;
        controller.fPriv = 0x08;
        QProcessEnvironment e = env();
        e.insert(QStringLiteral("VELMORA_PASSWORD"),
                 withPassword ? controller.fPassword : QStringLiteral("zle"));
        const TProcessRun run =
            runCli(QStringList{QStringLiteral("upload"), fProject, QStringLiteral("--address"),
                               controller.address(), QStringLiteral("--login"), controller.fLogin} +
                       extra,
                   e);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!controller.paths().contains(QStringLiteral("load_so.cgi")));
    }

    // package and upload refuse a project that check finds unsafe, before compiling, writing or
    // sending anything; --allow-unsafe lets them go ahead.
    void unsafeProjects_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("allow");
        QTest::newRow("package refuses") << "package" << false;
        QTest::newRow("package goes ahead when allowed") << "package" << true;
        QTest::newRow("upload refuses") << "upload" << false;
        QTest::newRow("upload goes ahead when allowed") << "upload" << true;
    }
    void unsafeProjects()
    {
        QFETCH(QString, command);
        QFETCH(bool, allow);
        TControllerDouble controller;
        QProcessEnvironment e = env();
        e.insert(QStringLiteral("VELMORA_PASSWORD"), controller.fPassword);
        const QString target = fDir.filePath(QStringLiteral("niebezpieczny.vlp"));
        QFile::remove(target);
        QStringList args{command, fUnsafe};
        if (command == QLatin1String("upload"))
            args << QStringLiteral("--address") << controller.address() << QStringLiteral("--login")
                 << controller.fLogin << QStringLiteral("--yes");
        if (allow)
            args << QStringLiteral("--allow-unsafe");

        const TProcessRun run = runCli(args, e);
        const QString line = QStringLiteral(": zielone jednocześnie, wymagany 5 s\n");
        if (!allow) {
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.out, QByteArray());
            QVERIFY2(run.err.startsWith(QStringLiteral("[1] ")) && run.err.contains(line),
                     qPrintable(run.err));
            QVERIFY2(run.err.contains(QStringLiteral("--allow-unsafe")), qPrintable(run.err));
            QVERIFY(!QFile::exists(target));
            QCOMPARE(controller.paths(), QStringList());
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("narusza bezpieczeństwo")), qPrintable(run.err));
        if (command == QLatin1String("package")) {
            QVERIFY(QFile::exists(target));
            QFile::remove(target);
        } else {
            QCOMPARE(controller.fConfirmations, 1);
            QVERIFY(controller.fLastKeep);
        }
    }

    void uploadWithoutAnyPasswordSourceFails()
    {
        const TProcessRun run = runCli({QStringLiteral("upload"), fProject,
                                        QStringLiteral("--address"), QStringLiteral("127.0.0.1:9"),
                                        QStringLiteral("--login"), QStringLiteral("serwis")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("Brak hasła")));
    }
};

QTEST_GUILESS_MAIN(CliPackageTest)
#include "CliPackageTest.moc"
