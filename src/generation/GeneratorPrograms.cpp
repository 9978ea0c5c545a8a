#include "generation/GeneratorPrograms.h"

#include "generation/Precompiler.h"
#include "model/ProgramFunctionNames.h"
#include "model/Programs.h"
#include "model/Tables.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// Phases and choices up to IleFaz have functions; the rest of the 32 are not in use.
int phasesInUse(const TProgram &program)
{
    return std::min<int>(program.IleFaz, MaxFaz);
}

bool phaseFunctionWritten(const TProgram &program, int f, const TAnsiString &text)
{
    return f <= phasesInUse(program) && !EmptyStr(text);
}

bool choiceFunctionWritten(const TProgram &program, int f, int choice, const TAnsiString &text)
{
    return f <= phasesInUse(program) && choice <= phasesInUse(program) && !EmptyStr(text);
}

// A generated name such as "_War2P3F1", or a function head built around one, in a small
// fixed buffer: tens of thousands of them are made for a large project.
class TName
{
public:
    TName &add(std::string_view text)
    {
        for (const char c : text)
            fText[fLength++] = c;
        return *this;
    }
    TName &add(int number)
    {
        fLength = int(std::to_chars(fText + fLength, fText + sizeof fText, number).ptr - fText);
        return *this;
    }
    std::string_view view() const { return {fText, size_t(fLength)}; }

private:
    char fText[80];
    int fLength = 0;
};

// prefix, then each letter with its number: ("_War", {{"", 2}, {"P", 3}, {"F", 1}}).
TName name(std::string_view prefix, std::initializer_list<std::pair<std::string_view, int>> parts)
{
    TName n;
    n.add(prefix);
    for (const auto &[letter, number] : parts)
        n.add(letter).add(number);
    return n;
}

TName head(std::string_view type, const TName &n)
{
    TName h;
    h.add(type).add(" ").add(n.view()).add("(void) {");
    return h;
}

// Head line, the user's text as it stands, closing line.
void function(TCWriter &w, const TName &head, const TAnsiString &text, const char *close = "}")
{
    w.Line(head.view());
    w.Bytes(AnsiToUtf8(text)).Eol();
    w.Line(close);
}

// "_WpP3F1," when the function was written, "0," otherwise. The name is only made when it is
// written: most references of a large project are empty.
template <typename TMakeName>
void reference(TCWriter &w, bool written, TMakeName makeName, std::string_view after = ",")
{
    if (written)
        w.Put(makeName().view());
    else
        w.Put('0');
    w.Put(after);
}

void detectorList(TCWriter &w, const TFixedTable<quint8, MaxDetFazy> &detectors,
                  const char *separator)
{
    for (int d = 1; d <= MaxDetFazy; ++d) {
        const quint8 nr = detectors[d];
        w.Int(nr == 0 ? 255 : nr - 1).Put(std::string_view(separator));
    }
}

void groupBits(TCWriter &w, const TGroupBits &bits, const char *separator)
{
    w.Put('{');
    for (size_t i = 0; i < bits.size(); ++i) {
        if (i > 0)
            w.Put(std::string_view(separator));
        w.Int(bits[i]);
    }
    w.Put('}');
}

// The functions of one phase: hold condition, code before and after the choice, and one
// condition per next-phase choice the controller looks at (the first n). Phases of group and of
// phase-group programs carry the same fields.
template <typename Phase>
void phaseFunctions(TCWriter &w, const TPhaseFunctionNames &names, const Phase &phase, int p, int f,
                    int n)
{
    if (!EmptyStr(phase.WarPodtrzymania))
        function(w, head("uchar", name(names.Podtrzymanie, {{"", p}, {"F", f}})),
                 phase.WarPodtrzymania);
    if (!EmptyStr(phase.PrzedWyborem))
        function(w, head("void", name(names.PrzedWyborem, {{"", p}, {"F", f}})),
                 phase.PrzedWyborem);
    if (!EmptyStr(phase.PoWyborze))
        function(w, head("void", name(names.PoWyborze, {{"", p}, {"F", f}})), phase.PoWyborze);
    for (int c = 1; c <= n; ++c) {
        if (!EmptyStr(phase.Wybor[c].Warunek))
            function(w, head("uchar", name(names.Wybor, {{"", c}, {"P", p}, {"F", f}})),
                     phase.Wybor[c].Warunek);
    }
}

} // namespace

