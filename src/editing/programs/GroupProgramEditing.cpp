#include "editing/programs/GroupProgramEditing.h"

#include "editing/programs/PhaseChoices.h"
#include "model/AnsiText.h"
#include "model/IntergreenMatrix.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace {

TPeriodLook look(const QString &label, TPeriodColour colour, quint8 k, quint8 TRC::*deflt = nullptr)
{
    TPeriodLook l;
    l.Set = true;
    l.Label = label;
    l.Colour = colour;
    l.K = k;
    l.Default = deflt;
    return l;
}

TPeriodLook hidden()
{
    TPeriodLook l;
    l.Set = true;
    l.Hidden = true;
    return l;
}

// Periods 4..10: the minimum, the five extension steps and the end of green, all in one code.
void fillGreen(TPeriodStructure &s, TPeriodColour colour, quint8 k)
{
    s[3] = look(QStringLiteral("Min"), colour, k);
    for (int step = 1; step <= 5; ++step)
        s[size_t(3 + step)] = look(QString::number(step), colour, k);
    s[9] = look(QStringLiteral("TR"), colour, k);
}

} // namespace

TPeriodStructure PeriodStructure(int typ)
{
    using C = TPeriodColour;
    TPeriodStructure s{};
    switch (typ) {
    case tgrK:
    case tgrK2: {
        const bool k2 = typ == tgrK2;
        s[0] = look(QString(), C::Red, KolorCzerwony);
        s[1] = look(QStringLiteral("RE"), C::Red, KolorCzerwony);
        s[2] = look(QStringLiteral("YR"), C::White, KolorCzerwonyZolty,
                    k2 ? &TRC::TRYKolowa2 : &TRC::TRYKolowa);
        fillGreen(s, C::Green, KolorZielony);
        if (k2)
            s[9] = look(QStringLiteral("TR"), C::White, KolorZielonyMig, &TRC::TGBKolowa2);
        s[10] = look(QString(), C::Yellow, KolorZolty, k2 ? &TRC::TYKolowa2 : &TRC::TYKolowa);
        s[11] = look(QStringLiteral("Min"), C::Red, KolorCzerwony);
        break;
    }
    case tgrP:
    case tgrT:
    case tgrR:
        s[0] = look(QString(), C::Red, KolorCzerwony);
        s[1] = look(QStringLiteral("RE"), C::Red, KolorCzerwony);
        s[2] = hidden();
        fillGreen(s, C::Green, KolorZielony);
        s[10] = look(QString(), C::White, KolorZielonyMig,
                     typ == tgrP   ? &TRC::TGBPiesza
                     : typ == tgrT ? &TRC::TGBTramwaj
                                   : &TRC::TGBRower);
        s[11] = look(QStringLiteral("Min"), C::Red, KolorCzerwony);
        break;
    case tgrS:
        s[0] = look(QString(), C::Grey, KolorCiemny);
        s[1] = look(QStringLiteral("Ex"), C::Grey, KolorCiemny);
        s[2] = hidden();
        fillGreen(s, C::Green, KolorZielony);
        s[10] = hidden();
        s[11] = look(QStringLiteral("Min"), C::Grey, KolorCiemny);
        break;
    case tgrGB:
        s[0] = look(QString(), C::Red, KolorCzerwony);
        s[1] = look(QStringLiteral("RE"), C::Red, KolorCzerwony);
        s[2] = hidden();
        fillGreen(s, C::White, KolorZielonyMig);
        s[10] = hidden();
        s[11] = look(QString(), C::Red, KolorCzerwony);
        break;
    case tgrYB:
        s[0] = look(QString(), C::Red, KolorCzerwony);
        s[1] = look(QStringLiteral("RE"), C::Red, KolorCzerwony);
        s[2] = hidden();
        fillGreen(s, C::White, KolorZoltyMig);
        s[10] = look(QString(), C::Yellow, KolorZolty, &TRC::TYZoltaMig);
        s[11] = look(QString(), C::Red, KolorCzerwony);
        break;
    case tgrZO:
        s[0] = look(QString(), C::Grey, KolorCiemny);
        s[1] = look(QStringLiteral("Ex"), C::Grey, KolorCiemny);
        s[2] = hidden();
        fillGreen(s, C::White, KolorZoltyMig);
        s[10] = hidden();
        s[11] = look(QString(), C::Grey, KolorCiemny);
        break;
    case tgrW:
        for (int n = 1; n <= MaxOkresow; ++n)
            s[size_t(n - 1)] = look(QString::number(n), C::Teal, quint8(KolorWirtualny + n));
        break;
    default:
        break;
    }
    return s;
}

void ApplyPeriodStructure(TGrupaPG &group, int typ, const TRC &controller)
{
    const TPeriodStructure s = PeriodStructure(typ);
    for (int n = 1; n <= MaxOkresow; ++n) {
        const TPeriodLook &l = s[size_t(n - 1)];
        TOkresPG &period = group.Okres[n];
        if (!l.Set)
            continue;
        if (l.Hidden) {
            period.T = 0;
            period.K = 0;
            continue;
        }
        period.K = l.K;
        if (period.T == 0 && l.Default)
            period.T = controller.*l.Default;
    }
}

