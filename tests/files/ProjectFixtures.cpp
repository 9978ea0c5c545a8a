/*
 * Builds the in-memory project state that the project file tests start from, and edits and packs
 * JSON documents for them. BuildNewProject installs a fresh current project. BuildSmallProject
 * fills both the global tables and that project object, so it must run before CurrentDocument
 * serializes them. WithPath rewrites one member of a parsed document, and FileFromDocument packs
 * the result into container bytes. ReadFileBytes loads such bytes into a fresh project and reports
 * the error message, if any.
 */
#include "ProjectFixtures.h"

#include "files/ProjectContainer.h"
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Error.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QJsonArray>
#include <QJsonDocument>

void BuildNewProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
}

void BuildSmallProject()
{
    BuildNewProject();
    TProject &p = GetCurrentProject();
    p.Identification().SetObjectName(QStringLiteral("Skrzyżowanie Źródlana – Łąkowa"));
    p.Identification().SetNotes(QStringLiteral("Uwagi:\r\n\"cudzysłów\" / ukośnik"));

    // Tables are indexed from 1, so entries 1 to 3 are filled and the count in rc is set to match;
    // group 2 is the only one with ZM false.
    rc.IloscGrup = 3;
    const char *names[] = {"K1", "P2", "T3"};
    for (int i = 1; i <= 3; ++i) {
        Grupy[i].Nr = quint8(i);
        Grupy[i].Nazwa = names[i - 1];
        Grupy[i].Typ = quint8(i);
        Grupy[i].Sygnalizatory = TextToAnsi(QStringLiteral("Ś%1,Ż%1").arg(i));
        Grupy[i].ZM = i != 2;
    }
    rc.IloscDet = 2;
    for (int i = 1; i <= 2; ++i) {
        Detektory[i].Nr = quint8(i);
        Detektory[i].Nazwa = QByteArray("D") + QByteArray::number(i);
        Detektory[i].Typ = quint8(i);
        DetektoryCzasy[3][i].TP1 = quint8(10 + i);
    }
    rc.IloscSter = 1;
    Sterowniki[1] = {"Sasiad", "10.0.0.2", TextToAnsi(QStringLiteral("Sąsiedni sterownik"))};
    rc.IloscGrupObcych = 2;
    GrupyObce[1] = {"Obca1", 4, 1};
    GrupyObce[2] = {"Obca2", 5, 1};
    rc.IloscDetObcych = 1;
    DetObce[1] = {1, 7, "DetObcy"};
    rc.IloscTerminow = 1;
    // Each weekday gets one slot whose start is a fraction of a day: (6·3600 + 30·60)/86400 =
    // 23400/86400 ≈ 0.2708, which is 06:30. The second field is 3 on odd days and 2 on even days.
    for (int d = 1; d <= 7; ++d)
        Terminy[d][1] = {(6 * 3600 + 30 * 60) / 86400.0, quint8(d % 2 + 2)};
    rc.IloscWy24V = 1;
    Wy24V[1].Nazwa = "Lampka1";
    Wy24V[1].TypWyjscia = 1;
    Wy24V[1].TypLampki = 1;
    ZmGlobalne.Add("licznik", "int", TextToAnsi(QStringLiteral("licznik pojazdów")), "0");
    UserVars.append({QStringLiteral("Próg"), -3, QStringLiteral("opis ż"), true});
    FPrzedOblicz = "licznik++;";

    p.StatisticsChannels().append({QStringLiteral("Stat1"), 1, 2, 30});
    p.QueueChannels().append({{1}, {2}, QStringLiteral("Kolejka1")});
    p.ReportingPoints().append({QStringLiteral("Punkt1"), 100, QStringLiteral("wlot")});
    p.StatisticsThresholds().append({QStringLiteral("Próg"), 500});

    // Both matrices are resized to the group count before any cell is set; their indices start at
    // 0, while the group table above starts at 1.
    p.IntergreenMatrix().Resize(3);
    p.IntergreenCorMatrix().Resize(3);
    p.IntergreenMatrix().SetValue(0, 1, 5);
    p.IntergreenMatrix().SetValue(1, 0, 4);
    p.IntergreenCorMatrix().SetValue(0, 1, -1);

    auto fg = std::make_unique<TProgramFazowoGrupowy>();
    fg->Nazwa = "PrFG";
    fg->Cykl = 90;
    fg->IleFaz = 2;
    for (int f = 1; f <= 2; ++f) {
        TFazyFaza &faza = fg->Fazy[f];
        // Phase 1 sets bit 0 and phase 2 sets bit 1 of its group mask.
        SetBit(faza.Grupy, f - 1, true);
        faza.IleDet = 2;
        faza.Detektory[1] = 3;
        faza.Detektory[2] = 7;
        faza.TPG[2][3] = 9;
        faza.Okresy[1] = 5;
        faza.Opcje = OpcjaFazyZmianaProgramu;
        // The first field is 3 − f: 2 for phase 1 and 1 for phase 2.
        faza.Wybor[1] = {quint8(3 - f), "DET(D1)"};
        faza.WarPodtrzymania = "1";
    }
    Programy.Add(std::move(fg));

    auto g = std::make_unique<TProgramGrupowy>();
    g->Nazwa = "PrG";
    g->IleFaz = 1;
    g->Fazy[1].Opis = TextToAnsi(QStringLiteral("Faza główna"));
    g->Fazy[1].Wybor[1] = {1, "a"};
    g->Fazy[1].Wybor[3] = {1, "c"};
    for (int i = 1; i <= 3; ++i) {
        TGrupaPG &gr = g->Grupy[i];
        gr.NrGrupy = quint8(i);
        gr.IleDet = 1;
        gr.Detektory[1] = quint8(i);
        gr.Okres[4] = {8, 3, "FDet", "FZak"};
    }
    Programy.Add(std::move(g));
    // Read after both Adds, so the count covers every program in the table, including any the
    // fresh project started with.
    rc.IloscProg = quint8(Programy.Ilosc());
}

