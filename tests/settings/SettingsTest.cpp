// The settings file: defaults of a fresh installation, the round trip of every key, values the
// file may hold that the tool must not take at face value, and the file's location rule.
#include "settings/Settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class SettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(fDir.isValid());
        fPath = fDir.filePath(QStringLiteral("velmora.ini"));
        QFile::remove(fPath);
        SetSettingsFilePath(fPath);
    }
    void cleanupTestCase() { SetSettingsFilePath({}); }

    void freshInstallation()
    {
        CzytajIni();
        const TSettings &s = Settings();
        QCOMPARE(s.KatGCC, ExeFolder() + QStringLiteral("compiler/bin"));
        QCOMPARE(s.PlikNaglowka, ExeFolder() + QStringLiteral("print-header.wmf"));
        QCOMPARE(s.NativeCompilerPath, QString());
        QCOMPARE(s.ZawszeKompiluj, false);
        const TPrintSetup &p = s.PrintSetup;
        // Portrait left, right, top, bottom; then landscape.
        QCOMPARE(QList<int>({p.P_MarginLeft, p.P_MarginRight, p.P_MarginTop, p.P_MarginBottom}),
                 QList<int>({20, 15, 15, 15}));
        QCOMPARE(QList<int>({p.L_MarginLeft, p.L_MarginRight, p.L_MarginTop, p.L_MarginBottom}),
                 QList<int>({15, 15, 20, 15}));
        QCOMPARE(p.Logo_pos, 3);
        QCOMPARE(p.Frame, false);
        QCOMPARE(p.FrameWidth, 2);
        QCOMPARE(s.EditorFontName, QStringLiteral("Courier"));
        QCOMPARE(s.EditorFontSize, QStringLiteral("10"));
        QCOMPARE(s.SimulationLimit, 100);
        QCOMPARE(s.AutoSaveEnabled, true);
        QCOMPARE(s.AutoSaveTime, 5);
        // Closing the file after reading creates it on a fresh installation.
        QVERIFY(QFile::exists(fPath));
    }

    void roundTrip()
    {
        TSettings s = TSettings::Defaults();
        s.KatGCC = QStringLiteral("/opt/arm/bin");
        s.PlikNaglowka = QStringLiteral("/home/inż/nagłówek.png");
        s.NativeCompilerPath = QStringLiteral("/usr/bin");
        s.ZawszeKompiluj = true;
        s.PrintSetup.Printer = 2;
        static_cast<TPageSetup &>(s.PrintSetup) = {11, 12, 13, 14, 21, 22, 23, 24, 1, true, 4};
        s.EditorFontName = QStringLiteral("DejaVu Sans Mono");
        s.EditorFontSize = QStringLiteral("12");
        s.SimulationLimit = 250;
        s.AutoSaveEnabled = false;
        s.AutoSaveTime = 17;
        Settings() = s;
        QVERIFY(PiszIni());
        Settings() = TSettings::Defaults();
        CzytajIni();
        QCOMPARE(Settings(), s);
    }

    void storedForm_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("boolean as 1") << "Ogolne"
                                      << "AutoSaveEnabled"
                                      << "1";
        QTest::newRow("boolean as 0") << "KOMPILATOR"
                                      << "Zawsze kompiluj"
                                      << "0";
        QTest::newRow("frame flag") << "Drukowanie"
                                    << "Obramowanie strony"
                                    << "0";
        QTest::newRow("margin as number") << "Drukowanie"
                                          << "StrPionLewyM"
                                          << "20";
        QTest::newRow("key with spaces kept") << "Drukowanie"
                                              << "Pozycja loga"
                                              << "3";
        QTest::newRow("auto-save period") << "Ogolne"
                                          << "AutoSaveTime"
                                          << "5";
    }
    void storedForm()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        Settings() = TSettings::Defaults();
        QVERIFY(PiszIni());
        QFile file(fPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const qsizetype at = text.indexOf(u'[' + section + u']');
        QVERIFY2(at >= 0, qPrintable(text));
        QVERIFY2(text.indexOf(u'\n' + key + u'=' + value + u'\n', at) > at, qPrintable(text));
    }

    // Values a hand-edited or damaged file may hold.
    void unusualValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("logo");
        QTest::addColumn<int>("autoSaveTime");
        QTest::addColumn<bool>("frame");
        QTest::newRow("empty file") << QByteArray() << 20 << 3 << 5 << false;
        QTest::newRow("not a number")
            << QByteArray("[Drukowanie]\nStrPionLewyM=abc\n") << 20 << 3 << 5 << false;
        QTest::newRow("case of names ignored")
            << QByteArray("[drukowanie]\nstrpionlewym=7\n") << 7 << 3 << 5 << false;
        QTest::newRow("spaces around")
            << QByteArray("[ Drukowanie ]\r\n StrPionLewyM = 9 \r\n") << 9 << 3 << 5 << false;
        QTest::newRow("logo position out of range")
            << QByteArray("[Drukowanie]\nPozycja loga=9\n") << 20 << 3 << 5 << false;
        QTest::newRow("auto-save period zero")
            << QByteArray("[Ogolne]\nAutoSaveTime=0\n") << 20 << 3 << 5 << false;
        QTest::newRow("auto-save period that overflows the timer")
            << QByteArray("[Ogolne]\nAutoSaveTime=35792\n") << 20 << 3 << 1440 << false;
        QTest::newRow("auto-save period at the int limit")
            << QByteArray("[Ogolne]\nAutoSaveTime=2147483647\n") << 20 << 3 << 1440 << false;
        QTest::newRow("auto-save period just above the dialog's range")
            << QByteArray("[Ogolne]\nAutoSaveTime=1441\n") << 20 << 3 << 1440 << false;
        QTest::newRow("boolean other than 1")
            << QByteArray("[Drukowanie]\nObramowanie strony=2\n") << 20 << 3 << 5 << true;
        QTest::newRow("lone CR line ends")
            << QByteArray("[Drukowanie]\rStrPionLewyM=6\rPozycja loga=1\r") << 6 << 1 << 5 << false;
        QTest::newRow("garbage lines")
            << QByteArray("\x01\x02=\n[\n=x\n;comment\n[Drukowanie]\nStrPionLewyM=8") << 8 << 3 << 5
            << false;
    }
    void unusualValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, margin);
        QFETCH(int, logo);
        QFETCH(int, autoSaveTime);
        QFETCH(bool, frame);
        TIniFile ini(fPath);
        ini.parse(content);
        const TSettings s = ReadSettings(ini);
        QCOMPARE(s.PrintSetup.P_MarginLeft, margin);
        QCOMPARE(s.PrintSetup.Logo_pos, logo);
        QCOMPARE(s.AutoSaveTime, autoSaveTime);
        QCOMPARE(s.PrintSetup.Frame, frame);
    }

    // Keys the tool does not know (the state diagram window's own ones) survive a write.
    void otherKeysKept()
    {
        {
            TIniFile &ini = OpenIni();
            ini.writeInteger(QStringLiteral("PASKI"), QStringLiteral("CELLWIDTH"), 12);
            QVERIFY(CloseIni());
        }
        QVERIFY(PiszIni());
        CzytajIni();
        QCOMPARE(OpenIni().readInteger(QStringLiteral("PASKI"), QStringLiteral("CELLWIDTH"), 8),
                 12);
        CloseIni();
    }

    // Closing writes back only what changed: an unchanged file keeps its bytes and its time.
    void unchangedFileNotRewritten()
    {
        QVERIFY(PiszIni());
        const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
        {
            QFile file(fPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        OpenIni();
        QVERIFY(CloseIni());
        QCOMPARE(QFileInfo(fPath).lastModified(), old);
        OpenIni().writeInteger(QStringLiteral("PASKI"), QStringLiteral("CELLWIDTH"), 13);
        QVERIFY(CloseIni());
        QCOMPARE(OpenIni().readInteger(QStringLiteral("PASKI"), QStringLiteral("CELLWIDTH"), 8),
                 13);
        CloseIni();
    }

    void openIniSharesOneObject()
    {
        TIniFile &a = OpenIni();
        TIniFile &b = OpenIni();
        QCOMPARE(&a, &b);
        CloseIni();
    }

    void consoleLoginNeverWritten()
    {
        {
            QFile file(fPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Konsola]\nUzytkownik=serwis\nHaslo=tajne\n");
        }
        CzytajIni();
        QCOMPARE(Settings().ConsoleUser, QStringLiteral("serwis"));
        QCOMPARE(Settings().ConsolePassword, QStringLiteral("tajne"));
        // The administrator's entry stays as it was, and the tool adds no copy of its own.
        QVERIFY(PiszIni());
        QFile file(fPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("Haslo="), 1);
    }

    void unwritableFileKeepsSettings()
    {
        SetSettingsFilePath(QStringLiteral("/proc/velmora-nie-istnieje/velmora.ini"));
        Settings() = TSettings::Defaults();
        Settings().SimulationLimit = 42;
        QVERIFY(!PiszIni());
        QCOMPARE(Settings().SimulationLimit, 42);
    }

    void fileBesideWritableExe()
    {
        // The test's own folder is writable, so the file lies beside the executable.
        QCOMPARE(DefaultSettingsFilePath(), ExeFolder() + QStringLiteral("velmora.ini"));
    }

private:
    QTemporaryDir fDir;
    QString fPath;
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "SettingsTest.moc"
