// A live mirror of the controller's own display; a click on it is passed to the controller in
// the display's own pixels ("Ekran sterownika").
#pragma once

#include "link/LiveWindow.h"

#include <QImage>

class TDisplayImage;

class TfDebugScreen : public TLiveWindow
{
    Q_OBJECT
public:
    static constexpr int DisplayWidth = 240;
    static constexpr int DisplayHeight = 128;

    TfDebugScreen(TNetConsole2 *netConsole, QWidget *owner);
    ~TfDebugScreen() override;

    QWidget *DisplayImage() const;
    const QImage &Picture() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Stop();

    TDisplayImage *fImage;
    TDelegateHandle fOnDisplay = 0;
    bool fReceiving = false;
};
