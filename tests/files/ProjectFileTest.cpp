// Project files: container, document sections and programs, the reader's refusals and the
// saving rules (".bak", nothing truncated).
#include "ProjectFixtures.h"

#include "files/ProjectContainer.h"
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QString kUnsupported =
    BladOtwarciaProjektu + QStringLiteral("Nieobsługiwana wersja pliku 1.11");

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QJsonArray repeated(const QJsonValue &v, int n)
{
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(v);
    return a;
}

// Saves the current project and reads it back into a fresh one; returns the read error.
QString saveAndReopen(const QString &path)
{
    ZapisProjektu(path, GetCurrentProject());
    return ReadFileBytes(fileBytes(path));
}

} // namespace

class ProjectFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void containerHeader();
    void newProjectRoundTrip();
    void polishLettersStayAscii();
    void smallProjectRoundTrip();
    void programEdgeCases();
    void roundTrips_data();
    void roundTrips();
    void optionalSections_data();
    void optionalSections();
    void badDocument_data();
    void badDocument();
    void brokenContainer_data();
    void brokenContainer();
    void versionDispatch_data();
    void versionDispatch();
    void enumerations();
    void lampRule();
    void scheduleTimes_data();
    void scheduleTimes();
    void intergreenGrowsToStoredRows();
    void documentEncodings();
    void saveKeepsPreviousAsBak();
    void failedSaveKeepsFiles();
    void syncThatCannotBeDone_data();
    void syncThatCannotBeDone();
    void saveKeepsThePermissions_data();
    void saveKeepsThePermissions();

private:
    QTemporaryDir fDir;
    QString path(const QString &name) const { return fDir.filePath(name); }
};

void ProjectFileTest::containerHeader()
{
    BuildNewProject();
    const QByteArray file = ProjectFileBytes(GetCurrentProject());
    // zlib header of the fastest level.
    QCOMPARE(uchar(file[0]), uchar(0x78));
    QCOMPARE(uchar(file[1]), uchar(0x01));
    const TContainerContent c = UnpackProjectContainer(file);
    QByteArray expected;
    for (quint8 b : {ProgramVersion.Major, ProgramVersion.Minor, ProgramVersion.Release,
                     ProgramVersion.Build, quint8(0), quint8(0), quint8(0), quint8(0)})
        expected.append(char(b));
    expected.append('{');
    QCOMPARE(c.Data.left(9), expected);
    QCOMPARE(ProgramVersion.Major, quint8(1));
    QCOMPARE(ProgramVersion.Minor, quint8(11));
}

void ProjectFileTest::newProjectRoundTrip()
{
    BuildNewProject();
    TProgramWE *we = Programy.GetProgWE(1);
    we->SYB = 5;
    we->SY = 3;
    we->SR = 12;
    const QJsonObject doc = CurrentDocument();
    QCOMPARE(doc["Modules"].toObject()["Base"].toArray().size(), 0);
    QCOMPARE(saveAndReopen(path("new.prg")), QString());
    QCOMPARE(Programy.Ilosc(), 2);
    QVERIFY(IsZM(Programy.GetProg(0)));
    QCOMPARE(Programy.GetProg(0)->Typ, QByteArray("PrZM"));
    QVERIFY(IsWE(Programy.GetProg(1)));
    QCOMPARE(Programy.GetProg(1)->Nazwa, QByteArray("PrWE"));
    we = Programy.GetProgWE(1);
    QCOMPARE(we->SYB, quint8(5));
    QCOMPARE(we->SY, quint8(3));
    QCOMPARE(we->SR, quint8(12));
    QCOMPARE(rc.IloscProg, quint8(2));
    QCOMPARE(rc.NumerProgSOTU, quint8(255));
    QCOMPARE(rc.TExitSeqYB, quint8(180));
}

void ProjectFileTest::polishLettersStayAscii()
{
    BuildSmallProject();
    const QByteArray document = SerializeProject(GetCurrentProject());
    for (char c : document)
        QVERIFY2(uchar(c) < 128, "the document must be 7-bit");
    QVERIFY(document.contains(R"(Skrzy\u017cowanie \u0179r\u00f3dlana \u2013 \u0141\u0105kowa)"));
    QCOMPARE(saveAndReopen(path("polish.prg")), QString());
    QCOMPARE(GetCurrentProject().Identification().ObjectName(),
             QStringLiteral("Skrzyżowanie Źródlana – Łąkowa"));
    QCOMPARE(AnsiToText(Grupy[1].Sygnalizatory), QStringLiteral("Ś1,Ż1"));
    QCOMPARE(AnsiToText(Sterowniki[1].Opis), QStringLiteral("Sąsiedni sterownik"));
    QCOMPARE(UserVars.value(0).Name, QStringLiteral("Próg"));
}

