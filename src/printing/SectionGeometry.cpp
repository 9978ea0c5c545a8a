#include "printing/SectionGeometry.h"

#include "model/IntergreenCalculation.h"
#include "model/Project.h"
#include "printing/Sections.h"

#include <QLocale>

using namespace PrintLook;

namespace {

// Decimals with a comma, as the rest of the documentation writes Polish numbers.
QString decimal(qint32 hundredths)
{
    return CentiToText(hundredths).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString seconds(double value, int places)
{
    return QString::number(value, 'f', places).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString groupText(int g)
{
    return QStringLiteral("%1 [%2]").arg(GroupName(g)).arg(g);
}

} // namespace

void TrGeometria::Execute()
{
    if (fProject.IntergreenGeometry().IsEmpty())
        return;
    TCanvas &c = fCanvas;
    c.TytulStrony = QStringLiteral("Geometria i czasy międzyzielone");
    c.SpisTresci.DodajTytul(c.TytulStrony, c.Strona_nr);
    c.SetOrientation(TOrientation::Landscape);
    c.NowaStrona();
    streams();
    points();
    times();
}

void TrGeometria::streams()
{
    TCanvas &c = fCanvas;
    const double left = c.SectionLeft();
    BoldLine(c, QStringLiteral("Strumienie ruchu:"), left);
    const auto header = [&] {
        c.SetTabs(left, {Header(30), Header(40), Header(45), Header(45), Header(45), Header(45)});
        c.PrintTabs({QStringLiteral("Strumień"), QStringLiteral("Grupa"),
                     QStringLiteral("Prędkość ewakuacji v_e [m/s]"),
                     QStringLiteral("Prędkość dojazdu v_d [m/s]"),
                     QStringLiteral("Długość pojazdu l [m]"),
                     QStringLiteral("Czas żółtego t_ż [s]")});
    };
    header();
    c.RepeatHeader = header;
    for (const TGeometryStream &s : fProject.IntergreenGeometry().Streams) {
        c.SetTabs(left, {Cell(30), Cell(40), Cell(45, TAlign::Right), Cell(45, TAlign::Right),
                         Cell(45, TAlign::Right), Cell(45, TAlign::Right)});
        c.PrintTabs({s.Name, groupText(s.Group), decimal(s.ClearingSpeed), decimal(s.EnteringSpeed),
                     decimal(s.Length), decimal(s.ClearanceTime)});
    }
    c.CloseBox();
    c.RepeatHeader = {};
    c.NewLine();
}

void TrGeometria::points()
{
    TCanvas &c = fCanvas;
    const double left = c.SectionLeft();
    BoldLine(c, QStringLiteral("Punkty kolizji (odległości od linii zatrzymań):"), left);
    const auto header = [&] {
        c.SetTabs(left, {Header(15), Header(30), Header(35), Header(30), Header(35)});
        c.PrintTabs({QStringLiteral("Nr"), QStringLiteral("Strumień 1"),
                     QStringLiteral("Odległość 1 [m]"), QStringLiteral("Strumień 2"),
                     QStringLiteral("Odległość 2 [m]")});
    };
    header();
    c.RepeatHeader = header;
    const QList<TConflictPoint> &points = fProject.IntergreenGeometry().Points;
    for (int i = 0; i < points.size(); ++i) {
        const TConflictPoint &p = points[i];
        c.SetTabs(left, {Cell(15, TAlign::Center), Cell(30), Cell(35, TAlign::Right), Cell(30),
                         Cell(35, TAlign::Right)});
        c.PrintTabs({QString::number(i + 1), p.First, decimal(p.FirstDistance), p.Second,
                     decimal(p.SecondDistance)});
    }
    c.CloseBox();
    c.RepeatHeader = {};
    c.NewLine();
}

void TrGeometria::times()
{
    TCanvas &c = fCanvas;
    const double left = c.SectionLeft();
    const TIntergreenGeometry &geometry = fProject.IntergreenGeometry();
    BoldLine(c, QStringLiteral("Czasy międzyzielone z geometrii:"), left);
    c.PiszMemo(QStringLiteral("t = t_ż + (s_e + l) / v_e − s_d / v_d; t zaokrąglony do 0,001 s, "
                              "potem w górę do pełnej sekundy, poniżej 0 przyjmuje się 0. Każdy "
                              "punkt liczony w obu kierunkach; dla pary grup decyduje punkt o "
                              "największym t."),
               c.SectionRight(), left);
    const auto header = [&] {
        c.SetTabs(left, {Header(28), Header(30), Header(10), Header(22), Header(12), Header(12),
                         Header(12), Header(12), Header(24), Header(12), Header(12), Header(16),
                         Header(20), Header(30)});
        c.PrintTabs({QStringLiteral("Kończąca"), QStringLiteral("Rozpoczynająca"),
                     QStringLiteral("Pkt"), QStringLiteral("Ewakuujący"), QStringLiteral("t_ż"),
                     QStringLiteral("s_e"), QStringLiteral("l"), QStringLiteral("v_e"),
                     QStringLiteral("Dojeżdżający"), QStringLiteral("s_d"), QStringLiteral("v_d"),
                     QStringLiteral("t [s]"), QStringLiteral("Obliczony"),
                     QStringLiteral("W macierzy")});
    };
    header();
    c.RepeatHeader = header;
    for (const TComputedIntergreen &computed : ComputeIntergreen(geometry)) {
        const TPointTime &t = computed.Deciding;
        const TGeometryStream &a = geometry.Streams[t.ClearingStream];
        const TGeometryStream &b = geometry.Streams[t.EnteringStream];
        const TNullableInt matrix =
            ControllerIntergreen(fProject.IntergreenMatrix(), fProject.IntergreenCorMatrix(),
                                 computed.Ending - 1, computed.Starting - 1);
        QString matrixText =
            matrix.HasValue() ? QString::number(matrix.ValueOr(0)) : QStringLiteral("brak");
        if (CompareIntergreen(computed.Seconds, matrix) == TIntergreenVerdict::TooShort)
            matrixText += QStringLiteral(" (za krótki)");
        const TAlign r = TAlign::Right;
        c.SetTabs(left, {Cell(28), Cell(30), Cell(10, TAlign::Center), Cell(22), Cell(12, r),
                         Cell(12, r), Cell(12, r), Cell(12, r), Cell(24), Cell(12, r), Cell(12, r),
                         Cell(16, r), Cell(20, r), Cell(30, r)});
        c.PrintTabs({groupText(computed.Ending), groupText(computed.Starting),
                     QString::number(t.Point + 1), a.Name, decimal(a.ClearanceTime),
                     decimal(t.ClearingDistance), decimal(a.Length), decimal(a.ClearingSpeed),
                     b.Name, decimal(t.EnteringDistance), decimal(b.EnteringSpeed),
                     seconds(t.Milliseconds / 1000.0, 3), QString::number(computed.Seconds),
                     matrixText});
    }
    c.CloseBox();
    c.RepeatHeader = {};
}