void PaintPeriodLabel(QPainter &painter, const QRect &cell, const TPeriodLook &look)
{
    static const QColor yellow(Qt::yellow);
    static const QColor red(Qt::red);
    static const QColor green(0, 192, 0);
    static const QColor silver(192, 192, 192);
    static const QColor grey(128, 128, 128);
    painter.save();
    painter.setClipRect(cell);
    if (look.Set && !look.Hidden && look.K == KolorZoltyMig) {
        painter.fillRect(cell, yellow);
        for (int x = cell.left(); x <= cell.right(); x += 5)
            painter.fillRect(QRect(x, cell.top(), 2, cell.height()), silver);
    } else if (look.Set && !look.Hidden && look.K == KolorCzerwonyZolty) {
        const int half = cell.height() / 2;
        painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), half), yellow);
        painter.fillRect(QRect(cell.left(), cell.top() + half, cell.width(), cell.height() - half),
                         red);
    } else if (look.Set && !look.Hidden && look.K == KolorZielonyMig) {
        painter.fillRect(cell, green);
        for (int x = cell.left(); x <= cell.right(); x += 8)
            painter.fillRect(QRect(x, cell.top(), 2, cell.height()), grey);
    } else {
        QColor background(Qt::white);
        switch (look.Colour) {
        case TPeriodColour::White:
            break;
        case TPeriodColour::Red:
            background = red;
            break;
        case TPeriodColour::Grey:
            background = silver;
            break;
        case TPeriodColour::Green:
            background = green;
            break;
        case TPeriodColour::Yellow:
            background = yellow;
            break;
        case TPeriodColour::Teal:
            background = QColor(0, 128, 128);
            break;
        }
        painter.fillRect(cell, background);
    }
    if (!look.Label.isEmpty()) {
        painter.setPen(look.Colour == TPeriodColour::Teal ? Qt::white : Qt::black);
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, look.Label);
    }
    painter.restore();
}

quint8 PeriodTimeFromText(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? quint8(std::clamp(value, 0, 255)) : quint8(0);
}

namespace GroupProgramEditing {

bool AddPhase(TProgramGrupowy &program)
{
    if (program.IleFaz >= MaxFaz)
        return false;
    ++program.IleFaz;
    program.Fazy[program.IleFaz] = TFazaPG{};
    return true;
}

void RemovePhase(TProgramGrupowy &program, int f)
{
    const int count = std::min<int>(program.IleFaz, MaxFaz);
    if (f < 1 || f > count)
        return;
    for (int i = f; i < count; ++i)
        program.Fazy[i] = program.Fazy[i + 1];
    program.Fazy[count] = TFazaPG{};
    program.IleFaz = quint8(count - 1);
    for (int i = 1; i <= MaxFaz; ++i)
        PhaseChoices::FollowPhaseRemoval(program.Fazy[i].Wybor, f);
}

int ShownChoiceRows(const TWybory &choices, int phaseCount)
{
    return std::max(PhaseChoices::Count(choices), PhaseChoices::EditableRows(choices, phaseCount));
}

bool SurplusChoice(int row, int phaseCount)
{
    return row > std::clamp(phaseCount, 0, MaxWybor);
}

void StoreChoices(TWybory &choices, const QList<TChoiceRow> &rows)
{
    int stored = 0;
    for (const TChoiceRow &row : rows) {
        if (row.Warunek.isEmpty() || stored == MaxWybor)
            continue;
        ++stored;
        choices[stored].Warunek = TextToAnsi(row.Warunek);
        choices[stored].Faza = quint8(std::clamp(row.Faza, 0, MaxFaz));
    }
    for (int i = stored + 1; i <= MaxWybor; ++i)
        choices[i] = TWybor{};
}

quint32 PhaseOptions(const std::array<bool, 3> &checked)
{
    quint32 value = 0;
    for (size_t i = 0; i < PhaseOptionItems.size(); ++i)
        if (checked[i])
            value += PhaseOptionItems[i].Value;
    return value;
}

std::array<bool, 3> PhaseOptionChecks(quint32 opcje)
{
    std::array<bool, 3> checks{};
    for (size_t i = 0; i < PhaseOptionItems.size(); ++i)
        checks[i] = (opcje & PhaseOptionItems[i].Value) != 0;
    return checks;
}

quint16 GroupOptions(quint16 opcje, bool wielokrotna)
{
    return wielokrotna ? quint16(opcje | OpcjaWielokrotnaWFazie)
                       : quint16(opcje & ~OpcjaWielokrotnaWFazie);
}

QStringList CoupledDetectorNames(const TGrupaPG &group)
{
    QStringList names;
    const int count = std::min<int>(group.IleDet, MaxDetFazy);
    for (int i = 1; i <= count; ++i) {
        const int number = group.Detektory[i];
        if (number >= 1 && number <= MaxDet)
            names << AnsiToText(Detektory[number].Nazwa);
    }
    return names;
}

QStringList AvailableDetectors(const QStringList &chosen)
{
    QStringList names;
    for (int d = 1; d <= std::min<int>(rc.IloscDet, MaxDet); ++d) {
        const QString name = AnsiToText(Detektory[d].Nazwa);
        if (!name.isEmpty() && !chosen.contains(name))
            names << name;
    }
    return names;
}

void StoreCoupledDetectors(TGrupaPG &group, const QStringList &names)
{
    group.Detektory.clear();
    int stored = 0;
    for (const QString &name : names) {
        if (stored == MaxCoupledDetectors)
            break;
        for (int d = 1; d <= std::min<int>(rc.IloscDet, MaxDet); ++d) {
            if (!name.isEmpty() && AnsiToText(Detektory[d].Nazwa) == name) {
                group.Detektory[++stored] = quint8(d);
                break;
            }
        }
    }
    group.IleDet = quint8(stored);
}

quint8 ClampedMaxValue(const TIntergreenMatrix &matrix)
{
    return quint8(std::clamp(matrix.MaxValue(), 0, 255));
}

} // namespace GroupProgramEditing