void ProjectFileTest::smallProjectRoundTrip()
{
    BuildSmallProject();
    const QByteArray before = SerializeProject(GetCurrentProject());
    QCOMPARE(saveAndReopen(path("small.prg")), QString());
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
    QCOMPARE(rc.IloscGrupObcych, quint8(2));
    QCOMPARE(GrupyObce[2].Nazwa, QByteArray("Obca2"));
    QCOMPARE(GrupyObce[2].grupa, quint8(5));
    QCOMPARE(DetektoryCzasy[3][2].TP1, quint8(12));
    QCOMPARE(Terminy[7][1].progr, quint8(3));
    QCOMPARE(qRound(Terminy[7][1].czas * 86400), 6 * 3600 + 30 * 60);
    const TIntergreenMatrix &m = GetCurrentProject().IntergreenMatrix();
    QCOMPARE(m.Size(), 3);
    QCOMPARE(m.GetValue(0, 1), TNullableInt(5));
    QVERIFY(!m.GetValue(0, 2).HasValue());
    QCOMPARE(GetCurrentProject().IntergreenCorMatrix().GetValue(0, 1), TNullableInt(-1));
}

void ProjectFileTest::programEdgeCases()
{
    BuildSmallProject();
    QJsonObject doc = CurrentDocument();
    const QJsonArray programs = doc["Programs"].toArray();
    const QJsonObject fgPhase = programs[2]["Phases"][0].toObject();
    QCOMPARE(fgPhase["Detectors"].toArray(), QJsonArray({3, 7}));
    QCOMPARE(fgPhase["TPG"].toArray().size(), 2048);
    QCOMPARE(fgPhase["TPG"][64 + 2].toInt(), 9);
    // The second choice has an empty condition: only the first is written, not the third.
    const QJsonObject gPhase = programs[3]["Phases"][0].toObject();
    QCOMPARE(gPhase["Conditions"].toArray().size(), 1);
    QCOMPARE(programs[3]["Groups"].toArray().size(), 3);
    QCOMPARE(programs[3]["Groups"][0]["Periods"].toArray().size(), 12);
    QVERIFY(programs[2]["Phases"][0].toObject().contains("Conditions"));

    QCOMPARE(saveAndReopen(path("programs.prg")), QString());
    const TProgramFazowoGrupowy *fg = Programy.GetProgFazowy(2);
    QCOMPARE(fg->IleFaz, quint8(2));
    QCOMPARE(fg->Fazy[1].IleDet, quint8(2));
    QCOMPARE(fg->Fazy[1].Detektory[2], quint8(7));
    QCOMPARE(fg->Fazy[2].TPG[2][3], quint8(9));
    QCOMPARE(fg->Fazy[2].Wybor[1].Faza, quint8(1));
    const TProgramGrupowy *g = Programy.GetProgGrupowy(3);
    QVERIFY(g->Fazy[1].Wybor[3].Warunek.isEmpty());
    QCOMPARE(g->Grupy[2].Okres[4].K, quint8(3));
    QCOMPARE(g->Grupy[2].Okres[4].T, quint8(8));
    QCOMPARE(g->Grupy[3].IleDet, quint8(1));

    // A group program in a project without groups: no "Groups" member, none read back.
    BuildNewProject();
    auto empty = std::make_unique<TProgramGrupowy>();
    empty->Nazwa = "PrPusty";
    Programy.Add(std::move(empty));
    auto bare = std::make_unique<TProgramFazowoGrupowy>();
    bare->Nazwa = "PrBez";
    bare->IleFaz = 1;
    Programy.Add(std::move(bare));
    auto trends = std::make_unique<TProgramTrends>();
    trends->Nazwa = "PrT";
    trends->Cykl = 77;
    trends->NrProgTrends = 4;
    trends->TypProgTrens = "X";
    Programy.Add(std::move(trends));
    rc.IloscProg = 5;
    doc = CurrentDocument();
    QVERIFY(!doc["Programs"][2].toObject().contains("Groups"));
    // A phase whose first choice is empty has no "Conditions" member.
    QVERIFY(!doc["Programs"][3]["Phases"][0].toObject().contains("Conditions"));
    QCOMPARE(doc["Programs"][4].toObject().keys().size(), 6);
    QCOMPARE(saveAndReopen(path("programs2.prg")), QString());
    QVERIFY(IsGrupowy(Programy.GetProg(2)));
    const TProgramTrends *t = Programy.GetProgTrends(4);
    QCOMPARE(t->Nazwa, QByteArray("PrT"));
    QCOMPARE(t->Cykl, quint8(77));
    QCOMPARE(t->NrProgTrends, quint8(0));
    QVERIFY(t->TypProgTrens.isEmpty());
}

