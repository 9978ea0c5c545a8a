// The signal programs: every program of the list in a layout chosen by its class, with the user
// code under the names the generator gives its functions.
#include "printing/Sections.h"

#include "model/Helpers.h"
#include "model/Names.h"
#include "model/ProgramFunctionNames.h"
#include "model/Programs.h"
#include "model/Tables.h"

using namespace PrintLook;

namespace {

bool blank(const TAnsiString &text)
{
    return AnsiToText(text).trimmed().isEmpty();
}

bool inSet(const TGroupBits &bits, int group)
{
    return group >= 1 && group <= 64 && GetBit(bits, group - 1);
}

// Phases and choices beyond the program's count (or the 32 a program holds) have no functions.
int phasesOf(const TProgram &program)
{
    return qMin<int>(program.IleFaz, MaxFaz);
}

} // namespace

void TrProgramy::shadedHeading(const QString &text, int shade)
{
    TCanvas &c = fCanvas;
    const TFontSpec font = c.Font;
    c.Font.Bold = true;
    c.SetTabs(c.SectionLeft(), {TTab{c.SectionWidth, TAlign::Left, shade, BoxAll}});
    c.PrintTabs({text});
    c.Font = font;
}

void TrProgramy::codeBlock(const QString &heading, const QString &code, const QString &right)
{
    if (code.trimmed().isEmpty())
        return;
    TCanvas &c = fCanvas;
    c.NewLine();
    if (c.LinesLeft() < 5) {
        c.InitPage();
        c.NewPage();
    }
    const TFontSpec font = c.Font;
    c.Font.Bold = true;
    if (right.isEmpty()) {
        c.SetTabs(c.SectionLeft(), {TTab{c.SectionWidth, TAlign::Left, 5, BoxAll}});
        c.PrintTabs({heading});
    } else {
        c.SetTabs(c.SectionLeft(), {TTab{120, TAlign::Left, 5, BoxAll},
                                    TTab{c.SectionWidth - 120, TAlign::Right, 5, BoxAll}});
        c.PrintTabs({heading, right});
    }
    c.SetFont(QStringLiteral("Courier New"), 10);
    c.LineHeight = c.FontLineHeight();
    c.PiszMemo(code, c.SectionRight(), c.SectionLeft() + 20);
    c.Font = font;
    c.LineHeight = c.FontLineHeight();
}

void TrProgramy::choiceBlocks(const TWybory &choices, std::string_view function, int p, int phases)
{
    for (int k = 1; k <= phases; ++k) {
        const TWybor &choice = choices[k];
        if (blank(choice.Warunek))
            continue;
        codeBlock(ChoiceFunctionName(function, k, p, faza) +
                      QStringLiteral(" - Warunek wyboru fazy następnej."),
                  AnsiToText(choice.Warunek),
                  QStringLiteral("Następna faza: [%1]").arg(choice.Faza));
    }
}

void TrProgramy::optionLines(quint32 options, std::span<const TPhaseOptionLabel> labels)
{
    // The options by the names the editors give their boxes, so that the printout reads like
    // the window the engineer set them in.
    TCanvas &c = fCanvas;
    BoldLine(c, QStringLiteral("Opcje fazy:"), c.SectionLeft());
    for (const TPhaseOptionLabel &option : labels) {
        if (options & option.Mask) {
            c.PrintLeft(QStringLiteral("- ") + QString::fromUtf8(option.Label), 40);
            c.NewLine();
        }
    }
}

void TrProgramy::numberedList(const QStringList &items)
{
    TCanvas &c = fCanvas;
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0 && i % 5 == 0)
            c.NewLine();
        c.PrintLeft(c.Fit(c.Font, items.at(i), 34), c.SectionLeft() + 35 * (i % 5));
    }
    c.NewLine();
}

void TrProgramy::Execute()
{
    TCanvas &c = fCanvas;
    c.SpisTresci.DodajTytul(QStringLiteral("Programy"), c.Strona_nr);
    const int count = qMin<int>(rc.IloscProg, Programy.Ilosc());
    for (int p = 0; p < count; ++p) {
        const TProgram *program = Programy.GetProg(p);
        if (!program || IsTrends(program))
            continue;
        const bool zm = IsZM(program);
        const bool fg = IsFazowoGrupowy(program);
        const bool g = IsGrupowy(program);
        if (!zm && !fg && !g)
            continue;
        NrProgramu = p;
        c.TytulStrony = QStringLiteral("Program nr: %1(%2) [%3]")
                            .arg(p)
                            .arg(program->Numer)
                            .arg(AnsiToText(program->Nazwa));
        c.SpisTresci.DodajTytul1(c.TytulStrony, c.Strona_nr);
        if (zm)
            programZM();
        else if (fg)
            programFazowy(static_cast<const TProgramFazowoGrupowy &>(*program), IsWE(program));
        else
            programGrupowy(static_cast<const TProgramGrupowy &>(*program));
    }
}

