#include "shell/ProjectSummaryWidget.h"

#include "model/Project.h"
#include "model/Tables.h"
#include "shell/ShellIcons.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

TProjectSummaryWidget::TProjectSummaryWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto *icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(64, 64));
    layout->addWidget(icon);
    fTitle = new QLabel(this);
    fTitle->setTextFormat(Qt::PlainText); // the project file's name
    QFont big = fTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    fTitle->setFont(big);
    fTitle->setWordWrap(true);
    layout->addWidget(fTitle);
    fText = new QLabel(this);
    fText->setTextFormat(Qt::RichText);
    fText->setWordWrap(true);
    fText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(fText, 1);
    Refresh({});
}

void TProjectSummaryWidget::Refresh(const QString &fileName)
{
    const TIdentification &id = GetCurrentProject().Identification();
    fTitle->setText(fileName.isEmpty() ? QStringLiteral("Nowy projekt")
                                       : QFileInfo(fileName).completeBaseName());
    const auto row = [](const QString &label, const QString &value) {
        return QStringLiteral("<tr><td style='padding-right:16px'><b>%1</b></td><td>%2</td></tr>")
            .arg(label.toHtmlEscaped(),
                 value.isEmpty() ? QStringLiteral("—") : value.toHtmlEscaped());
    };
    QString html = QStringLiteral("<table>");
    html += row(QStringLiteral("Plik"), fileName);
    html += row(QStringLiteral("Miejscowość"), id.City());
    html += row(QStringLiteral("Obiekt"), id.ObjectName());
    html += row(QStringLiteral("Projektant"), id.Designer());
    html += row(QStringLiteral("Programista"), id.Programmer());
    html += row(QStringLiteral("Wersja programu"), id.ProgramVersion());
    html += row(QStringLiteral("Grupy"), QString::number(rc.IloscGrup));
    html += row(QStringLiteral("Detektory"), QString::number(rc.IloscDet));
    html += row(QStringLiteral("Utworzono w"),
                QStringLiteral("Velmora v") + id.GetProjVersion().ToString());
    html += QStringLiteral("</table>");
    fText->setText(html);
}