void ProjectFileTest::roundTrips_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("maximal project") << QString();
    QTest::newRow("example") << QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg");
}

void ProjectFileTest::roundTrips()
{
    QFETCH(QString, source);
    if (source.isEmpty()) {
        BuildMaximalProject();
    } else {
        QVERIFY2(QFile::exists(source), "the example is packed by the build");
        QCOMPARE(ReadFileBytes(fileBytes(source)), QString());
    }
    const QByteArray before = SerializeProject(GetCurrentProject());
    const std::unique_ptr<TProject> copy = GetCurrentProject().Clone();
    // Kept in memory only, never stored in the file.
    copy->Identification().SetProjectVersion(QString());
    const TRC rcBefore = rc;
    const int programs = Programy.Ilosc();
    const QByteArray groupLamps = Grupy[rc.IloscGrup].Sygnalizatory;

    QCOMPARE(saveAndReopen(path("roundtrip.prg")), QString());
    QVERIFY(GetCurrentProject().SameContent(*copy));
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
    QCOMPARE(Programy.Ilosc(), programs);
    QCOMPARE(rc.IloscGrup, rcBefore.IloscGrup);
    QCOMPARE(rc.IloscDet, rcBefore.IloscDet);
    QCOMPARE(rc.IloscProg, rcBefore.IloscProg);
    QCOMPARE(rc.NazwaSter, rcBefore.NazwaSter);
    QCOMPARE(rc.Menu, rcBefore.Menu);
    QCOMPARE(Grupy[rc.IloscGrup].Sygnalizatory, groupLamps);
}

