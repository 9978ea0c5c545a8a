// The work mode settings, the intergreen tables and the program list with the schedule.
#include "printing/Sections.h"

#include "model/IntergreenMatrix.h"
#include "model/Names.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/ScheduleTime.h"
#include "model/Tables.h"

using namespace PrintLook;

namespace {

QString roleText(const TCoordination &c)
{
    QString text;
    switch (c.Role) {
    case ControllerRole_Master:
        text = QStringLiteral("Nadrzędny");
        break;
    case ControllerRole_Slave:
        text = QStringLiteral("Podrzędny");
        break;
    case ControllerRole_Independent:
        text = QStringLiteral("Niezależny");
        break;
    default:
        text = QStringLiteral("?");
    }
    if (c.CentralControl && c.DataExchange)
        text += QStringLiteral(" (centralne sterowanie, wymiana danych)");
    else if (c.CentralControl)
        text += QStringLiteral(" (centralne sterowanie)");
    else if (c.DataExchange)
        text += QStringLiteral(" (wymiana danych)");
    return text;
}

QString mediumSetText(const TCoordinationMediumSet &set)
{
    QStringList names;
    for (const TCoordinationMedium m :
         {CoordinationMedium_RS485, CoordinationMedium_LAN, CoordinationMedium_LAN_Q38}) {
        if (set.Contains(m))
            names.append(CoordinationMediumToString(m));
    }
    return names.isEmpty() ? QStringLiteral("Brak") : names.join(QLatin1Char(','));
}

QString pick(std::initializer_list<const char *> texts, int code)
{
    if (code < 0 || code >= int(texts.size()))
        return QStringLiteral("?");
    return QString::fromUtf8(*(texts.begin() + code));
}

QString CoordToString(int k)
{
    static const char *const texts[] = {"Brak", "Porty", "GPS/DCF", "Wejście 1", ""};
    return k >= 0 && k < 5 ? QString::fromUtf8(texts[k]) : QString();
}

} // namespace

void TrUstawieniaTrybowPracy::print()
{
    TCanvas &c = fCanvas;
    // Room for the text and the cell's margins on both sides.
    constexpr double Margins = 1.5;
    constexpr double NarrowestLabels = 90;
    constexpr double NarrowestValues = 40;
    double labels = NarrowestLabels;
    for (const TLine &l : fLines)
        labels = qMax(labels, TextWidth(c.Font, l.Label) + Margins);
    labels = qMin(labels, c.SectionWidth - NarrowestValues);
    const double values = c.SectionWidth - labels;
    c.SetTabs(c.SectionLeft(),
              {TTab{labels, TAlign::Right, 0, BoxNone}, TTab{values, TAlign::Left, 0, BoxNone}});
    for (const TLine &l : fLines) {
        if (l.Empty) {
            c.NewLine();
            continue;
        }
        const QStringList parts = WrapText(c.Font, l.Value, values - Margins);
        c.PrintTabs({l.Label, parts.value(0)});
        for (int i = 1; i < parts.size(); ++i)
            c.PrintTabs({QString(), parts.at(i)});
    }
    fLines.clear();
}

