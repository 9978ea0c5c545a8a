#include "shell/ShellIcons.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <functional>

namespace {

using TPaint = std::function<void(QPainter &, qreal)>;

// A disabled command's picture: grey and faded.
QPixmap greyed(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(image);
}

// Draws the picture at the size that is asked for, when it is first asked for: a few pictures
// are needed at start, in one or two sizes, and painting every size of every picture up front
// delayed the first paint of the main window.
class TDrawnIconEngine : public QIconEngine
{
public:
    explicit TDrawnIconEngine(TPaint paint) : fPaint(std::move(paint)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        const quint64 key = quint64(side) << 8 | quint64(mode) << 1 | quint64(state);
        if (const auto cached = fCache.constFind(key); cached != fCache.constEnd())
            return *cached;
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            fPaint(p, side);
        }
        if (mode == QIcon::Disabled)
            pixmap = greyed(pixmap);
        fCache.insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = pixmap(rect.size() * ratio, mode, state);
        image.setDevicePixelRatio(ratio);
        const QSize drawn = image.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - drawn.width()) / 2,
                                                          (rect.height() - drawn.height()) / 2),
                                  drawn),
                            image);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    QIconEngine *clone() const override { return new TDrawnIconEngine(fPaint); }

    QString key() const override { return QStringLiteral("TDrawnIconEngine"); }

private:
    TPaint fPaint;
    QHash<quint64, QPixmap> fCache;
};

QIcon drawn(TPaint paint)
{
    return QIcon(new TDrawnIconEngine(std::move(paint)));
}

QIcon disc(const QColor &fill, const TPaint &mark)
{
    return drawn([=](QPainter &p, qreal s) {
        p.setPen(QPen(fill.darker(140), s / 16.0));
        p.setBrush(fill);
        p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        if (mark)
            mark(p, s);
    });
}

QIcon drawStepIcon(TStepImage image)
{
    switch (image) {
    case TStepImage::Done:
        return disc(QColor(0x2e, 0x9d, 0x48), [](QPainter &p, qreal s) {
            p.setPen(QPen(Qt::white, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(s * 0.28, s * 0.52);
            tick.lineTo(s * 0.44, s * 0.68);
            tick.lineTo(s * 0.72, s * 0.34);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        });
    case TStepImage::Error:
        return disc(QColor(0xcc, 0x2b, 0x2b), [](QPainter &p, qreal s) {
            p.setPen(QPen(Qt::white, s / 8.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
            p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
        });
    case TStepImage::NotDone:
        break;
    }
    return drawn([](QPainter &p, qreal s) {
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), s / 10.0));
        p.setBrush(QColor(0xf2, 0xf2, 0xf2));
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
    });
}

QIcon drawConnectionIcon(int image)
{
    switch (image) {
    case 1:
        return disc(QColor(0x2e, 0x9d, 0x48), {});
    case 3:
        return disc(QColor(0xe8, 0xb0, 0x1a), {});
    default:
        return disc(QColor(0xb0, 0xb0, 0xb0), [](QPainter &p, qreal s) {
            p.setPen(QPen(QColor(0x60, 0x60, 0x60), s / 9.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.3, s * 0.7), QPointF(s * 0.7, s * 0.3));
        });
    }
}

// The same picture as resources/velmora.svg (installed for the desktop), drawn here so that the
// start does not wait for the SVG renderer.
QIcon drawApplicationIcon()
{
    return drawn([](QPainter &p, qreal s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x4e, 0x79));
        p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.16, s * 0.16);
        p.setBrush(QColor(0x26, 0x26, 0x26));
        p.drawRoundedRect(QRectF(s * 0.31, s * 0.125, s * 0.375, s * 0.75), s * 0.09, s * 0.09);
        const QColor lamps[] = {QColor(0xe5, 0x39, 0x35), QColor(0xfb, 0xc0, 0x2d),
                                QColor(0x43, 0xa0, 0x47)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(lamps[i]);
            p.drawEllipse(QPointF(s * 0.5, s * (0.28 + i * 0.22)), s * 0.1, s * 0.1);
        }
    });
}

} // namespace

// Drawn once per run: the side bar and the menus ask for the same few pictures again and again.
// Deliberately never freed, so no pixmap outlives the application object at exit.
QIcon StepIcon(TStepImage image)
{
    static const QIcon *icons =
        new QIcon[3]{drawStepIcon(TStepImage::NotDone), drawStepIcon(TStepImage::Done),
                     drawStepIcon(TStepImage::Error)};
    return icons[int(image)];
}

QIcon ConnectionIcon(int image)
{
    static const QIcon *icons =
        new QIcon[3]{drawConnectionIcon(1), drawConnectionIcon(2), drawConnectionIcon(3)};
    return image >= 1 && image <= 3 ? icons[image - 1] : icons[1];
}

QIcon ApplicationIcon()
{
    static const QIcon *icon = new QIcon(drawApplicationIcon());
    return *icon;
}