void ProjectFileTest::optionalSections_data()
{
    QTest::addColumn<QString>("section");
    for (const char *s :
         {"Network", "Groups", "GlobalVariables", "UserVariables", "StatisticsChannels",
          "QueueChannels", "ReportingPoints", "StatisticThresholds", "Coordination"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void ProjectFileTest::optionalSections()
{
    QFETCH(QString, section);
    BuildSmallProject();
    QJsonObject doc = CurrentDocument();
    doc.remove(section);
    if (section == QLatin1String("Groups")) {
        // Without groups the matrices and group programs describe none either.
        doc = WithPath(doc, "IntergreenMatrix/Base", QJsonArray());
        doc = WithPath(doc, "IntergreenMatrix/Correction", QJsonArray());
    }
    const QByteArray file = FileFromDocument(doc);
    // A missing list of variables leaves the list as the caller had it.
    CzyscZmienne();
    ZmGlobalne.Add("zostaje", "int", "", "1");
    SetProject(std::make_unique<TProject>());
    try {
        OdczytProjektuZDanych(file, GetCurrentProject());
    } catch (const TError &e) {
        QFAIL(qPrintable(e.message()));
    }
    const TProject &p = GetCurrentProject();
    if (section == QLatin1String("Network")) {
        QVERIFY(p.NetworkConfiguration().IpAddress.isEmpty());
        QVERIFY(!p.NetworkConfiguration().InCorvexVpn);
    } else if (section == QLatin1String("Groups")) {
        QCOMPARE(rc.IloscGrup, quint8(0));
    } else if (section == QLatin1String("GlobalVariables")) {
        QCOMPARE(ZmGlobalne.Count(), 1);
        QCOMPARE(ZmGlobalne.GetNazwa(0), QByteArray("zostaje"));
    } else if (section == QLatin1String("UserVariables")) {
        QVERIFY(UserVars.isEmpty());
    } else if (section == QLatin1String("StatisticsChannels")) {
        QVERIFY(p.StatisticsChannels().isEmpty());
        QVERIFY(!p.QueueChannels().isEmpty());
    } else if (section == QLatin1String("Coordination")) {
        QCOMPARE(quint8(p.Coordination().Role), quint8(0));
        QCOMPARE(quint8(p.Coordination().TimeSynchronization), quint8(0));
        QVERIFY(p.Coordination().MediumOut.IsEmpty());
        QVERIFY(!p.Coordination().CentralControl);
    }
    if (section != QLatin1String("GlobalVariables"))
        QCOMPARE(ZmGlobalne.GetNazwa(0), QByteArray("licznik"));
}

void ProjectFileTest::badDocument_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("detail");

    const QJsonValue none(QJsonValue::Undefined);
    QJsonObject emptyObject;

    // Required sections.
    for (const char *s : {"Identification", "Modules", "Modules/Base", "Modules/Additional",
                          "Controllers", "Schedule", "ForeignGroups", "Dimming", "IntergreenMatrix",
                          "IntergreenMatrix/Base", "IntergreenMatrix/Correction", "Programs",
                          "Detectors", "ForeignDetectors", "Trends", "Outs24V"}) {
        const QString name = QString::fromLatin1(s);
        QTest::addRow("missing %s", s)
            << name << none
            << QStringLiteral("brak wymaganej sekcji \"%1\"").arg(name.section('/', -1));
    }
    // Wrong member types.
    QTest::newRow("number as text") << "Groups/0/Nr" << QJsonValue("1") << "Groups[0].Nr";
    QTest::newRow("name as number") << "Groups/0/Name" << QJsonValue(5) << "Groups[0].Name";
    QTest::newRow("flag as number") << "Groups/0/ZM" << QJsonValue(1) << "Groups[0].ZM";
    QTest::newRow("array as object") << "Groups" << QJsonValue(emptyObject) << "\"Groups\"";
    QTest::newRow("section as text") << "Network" << QJsonValue("x") << "\"Network\"";
    QTest::newRow("times as number")
        << "Detectors/0/Times" << QJsonValue(3) << "Detectors[0].Times";
    QTest::newRow("program as number") << "Programs/1" << QJsonValue(7) << "Programs[1]";
    QTest::newRow("tpg cell as text") << "Programs/2/Phases/0/TPG/5" << QJsonValue("9") << "TPG[5]";
    QTest::newRow("detector time as text")
        << "Detectors/0/Times/2/3" << QJsonValue("x") << "Detectors[0].Times[2][3]";
    QTest::newRow("matrix cell as bool")
        << "IntergreenMatrix/Base/0/1" << QJsonValue(true) << "Base[0][1]";
    QTest::newRow("schedule time as number") << "Schedule/0/Time/0" << QJsonValue(6) << "Time[0]";
    // Over capacity: refused, nothing cut.
    QTest::newRow("65 groups") << "Groups" << QJsonValue(repeated(emptyObject, 65))
                               << "65 elementów";
    QTest::newRow("21 controllers")
        << "Controllers" << QJsonValue(repeated(emptyObject, 21)) << "najwyżej 20";
    QTest::newRow("21 schedule slots")
        << "Schedule" << QJsonValue(repeated(emptyObject, 21)) << "najwyżej 20";
    QTest::newRow("21 foreign groups")
        << "ForeignGroups" << QJsonValue(repeated(emptyObject, 21)) << "najwyżej 20";
    QTest::newRow("256 detectors")
        << "Detectors" << QJsonValue(repeated(emptyObject, 256)) << "najwyżej 255";
    QTest::newRow("65 foreign detectors")
        << "ForeignDetectors" << QJsonValue(repeated(emptyObject, 65)) << "najwyżej 64";
    QTest::newRow("73 outputs") << "Outs24V" << QJsonValue(repeated(emptyObject, 73))
                                << "najwyżej 72";
    QTest::newRow("256 programs") << "Programs" << QJsonValue(repeated(emptyObject, 256))
                                  << "najwyżej 255";
    QTest::newRow("33 phases") << "Programs/2/Phases" << QJsonValue(repeated(emptyObject, 33))
                               << "najwyżej 32";
    QTest::newRow("2049 transitions")
        << "Programs/2/Phases/0/TPG" << QJsonValue(repeated(0, 2049)) << "najwyżej 2048";
    QTest::newRow("33 phase detectors")
        << "Programs/2/Phases/0/Detectors" << QJsonValue(repeated(1, 33)) << "najwyżej 32";
    QTest::newRow("33 choices") << "Programs/2/Phases/0/Conditions"
                                << QJsonValue(repeated(emptyObject, 33)) << "najwyżej 32";
    QTest::newRow("9 group bytes")
        << "Programs/3/Phases/0/Groups" << QJsonValue(repeated(0, 9)) << "najwyżej 8";
    QTest::newRow("13 periods") << "Programs/3/Groups/0/Periods"
                                << QJsonValue(repeated(emptyObject, 13)) << "najwyżej 12";
    QTest::newRow("21 detector time sets")
        << "Detectors/0/Times" << QJsonValue(repeated(QJsonArray(), 21)) << "najwyżej 20";
    QTest::newRow("16 detector times")
        << "Detectors/0/Times/0" << QJsonValue(repeated(0, 16)) << "najwyżej 15";
    QTest::newRow("65 matrix rows")
        << "IntergreenMatrix/Base" << QJsonValue(repeated(QJsonArray(), 65)) << "najwyżej 64";
    QTest::newRow("65 matrix cells")
        << "IntergreenMatrix/Base/0" << QJsonValue(repeated(1, 65)) << "najwyżej 64";
    QTest::newRow("8 days") << "Schedule/0/Time" << QJsonValue(repeated("00:00:00", 8))
                            << "najwyżej 7";
    // Numbers out of range or not integers.
    QTest::newRow("byte 256") << "Groups/0/Nr" << QJsonValue(256) << "poza zakresem 0..255";
    QTest::newRow("byte -1") << "Groups/0/Nr" << QJsonValue(-1) << "poza zakresem 0..255";
    QTest::newRow("fraction") << "Groups/0/Nr" << QJsonValue(1.5) << "nie jest liczbą całkowitą";
    QTest::newRow("menu -129") << "Menu" << QJsonValue(-129) << "poza zakresem";
    QTest::newRow("detector type 5") << "Detectors/0/Type" << QJsonValue(5) << "poza zakresem 0..4";
    QTest::newRow("program number 2^31")
        << "Programs/1/Nr" << QJsonValue(2147483648.0) << "poza zakresem";
    QTest::newRow("crc 2^32") << "Trends/CRC" << QJsonValue(4294967296.0) << "poza zakresem";
    QTest::newRow("group options 65536")
        << "Programs/3/Groups/0/Options" << QJsonValue(65536) << "poza zakresem";
    QTest::newRow("phase options 2^32")
        << "Programs/2/Phases/0/Options" << QJsonValue(4294967296.0) << "poza zakresem";
    QTest::newRow("detector time 256")
        << "Detectors/1/Times/0/14" << QJsonValue(256) << "Detectors[1].Times[0][14]";
    QTest::newRow("tpg 300") << "Programs/2/Phases/0/TPG/0" << QJsonValue(300) << "poza zakresem";
    // Program structure.
    QTest::newRow("unknown program kind")
        << "Programs/2/Type" << QJsonValue("Fazowy") << "nieznany rodzaj programu";
    QTest::newRow("phase-group without phases") << "Programs/2/Phases" << none << "\"Phases\"";
    QTest::newRow("entry program without phases") << "Programs/1/Phases" << none << "\"Phases\"";
    QTest::newRow("group program without phases") << "Programs/3/Phases" << none << "\"Phases\"";
    QTest::newRow("group program short of groups")
        << "Programs/3/Groups/2" << none << "opisuje 2 grup";
    QTest::newRow("group program without groups")
        << "Programs/3/Groups" << none << "opisuje 0 grup";
    QTest::newRow("11 periods") << "Programs/3/Groups/1/Periods/11" << none << "11 okresów";
    QTest::newRow("schedule time 25:99")
        << "Schedule/0/Time/3" << QJsonValue("25:99") << "nie jest godziną";
    // A line break would add lines of its own to the controller's network.conf.
    QTest::newRow("line feed in the time server")
        << "Network/TimeServerAddress" << QJsonValue("10.0.0.1\nIPV4_ADDR=6.6.6.6")
        << "\"Network.TimeServerAddress\": znak końca wiersza";
    QTest::newRow("carriage return in the gateway")
        << "Network/GatewayAddress" << QJsonValue("10.0.0.1\r") << "GatewayAddress";
    QTest::newRow("line feed in the name") << "Network/Name" << QJsonValue("\nX") << "Network.Name";
    QTest::newRow("detector type 5") << "Detectors/0/Type" << QJsonValue(5) << "Type";
}

void ProjectFileTest::badDocument()
{
    QFETCH(QString, where);
    QFETCH(QJsonValue, value);
    QFETCH(QString, detail);
    BuildSmallProject();
    const QJsonObject doc = WithPath(CurrentDocument(), where, value);
    const QString error = ReadFileBytes(FileFromDocument(doc));
    QVERIFY2(error.endsWith(kUnsupported), qPrintable(error));
    QVERIFY2(error.contains(detail), qPrintable(error));
    // A failed read never leaves the settings block half-filled.
    QCOMPARE(rc.IloscGrup, quint8(0));
}

void ProjectFileTest::brokenContainer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("detail");

    BuildSmallProject();
    const QByteArray good = ProjectFileBytes(GetCurrentProject());
    QByteArray corrupt = good;
    for (int i = 40; i < 60; ++i)
        corrupt[i] = char(corrupt[i] ^ 0x5a);
    QTest::newRow("empty file") << QByteArray() << "niekompletny";
    QTest::newRow("not zlib") << QByteArray("{\"Identification\": {}}") << "Uszkodzone dane";
    QTest::newRow("truncated") << good.left(good.size() / 2) << "niekompletny";
    QTest::newRow("corrupt") << corrupt << "Uszkodzone dane";
    QTest::newRow("shorter than the header")
        << PackProjectContainer({1, 11, 0, 0}, {}).left(0) << "niekompletny";
    QByteArray shortHeader = PackProjectContainer({1, 11, 0, 0}, {});
    QTest::newRow("header only") << shortHeader << QString("Nieobsługiwana wersja pliku 1.11");
    QTest::newRow("not json") << PackProjectContainer({1, 11, 0, 4}, "Identification = 1")
                              << "nie jest poprawnym JSON";
    QTest::newRow("json array") << PackProjectContainer({1, 11, 0, 4}, "[]") << "nie jest obiektem";
    QTest::newRow("trailing garbage")
        << PackProjectContainer({1, 11, 0, 4}, "{} x") << "nie jest poprawnym JSON";
}

void ProjectFileTest::brokenContainer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, detail);
    const QString error = ReadFileBytes(bytes);
    QVERIFY2(error.contains(BladOtwarciaProjektu), qPrintable(error));
    QVERIFY2(error.contains(detail), qPrintable(error));
}

