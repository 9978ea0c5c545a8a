#include "link/DebugScreenWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The picture, stretched to the control; a press is scaled to the display's pixels.
class TDisplayImage : public QWidget
{
public:
    explicit TDisplayImage(TNetConsole2 *netConsole, QWidget *parent)
        : QWidget(parent), fNetConsole(netConsole)
    {
        setObjectName(QStringLiteral("DisplayImage"));
        setFixedSize(476, 245);
    }

    QImage fPicture;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (!fPicture.isNull())
            p.drawImage(rect(), fPicture);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QPointF at = event->position();
        fNetConsole->DisplayClick(qRound(at.x() * TfDebugScreen::DisplayWidth / width()),
                                  qRound(at.y() * TfDebugScreen::DisplayHeight / height()));
    }

private:
    TNetConsole2 *fNetConsole;
};

TfDebugScreen::TfDebugScreen(TNetConsole2 *netConsole, QWidget *owner)
    : TLiveWindow(netConsole, owner)
{
    setWindowTitle(QStringLiteral("Ekran sterownika"));
    fImage = new TDisplayImage(netConsole, this);
    auto *frame = new QVBoxLayout;
    frame->setContentsMargins(7, 7, 7, 7);
    frame->addWidget(fImage);
    ContentLayout()->addLayout(frame);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    fOnDisplay = fNetConsole->OnControllerDisplay().Add([this](const QByteArray &bitmap) {
        // A picture that does not load is skipped silently; the last good one stays.
        QImage picture;
        if (!picture.loadFromData(bitmap, "BMP"))
            return;
        fImage->fPicture = picture;
        fImage->update();
    });
}

TfDebugScreen::~TfDebugScreen()
{
    Stop();
}

QWidget *TfDebugScreen::DisplayImage() const
{
    return fImage;
}

const QImage &TfDebugScreen::Picture() const
{
    return fImage->fPicture;
}

void TfDebugScreen::showEvent(QShowEvent *event)
{
    TLiveWindow::showEvent(event);
    if (!fReceiving) {
        fReceiving = true;
        fNetConsole->StartReceivingDisplay();
    }
}

void TfDebugScreen::closeEvent(QCloseEvent *event)
{
    Stop();
    TLiveWindow::closeEvent(event);
}

void TfDebugScreen::Stop()
{
    if (fReceiving) {
        fReceiving = false;
        fNetConsole->StopReceivingDisplay();
    }
    fNetConsole->OnControllerDisplay().Remove(fOnDisplay);
    fOnDisplay = 0;
}
