#include "generation/Generator.h"

#include "generation/GeneratorPrograms.h"
#include "generation/GeneratorTables.h"
#include "generation/GeneratorWriter.h"
#include "generation/Precompiler.h"
#include "model/Error.h"
#include "model/Names.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QSaveFile>

#include <map>

namespace {

// The capacities the header declares for the two arrays InitSO and the notation write into.
constexpr int MaxExported = 16;
constexpr int MaxUserVars = 128;
constexpr int MaxQueueDetectors = 16;

[[noreturn]] void refuse(const QString &message)
{
    throw TError(message);
}

void checkCount(int count, int capacity, const char *what)
{
    if (count > capacity)
        refuse(QStringLiteral("Projekt ma %1 %2, a sterownik przyjmuje najwyżej %3.")
                   .arg(count)
                   .arg(QString::fromUtf8(what))
                   .arg(capacity));
}

void checkIdentifier(const QString &name, const char *what)
{
    // Names become C identifiers in #define lines; anything else would break or rewrite the
    // program around it.
    if (!name.isEmpty() && !CzyNazwa(name))
        refuse(QStringLiteral("Nazwa \"%1\" (%2) jest nieprawidłowa: nazwa musi być "
                              "identyfikatorem języka C.")
                   .arg(name, QString::fromUtf8(what)));
}

// Every C name the notation defines for the project's objects, with the object it stands for.
// Two objects behind one name would give two #define lines (or a #define over a variable): the
// compiler only warns and user code silently reaches the later one.
class TCNames
{
public:
    void Add(const QString &name, const QString &object,
             std::initializer_list<const char *> suffixes)
    {
        if (name.isEmpty())
            return;
        for (const char *suffix : suffixes) {
            const QString cName = name + QLatin1String(suffix);
            const auto [it, fresh] = fNames.try_emplace(cName, object);
            if (!fresh)
                refuse(QStringLiteral("Dwa obiekty projektu mają w programie tę samą nazwę "
                                      "\"%1\": %2 i %3. Zmień nazwę jednego z nich.")
                           .arg(cName, it->second, object));
        }
    }

private:
    std::map<QString, QString> fNames;
};

QString described(const char *what, int number, const QString &name)
{
    return QStringLiteral("%1 nr %2 \"%3\"").arg(QString::fromUtf8(what)).arg(number).arg(name);
}

void checkUniqueCNames(const TProject &project)
{
    TCNames names;
    for (int p = 0; p < std::min<int>(rc.IloscProg, Programy.Ilosc()); ++p) {
        const QString name = AnsiToText(Programy.GetProg(p)->Nazwa);
        names.Add(name, described("program", p, name), {""});
    }
    for (int i = 1; i <= rc.IloscGrup; ++i) {
        const QString name = AnsiToText(Grupy[i].Nazwa);
        names.Add(name, described("grupa", i, name),
                  {"", "_K", "_S", "_O", "_W", "_TO", "_TG", "_TR", "_TW"});
    }
    for (int i = 1; i <= rc.IloscGrupObcych; ++i) {
        const QString name = AnsiToText(GrupyObce[i].Nazwa);
        names.Add(name, described("grupa obca", i, name), {"", "_O"});
    }
    for (int i = 1; i <= rc.IloscDet; ++i) {
        const QString name = AnsiToText(Detektory[i].Nazwa);
        names.Add(name, described("detektor", i, name), {"", "_Stan", "_Lpoj"});
    }
    for (int i = 1; i <= rc.IloscDetObcych; ++i) {
        const QString name = AnsiToText(DetObce[i].Nazwa);
        names.Add(name, described("detektor obcy", i, name), {"", "_Stan", "_Lpoj"});
    }
    for (int i = 1; i <= rc.IloscWy24V; ++i) {
        const QString name = AnsiToText(Wy24V[i].Nazwa);
        names.Add(name, described("wyjście 24V", i, name), {""});
    }
    const std::pair<const TZmGlobalne *, const char *> variableLists[] = {
        {&ZmGlobalne, "zmienna globalna"},
        {&ZmExport, "zmienna eksportowana"},
        {&ZmImport, "zmienna importowana"}};
    for (const auto &[list, what] : variableLists) {
        for (int k = 0; k < list->Count(); ++k) {
            const QString name = AnsiToText((*list)[k].zmienna);
            names.Add(name, described(what, k + 1, name), {""});
        }
    }
    for (int k = 0; k < UserVars.size(); ++k) {
        const QString name = UserVars.at(k).Name.trimmed();
        names.Add(name, described("zmienna użytkownika", k + 1, name), {""});
    }
    const QList<TQueueChannel> &queues = project.QueueChannels();
    for (int k = 0; k < queues.size(); ++k)
        names.Add(queues.at(k).Name, described("kanał kolejki", k + 1, queues.at(k).Name),
                  {"", "_ZERO"});
    for (int i = 1; i <= rc.IloscSter; ++i) {
        const QString name = AnsiToText(Sterowniki[i].Nazwa);
        names.Add(name, described("sterownik obcy", i, name), {"_PR", "_FA", "_TB"});
    }
}

// Empty initial values would leave "= ;".
QByteArray initialValue(const TAnsiString &text)
{
    const QByteArray utf8 = AnsiToUtf8(text);
    return utf8.trimmed().isEmpty() ? QByteArray("0") : utf8;
}

} // namespace