void TrProgramy::programZM()
{
    TCanvas &c = fCanvas;
    c.SetOrientation(TOrientation::Portrait);
    c.NowaStrona();
    BoldLine(c, QStringLiteral("Grupy aktywne w programie ŻM:"), c.SectionLeft());
    c.NewLine();
    c.NewLine();
    const auto header = [&] {
        TTab nr = Header(15);
        nr.Align = TAlign::Left;
        TTab name = Header(40);
        name.Align = TAlign::Left;
        TTab type = Header(40);
        type.Align = TAlign::Left;
        c.SetTabs(60, {nr, name, type});
        c.PrintTabs({QStringLiteral("Nr"), QStringLiteral("Nazwa"), QStringLiteral("Typ")});
        c.SetTabs(60, {Cell(15), Cell(40), Cell(40)});
    };
    header();
    c.RepeatHeader = header;
    const int groups = qMin<int>(rc.IloscGrup, MaxGrup);
    for (int g = 1; g <= groups; ++g) {
        if (!Grupy[g].ZM)
            continue;
        if (c.LinesLeft() < 2) {
            c.InitPage();
            c.NewPage();
            header();
        }
        c.PrintTabs({QString::number(g), GroupName(g), NameOf(TypyGrup, Grupy[g].Typ)});
    }
    c.CloseBox();
    c.RepeatHeader = {};
    c.NewLine();
    BoldLine(c, QStringLiteral("Sekwencja wyjściowa:"), c.SectionLeft());
    c.SetTabs(c.SectionLeft(),
              {TTab{50, TAlign::Right, 0, BoxNone}, TTab{15, TAlign::Left, 0, BoxNone}});
    c.PrintTabs({QStringLiteral("Czerwony:"), QString::number(rc.TExitSeqR)});
    c.PrintTabs({QStringLiteral("Żółty migający:"), QString::number(rc.TExitSeqYB)});
}

