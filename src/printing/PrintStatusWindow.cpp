#include "printing/PrintStatusWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int RefreshMs = 100;
} // namespace

TPrintStatusWindow::TPrintStatusWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Status wydruku"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    fLabel = new QLabel(this);
    fLabel->setObjectName(QStringLiteral("status"));
    QString widest = MakingPage;
    fLabel->setMinimumWidth(fontMetrics().horizontalAdvance(
                                widest.replace(QLatin1String("%p"), QLatin1String("00000"))) +
                            40);
    layout->addWidget(fLabel);
    fCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(fCancel, &QPushButton::clicked, this, [this] { fCancelled = true; });
    showPage(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fStarted.start();
}

TPrintStatusWindow::~TPrintStatusWindow()
{
    QApplication::restoreOverrideCursor();
}

void TPrintStatusWindow::reject()
{
    // Escape and the window's close button mean "Anuluj" too; the run closes the window.
    fCancelled = true;
}

QString TPrintStatusWindow::Text() const
{
    return fLabel->text();
}

void TPrintStatusWindow::showPage(int page)
{
    QString text = MakingPage;
    fLabel->setText(text.replace(QLatin1String("%p"), QString::number(page)));
}

void TPrintStatusWindow::PageMade(int page)
{
    if (fShown.isValid() && fShown.elapsed() < RefreshMs)
        return;
    showPage(page);
    if (!isVisible() && fStarted.elapsed() >= fShowDelay) {
        show();
        raise();
    }
    fShown.start();
    // Keeps the window painted and "Anuluj" answering; input to other windows is blocked by
    // the modality.
    QCoreApplication::processEvents();
}