void CheckProjectForGeneration(const TProject &project)
{
    checkCount(rc.IloscGrup, MaxGrup, "grup");
    checkCount(rc.IloscDetObcych, MaxDetObcych, "detektorów obcych");
    checkCount(rc.IloscGrupObcych, MaxGrupObcych, "grup obcych");
    checkCount(rc.IloscSter, MaxSter, "sterowników obcych");
    checkCount(rc.IloscTerminow, MaxTerminow, "terminów harmonogramu");
    checkCount(rc.IloscWy24V, MaxWy24V, "wyjść 24V");
    checkCount(rc.IloscProg, MaxProgCzasow, "programów");
    checkCount(ZmExport.Count(), MaxExported, "zmiennych eksportowanych");
    checkCount(int(UserVars.size()), MaxUserVars, "zmiennych użytkownika");
    if (rc.IloscProg != Programy.Ilosc())
        refuse(QStringLiteral("Liczba programów w ustawieniach (%1) nie zgadza się z listą "
                              "programów (%2).")
                   .arg(rc.IloscProg)
                   .arg(Programy.Ilosc()));

    const TProgram *entry = Programy.GetProg(rc.NrPWE);
    if (!IsWE(entry))
        refuse(QStringLiteral("Program na pozycji %1, wskazany jako program wejściowy, nie jest "
                              "programem wejściowym (PrWE).")
                   .arg(rc.NrPWE));
    for (int p = 0; p < Programy.Ilosc(); ++p) {
        const TProgram *program = Programy.GetProg(p);
        if (program->IleFaz > MaxFaz)
            refuse(QStringLiteral("Program \"%1\" ma %2 faz, a program może mieć najwyżej %3.")
                       .arg(AnsiToText(program->Nazwa))
                       .arg(program->IleFaz)
                       .arg(MaxFaz));
        checkIdentifier(AnsiToText(program->Nazwa), "program");
        // The controller would jump to a phase that is not there; the editors no longer keep
        // such a target, but a file from elsewhere can hold one.
        for (const TStrayChoice &stray : StrayChoices(*program))
            refuse(QStringLiteral("Program \"%1\": faza %2: warunek %3: faza docelowa %4 poza "
                                  "zakresem 1..%5.")
                       .arg(AnsiToText(program->Nazwa))
                       .arg(stray.Phase)
                       .arg(stray.Choice)
                       .arg(stray.Target)
                       .arg(program->IleFaz));
    }

    for (int i = 1; i <= rc.IloscGrup; ++i)
        checkIdentifier(AnsiToText(Grupy[i].Nazwa), "grupa");
    for (int i = 1; i <= rc.IloscGrupObcych; ++i)
        checkIdentifier(AnsiToText(GrupyObce[i].Nazwa), "grupa obca");
    for (int i = 1; i <= rc.IloscDet; ++i)
        checkIdentifier(AnsiToText(Detektory[i].Nazwa), "detektor");
    for (int i = 1; i <= rc.IloscDetObcych; ++i)
        checkIdentifier(AnsiToText(DetObce[i].Nazwa), "detektor obcy");
    for (int i = 1; i <= rc.IloscWy24V; ++i)
        checkIdentifier(AnsiToText(Wy24V[i].Nazwa), "wyjście 24V");
    for (int i = 1; i <= rc.IloscSter; ++i)
        checkIdentifier(AnsiToText(Sterowniki[i].Nazwa), "sterownik obcy");
    for (const TZmGlobalne *list : {&ZmGlobalne, &ZmExport, &ZmImport})
        for (const TRZmGlobalne &v : *list)
            checkIdentifier(AnsiToText(v.zmienna), "zmienna");
    for (const TUserVar &v : UserVars)
        checkIdentifier(v.Name.trimmed(), "zmienna użytkownika");
    for (const TQueueChannel &q : project.QueueChannels()) {
        checkIdentifier(q.Name, "kanał kolejki");
        if (q.InDetectors.size() + q.OutDetectors.size() > MaxQueueDetectors)
            refuse(QStringLiteral("Kanał kolejki \"%1\" ma %2 detektorów, a kanał może mieć "
                                  "najwyżej %3.")
                       .arg(q.Name)
                       .arg(q.InDetectors.size() + q.OutDetectors.size())
                       .arg(MaxQueueDetectors));
    }
    CheckReservedNames(project);
    checkUniqueCNames(project);

    for (const TStatisticsChannel &c : project.StatisticsChannels()) {
        for (const int loop : {c.FirstLoopIdx, c.SecondLoopIdx}) {
            if (!TFixedTable<TDetektor, MaxDet>::contains(loop))
                refuse(QStringLiteral("Kanał statystyki \"%1\" wskazuje detektor %2, którego nie "
                                      "ma (dozwolone 1..%3).")
                           .arg(c.Name)
                           .arg(loop)
                           .arg(MaxDet));
        }
    }
    // The imported variables, module indices, card positions and channels are checked by
    // their writers as the file is built in memory; nothing reaches the disk before all pass.
}