void ProjectFileTest::versionDispatch_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("legacy");
    QTest::newRow("1.1") << 1 << 1 << true;
    QTest::newRow("1.5") << 1 << 5 << true;
    QTest::newRow("1.10") << 1 << 10 << true;
    QTest::newRow("1.0") << 1 << 0 << false;
    QTest::newRow("1.11") << 1 << 11 << false;
    QTest::newRow("2.0") << 2 << 0 << false;
}

void ProjectFileTest::versionDispatch()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, legacy);
    BuildSmallProject();
    const QJsonObject doc = CurrentDocument();
    const QString error = ReadFileBytes(FileFromDocument(doc, quint8(major), quint8(minor)));
    if (legacy) {
        // The JSON text is no binary record of an old release: its reader refuses it.
        QVERIFY2(error.startsWith(BladOtwarciaProjektu), qPrintable(error));
    } else {
        QCOMPARE(error, QString());
        const TVersion v = GetCurrentProject().Identification().GetProjVersion();
        QCOMPARE(int(v.Major), major);
        QCOMPARE(int(v.Minor), minor);
        QCOMPARE(int(v.Build), 4);
        QCOMPARE(rc.IloscGrup, quint8(3));
    }
}

void ProjectFileTest::enumerations()
{
    BuildNewProject();
    TCoordination &c = GetCurrentProject().Coordination();
    c.MediumOut = {};
    c.MediumOut.Include(CoordinationMedium_LAN);
    c.MediumOut.Include(CoordinationMedium_RS485);
    QJsonObject doc = CurrentDocument();
    QCOMPARE(doc.value("Coordination").toObject().value("MediumOut").toString(),
             QStringLiteral("CoordinationMedium_RS485,CoordinationMedium_LAN"));
    QCOMPARE(doc.value("Coordination").toObject().value("TimeSource").toString(),
             QStringLiteral("TimeSynchronization_NTP"));
    QCOMPARE(doc.value("Modules").toObject().value("CasketType").toString(),
             QStringLiteral("CasketType_Midi"));

    doc = WithPath(doc, "Coordination/Role", "ControllerRole_Boss");
    doc = WithPath(doc, "Coordination/TBSynchronization", QJsonValue(QJsonValue::Undefined));
    doc = WithPath(doc, "Coordination/MediumOut", "CoordinationMedium_LAN_Q38,Pigeon");
    doc = WithPath(doc, "Modules/CasketType", "CasketType_Huge");
    QCOMPARE(ReadFileBytes(FileFromDocument(doc)), QString());
    const TProject &p = GetCurrentProject();
    QCOMPARE(quint8(p.Coordination().Role), quint8(255));
    QCOMPARE(quint8(p.Coordination().TBSource), quint8(255));
    QCOMPARE(quint8(p.Coordination().TimeSynchronization), quint8(TimeSynchronization_NTP));
    QCOMPARE(p.Coordination().MediumOut.Bits, quint8(4));
    QCOMPARE(quint8(p.CasketType()), quint8(255));

    // A module type the table does not know stops reading with its own message.
    doc = WithPath(CurrentDocument(), "Modules/Base", QJsonArray{QJsonObject{{"Name", "QX-XX"}}});
    const QString error = ReadFileBytes(FileFromDocument(doc));
    QCOMPARE(error, BladOtwarciaProjektu + QStringLiteral("Module name not found"));
}