void TrUstawieniaTrybowPracy::Execute()
{
    TCanvas &c = fCanvas;
    c.TytulStrony = QStringLiteral("Ustawienia trybów pracy");
    c.SpisTresci.DodajTytul(c.TytulStrony, c.Strona_nr);
    c.SetOrientation(TOrientation::Portrait);
    c.NowaStrona();
    c.NewLine();
    fLines.clear();
    const auto seconds = [](int v) { return QStringLiteral("%1 [s]").arg(v); };
    line(QStringLiteral("Długość żółtego dla grup kołowych:"), seconds(rc.TYKolowa));
    line(QStringLiteral("Długość czerwono-żółtego dla grup kołowych:"), seconds(rc.TRYKolowa));
    line(QStringLiteral("Długość zielonego migającego dla grup pieszych:"), seconds(rc.TGBPiesza));
    emptyLine();
    line(QStringLiteral("Długość zielonego migającego dla grup tramwajowych:"),
         seconds(rc.TGBTramwaj));
    line(QStringLiteral("Długość zielonego migającego dla grup rowerowych:"), seconds(rc.TGBRower));
    line(QStringLiteral("Długość żółtego dla grup żółte migające:"), seconds(rc.TYZoltaMig));
    emptyLine();
    line(QStringLiteral("Długość czerwono-żółtego dla grup kołowych litewskich:"),
         seconds(rc.TRYKolowa2));
    line(QStringLiteral("Długość zielonego migającego dla grup kołowych litewskich:"),
         seconds(rc.TGBKolowa2));
    line(QStringLiteral("Długość żółtego dla grup kołowych litewskich:"), seconds(rc.TYKolowa2));
    emptyLine();
    emptyLine();

    const TCoordination &co = fProject.Coordination();
    line(QStringLiteral("Tryb pracy:"), roleText(co));
    line(QStringLiteral("Synchronizacja TB:"),
         pick({"Brak", "St. nadrzędny", "Czas", "We 8"}, co.TBSource));
    line(QStringLiteral("Źródło czasu:"),
         pick({"Brak", "St. nadrzędny", "CorvexHub", "Serwer NTP", "GPS"}, co.TimeSynchronization));
    if (co.Role == ControllerRole_Slave) {
        line(QStringLiteral("Źródło programu:"),
             pick({"Harmonogram", "St. nadrzędny"}, co.ProgramSource));
        line(QStringLiteral("Medium:"), CoordinationMediumToString(co.MediumIn));
    } else if (co.Role == ControllerRole_Master) {
        line(QStringLiteral("Medium:"), mediumSetText(co.MediumOut));
    }
    emptyLine();

    line(QStringLiteral("Przyciski pieszych typu:"), NameOf(TypPrzycisku, rc.Przyciski));
    QString panel;
    if (rc.PulpitPolic & 8)
        panel += QStringLiteral("Ekranowy, ");
    if (rc.PulpitPolic & 1)
        panel += QStringLiteral("ŻM/");
    if (rc.PulpitPolic & 2)
        panel += QStringLiteral("All red");
    if (rc.PulpitPolic & 4)
        panel += QStringLiteral("Wyłączenie");
    line(QStringLiteral("Pulpit policjanta:"), panel);
    line(QStringLiteral("Okres agregacji pomiarów ruchu:"),
         QStringLiteral("%1 min.").arg(fProject.Aggregation()));
    const TDimming &dim = fProject.Dimming();
    line(QStringLiteral("Regulacja jasności:"),
         pick({"BRAK", "Od czujnika zmierzchowego", "Od wschodów i zachodów słońca"}, dim.Mode));
    if (dim.Mode == DimmingMode_Sunset) {
        line(QString(), QString::asprintf("Szer. geogr. %f", dim.Latitude / 100000.0));
        line(QString(), QString::asprintf("Dług. geogr. %10.6f", dim.Longitude / 100000.0));
        line(QString(), QStringLiteral("Miasto: %1").arg(dim.City));
        line(QString(), QStringLiteral("Korekta zał: %1 [min]").arg(dim.OnCorrection));
        line(QString(), QStringLiteral("Korekta wył: %1 [min]").arg(dim.OffCorrection));
    }
    print();
}

void TrTMZ::Execute()
{
    const TIntergreenMatrix &base = fProject.IntergreenMatrix();
    const TIntergreenMatrix &correction = fProject.IntergreenCorMatrix();
    fMatrix = &base;
    printMatrix(QStringLiteral("Tabela minimalnych czasów międzyzielonych"));
    bool corrected = false;
    for (int i = 0; i < correction.Size() && !corrected; ++i) {
        for (int j = 0; j < correction.Size() && !corrected; ++j)
            corrected = correction.GetValue(i, j).HasValue();
    }
    if (!corrected)
        return;
    fMatrix = &correction;
    printMatrix(QStringLiteral("Tabela korekt minimalnych czasów międzyzielonych"));
    // The sum needs equal sizes; a file with matrices of different sizes sums their overlap.
    TIntergreenMatrix resized(base.Size());
    resized.CopyFrom(correction);
    const TIntergreenMatrix sum = CombinedIntergreen(base, resized);
    fMatrix = &sum;
    printMatrix(QStringLiteral("Tabela wynikowych czasów międzyzielonych"));
    fMatrix = nullptr;
}

void TrTMZ::printMatrix(const QString &title)
{
    TCanvas &c = fCanvas;
    tytul = title;
    c.TytulStrony = title;
    c.SpisTresci.DodajTytul(title, c.Strona_nr);
    c.SetOrientation(TOrientation::Landscape);
    const int n = qMin<int>(rc.IloscGrup, MaxGrup);
    if (n <= 32) {
        c.NowaStrona();
        printBlock(1, n, 1, n);
        return;
    }
    c.NowaStrona();
    printBlock(1, 32, 1, 32);
    c.TytulStrony = title + QStringLiteral("  cd.");
    c.NowaStrona();
    printBlock(1, 32, 33, n);
    c.NowaStrona();
    printBlock(33, n, 1, 32);
    c.NowaStrona();
    printBlock(33, n, 33, n);
}

void TrTMZ::printBlock(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    TCanvas &c = fCanvas;
    const int columns = lastColumn - firstColumn + 1;
    const double left = c.SectionLeft() + (c.SectionWidth - 20 - (7.0 * columns + 7)) / 2;
    const auto header = [&] {
        QList<TTab> tabs = {Header(20), Header(7)};
        QStringList texts = {QString(), QStringLiteral("Nr")};
        for (int j = firstColumn; j <= lastColumn; ++j) {
            tabs.append(Header(7));
            texts.append(QString::number(j));
        }
        c.SetTabs(left, tabs);
        c.PrintTabs(texts);
    };
    header();
    c.RepeatHeader = header;
    const int size = fMatrix ? fMatrix->Size() : 0;
    for (int i = firstRow; i <= lastRow; ++i) {
        TTab number = Cell(7, TAlign::Center);
        number.Bold = true;
        number.Shade = 10;
        QList<TTab> tabs = {Cell(20), number};
        QStringList texts = {GroupName(i), QString::number(i)};
        for (int j = firstColumn; j <= lastColumn; ++j) {
            TTab cell = Cell(7, TAlign::Right);
            QString text;
            if (i == j) {
                cell.Shade = 10;
            } else if (i - 1 < size && j - 1 < size) {
                const TNullableInt v = fMatrix->GetValue(i - 1, j - 1);
                if (v.HasValue())
                    text = QString::number(v.Value());
            }
            tabs.append(cell);
            texts.append(text);
        }
        c.SetTabs(left, tabs);
        c.PrintTabs(texts);
    }
    c.CloseBox();
    c.RepeatHeader = {};
}