QByteArray GenerateCProgram(const TProject &project)
{
    CheckProjectForGeneration(project);
    TworzNazwy(project);

    TCWriter w;
    w.Put("\xEF\xBB\xBF");
    w.Line("#ifndef _typyh");
    w.Line("#define _typyh");
    w.Line("#include \"TypySO.h\"");
    w.Line("#include \"TypyAPP.h\"");
    for (int i = 0; i < NazwyDefiny.Count(); ++i)
        w.Text(NazwyDefiny.Text(i)).Eol();
    w.Line("struct TZmienneAPP *(_w);");
    w.Line("TZmienneSO *(_so);");
    PiszTKOL(w, project);
    PiszTRegJasnosci(w, project.Dimming());
    PiszTerminy(w);
    PiszCzasyDetektorow(w);
    PiszWszystkieProgramy(w);
    PiszGrupy(w);
    PiszSterObce(w);
    PiszGrupyObce(w);
    PiszDetektoryObce(w);
    PiszDetektory(w);
    WriteQueueChannels(w, project.QueueChannels());
    WriteStatisticChannels(w, project.StatisticsChannels());
    WriteStatisticThresholds(w, project.StatisticsThresholds());
    PiszSetProgram(w);
    PiszTablicaPrzejscia(w, project);
    PiszModuly(w, project.Modules());
    PiszPracaSieciowa(w, project);
    PiszGrupyTrends(w);
    PiszDaneTRENDS(w);
    PiszWy24V(w);
    PiszZmienneObce(w);
    PrintUserVars(w);
    WriteReportingPoints(w, project.ReportingPoints());
    WriteGlobalVDVCallback(w);
    PiszZmienneSO(w, project);
    PiszInitSO(w);
    w.Line("void so_init(void) {};");
    w.Line("void so_end(void) {};");
    w.Line("#endif");
    return w.Take();
}

