// The controller tables of the generated program: one writer per table, each appending its C
// declaration and rows to the generator's output. The tables are read from the process-wide
// controller tables and from the project; their layout is the one "TypySO.h" declares and the
// controller runtime reads from the compiled object.
#pragma once

#include "generation/GeneratorWriter.h"

#include <QList>
#include <QString>

class TProject;
struct TDimming;
struct TModule;
struct TQueueChannel;
struct TReportingPoint;
struct TStatisticThreshold;
struct TStatisticsChannel;

// "detNO", "detPP", "detDI", "detDP", "detBL" for the table codes 0..4; any other code as its
// number, so a value read from a damaged file still compiles and keeps its meaning.
QByteArray TypDetektora(int code);

// The work-mode expression of TZmienneSO.TrybPracy, e.g. "0|TRYB_HARMONOGRAM".
QByteArray GetWorkMode(const TProject &project);

void PiszTKOL(TCWriter &w, const TProject &project);
void PiszTRegJasnosci(TCWriter &w, const TDimming &dimming);
void PiszTerminy(TCWriter &w);
void PiszCzasyDetektorow(TCWriter &w);
void PiszGrupy(TCWriter &w);
void PiszSterObce(TCWriter &w);
void PiszGrupyObce(TCWriter &w);
void PiszDetektoryObce(TCWriter &w);
void PiszDetektory(TCWriter &w);
void WriteQueueChannels(TCWriter &w, const QList<TQueueChannel> &channels);
void WriteStatisticChannels(TCWriter &w, const QList<TStatisticsChannel> &channels);
void WriteStatisticThresholds(TCWriter &w, const QList<TStatisticThreshold> &thresholds);
void PiszTablicaPrzejscia(TCWriter &w, const TProject &project);
void PiszModuly(TCWriter &w, const QList<TModule> &modules);
void PiszPracaSieciowa(TCWriter &w, const TProject &project);
void PiszGrupyTrends(TCWriter &w);
void PiszDaneTRENDS(TCWriter &w);
void PiszWy24V(TCWriter &w);
void PiszZmienneObce(TCWriter &w);
void PrintUserVars(TCWriter &w);
void WriteReportingPoints(TCWriter &w, const QList<TReportingPoint> &points);

// Integer value of a decimal text (surrounding blanks allowed, "$1F" and "0x1F" hexadecimal),
// as the imported variables keep their controller and variable numbers. False when the text is
// not such a number.
bool ParseIntegerText(const QString &text, int &value);