void PiszWarunkiPFG(TCWriter &w)
{
    const TPhaseFunctionNames &names = PhaseFunctionsFazowoGrupowy;
    for (int p = 0; p < Programy.Ilosc(); ++p) {
        const TProgram *program = Programy.GetProg(p);
        if (!IsFazowoGrupowy(program))
            continue;
        const auto &fg = static_cast<const TProgramFazowoGrupowy &>(*program);
        const int n = phasesInUse(fg);
        for (int f = 1; f <= n; ++f) {
            phaseFunctions(w, names, fg.Fazy[f], p, f, n);
        }
    }
}

void PiszWarunkiProgramuG(TCWriter &w)
{
    const TPhaseFunctionNames &names = PhaseFunctionsGrupowy;
    namespace gf = GroupFunctionNames;
    for (int p = 0; p < Programy.Ilosc(); ++p) {
        const TProgram *program = Programy.GetProg(p);
        if (!IsGrupowy(program))
            continue;
        const auto &gp = static_cast<const TProgramGrupowy &>(*program);
        const int n = phasesInUse(gp);
        for (int f = 1; f <= n; ++f) {
            phaseFunctions(w, names, gp.Fazy[f], p, f, n);
        }
        for (int g = 1; g <= MaxGrupPG; ++g) {
            const TGrupaPG &group = gp.Grupy[g];
            for (int i = 1; i <= MaxOkresow; ++i) {
                const TOkresPG &period = group.Okres[i];
                if (!EmptyStr(period.FDet))
                    function(w,
                             head("uchar", name(gf::OkresWarunek, {{"", i}, {"P", p}, {"G", g}})),
                             period.FDet);
                if (!EmptyStr(period.FZak))
                    function(
                        w, head("void", name(gf::OkresZakonczenie, {{"", i}, {"P", p}, {"G", g}})),
                        period.FZak);
            }
            if (!EmptyStr(group.FDetGlobalne))
                function(w, head("uchar", name(gf::Detektory, {{"", p}, {"G", g}})),
                         group.FDetGlobalne, ";}");
            if (!EmptyStr(group.WarPrzedlGlobalny))
                function(w, head("uchar", name(gf::Przedluzenie, {{"", p}, {"G", g}})),
                         group.WarPrzedlGlobalny);
            if (!EmptyStr(group.WarZatrzymaniaGrupy))
                function(w, head("uchar", name(gf::Zatrzymanie, {{"", p}, {"G", g}})),
                         group.WarZatrzymaniaGrupy);
            if (!EmptyStr(group.BlokadaStartu))
                function(w, head("uchar", name(gf::BlokadaStartu, {{"", p}, {"G", g}})),
                         group.BlokadaStartu);
        }
    }
}

void PiszProgramFG(TCWriter &w, int p)
{
    const TPhaseFunctionNames &names = PhaseFunctionsFazowoGrupowy;
    const TProgramFazowoGrupowy &fg = *Programy.GetProgFazowy(p);
    w.Put("TProgramFG ProgramFG").Int(p).Line(" = {");
    w.Put("&CzasyDetektoraP").Int(p).Line("[0],");
    w.Line("{ //Fazy ");
    for (int f = 1; f <= MaxFaz; ++f) {
        const TFazyFaza &phase = fg.Fazy[f];
        w.Line("{ //TFazyFaza");
        groupBits(w, phase.Grupy, ", ");
        w.Line(",  // Grupy");
        w.Int(phase.IleDet).Line(",   // Ile detektorów");
        w.Put('{');
        detectorList(w, phase.Detektory, ", ");
        w.Line("},   //Detektory");
        w.Put("{ // TPG[").Int(MaxFaz).Put("][").Int(MaxGrupPG).Line("] ");
        // Stored by target phase, declared by group: written transposed.
        // Half of a large program file is this table: rows are taken once, not per cell.
        const quint8 *targets[MaxFaz];
        for (int m = 1; m <= MaxFaz; ++m)
            targets[m - 1] = &phase.TPG[m][1];
        for (int k = 0; k < MaxGrupPG; ++k) {
            w.Put('{');
            for (const quint8 *row : targets)
                w.Byte(row[k], ", ");
            w.Put("},");
        }
        w.Line("},");
        w.Put("0x").Hex(phase.Opcje).Line(", //Opcje");
        w.Put('{');
        for (int o = 1; o <= MaxOkresyFG; ++o) {
            if (o > 1)
                w.Put(", ");
            w.Int(phase.Okresy[o]);
        }
        w.Line("},  // Okresy");
        reference(w, phaseFunctionWritten(fg, f, phase.WarPodtrzymania), [&] {
            return name(names.Podtrzymanie, {{"", p}, {"F", f}});
        });
        w.Eol();
        reference(w, phaseFunctionWritten(fg, f, phase.PrzedWyborem), [&] {
            return name(names.PrzedWyborem, {{"", p}, {"F", f}});
        });
        w.Eol();
        reference(w, phaseFunctionWritten(fg, f, phase.PoWyborze), [&] {
            return name(names.PoWyborze, {{"", p}, {"F", f}});
        });
        w.Eol();
        w.Line("{");
        // Only the choices with a function, packed from the start of the array.
        for (int c = 1; c <= MaxWybor; ++c) {
            const TWybor &choice = phase.Wybor[c];
            if (!choiceFunctionWritten(fg, f, c, choice.Warunek))
                continue;
            w.Put('{').Int(choice.Faza).Put(", ");
            w.Put(name(names.Wybor, {{"", c}, {"P", p}, {"F", f}}).view()).Put("}, ");
        }
        w.Line("},");
        w.Line(f == MaxFaz ? "}}" : "},");
    }
    w.Line("};");
}