QJsonObject CurrentDocument()
{
    // If the serialized bytes do not parse as JSON, fromJson yields a null document and object()
    // an empty object, so a test sees an empty document rather than an exception.
    return QJsonDocument::fromJson(SerializeProject(GetCurrentProject())).object();
}

namespace {

// Consumes one path segment per call and rebuilds each level on the way back, assigning the
// updated child into a copy of its parent. For "Programs/2/Phases/0/TPG", element 2 of the root's
// Programs array is replaced by an object whose Phases element 0 has TPG set. A node that is
// neither array nor object is treated as an empty object, so missing keys along the path are
// created as objects.
QJsonValue withPath(const QJsonValue &node, QStringList path, const QJsonValue &value)
{
    const QString head = path.takeFirst();
    if (node.isArray()) {
        QJsonArray a = node.toArray();
        // In an array the segment is an index; toInt gives 0 for a segment that is not a number.
        const int i = head.toInt();
        if (path.isEmpty()) {
            // An undefined value removes the member named by the last segment instead of setting
            // it.
            if (value.isUndefined())
                a.removeAt(i);
            else
                a[i] = value;
        } else {
            a[i] = withPath(a.at(i), path, value);
        }
        return a;
    }
    QJsonObject o = node.toObject();
    if (path.isEmpty()) {
        if (value.isUndefined())
            o.remove(head);
        else
            o[head] = value;
    } else {
        o[head] = withPath(o.value(head), path, value);
    }
    return o;
}

} // namespace

QJsonObject WithPath(const QJsonObject &root, const QString &path, const QJsonValue &value)
{
    // The root is passed as a QJsonValue, and the rebuilt top-level value is an object because the
    // root is one.
    return withPath(root, path.split(QLatin1Char('/')), value).toObject();
}

QByteArray FileFromDocument(const QJsonObject &document, quint8 major, quint8 minor)
{
    // Qt writes UTF-8; the file holds 7-bit text, so escape what is above ASCII (it can only
    // stand inside strings).
    const QString text = QString::fromUtf8(QJsonDocument(document).toJson());
    QByteArray ascii;
    for (QChar c : text) {
        if (c.unicode() < 128)
            ascii.append(char(c.unicode()));
        else
            ascii.append(
                QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1());
    }
    return PackProjectContainer({major, minor, 0, 4}, ascii);
}

QString ReadFileBytes(const QByteArray &bytes)
{
    // The project is reset first, so each read starts from a fresh project rather than the
    // previous test's state.
    BuildNewProject();
    try {
        OdczytProjektuZDanych(bytes, GetCurrentProject());
    } catch (const TError &e) {
        return e.message();
    }
    return QString();
}
