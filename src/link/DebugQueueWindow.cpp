#include "link/DebugQueueWindow.h"

#include "model/Questions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

QString DetectorList(const QList<qint32> &detectors, const QStringList &names)
{
    QStringList shown;
    for (qint32 n : detectors)
        shown << (n >= 1 && n <= names.size() ? names.at(n - 1) : QString::number(n));
    return shown.join(QLatin1Char(','));
}

} // namespace

TDebugQueueWindow::TDebugQueueWindow(TNetConsole2 *netConsole, const QList<TQueueChannel> &channels,
                                     const QStringList &detectorNames, QWidget *owner)
    : TLiveWindow(netConsole, owner), fChannels(channels)
{
    setWindowTitle(QStringLiteral("Kolejki"));
    fGrid = new QTableWidget(int(fChannels.size()), ColumnCount, this);
    fGrid->setObjectName(QStringLiteral("QueuesGrid"));
    fGrid->setHorizontalHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Pętle najazdowe"),
                                      QStringLiteral("Pętle zjazdowe"), QStringLiteral("Grupa"),
                                      QStringLiteral("Wartość")});
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setStretchLastSection(true);
    fFilling = true;
    for (int row = 0; row < fChannels.size(); ++row) {
        const TQueueChannel &c = fChannels.at(row);
        const QString texts[ColumnCount] = {c.Name, DetectorList(c.InDetectors, detectorNames),
                                            DetectorList(c.OutDetectors, detectorNames), QString(),
                                            QString()};
        for (int col = 0; col < ColumnCount; ++col) {
            auto *item = new QTableWidgetItem(texts[col]);
            if (col != Count)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            fGrid->setItem(row, col, item);
        }
    }
    fFilling = false;
    fGrid->resizeColumnsToContents();
    connect(fGrid, &QTableWidget::itemChanged, this, &TDebugQueueWindow::ItemChanged);

    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->addStretch();
    buttons->addWidget(close);
    ContentLayout()->addWidget(fGrid, 1);
    ContentLayout()->addLayout(buttons);
    resize(640, 300);

    fOnControllerState = fNetConsole->OnControllerState().Add(
        [this](const TControllerState &state) { StateReceived(state); });
    fNetConsole->StartReceivingState();
}

TDebugQueueWindow::~TDebugQueueWindow()
{
    fNetConsole->OnControllerState().Remove(fOnControllerState);
}

void TDebugQueueWindow::StateReceived(const TControllerState &state)
{
    // A value the user is typing is not overwritten under their fingers.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != fGrid && fGrid->isAncestorOf(focus))
        return;
    fFilling = true;
    const int rows = std::min<int>(fGrid->rowCount(), int(state.Queues.size()));
    for (int row = 0; row < rows; ++row)
        fGrid->item(row, Count)->setText(QString::number(quint8(state.Queues.at(row))));
    fFilling = false;
}

void TDebugQueueWindow::ItemChanged(QTableWidgetItem *item)
{
    // An emptied cell is no value either: it gets the same refusal as any other non-number.
    if (fFilling || item->column() != Count)
        return;
    bool ok = false;
    const int value = item->text().trimmed().toInt(&ok);
    if (!ok) {
        Questions().error(
            QStringLiteral("'%1' nie jest poprawną wartością całkowitą.").arg(item->text()));
        return;
    }
    // The row itself names the counter: channels may share a name.
    fNetConsole->SetQueueValue(item->row(), value);
}
