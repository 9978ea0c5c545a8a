#include "editing/equipment/SettingsFrame.h"

#include "editing/equipment/ControllerRoleIndependentFrame.h"
#include "editing/equipment/ControllerRoleMasterFrame.h"
#include "editing/equipment/ControllerRoleSlaveFrame.h"
#include "editing/equipment/ControllerSettings.h"
#include "model/Error.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "widgets/RadioGroupWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The settings-block byte behind each fixed signal time control.
constexpr std::array<quint8 TRC::*, TSettingsFrame::SignalTimeCount> SignalTimeFields{
    &TRC::TRYKolowa,  &TRC::TYKolowa,  &TRC::TGBPiesza,  &TRC::TGBRower,  &TRC::TYZoltaMig,
    &TRC::TRYKolowa2, &TRC::TYKolowa2, &TRC::TGBKolowa2, &TRC::TGBTramwaj};

// The controller keeps the dimming corrections as signed bytes; a stored value outside that
// (an old or damaged file) widens the box rather than being changed behind the user's back.
void SetCorrection(QSpinBox *box, int value)
{
    box->setRange(qMin(-128, value), qMax(127, value));
    box->setValue(value);
}

} // namespace

TSettingsFrame::TSettingsFrame(TProject &project, QWidget *parent) : TSaveableFrame(project, parent)
{
    auto *left = new QVBoxLayout;
    left->addWidget(CreateCoordination());
    left->addWidget(CreateDimming());
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(CreateAggregation());
    right->addWidget(CreatePushButton());
    right->addWidget(CreatePolicePanel());
    right->addWidget(CreateSignalTimes());
    right->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    LoadFromModel();
    ConnectChanges();
}

QWidget *TSettingsFrame::CreateAggregation()
{
    QStringList captions;
    for (quint8 period : AggregationPeriods)
        captions.append(QStringLiteral("%1 min").arg(period));
    fAggregation =
        new TRadioGroupWidget(QStringLiteral("Agregacja"), captions, Qt::Horizontal, this);
    return fAggregation;
}

QWidget *TSettingsFrame::CreatePushButton()
{
    fPushButton = new TRadioGroupWidget(QStringLiteral("Typ przycisku"),
                                        {QStringLiteral("Włącz"), QStringLiteral("Czekaj")},
                                        Qt::Horizontal, this);
    return fPushButton;
}

QWidget *TSettingsFrame::CreatePolicePanel()
{
    // The numbers are the panel's inputs: input 1 switches to flashing yellow; input 2 does one
    // of two things, all red or the signals off, so its two boxes sit together in a box of
    // their own and exclude each other.
    auto *box = new QGroupBox(QStringLiteral("Pulpit policjanta"), this);
    auto *layout = new QVBoxLayout(box);
    fPoliceYellowFlash = new QCheckBox(QStringLiteral("1 - Przełącza na ŻM"), box);
    fPoliceYellowFlash->setToolTip(
        QStringLiteral("Wejście 1 pulpitu przełącza sygnalizację na żółte migające"));
    auto *second = new QGroupBox(QStringLiteral("Wejście 2 (jedna z funkcji)"), box);
    second->setFlat(true);
    auto *secondLayout = new QVBoxLayout(second);
    fPoliceAllRed = new QCheckBox(QStringLiteral("2 - All red"), second);
    fPoliceAllRed->setToolTip(
        QStringLiteral("Wejście 2 pulpitu włącza czerwone na wszystkich grupach"));
    fPoliceDark = new QCheckBox(QStringLiteral("2 - Wyłączenie sygnalizacji"), second);
    fPoliceDark->setToolTip(QStringLiteral("Wejście 2 pulpitu wyłącza sygnalizację"));
    secondLayout->addWidget(fPoliceAllRed);
    secondLayout->addWidget(fPoliceDark);
    fPoliceOnScreen = new QCheckBox(QStringLiteral("Ekranowy"), box);
    fPoliceOnScreen->setToolTip(QStringLiteral("Pulpit policjanta na ekranie sterownika"));
    layout->addWidget(fPoliceYellowFlash);
    layout->addWidget(second);
    layout->addWidget(fPoliceOnScreen);
    // The second input does one thing or the other, never both.
    connect(fPoliceAllRed, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            fPoliceDark->setChecked(false);
    });
    connect(fPoliceDark, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            fPoliceAllRed->setChecked(false);
    });
    return box;
}