void EksportC(const QString &fileName, const TProject &project)
{
    const QByteArray text = GenerateCProgram(project);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw TError(QStringLiteral("Nie można zapisać pliku %1: %2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

void PiszZmienneSO(TCWriter &w, const TProject &project)
{
    const TProgramWE &entry = *Programy.GetProgWE(rc.NrPWE);
    const TIdentification &id = project.Identification();
    w.Line("TZmienneSO ZmienneSO ={");
    w.Put("/*Wersja programu*/{").Int(WersjaDanych.Major).Put(',').Int(WersjaDanych.Minor);
    w.Put(',').Int(WersjaDanych.Release).Put(',').Int(WersjaDanych.Build).Line("},");

    const std::pair<const char *, QString> texts[] = {
        {"/*         Miasto*/", id.City()},
        {"/*         Obiekt*/", id.ObjectName()},
        {"/* Typ sterownika*/", QStringLiteral("Velmor")},
        {"/*       Inwestor*/", id.Investor()},
        {"/*     Projektant*/", id.Designer()},
        {"/*    Firma proj.*/", id.ProjectCompany()},
        {"/*  Data projektu*/", id.ProjectDate()},
        {"/*Symbol projektu*/", id.ProjectSymbol()},
        {"/*    Programista*/", id.Programmer()},
        {"/* Firma program.*/", id.ProgramCompany()},
        {"/*  Data programu*/", id.ProgramDate()},
        {"/*Wersja programu*/", id.ProgramVersion()},
    };
    for (const auto &[label, text] : texts)
        w.Put(std::string_view(label)).Quoted(text).Line(",");
    w.Put("/*        Notatki*/").Quoted(QByteArrayView(id.Notes().toUtf8()), true).Line(",");

    const std::pair<const char *, long long> counts[] = {
        {"/*     Ilosc grup*/", rc.IloscGrup},
        {"/*  Ilosc detekt.*/", rc.IloscDet},
        {"/*  Ilość modułów*/", project.Modules().size()},
        {"/* Il. det obcych*/", rc.IloscDetObcych},
        {"/* Ilość prog Faz*/", rc.IloscProgF},
        {"/*Ilość programów*/", rc.IloscProg},
        {"/* Ilość terminów*/", rc.IloscTerminow},
        {"/*Ilość gr obcych*/", rc.IloscGrupObcych},
        {"/*Ilość st obcych*/", rc.IloscSter},
        {"/*Ilość zm obcych*/", ZmImport.Count()},
        {"/*Ilość zm eksport*/", ZmExport.Count()},
        {"/*Ilość zm użytk.*/", UserVars.size()},
        {"/*Ilość kolejek  */", project.QueueChannels().size()},
        {"/*Ilość wyjsc 24V*/", rc.IloscWy24V},
        {"/*Ilość pkt meldu*/", project.ReportingPoints().size()},
        {"/*Ilość statystyk*/", project.StatisticsChannels().size()},
        {"/*Ilość progów st*/", project.StatisticsThresholds().size()},
        {"/*     Nr prog WE*/", rc.NrPWE},
        {"/*     Nr prog AW*/", rc.NumerProgAw},
    };
    for (const auto &[label, value] : counts)
        w.Put(std::string_view(label)).Int(value).Line(",");
    w.Put("/* Nr prog SOTU*/ ").Int(rc.NumerProgSOTU).Line(",");
    w.Put("/* Nazwa sterown.*/").QuotedAnsi(rc.NazwaSter).Line(",");
    w.Put("/*     SerwerNTP*/").QuotedAnsi(rc.WolStr1).Line(",");

    const std::pair<const char *, int> times[] = {
        {"/*     tGB piesza*/", rc.TGBPiesza},  {"/*   tGB rowerowa*/", rc.TGBRower},
        {"/*    tGB tramwaj*/", rc.TGBTramwaj}, {"/*     tRY kołowa*/", rc.TRYKolowa},
        {"/*      tY kołowa*/", rc.TYKolowa},   {"/*   tRY litewska*/", rc.TRYKolowa2},
        {"/*    tY litewska*/", rc.TYKolowa2},  {"/*    tGB litewks*/", rc.TGBKolowa2},
        {"/*   tY żółty mig*/", rc.TYZoltaMig}, {"/*          TWeYB*/", entry.SYB},
        {"/*           TWeY*/", entry.SY},      {"/*           TWeR*/", entry.SR},
        {"/*          TWyYB*/", rc.TExitSeqYB}, {"/*           TWyR*/", rc.TExitSeqR},
    };
    for (const auto &[label, value] : times)
        w.Put(std::string_view(label)).Int(value).Line(",");
    w.Put("/*Tryb pracy ster*/").Bytes(GetWorkMode(project)).Line(",");
    w.Put("/*      Agregacja*/").Int(project.Aggregation()).Line(",");
    w.Put("/*  Agregacja pom*/").Int(project.Aggregation()).Line(",");
    w.Put("/*Tryb pośw. prz.*/").Int(rc.Przyciski).Line(",");
    w.Put("/* Pulpit policj.*/").Int(rc.PulpitPolic).Line(",");
    w.Put("/* Dane TRENDS   */").Line(Trends.Jest ? "&DaneTrends," : "(TDaneTrends *)0,");
    for (const char *pointer : {"&PracaSieciowa,",
                                "&RegJasnosci,",
                                "Terminy,",
                                "TMZ,",
                                "Programy,",
                                "Grupy,",
                                "SterObce,",
                                "GrupyObce,",
                                "DetObce,",
                                "ZmObce,",
                                "UserVars,",
                                "QueueChannels,",
                                "Detektory,",
                                "SetNrProgramu,",
                                "PrzedObliczeniami,",
                                "PoObliczeniach,",
                                "AfterVDVFrame,",
                                "Przejscia,",
                                "Moduly,",
                                "SpisModulow,",
                                "RazNaSekunde,",
                                "Wy24V,",
                                "ReportingPoints,",
                                "StatisticChannels,",
                                "StatisticThresholds"})
        w.Line(pointer);
    w.Line("};");
}

void PiszInitSO(TCWriter &w)
{
    w.Line("TZmienneSO* InitSO(struct TZmienneAPP *ws) {");
    w.Line("  _w=ws;");
    for (int i = 0; i < ZmExport.Count(); ++i) {
        w.Put("  _w->ZmienneEksportowe[").Int(i).Put("] = ");
        w.Bytes(initialValue(ZmExport[i].initial)).Line(";");
    }
    w.Line("  _so = &ZmienneSO;");
    w.Line("  return &ZmienneSO;");
    w.Line("}");
}