void ProjectFileTest::lampRule()
{
    BuildSmallProject();
    const QJsonObject doc = WithPath(CurrentDocument(), "Groups/0/R2",
                                     QJsonObject{{"Total", 3}, {"Broken", 1}, {"Action", 3}});
    QCOMPARE(ReadFileBytes(FileFromDocument(doc)), QString());
    QCOMPARE(Grupy[1].R2tot, quint8(3));
    QCOMPARE(Grupy[1].R2uszk, quint8(1));
    QCOMPARE(Grupy[1].R2akcja, quint8(3));
}

void ProjectFileTest::scheduleTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds"); // -1: refused
    QTest::newRow("written form") << "06:30:15" << 6 * 3600 + 30 * 60 + 15;
    QTest::newRow("one-digit hour") << "6:30:15" << 6 * 3600 + 30 * 60 + 15;
    QTest::newRow("no seconds") << "23:59" << 23 * 3600 + 59 * 60;
    QTest::newRow("midnight") << "00:00:00" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("system short format")
        << QLocale::system().toString(QTime(7, 45), QLocale::ShortFormat) << 7 * 3600 + 45 * 60;
    QTest::newRow("hour 25") << "25:00:00" << -1;
    QTest::newRow("words") << "rano" << -1;
}

void ProjectFileTest::scheduleTimes()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    double fraction = -1;
    const bool ok = ScheduleTimeFromText(text, &fraction);
    QCOMPARE(ok, seconds >= 0);
    if (!ok)
        return;
    QCOMPARE(qRound(fraction * 86400), seconds);
    if (!text.isEmpty() && text.count(':') == 2 && text.size() == 8)
        QCOMPARE(ScheduleTimeToText(fraction), text);
}

