// The printed documentation of a project: the title page, the footer template of every later
// page, the sections in their fixed order and the table of contents, laid out into pages.
#pragma once

#include "printing/Canvas.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

class TProject;

// The sections, in document order. The title page and the contents are always printed.
enum TDocumentSection {
    SectionWyposazenie = 1 << 0,
    SectionWyjscia24V = 1 << 1,
    SectionDetektory = 1 << 2,
    SectionGrupy = 1 << 3,
    SectionUstawienia = 1 << 4,
    SectionTMZ = 1 << 5,
    SectionHarmonogram = 1 << 6,
    SectionProgramy = 1 << 7,
    SectionPodlaczenieGrup = 1 << 8,
    SectionPodlaczenieDetektorow = 1 << 9,
    // Printed after the intergreen tables, and only when the project holds a geometry.
    SectionGeometria = 1 << 10,
    AllSections = (1 << 11) - 1,
};

// The keys naming the sections on the command line, in document order.
QStringList SectionKeys();
// The sections of a comma-separated list of keys; false with the unknown key in unknownKey.
bool ParseSectionKeys(const QString &list, int &sections, QString *unknownKey = nullptr);

// Throws TError with the user's message when the margins of either orientation leave no room
// for a table header and a line.
void CheckPageSetup(const TPageSetup &setup);

// The header picture of the title page and its printed size (its own resolution, else 96 dpi).
// A file with an extension the documentation does not draw gives an empty picture of no size;
// a missing or undecodable file the same and a warning.
struct THeaderPicture
{
    QImage Image;
    QSizeF SizeMm;
    QString Warning;
};
THeaderPicture LoadHeaderPicture(const QString &path);

// The first page, unnumbered.
void StronaTytulowa(TCanvas &canvas, const TProject &project);
// The frame and footer of every later page; advances Strona_nr.
void SzablonStrony(TCanvas &canvas, const TProject &project);
// Prints the collected contents on pages of their own.
void DrukujSpisTresci(TCanvas &canvas);
// The document body: the chosen sections in order, then the contents.
void Wydruk(TCanvas &canvas, const TProject &project, int sections = AllSections);

// A whole run: checks the page setup, lays out the title page, the body and the contents.
// pageMade, when given, is told the number of pages made so far as each page starts.
TPrintDocument BuildDocumentation(const TProject &project, const TPrintOptions &options,
                                  int sections = AllSections,
                                  const std::function<void(int pages)> &pageMade = {});
