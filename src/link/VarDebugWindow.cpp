/*
 * A read-only text window that appends each debug line from the console while Pauza is up, keeps
 * at most MaxLines blocks and scrolls to the end. The debug stream starts on the first show; Stop,
 * called on close and on destruction, stops it once and unsubscribes the line handler.
 */
#include "link/VarDebugWindow.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfVarDebug::TfVarDebug(TNetConsole2 *netConsole, QWidget *owner) : TLiveWindow(netConsole, owner)
{
    setWindowTitle(QStringLiteral("Debug"));
    auto *bar = new QToolBar(this);
    fPauseButton = new QToolButton(bar);
    fPauseButton->setText(QStringLiteral("Pauza"));
    fPauseButton->setCheckable(true);
    bar->addWidget(fPauseButton);
    fMemo = new QPlainTextEdit(this);
    fMemo->setObjectName(QStringLiteral("DebugMemo"));
    fMemo->setReadOnly(true);
    fMemo->setMaximumBlockCount(MaxLines);
    fMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ContentLayout()->addWidget(bar);
    ContentLayout()->addWidget(fMemo, 1);
    resize(600, 400);

    fOnDebug = fNetConsole->OnDebug().Add([this](const QString &text) {
        // Lines arriving while paused are dropped, not queued.
        if (fPauseButton->isChecked())
            return;
        fMemo->appendPlainText(text);
        fMemo->verticalScrollBar()->setValue(fMemo->verticalScrollBar()->maximum());
    });
}

TfVarDebug::~TfVarDebug()
{
    Stop();
}

void TfVarDebug::showEvent(QShowEvent *event)
{
    TLiveWindow::showEvent(event);
    // The flag pairs start and stop: showing again without a close does not start the stream a
    // second time.
    if (!fReceiving) {
        fReceiving = true;
        fNetConsole->StartReceivingDebug();
    }
}

void TfVarDebug::closeEvent(QCloseEvent *event)
{
    Stop();
    TLiveWindow::closeEvent(event);
}

void TfVarDebug::Stop()
{
    // Stop is reached from both closeEvent and the destructor; the flag keeps StopReceivingDebug
    // to one call per start.
    if (fReceiving) {
        fReceiving = false;
        fNetConsole->StopReceivingDebug();
    }
    fNetConsole->OnDebug().Remove(fOnDebug);
    fOnDebug = 0;
}