void PiszProgramG(TCWriter &w, int p)
{
    const TPhaseFunctionNames &names = PhaseFunctionsGrupowy;
    namespace gf = GroupFunctionNames;
    const TProgramGrupowy &gp = *Programy.GetProgGrupowy(p);
    w.Put("TProgramG ProgramGR").Int(p).Line(" = {");
    w.Put("&CzasyDetektoraP").Int(p).Line("[0],");
    w.Line("/*  TFazaG */ {");
    for (int f = 1; f <= MaxFaz; ++f) {
        const TFazaPG &phase = gp.Fazy[f];
        w.Line("{");
        w.QuotedAnsi(phase.Opis).Line(",");
        groupBits(w, phase.Grupy, ",");
        w.Line(",");
        w.Int(phase.Opcje).Put(", ").Int(phase.Tmin).Put(", ").Int(phase.TMax);
        w.Line(", // Opcje, Tmin, Tmax");
        reference(w, phaseFunctionWritten(gp, f, phase.WarPodtrzymania), [&] {
            return name(names.Podtrzymanie, {{"", p}, {"F", f}});
        });
        w.Eol();
        reference(w, phaseFunctionWritten(gp, f, phase.PrzedWyborem), [&] {
            return name(names.PrzedWyborem, {{"", p}, {"F", f}});
        });
        w.Eol();
        reference(w, phaseFunctionWritten(gp, f, phase.PoWyborze), [&] {
            return name(names.PoWyborze, {{"", p}, {"F", f}});
        });
        w.Eol();
        w.Put("/* Wybor */{");
        for (int c = 1; c <= MaxWybor; ++c) {
            const TWybor &choice = phase.Wybor[c];
            w.Put('{').Int(choice.Faza).Put(", ");
            reference(
                w, choiceFunctionWritten(gp, f, c, choice.Warunek),
                [&] {
                    return name(names.Wybor, {{"", c}, {"P", p}, {"F", f}});
                },
                "},");
        }
        w.Line("}");
        w.Line("},");
    }
    w.Line("},");
    w.Line("/* struct TGrupaG */ {");
    for (int g = 1; g <= MaxGrupPG; ++g) {
        const TGrupaPG &group = gp.Grupy[g];
        w.Put("{/* Wybor */ {");
        for (int i = 1; i <= MaxOkresow; ++i) {
            const TOkresPG &period = group.Okres[i];
            w.Put('{').Int(period.T).Put(',').Int(period.K).Put(',');
            reference(w, !EmptyStr(period.FDet), [&] {
                return name(gf::OkresWarunek, {{"", i}, {"P", p}, {"G", g}});
            });
            reference(
                w, !EmptyStr(period.FZak),
                [&] {
                    return name(gf::OkresZakonczenie, {{"", i}, {"P", p}, {"G", g}});
                },
                "},");
        }
        w.Line("},");
        w.Int(group.Opcje).Put(',').Int(group.IleDet).Line(", // opcje, ile det");
        w.Put("/* Detektory */ {");
        detectorList(w, group.Detektory, ",");
        w.Line("},");
        reference(w, !EmptyStr(group.FDetGlobalne), [&] {
            return name(gf::Detektory, {{"", p}, {"G", g}});
        });
        w.Eol();
        reference(w, !EmptyStr(group.WarPrzedlGlobalny), [&] {
            return name(gf::Przedluzenie, {{"", p}, {"G", g}});
        });
        w.Eol();
        reference(w, !EmptyStr(group.WarZatrzymaniaGrupy), [&] {
            return name(gf::Zatrzymanie, {{"", p}, {"G", g}});
        });
        w.Eol();
        reference(
            w, !EmptyStr(group.BlokadaStartu),
            [&] {
                return name(gf::BlokadaStartu, {{"", p}, {"G", g}});
            },
            "},");
        w.Eol();
    }
    w.Line("},");
    w.Line("};");
}

