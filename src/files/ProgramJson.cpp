#include "files/ProgramJson.h"

#include "model/Programs.h"

#include <cmath>

namespace {

constexpr int kTpgCount = MaxFaz * MaxGrupPG;

void writeBits(TJsonWriter &w, const char *key, const TGroupBits &bits)
{
    w.BeginArray(key);
    for (quint8 b : bits)
        w.Int(b);
    w.EndArray();
}

void writeDetectors(TJsonWriter &w, const char *key, const TFixedTable<quint8, MaxDetFazy> &det,
                    int count)
{
    w.BeginArray(key);
    for (int i = 1; i <= qMin(count, MaxDetFazy); ++i)
        w.Int(det[i]);
    w.EndArray();
}

// The choice list ends at the first empty condition; no member at all when the first is empty.
void writeConditions(TJsonWriter &w, const TWybory &wybor)
{
    if (wybor[1].Warunek.isEmpty())
        return;
    w.BeginArray("Conditions");
    for (int k = 1; k <= MaxWybor && !wybor[k].Warunek.isEmpty(); ++k) {
        w.BeginObject();
        w.Int("Phase", wybor[k].Faza);
        w.Ansi("Condition", wybor[k].Warunek);
        w.EndObject();
    }
    w.EndArray();
}

void writePhaseGroupProgram(TJsonWriter &w, const TProgramFazowoGrupowy &p)
{
    w.BeginArray("Phases");
    for (int f = 1; f <= qMin<int>(p.IleFaz, MaxFaz); ++f) {
        const TFazyFaza &faza = p.Fazy[f];
        w.BeginObject();
        writeBits(w, "Groups", faza.Grupy);
        writeDetectors(w, "Detectors", faza.Detektory, faza.IleDet);
        w.BeginArray("TPG");
        for (const auto &target : faza.TPG)
            for (quint8 t : target)
                w.Int(t);
        w.EndArray();
        w.BeginArray("Periods");
        for (quint8 t : faza.Okresy)
            w.Int(t);
        w.EndArray();
        w.Int("Options", faza.Opcje);
        writeConditions(w, faza.Wybor);
        w.Ansi("BeforeChoice", faza.PrzedWyborem);
        w.Ansi("AfterChoice", faza.PoWyborze);
        w.Ansi("HoldCondition", faza.WarPodtrzymania);
        w.EndObject();
    }
    w.EndArray();
}

void writeGroupProgram(TJsonWriter &w, const TProgramGrupowy &p, int groupCount)
{
    w.BeginArray("Phases");
    for (int f = 1; f <= qMin<int>(p.IleFaz, MaxFaz); ++f) {
        const TFazaPG &faza = p.Fazy[f];
        w.BeginObject();
        w.Ansi("Description", faza.Opis);
        w.Int("Options", faza.Opcje);
        w.Int("Tmin", faza.Tmin);
        w.Int("Tmax", faza.TMax);
        w.Ansi("KeepCondition", faza.WarPodtrzymania);
        w.Ansi("BeforeChoice", faza.PrzedWyborem);
        w.Ansi("AfterChoice", faza.PoWyborze);
        writeBits(w, "Groups", faza.Grupy);
        writeConditions(w, faza.Wybor);
        w.EndObject();
    }
    w.EndArray();
    if (groupCount <= 0)
        return;
    w.BeginArray("Groups");
    for (int g = 1; g <= qMin(groupCount, MaxGrupPG); ++g) {
        const TGrupaPG &grupa = p.Grupy[g];
        w.BeginObject();
        w.Int("Nr", grupa.NrGrupy);
        w.Int("Options", grupa.Opcje);
        w.Ansi("DetectorsFunction", grupa.FDetGlobalne);
        w.Ansi("BeforeCondition", grupa.WarPrzedlGlobalny);
        w.Ansi("StopCondition", grupa.WarZatrzymaniaGrupy);
        w.Ansi("StartBlockade", grupa.BlokadaStartu);
        writeDetectors(w, "Detectors", grupa.Detektory, grupa.IleDet);
        w.BeginArray("Periods");
        for (const TOkresPG &okres : grupa.Okres) {
            w.BeginObject();
            w.Int("Color", okres.K);
            w.Int("Time", okres.T);
            w.Ansi("DetectorFunction", okres.FDet);
            w.Ansi("EndFunction", okres.FZak);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

// Reading.

std::unique_ptr<TProgram> createProgram(const TJsonIn &in)
{
    const QString type = in.String("Type");
    if (type == QLatin1StringView("Fazowo-grupowy"))
        return std::make_unique<TProgramFazowoGrupowy>();
    if (type == QLatin1StringView("Grupowy"))
        return std::make_unique<TProgramGrupowy>();
    if (type == QLatin1StringView("PrZM"))
        return std::make_unique<TProgramZM>();
    if (type == QLatin1StringView("PrWE"))
        return std::make_unique<TProgramWE>();
    if (type == QLatin1StringView("TRENDS"))
        return std::make_unique<TProgramTrends>();
    in.Fail(QStringLiteral("nieznany rodzaj programu \"%1\"").arg(type));
}

void readBits(const TJsonIn &in, const char *key, TGroupBits &bits)
{
    const auto a = in.OptArray(key, qsizetype(bits.size()));
    if (!a)
        return;
    const QString path = in.PathOf(key);
    for (qsizetype i = 0; i < a->size(); ++i)
        bits[size_t(i)] = quint8(ElementInt(*a, i, 0, 255, path));
}

// Reads detector numbers into det; returns how many there were.
int readDetectors(const TJsonIn &in, TFixedTable<quint8, MaxDetFazy> &det)
{
    const auto a = in.OptArray("Detectors", MaxDetFazy);
    if (!a)
        return 0;
    const QString path = in.PathOf("Detectors");
    for (qsizetype i = 0; i < a->size(); ++i)
        det[int(i) + 1] = quint8(ElementInt(*a, i, 0, 255, path));
    return int(a->size());
}

void readConditions(const TJsonIn &in, TWybory &wybor)
{
    const auto a = in.OptArray("Conditions", MaxWybor);
    if (!a)
        return;
    const QString path = in.PathOf("Conditions");
    for (qsizetype k = 0; k < a->size(); ++k) {
        const TJsonIn c = ElementObject(*a, k, path);
        wybor[int(k) + 1].Faza = c.Byte("Phase");
        wybor[int(k) + 1].Warunek = c.Ansi("Condition");
    }
}

TJsonArray requiredPhases(const TJsonIn &in)
{
    const auto a = in.OptArray("Phases", MaxFaz);
    if (!a)
        in.Fail(QStringLiteral("program bez wymaganego elementu \"Phases\""));
    return *a;
}

void readPhaseGroupProgram(const TJsonIn &in, TProgramFazowoGrupowy &p)
{
    const TJsonArray phases = requiredPhases(in);
    const QString phasesPath = in.PathOf("Phases");
    p.IleFaz = quint8(phases.size());
    for (qsizetype f = 0; f < phases.size(); ++f) {
        const TJsonIn ph = ElementObject(phases, f, phasesPath);
        TFazyFaza &faza = p.Fazy[int(f) + 1];
        readBits(ph, "Groups", faza.Grupy);
        readDetectors(ph, faza.Detektory);
        if (const auto tpg = ph.OptArray("TPG", kTpgCount)) {
            // The bulk of a project file: read straight through the array, and take the
            // checked path (with its message) only for a value that is not a plain byte.
            for (qsizetype i = 0; i < tpg->size(); ++i) {
                qint64 n;
                const quint8 v = PlainElementInt(*tpg, i, 0, 255, &n)
                                     ? quint8(n)
                                     : quint8(ElementInt(*tpg, i, 0, 255, ph.PathOf("TPG")));
                faza.TPG[int(i / MaxGrupPG) + 1][int(i % MaxGrupPG) + 1] = v;
            }
        }
        if (const auto periods = ph.OptArray("Periods", MaxOkresyFG)) {
            const QString path = ph.PathOf("Periods");
            for (qsizetype i = 0; i < periods->size(); ++i)
                faza.Okresy[int(i) + 1] = quint8(ElementInt(*periods, i, 0, 255, path));
        }
        faza.Opcje = quint32(ph.Int("Options", 0, 0xFFFFFFFFll));
        // Detector numbers are 1-based; the list in use ends at the first 0.
        faza.IleDet = 0;
        while (faza.IleDet < MaxDetFazy && faza.Detektory[faza.IleDet + 1] != 0)
            ++faza.IleDet;
        faza.PrzedWyborem = ph.Ansi("BeforeChoice");
        faza.PoWyborze = ph.Ansi("AfterChoice");
        faza.WarPodtrzymania = ph.Ansi("HoldCondition");
        readConditions(ph, faza.Wybor);
    }
}

void readGroupProgram(const TJsonIn &in, TProgramGrupowy &p, int groupCount)
{
    const TJsonArray phases = requiredPhases(in);
    const QString phasesPath = in.PathOf("Phases");
    p.IleFaz = quint8(phases.size());
    for (qsizetype f = 0; f < phases.size(); ++f) {
        const TJsonIn ph = ElementObject(phases, f, phasesPath);
        TFazaPG &faza = p.Fazy[int(f) + 1];
        faza.Opis = ph.Ansi("Description");
        faza.Opcje = quint32(ph.Int("Options", 0, 0xFFFFFFFFll));
        faza.Tmin = ph.Byte("Tmin");
        faza.TMax = ph.Byte("Tmax");
        faza.WarPodtrzymania = ph.Ansi("KeepCondition");
        faza.PrzedWyborem = ph.Ansi("BeforeChoice");
        faza.PoWyborze = ph.Ansi("AfterChoice");
        readBits(ph, "Groups", faza.Grupy);
        readConditions(ph, faza.Wybor);
    }
    if (groupCount <= 0)
        return;
    const TJsonArray groups = in.OptArray("Groups", MaxGrupPG).value_or(TJsonArray());
    if (groups.size() < groupCount)
        in.Fail(QStringLiteral("program grupowy opisuje %1 grup, a projekt ma ich %2")
                    .arg(groups.size())
                    .arg(groupCount));
    const QString groupsPath = in.PathOf("Groups");
    for (int g = 0; g < groupCount; ++g) {
        const TJsonIn gr = ElementObject(groups, g, groupsPath);
        TGrupaPG &grupa = p.Grupy[g + 1];
        grupa.NrGrupy = gr.Byte("Nr");
        grupa.Opcje = quint16(gr.Int("Options", 0, 0xFFFF));
        grupa.FDetGlobalne = gr.Has("DetectorsFunction") ? gr.Ansi("DetectorsFunction")
                                                         : gr.Ansi("DetectorsFunctions");
        grupa.WarPrzedlGlobalny = gr.Ansi("BeforeCondition");
        grupa.WarZatrzymaniaGrupy = gr.Ansi("StopCondition");
        grupa.BlokadaStartu = gr.Ansi("StartBlockade");
        grupa.IleDet = quint8(readDetectors(gr, grupa.Detektory));
        const TJsonArray periods = gr.OptArray("Periods", MaxOkresow).value_or(TJsonArray());
        if (periods.size() < MaxOkresow)
            gr.Fail(QStringLiteral("grupa ma %1 okresów zamiast %2")
                        .arg(periods.size())
                        .arg(MaxOkresow));
        const QString periodsPath = gr.PathOf("Periods");
        for (int k = 0; k < MaxOkresow; ++k) {
            const TJsonIn o = ElementObject(periods, k, periodsPath);
            TOkresPG &okres = grupa.Okres[k + 1];
            okres.K = o.Byte("Color");
            okres.T = o.Byte("Time");
            okres.FDet = o.Ansi("DetectorFunction");
            okres.FZak = o.Ansi("EndFunction");
        }
    }
}

} // namespace

void WritePrograms(TJsonWriter &w, const TProgramy &programs, int programCount, int groupCount)
{
    w.BeginArray("Programs");
    for (int i = 0; i < qMin(programCount, programs.Ilosc()); ++i) {
        const TProgram *p = programs.GetProg(i);
        w.BeginObject();
        w.Ansi("Type", p->Typ);
        w.Ansi("Name", p->Nazwa);
        w.Int("Cycle", p->Cykl);
        w.Int("Offset", p->Offset);
        w.Int("Coordination", p->Koordynacja);
        w.Int("Nr", p->Numer);
        if (const auto *we = dynamic_cast<const TProgramWE *>(p)) {
            w.Int("YB", we->SYB);
            w.Int("Y", we->SY);
            w.Int("R", we->SR);
        }
        if (const auto *fg = dynamic_cast<const TProgramFazowoGrupowy *>(p))
            writePhaseGroupProgram(w, *fg);
        else if (const auto *g = dynamic_cast<const TProgramGrupowy *>(p))
            writeGroupProgram(w, *g, groupCount);
        w.EndObject();
    }
    w.EndArray();
}

void ReadPrograms(const TJsonArray &array, const QString &path, TProgramy &programs, int groupCount)
{
    programs.Clear();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const TJsonIn in = ElementObject(array, i, path);
        std::unique_ptr<TProgram> p = createProgram(in);
        p->Typ = in.Ansi("Type");
        p->Nazwa = in.Ansi("Name");
        p->Cykl = in.Byte("Cycle");
        p->Offset = in.Byte("Offset");
        p->Koordynacja = in.Byte("Coordination");
        p->Numer = in.Int32("Nr");
        if (auto *we = dynamic_cast<TProgramWE *>(p.get())) {
            we->SYB = in.Byte("YB");
            we->SY = in.Byte("Y");
            we->SR = in.Byte("R");
        }
        if (auto *fg = dynamic_cast<TProgramFazowoGrupowy *>(p.get()))
            readPhaseGroupProgram(in, *fg);
        else if (auto *g = dynamic_cast<TProgramGrupowy *>(p.get()))
            readGroupProgram(in, *g, groupCount);
        programs.Add(std::move(p));
    }
}