void TrProgramy::programGrupowy(const TProgramGrupowy &program)
{
    TCanvas &c = fCanvas;
    const int p = NrProgramu;
    const TPhaseFunctionNames &names = PhaseFunctionsGrupowy;
    const int phases = phasesOf(program);
    const int groups = qMin<int>(rc.IloscGrup, MaxGrup);
    for (faza = 1; faza <= phases; ++faza) {
        const TFazaPG &phase = program.Fazy[faza];
        c.SetOrientation(TOrientation::Portrait);
        c.NowaStrona();
        shadedHeading(QStringLiteral("FAZA: %1 - %2").arg(faza).arg(AnsiToText(phase.Opis)));
        c.NewLine();
        c.NewLine();
        if (phase.Opcje != 0) {
            optionLines(phase.Opcje, GroupOptionLabels);
        }
        c.NewLine();
        BoldLine(c, QStringLiteral("Grupy należące do fazy:"), c.SectionLeft());
        QStringList members;
        for (int g = 1; g <= groups; ++g) {
            if (inSet(phase.Grupy, g))
                members.append(QStringLiteral("[%1] %2").arg(g).arg(GroupName(g)));
        }
        numberedList(members);
        c.NewLine();
        c.PrintLeft(QString::asprintf("Minimalny  czas trwania fazy: %3d sek.", phase.Tmin),
                    c.SectionLeft());
        c.NewLine();
        c.PrintLeft(QString::asprintf("Maksymalny czas trwania fazy: %3d sek.", phase.TMax),
                    c.SectionLeft());
        c.NewLine();
        codeBlock(PhaseFunctionName(names.Podtrzymanie, p, faza) +
                      QStringLiteral(" - warunek podtrzymania fazy"),
                  AnsiToText(phase.WarPodtrzymania));
        codeBlock(PhaseFunctionName(names.PrzedWyborem, p, faza) +
                      QStringLiteral(" - funkcja wykonywana przed wyborem fazy"),
                  AnsiToText(phase.PrzedWyborem));
        codeBlock(PhaseFunctionName(names.PoWyborze, p, faza) +
                      QStringLiteral(" - funkcja wykonywana po wyborze fazy"),
                  AnsiToText(phase.PoWyborze));
        // The next-phase conditions decide the program's course as much as the rest.
        choiceBlocks(phase.Wybor, names.Wybor, p, phases);
    }

    c.SetOrientation(TOrientation::Portrait);
    c.NowaStrona();
    {
        const double lineHeight = c.LineHeight;
        const TFontSpec font = c.Font;
        c.LineHeight = 10;
        c.SetFont(QStringLiteral("Arial"), 12, true);
        c.SetTabs(c.SectionLeft(), {TTab{c.SectionWidth, TAlign::Left, 10, BoxAll}});
        c.PrintTabs({QStringLiteral("Opis grup sygnalizacyjnych")});
        c.Font = font;
        c.LineHeight = lineHeight;
    }
    // The descriptions start 18 mm under the heading, four lines of 4.5 mm: a fixed distance, so
    // that it does not follow the measured height of the body font.
    c.YPos += 18;
    for (grupa = 1; grupa <= groups; ++grupa) {
        if (Grupy[grupa].Nazwa.isEmpty())
            continue;
        const TGrupaPG &group = program.Grupy[grupa];
        if (grupa != 1)
            c.NowaStrona();
        shadedHeading(QStringLiteral("Grupa - Nr: %1  Nazwa: %2  Typ: %3")
                          .arg(grupa)
                          .arg(GroupName(grupa), NameOf(TypyGrup, Grupy[grupa].Typ)),
                      5);
        c.NewLine();
        c.NewLine();
        if (group.Opcje != 0) {
            BoldLine(c, QStringLiteral("Opcje fazy:"), c.SectionLeft());
            if (group.Opcje & 0x01) {
                c.PrintLeft(QStringLiteral("- Wielokrotna w fazie"), 40);
                c.NewLine();
            }
        }
        c.NewLine();
        BoldLine(c, QStringLiteral("Detektory należące do grupy:"), c.SectionLeft());
        QStringList detectors;
        for (int k = 1; k <= qMin<int>(group.IleDet, MaxDetFazy); ++k) {
            const int d = group.Detektory[k];
            detectors.append(QStringLiteral("[%1] %2").arg(d).arg(DetectorName(d)));
        }
        numberedList(detectors);
        const int p = NrProgramu;
        codeBlock(GroupFunctionName(GroupFunctionNames::Detektory, p, grupa) +
                      QStringLiteral(" - funkcja detektorów"),
                  AnsiToText(group.FDetGlobalne));
        codeBlock(GroupFunctionName(GroupFunctionNames::Przedluzenie, p, grupa) +
                      QStringLiteral(" - funkcja przedłużająca okresy \"G\""),
                  AnsiToText(group.WarPrzedlGlobalny));
        codeBlock(GroupFunctionName(GroupFunctionNames::Zatrzymanie, p, grupa) +
                      QStringLiteral(" - funkcja zatrzymania grupy"),
                  AnsiToText(group.WarZatrzymaniaGrupy));
        codeBlock(GroupFunctionName(GroupFunctionNames::BlokadaStartu, p, grupa) +
                      QStringLiteral(" - funkcja blokady startu grupy"),
                  AnsiToText(group.BlokadaStartu));
        for (int k = 1; k <= MaxOkresow; ++k) {
            const TOkresPG &period = group.Okres[k];
            const QString letter(QChar(QLatin1Char('A').unicode() + k - 1));
            codeBlock(QStringLiteral("%1 %2    Tmax = %3")
                          .arg(QStringLiteral("warunek przedłużenia okresu:"), letter)
                          .arg(period.T),
                      AnsiToText(period.FDet));
            codeBlock(QStringLiteral("%1 %2    Tmax = %3")
                          .arg(QStringLiteral("na zakończenie okresu:"), letter)
                          .arg(period.T),
                      AnsiToText(period.FZak));
        }
    }
}