QWidget *TSettingsFrame::CreateSignalTimes()
{
    auto *box = new QGroupBox(QStringLiteral("Sygnały stałe"), this);
    auto *grid = new QGridLayout(box);
    const QStringList columns{QStringLiteral("Czerwone-żółte"), QStringLiteral("Żółte"),
                              QStringLiteral("Zielone mig.")};
    for (int c = 0; c < columns.size(); ++c) {
        auto *header = new QLabel(columns[c], box);
        header->setAlignment(Qt::AlignCenter);
        grid->addWidget(header, 0, c + 1);
    }
    struct TPlace
    {
        TSignalTime time;
        int row;
        int column;
    };
    static constexpr TPlace places[] = {{KolowaRY, 0, 0}, {KolowaY, 0, 1},   {PieszaGB, 1, 2},
                                        {RowerGB, 2, 2},  {ZoltaMigY, 3, 1}, {Kolowa2RY, 4, 0},
                                        {Kolowa2Y, 4, 1}, {Kolowa2GB, 4, 2}, {TramwajGB, 5, 2}};
    const QStringList rows{QStringLiteral("Kołowe"),   QStringLiteral("Piesze"),
                           QStringLiteral("Rowerowe"), QStringLiteral("Żółte mig."),
                           QStringLiteral("Kołowe 2"), QStringLiteral("Tramwaj.")};
    for (int r = 0; r < rows.size(); ++r)
        grid->addWidget(new QLabel(rows[r], box), r + 1, 0);
    for (const TPlace &place : places) {
        auto *spin = new QSpinBox(box);
        spin->setRange(0, 255);
        spin->setSuffix(QStringLiteral(" s"));
        spin->setAccessibleName(rows[place.row] + QStringLiteral(": ") + columns[place.column]);
        grid->addWidget(spin, place.row + 1, place.column + 1);
        fSignalTimes[place.time] = spin;
    }
    grid->setColumnStretch(4, 1);
    return box;
}

QWidget *TSettingsFrame::CreateDimming()
{
    fDimmingMode = new TRadioGroupWidget(QStringLiteral("Regulacja jasności"),
                                         {QStringLiteral("Brak"), QStringLiteral("Od czujnika"),
                                          QStringLiteral("Od wschodów i zachodów słońca")},
                                         Qt::Vertical, this);
    auto *form = new QFormLayout;
    fCityLabel = new QLabel(QStringLiteral("Miasto w pobliżu sterownika:"), fDimmingMode);
    fCity = new QComboBox(fDimmingMode);
    fCity->addItems(CityNames());
    fCityLabel->setBuddy(fCity);
    form->addRow(fCityLabel, fCity);
    fOnCorrection = new QSpinBox(fDimmingMode);
    fOffCorrection = new QSpinBox(fDimmingMode);
    for (QSpinBox *spin : {fOnCorrection, fOffCorrection}) {
        spin->setRange(-128, 127);
        spin->setSuffix(QStringLiteral(" min"));
    }
    form->addRow(QStringLiteral("Korekta załączenia ograniczenia:"), fOnCorrection);
    form->addRow(QStringLiteral("Korekta wyłączenia ograniczenia:"), fOffCorrection);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    static_cast<QBoxLayout *>(fDimmingMode->layout())->addLayout(form);
    return fDimmingMode;
}

QWidget *TSettingsFrame::CreateCoordination()
{
    auto *box = new QGroupBox(QStringLiteral("Koordynacja"), this);
    auto *layout = new QVBoxLayout(box);
    auto *form = new QFormLayout;
    fRole = new QComboBox(box);
    fRole->addItems(
        {QStringLiteral("Nadrzędny"), QStringLiteral("Podrzędny"), QStringLiteral("Niezależny")});
    form->addRow(QStringLiteral("&Rola sterownika:"), fRole);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addLayout(form);
    fCentralControl = new QCheckBox(QStringLiteral("Centralne sterowanie"), box);
    fDataExchange = new QCheckBox(QStringLiteral("Wymiana danych"), box);
    layout->addWidget(fCentralControl);
    layout->addWidget(fDataExchange);
    fRolePageLayout = new QVBoxLayout;
    layout->addLayout(fRolePageLayout);
    return box;
}

void TSettingsFrame::LoadFromModel()
{
    const TProject &project = Project();
    fAggregation->SetIndex(AggregationIndex(project.Aggregation()));
    fPushButton->SetIndex(PushButtonIndex(rc.Przyciski));
    const TPolicePanel panel = TPolicePanel::FromBits(rc.PulpitPolic);
    fPoliceYellowFlash->setChecked(panel.yellowFlash);
    fPoliceAllRed->setChecked(panel.allRed);
    {
        // Both bits set only comes from a file; show them as stored.
        const QSignalBlocker blocker(fPoliceDark);
        fPoliceDark->setChecked(panel.dark);
    }
    fPoliceOnScreen->setChecked(panel.onScreen);
    for (int i = 0; i < SignalTimeCount; ++i)
        fSignalTimes[i]->setValue(rc.*SignalTimeFields[i]);

    const TDimming &dimming = project.Dimming();
    fDimmingMode->SetIndex(dimming.Mode <= DimmingMode_Sunset ? int(dimming.Mode) : -1);
    fCity->setCurrentIndex(IndexOfCity(dimming.City));
    SetCorrection(fOnCorrection, dimming.OnCorrection);
    SetCorrection(fOffCorrection, dimming.OffCorrection);
    UpdateCityVisibility();

    fCoordination = project.Coordination();
    fCentralControl->setChecked(fCoordination.CentralControl);
    fDataExchange->setChecked(fCoordination.DataExchange);
    const int role = fCoordination.Role <= ControllerRole_Independent ? fCoordination.Role : -1;
    fRole->setCurrentIndex(role);
    if (role >= 0) {
        try {
            ShowRolePage(role);
        } catch (const TError &error) {
            Questions().error(error.message());
        }
    }
}

