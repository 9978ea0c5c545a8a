// "Funkcje sterowania grupami" of the group program editor: group by group, the twelve periods
// with their times and functions, the group's conditions and its coupled detectors.
#include "editing/programs/GroupProgramFrame.h"

#include "editing/programs/GroupProgramWidgets.h"
#include "model/AnsiText.h"
#include "model/Helpers.h"
#include "model/Names.h"
#include "model/Programs.h"
#include "model/Questions.h"
#include "model/Tables.h"

#include "widgets/TabListButton.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace GPE = GroupProgramEditing;
using namespace GroupProgramWidgets;

namespace {

// The label column paints each period by the look of the group shown.
class TPeriodLabelDelegate : public QStyledItemDelegate
{
public:
    TPeriodLabelDelegate(const TfrFazy *frame, QObject *parent)
        : QStyledItemDelegate(parent), fFrame(frame)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        PaintPeriodLabel(*painter, option.rect, fFrame->PeriodLook(index.row() + 1));
    }

private:
    const TfrFazy *fFrame;
};

// Period times: digits only, at most three; a value above 255 is refused when the cell is left
// and the cell keeps what it had.
class TPeriodTimeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
        return edit;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text().trimmed();
        if (!text.isEmpty() && text.toInt() > 255) {
            Questions().error(QStringLiteral("Wartość powinna być z przedziału od 0 do 255"));
            return;
        }
        model->setData(index, text);
    }
};

} // namespace

