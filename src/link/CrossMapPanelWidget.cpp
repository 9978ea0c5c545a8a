#include "link/CrossMapPanelWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {
// Room around the drawing, as the panel has always left it.
constexpr int Margin = 15;
} // namespace

TCrossMapPanel::TCrossMapPanel(QWidget *parent)
    : QWidget(parent), fRenderer(new QSvgRenderer(this)), fLayers(new QSvgRenderer(this))
{
    setObjectName(QStringLiteral("MapPanel"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

TCrossMapPanel::~TCrossMapPanel() = default;

QString TCrossMapPanel::LoadFromString(const QByteArray &svg)
{
    fBounds.clear();
    fHover = nullptr;
    fOverlayDirty = true;
    const QString error = fMap.LoadFromString(svg);
    if (!error.isEmpty()) {
        fRenderer->load(QByteArray());
        fLayers->load(QByteArray());
        update();
        return error;
    }
    for (int l = 0; l < TCrossMap::LayerCount; ++l)
        fMap.SetLayerVisible(TCrossMap::TLayer(l), true);
    fLayers->load(fMap.Svg());
    for (int l = 0; l < TCrossMap::LayerCount; ++l)
        fMap.SetLayerVisible(TCrossMap::TLayer(l), false);
    Invalidate();
    EnsureRendered();
    if (!fRenderer->isValid()) {
        fMap.LoadFromString(QByteArray());
        return QStringLiteral("Nie można narysować mapy");
    }
    Q_EMIT loadEnd();
    return {};
}

void TCrossMapPanel::SetState(const TCrossMapState &state)
{
    fMap.SetState(state);
    Invalidate();
}

void TCrossMapPanel::SetDetectorsNameVisible(bool visible)
{
    SetLayer(TCrossMap::DetectorsName, visible);
}

void TCrossMapPanel::SetDetectorsNumberVisible(bool visible)
{
    SetLayer(TCrossMap::DetectorsNumber, visible);
}

void TCrossMapPanel::SetGroupsNameVisible(bool visible)
{
    SetLayer(TCrossMap::GroupsName, visible);
}

void TCrossMapPanel::SetGroupsNumberVisible(bool visible)
{
    SetLayer(TCrossMap::GroupsNumber, visible);
}

void TCrossMapPanel::SetLayer(TCrossMap::TLayer layer, bool visible)
{
    if (fLayerVisible[layer] == visible)
        return;
    fLayerVisible[layer] = visible;
    fOverlayDirty = true;
    update();
}

void TCrossMapPanel::Invalidate()
{
    // Re-read at the next paint: several changes between two frames cost one parse.
    fDirty = true;
    update();
}

void TCrossMapPanel::EnsureRendered() const
{
    if (!fDirty)
        return;
    fDirty = false;
    fRenderer->load(fMap.Svg());
}

QRectF TCrossMapPanel::TargetRect() const
{
    const QRectF area = QRectF(rect()).adjusted(Margin, Margin, -Margin, -Margin);
    QSizeF size = fRenderer->viewBoxF().size();
    if (size.isEmpty() || area.isEmpty())
        return area;
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(area.center());
    return target;
}

QRectF TCrossMapPanel::ElementRect(const TCMElement &element) const
{
    EnsureRendered();
    if (!fRenderer->isValid())
        return {};
    auto it = fBounds.constFind(&element);
    if (it == fBounds.constEnd()) {
        QRectF bounds;
        if (fRenderer->elementExists(element.SvgId()))
            bounds = fRenderer->transformForElement(element.SvgId())
                         .mapRect(fRenderer->boundsOnElement(element.SvgId()));
        it = fBounds.insert(&element, bounds);
    }
    if (it->isEmpty())
        return {};
    const QRectF box = fRenderer->viewBoxF();
    const QRectF target = TargetRect();
    if (box.isEmpty())
        return {};
    const qreal sx = target.width() / box.width();
    const qreal sy = target.height() / box.height();
    return QRectF(target.left() + (it->left() - box.left()) * sx,
                  target.top() + (it->top() - box.top()) * sy, it->width() * sx, it->height() * sy);
}

const TCMElement *TCrossMapPanel::ElementAt(QPointF pos) const
{
    // Later elements are drawn over earlier ones.
    const auto &elements = fMap.Elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (ElementRect(**it).contains(pos))
            return it->get();
    }
    return nullptr;
}

void TCrossMapPanel::EnsureOverlay() const
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = (QSizeF(this->size()) * ratio).toSize();
    if (!fOverlayDirty && fOverlay.size() == size)
        return;
    fOverlayDirty = false;
    fOverlay = QImage(size, QImage::Format_ARGB32_Premultiplied);
    fOverlay.setDevicePixelRatio(ratio);
    fOverlay.fill(Qt::transparent);
    if (!fLayers->isValid())
        return;
    QPainter p(&fOverlay);
    const QRectF box = fLayers->viewBoxF();
    const QRectF target = TargetRect();
    if (box.isEmpty())
        return;
    // Each layer drawn alone, placed where it sits in the whole drawing.
    QTransform toTarget;
    toTarget.translate(target.left(), target.top());
    toTarget.scale(target.width() / box.width(), target.height() / box.height());
    toTarget.translate(-box.left(), -box.top());
    for (int l = 0; l < TCrossMap::LayerCount; ++l) {
        const QString id = TCrossMap::LayerId(TCrossMap::TLayer(l));
        if (!fLayerVisible[l] || !fLayers->elementExists(id))
            continue;
        const QRectF bounds =
            fLayers->transformForElement(id).mapRect(fLayers->boundsOnElement(id));
        if (!bounds.isEmpty())
            fLayers->render(&p, id, toTarget.mapRect(bounds));
    }
}

void TCrossMapPanel::Render(QPainter &painter)
{
    painter.fillRect(rect(), Qt::white);
    EnsureRendered();
    if (!fMap.Loaded() || !fRenderer->isValid())
        return;
    fRenderer->render(&painter, TargetRect());
    EnsureOverlay();
    painter.drawImage(QPointF(0, 0), fOverlay);
}

void TCrossMapPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Render(p);
}

void TCrossMapPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !fMap.Loaded())
        return;
    Q_EMIT elementClicked(ElementAt(event->position()));
}

void TCrossMapPanel::mouseMoveEvent(QMouseEvent *event)
{
    SetHover(fMap.Loaded() ? ElementAt(event->position()) : nullptr);
}

void TCrossMapPanel::leaveEvent(QEvent *event)
{
    SetHover(nullptr);
    QWidget::leaveEvent(event);
}

void TCrossMapPanel::SetHover(const TCMElement *element)
{
    if (element == fHover)
        return;
    if (fHover)
        Q_EMIT elementMouseOut(fHover);
    fHover = element;
    if (fHover)
        Q_EMIT elementMouseOver(fHover);
    const bool clickable = fHover && fHover->Kind() == TCMElement::Detector;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
