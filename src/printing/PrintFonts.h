// The fonts of the printed documentation. The sections name the faces a report was always
// written in (Arial, Times New Roman, Courier New, Consolas); they are drawn with the
// metric-compatible Liberation faces carried inside the program, so a page breaks at the same
// line on every machine, in the preview, on paper and in a PDF, and Polish letters always render.
//
// Text is measured once, unhinted, in millimetres: the layout never asks the output device.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Painting happens in page units of a hundredth of a millimetre: fonts get whole pixel sizes in
// these units, which keeps them independent of every device's resolution.
inline constexpr double PageUnitsPerMm = 100.0;

struct TFontSpec
{
    QString Family = QStringLiteral("Arial");
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;

    bool operator==(const TFontSpec &) const = default;
};

// Loads the embedded faces into the application's font database (once). Needs a
// QGuiApplication.
void RegisterPrintFonts();

// The embedded face standing for a family name the sections use ("Liberation Sans" for Arial and
// anything unknown, "Liberation Serif" for Times New Roman, "Liberation Mono" for Courier New and
// Consolas).
QString PrintFamily(const QString &family);

// The font at its size in page units.
QFont PrintFont(const TFontSpec &spec);

// Measurements in millimetres.
double TextWidth(const TFontSpec &spec, const QString &text);
double LineSpacing(const TFontSpec &spec);
double Ascent(const TFontSpec &spec);

// The text broken into lines no wider than width: at spaces where it can, inside a word that
// alone is wider, and at every line feed. An empty text is no lines.
QStringList WrapText(const TFontSpec &spec, const QString &text, double width);

// The longest start of the text that fits the width.
QString FitText(const TFontSpec &spec, const QString &text, double width);