void TrProgramy::programFazowy(const TProgramFazowoGrupowy &program, bool entry)
{
    TCanvas &c = fCanvas;
    const int p = NrProgramu;
    const TPhaseFunctionNames &names = PhaseFunctionsFazowoGrupowy;
    const int phases = phasesOf(program);
    const int groups = qMin<int>(rc.IloscGrup, MaxGrup);
    c.SetOrientation(TOrientation::Portrait);
    if (entry) {
        const auto &we = static_cast<const TProgramWE &>(program);
        c.NowaStrona();
        BoldLine(c, QStringLiteral("Sekwencja  startowa:"), c.SectionLeft());
        c.NewLine();
        c.NewLine();
        c.SetTabs(40, {Header(40), Header(40), Header(40)});
        c.PrintTabs({QStringLiteral("ŻM"), QStringLiteral("Żółty"), QStringLiteral("Czerwony")});
        c.SetTabs(40,
                  {Cell(40, TAlign::Center), Cell(40, TAlign::Center), Cell(40, TAlign::Center)});
        c.PrintTabs({QString::number(we.SYB), QString::number(we.SY), QString::number(we.SR)});
        c.CloseBox();
    }
    for (faza = 1; faza <= phases; ++faza) {
        const TFazyFaza &phase = program.Fazy[faza];
        if (!entry) {
            c.SetOrientation(TOrientation::Portrait);
            c.NowaStrona();
        }
        c.NewLine();
        c.EnsureRoom(4 * c.LineHeight);
        shadedHeading(QStringLiteral("FAZA: %1 - %2").arg(faza).arg(AnsiToText(phase.Opis)));
        c.NewLine();
        c.NewLine();
        if (phase.Opcje != 0) {
            optionLines(phase.Opcje, PhaseGroupOptionLabels);
        }
        const bool startOnly = phase.Opcje & OpcjaFazyTylkoStart;
        if (!startOnly) {
            c.EnsureRoom(3 * c.LineHeight);
            BoldLine(c, QStringLiteral("Okresy fazy:"), c.SectionLeft());
            QList<TTab> heads;
            QList<TTab> cells;
            QStringList values;
            for (int o = 1; o <= MaxOkresyFG; ++o) {
                heads.append(Header(20));
                cells.append(Cell(20, TAlign::Center));
                values.append(QString::number(phase.Okresy[o]));
            }
            c.SetTabs(40, heads);
            c.PrintTabs({QStringLiteral("Min"), QStringLiteral("Okres 1"),
                         QStringLiteral("Okres 2"), QStringLiteral("Okres 3"),
                         QStringLiteral("Okres 4"), QStringLiteral("Okres 5")});
            c.SetTabs(40, cells);
            c.PrintTabs(values);
            c.CloseBox();
        }
        if (phase.IleDet != 0) {
            c.NewLine();
            BoldLine(c, QStringLiteral("Detektory sprzężone:"), c.SectionLeft());
            QStringList detectors;
            for (int k = 1; k <= qMin<int>(phase.IleDet, MaxDetFazy); ++k) {
                const int d = phase.Detektory[k];
                detectors.append(QString::asprintf("[%4d] - ", d) + DetectorName(d));
            }
            numberedList(detectors);
        }
        if (!startOnly) {
            c.NewLine();
            c.EnsureRoom(3 * c.LineHeight);
            BoldLine(c, QStringLiteral("Fazy przejściowe:"), c.SectionLeft());
            QList<int> others;
            for (int j = 1; j <= phases; ++j) {
                if (j != faza)
                    others.append(j);
            }
            QList<int> members;
            for (int g = 1; g <= groups; ++g) {
                if (inSet(phase.Grupy, g))
                    members.append(g);
            }
            // As many phase columns as the section holds; more phases continue in further
            // blocks, each with its group column.
            const int perBlock = qMax(1, int((c.SectionWidth - 20) / 10));
            for (int start = 0; start < others.size() || start == 0; start += perBlock) {
                const QList<int> block = others.mid(start, perBlock);
                const double left =
                    c.SectionLeft() + (c.SectionWidth - 20 - 10.0 * block.size()) / 2;
                const auto header = [&] {
                    QList<TTab> tabs = {Header(20)};
                    QStringList texts = {QStringLiteral("Grupa")};
                    for (int j : block) {
                        tabs.append(Header(10));
                        texts.append(QString::asprintf("[%2d]", j));
                    }
                    c.SetTabs(left, tabs);
                    c.PrintTabs(texts);
                    QList<TTab> cells = {Cell(20)};
                    for (int k = 0; k < block.size(); ++k)
                        cells.append(Cell(10, TAlign::Center));
                    c.SetTabs(left, cells);
                };
                if (start > 0)
                    c.NewLine();
                c.EnsureRoom(2 * c.LineHeight);
                header();
                c.RepeatHeader = header;
                for (int g : members) {
                    QStringList texts = {QStringLiteral("%1 [%2]").arg(GroupName(g)).arg(g)};
                    for (int j : block)
                        texts.append(QString::number(phase.TPG[j][g]));
                    c.PrintTabs(texts);
                }
                c.CloseBox();
                c.RepeatHeader = {};
                if (others.isEmpty())
                    break;
            }
        }
        codeBlock(PhaseFunctionName(names.PrzedWyborem, p, faza) +
                      QStringLiteral(" - funkcja wykonywana przed wyborem fazy"),
                  AnsiToText(phase.PrzedWyborem));
        codeBlock(PhaseFunctionName(names.Podtrzymanie, p, faza) +
                      QStringLiteral(" - warunek podtrzymania fazy"),
                  AnsiToText(phase.WarPodtrzymania));
        codeBlock(PhaseFunctionName(names.PoWyborze, p, faza) +
                      QStringLiteral(" - funkcja wykonywana po wyborze fazy"),
                  AnsiToText(phase.PoWyborze));
        choiceBlocks(phase.Wybor, names.Wybor, p, phases);
    }
}
