#include "shell/CompareWindow.h"

#include "model/ErrorMessage.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Every row keeps its section's document name (to find the editor); a section's row also keeps
// its label, shown with the count of differences that pass the filter.
constexpr int kSectionRole = Qt::UserRole;
constexpr int kLabelRole = Qt::UserRole + 1;

} // namespace

TCompareWindow::TCompareWindow(const QString &otherFile, TCompute compute, QWidget *parent)
    : QDialog(parent), fCompute(std::move(compute))
{
    setWindowTitle(
        QStringLiteral("Porównanie z plikiem %1").arg(QDir::toNativeSeparators(otherFile)));
    fFilter = new QLineEdit;
    fFilter->setPlaceholderText(QStringLiteral("Filtr"));
    fFilter->setClearButtonEnabled(true);
    connect(fFilter, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    auto *filterLabel = new QLabel(QStringLiteral("&Filtr:"));
    filterLabel->setBuddy(fFilter);

    fTree = new QTreeWidget;
    fTree->setHeaderHidden(true);
    fTree->setColumnCount(1);
    fTree->setUniformRowHeights(true);
    connect(fTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { activated(item); });

    fSummary = new QLabel;
    fSummary->setTextFormat(Qt::PlainText);
    fSummary->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(fFilter, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Stan w pliku -> stan otwartego projektu. "
                                                "Dwuklik otwiera okno, w którym zmienia się "
                                                "daną część projektu.")));
    layout->addLayout(filterRow);
    layout->addWidget(fTree, 1);
    layout->addWidget(fSummary);
    layout->addWidget(buttons);
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 32);
    Refresh();
}

int TCompareWindow::EditorStep(const QString &section)
{
    // clang-format off
    static const QHash<QString, int> steps = {
        {QStringLiteral("Identification"), 0},
        {QStringLiteral("Modules"), 1},         {QStringLiteral("Controller"), 1},
        {QStringLiteral("Programs"), 2},        {QStringLiteral("Schedule"), 2},
        {QStringLiteral("Network"), 3},         {QStringLiteral("Coordination"), 3},
        {QStringLiteral("Detectors"), 4},
        {QStringLiteral("Groups"), 5},
        {QStringLiteral("Outs24V"), 6},
        {QStringLiteral("IntergreenMatrix"), 7},
        {QStringLiteral("GlobalVariables"), 8}, {QStringLiteral("ImportedVariables"), 8},
        {QStringLiteral("ExportedVariables"), 8}, {QStringLiteral("UserVariables"), 8},
        {QStringLiteral("UserFunctions"), 8},
    };
    // clang-format on
    return steps.value(section, -1);
}

void TCompareWindow::Refresh()
{
    try {
        fDifferences = fCompute();
    } catch (const std::exception &e) {
        fDifferences.clear();
        fTree->clear();
        fSummary->setText(ErrorMessage(e));
        return;
    }
    fTree->clear();
    QHash<QString, QTreeWidgetItem *> sections;
    for (const TProjectDifference &d : fDifferences) {
        QTreeWidgetItem *&section = sections[d.Section];
        if (!section) {
            section = new QTreeWidgetItem(fTree, {d.SectionLabel});
            section->setData(0, kSectionRole, d.Section);
            section->setData(0, kLabelRole, d.SectionLabel);
            section->setExpanded(true);
        }
        auto *item = new QTreeWidgetItem(section, {d.Detail});
        item->setData(0, kSectionRole, d.Section);
        item->setToolTip(0, d.Line());
        if (EditorStep(d.Section) < 0)
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    applyFilter();
}

void TCompareWindow::SetFilter(const QString &text)
{
    fFilter->setText(text);
}

void TCompareWindow::applyFilter()
{
    const QString text = fFilter->text().trimmed();
    int shown = 0;
    for (int s = 0; s < fTree->topLevelItemCount(); ++s) {
        QTreeWidgetItem *section = fTree->topLevelItem(s);
        int visible = 0;
        for (int c = 0; c < section->childCount(); ++c) {
            QTreeWidgetItem *item = section->child(c);
            const bool match =
                text.isEmpty() || item->toolTip(0).contains(text, Qt::CaseInsensitive);
            item->setHidden(!match);
            visible += match ? 1 : 0;
        }
        section->setHidden(visible == 0);
        section->setText(
            0, QStringLiteral("%1 (%2)").arg(section->data(0, kLabelRole).toString()).arg(visible));
        shown += visible;
    }
    if (fDifferences.empty())
        fSummary->setText(QStringLiteral("Projekty nie różnią się."));
    else if (shown == int(fDifferences.size()))
        fSummary->setText(QStringLiteral("Różnice: %1").arg(fDifferences.size()));
    else
        fSummary->setText(
            QStringLiteral("Różnice: %1 (pokazane: %2)").arg(fDifferences.size()).arg(shown));
}

void TCompareWindow::activated(QTreeWidgetItem *item)
{
    if (!item || !item->parent())
        return;
    const int step = EditorStep(item->data(0, kSectionRole).toString());
    if (step >= 0)
        Q_EMIT editRequested(step);
}