void PiszProgramy(TCWriter &w)
{
    w.Put("TProgram Programy[").Int(rc.IloscProg).Line("] ={");
    w.Line("// Numer, Nazwa, Typ, Cykl, Offset, Koordynacja, Ilość faz, Wsk_do_programu, "
           "Wsk_do_czasow_det");
    for (int p = 0; p < Programy.Ilosc(); ++p) {
        const TProgram *program = Programy.GetProg(p);
        const char *type = nullptr;
        if (IsZM(program))
            type = "tpZM";
        else if (IsFazowoGrupowy(program))
            type = "tpFG";
        else if (IsGrupowy(program))
            type = "tpGR";
        else if (IsTrends(program))
            type = "tpTR";
        else
            continue;
        w.Put('{').Int(program->Numer).Put(',').QuotedAnsi(program->Nazwa).Put(',');
        w.Put(std::string_view(type)).Put(',').Int(program->Cykl).Put(',').Int(program->Offset);
        w.Put(',').Int(program->Koordynacja).Put(',').Int(program->IleFaz).Put(',');
        if (IsZM(program))
            w.Put("0, 0},");
        else if (IsFazowoGrupowy(program))
            w.Put("(void *) &ProgramFG").Int(p).Put(", &CzasyDetektoraP").Int(p).Put("[0]},");
        else if (IsGrupowy(program))
            w.Put("(void *) &ProgramGR").Int(p).Put(", &CzasyDetektoraP").Int(p).Put("[0]},");
        else
            w.Put(" (void *) 0, &CzasyDetektoraP").Int(p).Put("[0]},");
        w.Eol();
    }
    w.Line("};");
}

void PiszWszystkieProgramy(TCWriter &w)
{
    PiszWarunkiPFG(w);
    PiszWarunkiProgramuG(w);
    w.EmptyLine();
    for (int p = 0; p < Programy.Ilosc(); ++p) {
        const TProgram *program = Programy.GetProg(p);
        if (IsFazowoGrupowy(program))
            PiszProgramFG(w, p);
        else if (IsGrupowy(program))
            PiszProgramG(w, p);
    }
    w.EmptyLine();
    PiszProgramy(w);
}

void PiszSetProgram(TCWriter &w)
{
    struct TUserFunction
    {
        const char *comment;
        const char *head;
        const TAnsiString &text;
        const char *close;
    };
    const TUserFunction functions[] = {
        {"// Procedura zmiany programu", "uchar SetNrProgramu(uchar n) {", FSetProgram,
         "return 0xFF;}"},
        {"// Procedura obliczana na początku pętli programowej", "void PrzedObliczeniami(void) {",
         FPrzedOblicz, "return;}"},
        {"// Procedura obliczana na końcu pętli programowej", "void PoObliczeniach(void) {",
         FPoOblicz, "return;}"},
        {"// Procedura obliczana 1 raz na sekunde", "void RazNaSekunde(void) {", FRazNaSek,
         "return;}"},
    };
    for (const TUserFunction &f : functions) {
        w.Line(f.comment);
        w.Line(f.head);
        w.EmptyLine();
        w.Bytes(AnsiToUtf8(f.text)).Eol();
        w.Line(f.close);
    }
}

void WriteGlobalVDVCallback(TCWriter &w)
{
    w.Line("void AfterVDVFrame() {}");
}
