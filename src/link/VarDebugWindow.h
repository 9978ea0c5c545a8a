// The controller's debug text, line by line, newest in view ("Debug").
#pragma once

#include "link/LiveWindow.h"

class QPlainTextEdit;
class QToolButton;

class TfVarDebug : public TLiveWindow
{
    Q_OBJECT
public:
    // Enough for a long session; older lines go first.
    static constexpr int MaxLines = 10000;

    TfVarDebug(TNetConsole2 *netConsole, QWidget *owner);
    ~TfVarDebug() override;

    QPlainTextEdit *DebugMemo() const { return fMemo; }
    QToolButton *PauseButton() const { return fPauseButton; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Stop();

    QPlainTextEdit *fMemo;
    QToolButton *fPauseButton;
    TDelegateHandle fOnDebug = 0;
    bool fReceiving = false;
};