QWidget *TfrFazy::buildGroupPage()
{
    auto *page = new QWidget;
    fGroupTabs = new QTabBar(page);
    fGroupTabs->setExpanding(false);
    fGroupTabs->setUsesScrollButtons(true);

    fGroupDetails = new QWidget(page);
    fGroupNumber = new QLabel(fGroupDetails);
    fGroupType = new QLabel(fGroupDetails);
    fGroupName = new QLabel(fGroupDetails);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Grupa:"), fGroupDetails));
    heading->addWidget(fGroupNumber);
    heading->addSpacing(16);
    heading->addWidget(new QLabel(QStringLiteral("Typ grupy :"), fGroupDetails));
    heading->addWidget(fGroupType);
    heading->addSpacing(16);
    heading->addWidget(new QLabel(QStringLiteral("Nazwa grupy :"), fGroupDetails));
    heading->addWidget(fGroupName);
    heading->addStretch();

    fPeriods = new QTableWidget(MaxOkresow, PeriodColumns, fGroupDetails);
    fPeriods->setHorizontalHeaderLabels({QStringLiteral("Okres"), QStringLiteral("Okres"),
                                         QStringLiteral("T [s]"),
                                         QStringLiteral("Funkcje detektorów"), QString(),
                                         QStringLiteral("Po zakończeniu okresu"), QString()});
    fPeriods->verticalHeader()->hide();
    fPeriods->verticalHeader()->setDefaultSectionSize(24);
    QHeaderView *header = fPeriods->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(ColFDet, QHeaderView::Stretch);
    header->setSectionResizeMode(ColFZak, QHeaderView::Stretch);
    fPeriods->setColumnWidth(ColLetter, 44);
    fPeriods->setColumnWidth(ColLabel, 44);
    fPeriods->setColumnWidth(ColT, 48);
    fPeriods->setColumnWidth(ColFDetEdit, 28);
    fPeriods->setColumnWidth(ColFZakEdit, 28);
    fPeriods->setItemDelegateForColumn(ColLabel, new TPeriodLabelDelegate(this, fPeriods));
    fPeriods->setItemDelegateForColumn(ColT, new TPeriodTimeDelegate(fPeriods));
    for (int row = 0; row < MaxOkresow; ++row) {
        for (int column : {ColFDetEdit, ColFZakEdit}) {
            QToolButton *b = editButton(fPeriods);
            fPeriods->setCellWidget(row, column, b);
            const int textColumn = column == ColFDetEdit ? ColFDet : ColFZak;
            connect(b, &QToolButton::clicked, this,
                    [this, row, textColumn] { EditPeriodText(row, textColumn); });
        }
    }

    const QStringList captions = {
        QStringLiteral("Funkcje detektorów:"), QStringLiteral("Warunek przedłużenia okresu \"G\":"),
        QStringLiteral("Warunek zatrzymania grupy:"), QStringLiteral("Blokada startu grupy:")};
    auto *texts = new QVBoxLayout;
    for (int k = 0; k < GroupTexts; ++k) {
        fGroupTexts[size_t(k)] = codeField(fGroupDetails, 2);
        QToolButton *b = editButton(fGroupDetails);
        texts->addWidget(new QLabel(captions.at(k), fGroupDetails));
        texts->addWidget(withButton(fGroupTexts[size_t(k)], b));
        connect(b, &QToolButton::clicked, this,
                [this, k] { EditText(fGroupTexts[size_t(k)], ekWarunek); });
        connect(fGroupTexts[size_t(k)], &QPlainTextEdit::textChanged, this, &TfrFazy::markChanged);
    }
    auto *detectorsBox = new QGroupBox(QStringLiteral("Detektory sprzężone "), fGroupDetails);
    fDetectors = new QListWidget(detectorsBox);
    fDetectors->setToolTip(QStringLiteral("Kliknij, aby wybrać detektory"));
    fDetectors->viewport()->installEventFilter(this);
    auto *detectorsLayout = new QVBoxLayout(detectorsBox);
    detectorsLayout->addWidget(fDetectors);
    fMultiple = new QCheckBox(QStringLiteral("Wielokrotna w fazie"), fGroupDetails);
    texts->addWidget(detectorsBox, 1);
    texts->addWidget(fMultiple);

    auto *body = new QHBoxLayout;
    body->addWidget(fPeriods, 3);
    body->addLayout(texts, 2);
    auto *details = new QVBoxLayout(fGroupDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->addLayout(heading);
    details->addLayout(body, 1);

    auto *layout = new QVBoxLayout(page);
    // Up to 64 groups: the bar scrolls, and the button beside it lists them all.
    auto *tabsRow = new QHBoxLayout;
    tabsRow->addWidget(fGroupTabs, 1);
    tabsRow->addWidget(new TTabListButton(fGroupTabs, page));
    layout->addLayout(tabsRow);
    layout->addWidget(fGroupDetails, 1);

    connect(fPeriods, &QTableWidget::itemChanged, this, &TfrFazy::markChanged);
    connect(fMultiple, &QCheckBox::toggled, this, &TfrFazy::markChanged);
    return page;
}

void TfrFazy::LoadGroup()
{
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    fLooks = TPeriodStructure{};
    const int groups = std::min<int>(rc.IloscGrup, MaxGrupPG);
    const bool hasGroup = fGrupa >= 1 && fGrupa <= groups;
    for (int row = 0; row < MaxOkresow; ++row)
        fPeriods->setRowHidden(row, false);
    if (!hasGroup) {
        fGroupNumber->clear();
        fGroupType->clear();
        fGroupName->clear();
        fUpdatingView = wasUpdating;
        return;
    }
    const TRGrup &signalGroup = Grupy[fGrupa];
    TGrupaPG &group = pr->Grupy[fGrupa];
    fGroupNumber->setText(QString::number(fGrupa));
    fGroupType->setText(signalGroup.Typ < NazwyTG.size() ? NazwyTG[signalGroup.Typ] : QString());
    fGroupName->setText(AnsiToText(signalGroup.Nazwa));

    // Showing a group sets its periods up for its type: this changes the copy.
    ApplyPeriodStructure(group, signalGroup.Typ, rc);
    fLooks = PeriodStructure(signalGroup.Typ);
    for (int n = 1; n <= MaxOkresow; ++n) {
        const int row = n - 1;
        const TOkresPG &period = group.Okres[n];
        auto *letter = new QTableWidgetItem(QString(QChar(u'A' + row)));
        letter->setFlags(Qt::ItemIsEnabled);
        auto *label = new QTableWidgetItem(fLooks[size_t(row)].Label);
        label->setFlags(Qt::ItemIsEnabled);
        auto *time = new QTableWidgetItem(QString::number(period.T));
        if (n == 1)
            time->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        fPeriods->setItem(row, ColLetter, letter);
        fPeriods->setItem(row, ColLabel, label);
        fPeriods->setItem(row, ColT, time);
        fPeriods->setItem(row, ColFDet, new QTableWidgetItem(AnsiToText(period.FDet)));
        fPeriods->setItem(row, ColFZak, new QTableWidgetItem(AnsiToText(period.FZak)));
        fPeriods->setRowHidden(row, fLooks[size_t(row)].Hidden);
    }
    fGroupTexts[TextFDetGlobalne]->setPlainText(AnsiToText(group.FDetGlobalne));
    fGroupTexts[TextWarPrzedl]->setPlainText(AnsiToText(group.WarPrzedlGlobalny));
    fGroupTexts[TextWarZatrzymania]->setPlainText(AnsiToText(group.WarZatrzymaniaGrupy));
    fGroupTexts[TextBlokadaStartu]->setPlainText(AnsiToText(group.BlokadaStartu));
    fDetectors->clear();
    fDetectors->addItems(GPE::CoupledDetectorNames(group));
    fMultiple->setChecked(group.Opcje & GPE::OpcjaWielokrotnaWFazie);
    fPeriods->setCurrentCell(1, ColT);
    fUpdatingView = wasUpdating;
}

void TfrFazy::StoreGroup()
{
    const int groups = std::min<int>(rc.IloscGrup, MaxGrupPG);
    if (fGrupa < 1 || fGrupa > groups)
        return;
    TGrupaPG &group = pr->Grupy[fGrupa];
    for (int n = 1; n <= MaxOkresow; ++n) {
        const int row = n - 1;
        TOkresPG &period = group.Okres[n];
        if (const QTableWidgetItem *t = fPeriods->item(row, ColT))
            period.T = PeriodTimeFromText(t->text());
        if (const QTableWidgetItem *f = fPeriods->item(row, ColFDet))
            period.FDet = TextToAnsi(f->text());
        if (const QTableWidgetItem *f = fPeriods->item(row, ColFZak))
            period.FZak = TextToAnsi(f->text());
    }
    group.FDetGlobalne = TextToAnsi(fGroupTexts[TextFDetGlobalne]->toPlainText());
    group.WarPrzedlGlobalny = TextToAnsi(fGroupTexts[TextWarPrzedl]->toPlainText());
    group.WarZatrzymaniaGrupy = TextToAnsi(fGroupTexts[TextWarZatrzymania]->toPlainText());
    group.BlokadaStartu = TextToAnsi(fGroupTexts[TextBlokadaStartu]->toPlainText());
}

void TfrFazy::StoreDetectors()
{
    const int groups = std::min<int>(rc.IloscGrup, MaxGrupPG);
    if (fGrupa < 1 || fGrupa > groups)
        return;
    TGrupaPG &group = pr->Grupy[fGrupa];
    QStringList names;
    for (int i = 0; i < fDetectors->count(); ++i)
        names << fDetectors->item(i)->text();
    GPE::StoreCoupledDetectors(group, names);
    group.Opcje = GPE::GroupOptions(group.Opcje, fMultiple->isChecked());
}

void TfrFazy::groupTabChanged(int index)
{
    if (fOnPocz || index < 0)
        return;
    // The group is stored whatever the phase's checks say: they concern the other page.
    StoreAll();
    fGrupa = index + 1;
    LoadGroup();
}