void ProjectFileTest::intergreenGrowsToStoredRows()
{
    BuildSmallProject();
    QJsonArray rows;
    for (int e = 0; e < 4; ++e)
        rows.append(QJsonArray{e, QJsonValue(), 2, -3});
    const QJsonObject doc = WithPath(CurrentDocument(), "IntergreenMatrix/Base", rows);
    QCOMPARE(ReadFileBytes(FileFromDocument(doc)), QString());
    const TProject &p = GetCurrentProject();
    QCOMPARE(p.IntergreenMatrix().Size(), 4);
    QCOMPARE(p.IntergreenMatrix().GetValue(3, 3), TNullableInt(-3));
    QVERIFY(!p.IntergreenMatrix().GetValue(2, 1).HasValue());
    QCOMPARE(p.IntergreenCorMatrix().Size(), 3);
}

void ProjectFileTest::documentEncodings()
{
    BuildSmallProject();
    const QByteArray document = SerializeProject(GetCurrentProject());

    // UTF-16 little endian after a byte-order mark.
    const QString text = QString::fromLatin1(document).replace(
        QStringLiteral("\"Notes\": "), QStringLiteral("\"Notes\": \"Łąka\", \"X\": "));
    QByteArray utf16("\xff\xfe", 2);
    for (QChar c : text) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    QCOMPARE(ReadFileBytes(PackProjectContainer({1, 11, 0, 4}, utf16)), QString());
    QCOMPARE(GetCurrentProject().Identification().Notes(), QStringLiteral("Łąka"));

    // Without the mark every byte is the character with its code.
    QByteArray latin = document;
    latin.replace("\"City\": \"\"", "\"City\": \"Caf\xe9\"");
    QCOMPARE(ReadFileBytes(PackProjectContainer({1, 11, 0, 4}, latin)), QString());
    QCOMPARE(GetCurrentProject().Identification().City(), QStringLiteral("Café"));
}

void ProjectFileTest::saveKeepsPreviousAsBak()
{
    const QString file = path("twice.prg");
    const QString bak = file + QStringLiteral(".bak");
    BuildNewProject();
    GetCurrentProject().Identification().SetCity(QStringLiteral("Pierwsze"));
    ZapisProjektu(file, GetCurrentProject());
    QVERIFY(!QFile::exists(bak));
    const QByteArray first = fileBytes(file);
    GetCurrentProject().Identification().SetCity(QStringLiteral("Drugie"));
    SetZmiana(true);
    ZapisProjektu(file, GetCurrentProject());
    QVERIFY(!GetZmiana());
    QCOMPARE(fileBytes(bak), first);
    const QByteArray second = fileBytes(file);
    GetCurrentProject().Identification().SetCity(QStringLiteral("Trzecie"));
    ZapisProjektu(file, GetCurrentProject());
    QCOMPARE(fileBytes(bak), second);
    QCOMPARE(ReadFileBytes(fileBytes(file)), QString());
    QCOMPARE(GetCurrentProject().Identification().City(), QStringLiteral("Trzecie"));
    // Nothing else is left beside the project.
    QCOMPARE(QDir(fDir.path()).entryList({"twice.prg*"}, QDir::Files).size(), 2);
}

