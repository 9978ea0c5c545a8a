#include "shell/ProjectSummaryWidget.h"

#include "model/Project.h"
#include "model/Tables.h"
#include "shell/ShellIcons.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>

namespace {

// A grid of plain labels rather than one rich-text table: laying out an HTML table costs the
// window's first paint more than everything else on it.
const char *const RowLabels[] = {"Plik",       "Miejscowość", "Obiekt",
                                 "Projektant", "Programista", "Wersja programu",
                                 "Grupy",      "Detektory",   "Utworzono w"};
constexpr int RowCount = int(std::size(RowLabels));

} // namespace

TProjectSummaryWidget::TProjectSummaryWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto *icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(64, 64));
    layout->addWidget(icon);
    fTitle = new QLabel(this);
    fTitle->setTextFormat(Qt::PlainText); // the project file's name
    // Larger, in the regular face: a bold face is one more font file to find and open before the
    // first paint.
    QFont big = fTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    fTitle->setFont(big);
    fTitle->setWordWrap(true);
    layout->addWidget(fTitle);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < RowCount; ++i) {
        auto *label = new QLabel(QString::fromUtf8(RowLabels[i]), this);
        label->setTextFormat(Qt::PlainText);
        label->setForegroundRole(QPalette::PlaceholderText); // muted, the value stands out
        auto *value = new QLabel(this);
        value->setTextFormat(Qt::PlainText);
        grid->addWidget(label, i, 0, Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(value, i, 1, Qt::AlignTop | Qt::AlignLeft);
        fLabels << label;
        fValues << value;
    }
    // The path can be long: it may be cut at the panel's edge rather than widen the window, and
    // its tool tip shows it whole. It stays a plain label: a selectable one builds a text
    // document, which the first paint would wait for.
    fValues[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addLayout(grid);
    layout->addStretch(1);
    Refresh({});
}

void TProjectSummaryWidget::Refresh(const QString &fileName)
{
    const TIdentification &id = GetCurrentProject().Identification();
    fTitle->setText(fileName.isEmpty() ? QStringLiteral("Nowy projekt")
                                       : QFileInfo(fileName).completeBaseName());
    const QString values[RowCount] = {fileName,
                                      id.City(),
                                      id.ObjectName(),
                                      id.Designer(),
                                      id.Programmer(),
                                      id.ProgramVersion(),
                                      QString::number(rc.IloscGrup),
                                      QString::number(rc.IloscDet),
                                      QStringLiteral("Velmora v") + id.GetProjVersion().ToString()};
    for (int i = 0; i < RowCount; ++i)
        fValues[i]->setText(values[i].isEmpty() ? QStringLiteral("—") : values[i]);
    fValues[0]->setToolTip(fileName);
}

QStringList TProjectSummaryWidget::Rows() const
{
    QStringList rows;
    for (int i = 0; i < RowCount; ++i)
        rows << fLabels[i]->text() + QStringLiteral(": ") + fValues[i]->text();
    return rows;
}