void TSettingsFrame::ConnectChanges()
{
    auto modified = [this] { SetAsModified(); };
    for (TRadioGroupWidget *group : {fAggregation, fPushButton, fDimmingMode})
        connect(group, &TRadioGroupWidget::IndexChanged, this, modified);
    for (QCheckBox *check : {fPoliceYellowFlash, fPoliceAllRed, fPoliceDark, fPoliceOnScreen,
                             fCentralControl, fDataExchange})
        connect(check, &QCheckBox::toggled, this, modified);
    for (QSpinBox *spin : fSignalTimes)
        connect(spin, &QSpinBox::valueChanged, this, modified);
    for (QSpinBox *spin : {fOnCorrection, fOffCorrection})
        connect(spin, &QSpinBox::valueChanged, this, modified);
    connect(fCity, &QComboBox::currentIndexChanged, this, modified);
    connect(fDimmingMode, &TRadioGroupWidget::IndexChanged, this,
            &TSettingsFrame::UpdateCityVisibility);
    connect(fRole, &QComboBox::currentIndexChanged, this, &TSettingsFrame::ChangeRole);
}

void TSettingsFrame::UpdateCityVisibility()
{
    const bool sunset = fDimmingMode->Index() == DimmingMode_Sunset;
    fCityLabel->setVisible(sunset);
    fCity->setVisible(sunset);
}

void TSettingsFrame::ChangeRole(int role)
{
    if (role < 0 || role == fShownRole)
        return;
    try {
        ShowRolePage(role);
    } catch (const TError &error) {
        Questions().error(error.message());
        // Stay on the page that could be shown.
        const QSignalBlocker blocker(fRole);
        fRole->setCurrentIndex(fShownRole);
        return;
    }
    SetAsModified();
}

void TSettingsFrame::ShowRolePage(int role)
{
    std::unique_ptr<TSaveableFrame> page;
    switch (role) {
    case ControllerRole_Master:
        page = std::make_unique<TControllerRoleMasterFrame>(Project(), fCoordination);
        break;
    case ControllerRole_Slave:
        page = std::make_unique<TControllerRoleSlaveFrame>(Project(), fCoordination);
        break;
    case ControllerRole_Independent:
        page = std::make_unique<TControllerRoleIndependentFrame>(Project(), fCoordination);
        break;
    default:
        return;
    }
    delete fRolePage;
    fRolePage = page.release();
    fRolePage->setParent(this);
    fRolePageLayout->addWidget(fRolePage);
    fRolePage->show();
    fShownRole = role;
    connect(fRolePage, &TSaveableFrame::ContentChanged, this, [this] {
        if (fRolePage && fRolePage->IsModified())
            SetAsModified();
    });
}

void TSettingsFrame::Save()
{
    TProject &project = Project();
    if (fRolePage)
        fRolePage->Save();
    fCoordination.DataExchange = fDataExchange->isChecked();
    fCoordination.CentralControl = fCentralControl->isChecked();
    project.Coordination() = fCoordination;

    const int mode = fDimmingMode->Index();
    project.Dimming() =
        BuildDimming(mode >= 0 ? TDimmingMode(mode) : project.Dimming().Mode, fCity->currentIndex(),
                     fOnCorrection->value(), fOffCorrection->value());

    project.SetAggregation(AggregationFromIndex(fAggregation->Index(), project.Aggregation()));
    rc.Przyciski = PushButtonFromIndex(fPushButton->Index(), rc.Przyciski);
    TPolicePanel panel;
    panel.yellowFlash = fPoliceYellowFlash->isChecked();
    panel.allRed = fPoliceAllRed->isChecked();
    panel.dark = fPoliceDark->isChecked();
    panel.onScreen = fPoliceOnScreen->isChecked();
    rc.PulpitPolic = panel.ToBits();
    for (int i = 0; i < SignalTimeCount; ++i)
        rc.*SignalTimeFields[i] = quint8(fSignalTimes[i]->value());
    SetAsNotModified();
}