void TrProgramyHarmonogram::Execute()
{
    TCanvas &c = fCanvas;
    c.TytulStrony = QStringLiteral("Harmonogram przełączeń programów");
    c.SpisTresci.DodajTytul(c.TytulStrony, c.Strona_nr);
    c.SetOrientation(TOrientation::Portrait);
    c.NowaStrona();
    const double left = c.SectionLeft();
    const double w = c.SectionWidth;

    BoldLine(c, QStringLiteral("Lista programów:"), left);
    const auto listHeader = [&] {
        c.SetTabs(left, {Header(10), Header(10), Header(w - 140), Header(30), Header(15),
                         Header(15), Header(30), Header(15), Header(15)});
        c.PrintTabs({QStringLiteral("Nr"), QStringLiteral("Id"), QStringLiteral("Nazwa"),
                     QStringLiteral("Typ"), QStringLiteral("Cykl"), QStringLiteral("Offset"),
                     QStringLiteral("Koordynacja"), QStringLiteral("Aw."), QStringLiteral("SOTU")});
        c.SetTabs(left,
                  {Cell(10, TAlign::Center), Cell(10, TAlign::Center), Cell(w - 140), Cell(30),
                   Cell(15, TAlign::Center), Cell(15, TAlign::Center), Cell(30, TAlign::Center),
                   Cell(15, TAlign::Center), Cell(15, TAlign::Center)});
    };
    listHeader();
    c.RepeatHeader = listHeader;
    for (int p = 0; p < Programy.Ilosc(); ++p) {
        const TProgram *program = Programy.GetProg(p);
        c.PrintTabs({QStringLiteral("PR%1").arg(p), QString::number(program->Numer),
                     AnsiToText(program->Nazwa), AnsiToText(program->Typ),
                     QString::number(program->Cykl), QString::number(program->Offset),
                     CoordToString(program->Koordynacja),
                     p == rc.NumerProgAw ? QStringLiteral("T") : QString(),
                     p == rc.NumerProgSOTU ? QStringLiteral("T") : QString()});
    }
    c.CloseBox();
    c.RepeatHeader = {};
    c.NewLine();
    c.NewLine();

    c.EnsureRoom(4 * c.LineHeight);
    BoldLine(c, QStringLiteral("Harmonogram przełączeń programów:"), left);
    const auto scheduleHeader = [&] {
        QList<TTab> days;
        for (int d = 0; d < 7; ++d)
            days.append(Header(w / 7));
        c.SetTabs(left, days);
        c.PrintTabs({QStringLiteral("Poniedziałek"), QStringLiteral("Wtorek"),
                     QStringLiteral("Sroda"), QStringLiteral("Czwartek"), QStringLiteral("Piątek"),
                     QStringLiteral("Sobota"), QStringLiteral("Niedziela")});
        QList<TTab> halves;
        QStringList texts;
        for (int d = 0; d < 7; ++d) {
            halves.append(Header(w / 14));
            halves.append(Header(w / 14));
            texts << QStringLiteral("hh:mm") << QStringLiteral("PR");
        }
        c.SetTabs(left, halves);
        c.PrintTabs(texts);
        QList<TTab> cells;
        for (int d = 0; d < 14; ++d)
            cells.append(Cell(w / 14, TAlign::Center));
        c.SetTabs(left, cells);
    };
    scheduleHeader();
    c.RepeatHeader = scheduleHeader;
    const int slots = qMin<int>(rc.IloscTerminow, MaxTerminow);
    for (int slot = 1; slot <= slots; ++slot) {
        QStringList texts;
        for (int day = 1; day <= MaxDni; ++day) {
            const TTermin &t = Terminy[day][slot];
            texts << ScheduleTimeText(t.czas) << QStringLiteral("PR%1").arg(t.progr);
        }
        c.PrintTabs(texts);
    }
    c.CloseBox();
    c.RepeatHeader = {};
    c.NewLine();
    c.NewLine();

    c.EnsureRoom(2 * c.LineHeight);
    BoldLine(c, QStringLiteral("Funkcja przełączająca:"), left);
    c.SetFont(QStringLiteral("Courier New"), 10);
    c.PiszMemo(AnsiToText(FSetProgram), c.SectionRight(), left + 20);
    c.SetFont(QStringLiteral("Arial"), 10);
}