void ProjectFileTest::failedSaveKeepsFiles()
{
    const QString file = path("full.prg");
    const QString bak = file + QStringLiteral(".bak");
    BuildNewProject();
    ZapisProjektu(file, GetCurrentProject());
    ZapisProjektu(file, GetCurrentProject());
    const QByteArray previous = fileBytes(file);
    const QByteArray previousBak = fileBytes(bak);

    // A disk that takes no more than a few bytes per file: the write fails half-way.
    BuildMaximalProject();
    SetZmiana(true);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    try {
        ZapisProjektu(file, GetCurrentProject());
    } catch (const TError &e) {
        error = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY2(error.contains(QStringLiteral("Nie można zapisać")), qPrintable(error));
    QCOMPARE(fileBytes(file), previous);
    QCOMPARE(fileBytes(bak), previousBak);
    QVERIFY(GetZmiana());
    QCOMPARE(QDir(fDir.path()).entryList({"full.prg*"}, QDir::Files).size(), 2);

    // A folder that does not exist: the system's message.
    try {
        ZapisProjektu(path("brak/x.prg"), GetCurrentProject());
        QFAIL("saved into a missing folder");
    } catch (const TError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("x.prg")), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(ProjectFileTest)
#include "ProjectFileTest.moc"

namespace {

int gSyncErrno = 0;
int failingSync(int)
{
    errno = gSyncErrno;
    return -1;
}

} // namespace

// Some file systems (network shares) cannot sync; that is no failure of the save. A real failure
// is reported with the system's own text and changes nothing on disk.
void ProjectFileTest::syncThatCannotBeDone_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("saved");
    QTest::newRow("EINVAL: nothing to sync") << EINVAL << true;
    QTest::newRow("ENOSYS: nothing to sync") << ENOSYS << true;
    QTest::newRow("EIO") << EIO << false;
    QTest::newRow("ENOSPC") << ENOSPC << false;
    QTest::newRow("EDQUOT") << EDQUOT << false;
}

void ProjectFileTest::syncThatCannotBeDone()
{
    QFETCH(int, error);
    QFETCH(bool, saved);
    const QString file = path("sync.prg");
    BuildNewProject();
    GetCurrentProject().Identification().SetCity(QStringLiteral("Przed"));
    ZapisProjektu(file, GetCurrentProject());
    const QByteArray previous = fileBytes(file);

    const QStringList filesBefore = QDir(fDir.path()).entryList({"sync.prg*"}, QDir::Files);
    GetCurrentProject().Identification().SetCity(QStringLiteral("Po"));
    SetZmiana(true);
    gSyncErrno = error;
    const TFileSync original = SetFileSync(failingSync);
    QString message;
    try {
        ZapisProjektu(file, GetCurrentProject());
    } catch (const TError &e) {
        message = e.message();
    }
    SetFileSync(original);
    QCOMPARE(message.isEmpty(), saved);
    QCOMPARE(GetZmiana(), !saved);
    if (saved) {
        QVERIFY(fileBytes(file) != previous);
    } else {
        QVERIFY2(message.endsWith(QString::fromLocal8Bit(std::strerror(error))),
                 qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("Unknown error")));
        QCOMPARE(fileBytes(file), previous);
        // No half-written file stays behind.
        QCOMPARE(QDir(fDir.path()).entryList({"sync.prg*"}, QDir::Files), filesBefore);
    }
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".bak"));
}

void ProjectFileTest::saveKeepsThePermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("private") << 0600;
    QTest::newRow("group may read") << 0640;
    QTest::newRow("everyone may read") << 0644;
    QTest::newRow("read-only for others, writable by group") << 0664;
}

void ProjectFileTest::saveKeepsThePermissions()
{
    QFETCH(int, mode);
    const QString file = path("mode.prg");
    BuildNewProject();
    ZapisProjektu(file, GetCurrentProject());
    QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
    ZapisProjektu(file, GetCurrentProject());
    struct stat st
    {
    };
    QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), mode);
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".bak"));
}
