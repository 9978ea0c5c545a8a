// The sections of the printed documentation. Each is made with the canvas (and the project
// where it reads the project object), run once with Execute and dropped; they only read the
// model. A reference to a table entry that does not exist prints its number with an empty name.
#pragma once

#include "model/Programs.h"
#include "printing/Canvas.h"

#include <span>
#include <string_view>

class TProject;

// Shared look of the section tables.
namespace PrintLook {
// A header cell: centred, shaded 10 %, boxed.
TTab Header(double width);
// A data cell, boxed.
TTab Cell(double width, TAlign align = TAlign::Left);
// The width of a column of group type names in the font: the widest name whole, at least
// the narrowest the tables were drawn with.
double GroupTypeWidth(const TFontSpec &font, double narrowest = 20);
// Name of group g, detector d, output o, program at position p; empty when there is none.
QString GroupName(int g);
QString DetectorName(int d);
QString OutputName(int o);
QString ProgramName(int p);
// A bold line of text at the section's left edge, then a new line.
void BoldLine(TCanvas &canvas, const QString &text, double x);
} // namespace PrintLook

class TrWyposazenieSterownika
{
public:
    TrWyposazenieSterownika(TCanvas &canvas, const TProject &project)
        : fCanvas(canvas), fProject(project)
    {}
    void Execute();

private:
    TCanvas &fCanvas;
    const TProject &fProject;
};

class TrWyjscia24V
{
public:
    explicit TrWyjscia24V(TCanvas &canvas) : fCanvas(canvas) {}
    void Execute();

private:
    TCanvas &fCanvas;
};

class TrDetektoryWlasne
{
public:
    TrDetektoryWlasne(TCanvas &canvas, const TProject &project) : fCanvas(canvas), fProject(project)
    {}
    void Execute();

private:
    TCanvas &fCanvas;
    const TProject &fProject;
};

class TrGrupy
{
public:
    explicit TrGrupy(TCanvas &canvas) : fCanvas(canvas) {}
    void Execute();

private:
    void header();
    TCanvas &fCanvas;
    double fTypeWidth = 0;
    double fHeadsWidth = 0;
};

class TrPolaczenieGrup
{
public:
    explicit TrPolaczenieGrup(TCanvas &canvas) : fCanvas(canvas) {}
    void Execute();

    // The signal heads a track shows, from the group's Sygnalizatory text: each head followed
    // by two spaces. track: 0 first red, 1 second red, 2 yellow, 3 green.
    static QString HeadsOnTrack(const QString &heads, int groupType, int track);

private:
    void header();
    void moduleHeading(int address);
    TCanvas &fCanvas;
    int fAddress = -1;
    int fTerminal = 1;
};

class TrPolaczenieDetektorow
{
public:
    TrPolaczenieDetektorow(TCanvas &canvas, const TProject &project)
        : fCanvas(canvas), fProject(project)
    {}
    void Execute();

private:
    void header();
    void moduleHeading(int address);
    void dataTabs();
    void detectorRow(int d, const QString &terminal, bool videoInput);
    void outputRow(int o, const QString &terminal);
    void roomInBlock(int address);
    TCanvas &fCanvas;
    const TProject &fProject;
    int fDetektor = 9;
    int fWyjscie = 9;
};

class TrUstawieniaTrybowPracy
{
public:
    TrUstawieniaTrybowPracy(TCanvas &canvas, const TProject &project)
        : fCanvas(canvas), fProject(project)
    {}
    void Execute();

private:
    // The lines are collected first: the label column takes the widest label, so that none is
    // cut, and a value too long for the rest of the line wraps under itself.
    struct TLine
    {
        QString Label;
        QString Value;
        bool Empty = false;
    };
    void line(const QString &label, const QString &value) { fLines.append({label, value}); }
    void emptyLine() { fLines.append({QString(), QString(), true}); }
    void print();
    TCanvas &fCanvas;
    const TProject &fProject;
    QList<TLine> fLines;
};

class TrTMZ
{
public:
    TrTMZ(TCanvas &canvas, const TProject &project) : fCanvas(canvas), fProject(project) {}
    void Execute();

private:
    void printMatrix(const QString &title);
    void printBlock(int firstRow, int lastRow, int firstColumn, int lastColumn);
    TCanvas &fCanvas;
    const TProject &fProject;
    QString tytul;
    const class TIntergreenMatrix *fMatrix = nullptr;
};

class TrProgramyHarmonogram
{
public:
    explicit TrProgramyHarmonogram(TCanvas &canvas) : fCanvas(canvas) {}
    void Execute();

private:
    TCanvas &fCanvas;
};

class TrProgramy
{
public:
    explicit TrProgramy(TCanvas &canvas) : fCanvas(canvas) {}
    void Execute();

private:
    void programZM();
    void programGrupowy(const TProgramGrupowy &program);
    void programFazowy(const TProgramFazowoGrupowy &program, bool entry);
    void shadedHeading(const QString &text, int shade = 10);
    void codeBlock(const QString &heading, const QString &code, const QString &right = {});
    void numberedList(const QStringList &items);
    // The next-phase conditions of one phase that the controller looks at (the first `phases`).
    // "Opcje fazy:" and a line per option set, named as in the editor.
    void optionLines(quint32 options, std::span<const TPhaseOptionLabel> labels);
    void choiceBlocks(const TWybory &choices, std::string_view function, int p, int phases);
    TCanvas &fCanvas;
    int NrProgramu = 0;
    int faza = 0;
    int grupa = 0;
};
