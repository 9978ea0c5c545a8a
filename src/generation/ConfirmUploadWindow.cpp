#include "generation/ConfirmUploadWindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct TRow
{
    const char *caption;
    const char *localKey;  // key in the package descriptor ("desc")
    const char *remoteKey; // key in the controller's description ("remote_desc")
};

const TRow kRows[TConfirmWindow::RowCount] = {
    {"Miasto:", "Miasto", "Miasto"},
    {"Obiekt:", "Obiekt", "Obiekt"},
    {"Wersja:", "Wersja programu", "Wersja_programu"},
    {"Data programu:", "Data programu", "Data_programu"},
    {"Id projektu:", "Id projektu", "Id_projektu"},
};

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QString::fromUtf8(key)).toVariant().toString();
}

} // namespace

TConfirmWindow::TConfirmWindow(const QJsonObject &desc, const QJsonObject &remoteDesc,
                               QWidget *parent, const TSentChanges *changes)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Potwierdź ładowanie programu"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    auto *loadedHeader = new QLabel(QStringLiteral("<b>Ładowany program</b>"));
    auto *remoteHeader = new QLabel(QStringLiteral("<b>Program w sterowniku</b>"));
    grid->addWidget(loadedHeader, 0, 1);
    grid->addWidget(remoteHeader, 0, 2);
    for (int r = 0; r < RowCount; ++r) {
        const QString loaded = text(desc, kRows[r].localKey);
        const QString remote = text(remoteDesc, kRows[r].remoteKey);
        fDiffers[r] = loaded != remote;
        fLoaded[r] = new QLabel(loaded);
        fRemote[r] = new QLabel(remote);
        for (QLabel *label : {fLoaded[r], fRemote[r]}) {
            // The controller's texts are shown as they are: markup in them must not change
            // what the engineer compares.
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, fDiffers[r] ? QColor(Qt::red) : QColor(Qt::black));
            label->setPalette(p);
        }
        grid->addWidget(new QLabel(QString::fromUtf8(kRows[r].caption)), r + 1, 0);
        grid->addWidget(fLoaded[r], r + 1, 1);
        grid->addWidget(fRemote[r], r + 1, 2);
    }

    auto *buttons = new QDialogButtonBox;
    QPushButton *confirm =
        buttons->addButton(QStringLiteral("Potwierdź"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    confirm->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    if (changes && changes->fKept) {
        fChangesLabel = new QLabel(changes->Summary());
        fChangesLabel->setTextFormat(Qt::PlainText);
        fChangesLabel->setWordWrap(true);
        fChangesButton = new QPushButton(QStringLiteral("Zmiany od ostatniego wysłania"));
        fChangesButton->setEnabled(!changes->fDifferences.empty());
        connect(fChangesButton, &QPushButton::clicked, this,
                [this, differences = changes->fDifferences] { ShowChanges(differences, this); });
        auto *row = new QHBoxLayout;
        row->addWidget(fChangesLabel, 1);
        row->addWidget(fChangesButton);
        layout->addLayout(row);
    }
    layout->addWidget(buttons);
}

void TConfirmWindow::ShowChanges(const std::vector<TProjectDifference> &differences,
                                 QWidget *parent)
{
    QDialog window(parent);
    window.setWindowTitle(QStringLiteral("Zmiany od ostatniego wysłania"));
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("changes"));
    for (const TProjectDifference &d : differences)
        list->addItem(d.Line());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
    connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(buttons);
    window.resize(window.fontMetrics().averageCharWidth() * 100,
                  window.fontMetrics().height() * 24);
    window.exec();
}

QString TConfirmWindow::loadedText(int r) const
{
    return fLoaded[r]->text();
}

QString TConfirmWindow::remoteText(int r) const
{
    return fRemote[r]->text();
}
