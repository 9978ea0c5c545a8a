// The intersection map drawn with QtSvg from the cleaned drawing of TCrossMap: recoloured by
// each live state, its four name/number layers shown or hidden, clicks and hovering reported
// with the map element under the mouse. Nothing in the drawing runs or is fetched.
#pragma once

#include "link/CrossMap.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QWidget>

class QSvgRenderer;

class TCrossMapPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TCrossMapPanel(QWidget *parent = nullptr);
    ~TCrossMapPanel() override;

    // Reads the drawing; an empty text on success (loadEnd follows), else why it was refused
    // (the panel is then empty).
    QString LoadFromString(const QByteArray &svg);
    bool Loaded() const { return fMap.Loaded(); }

    const std::vector<std::unique_ptr<TCMElement>> &Elements() const { return fMap.Elements(); }
    const TCrossMap &Map() const { return fMap; }

    void SetState(const TCrossMapState &state);
    const TCrossMapState &CurrentState() const { return fMap.CurrentState(); }
    void SetDetectorsNameVisible(bool visible);
    void SetDetectorsNumberVisible(bool visible);
    void SetGroupsNameVisible(bool visible);
    void SetGroupsNumberVisible(bool visible);

    // Where an element is drawn, in the panel's pixels (empty when it is not drawn).
    QRectF ElementRect(const TCMElement &element) const;
    // The topmost listed element under a point, or none.
    const TCMElement *ElementAt(QPointF pos) const;

    // Renders the current drawing (as a repaint would) into the painter's device.
    void Render(QPainter &painter);

Q_SIGNALS:
    void loadEnd();
    void elementClicked(const TCMElement *element);
    void elementMouseOver(const TCMElement *element);
    void elementMouseOut(const TCMElement *element);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SetLayer(TCrossMap::TLayer layer, bool visible);
    void Invalidate();
    void EnsureRendered() const;
    void EnsureOverlay() const;
    // The drawing's area in the panel's pixels: its own box scaled to fit with a margin.
    QRectF TargetRect() const;
    void SetHover(const TCMElement *element);

    // The drawing without its name/number layers, re-read for each state; the layers do not
    // change with the state and are costly to draw (much text), so they are drawn once into
    // an overlay that goes over the drawing.
    TCrossMap fMap;
    QSvgRenderer *fRenderer;
    QSvgRenderer *fLayers;
    bool fLayerVisible[TCrossMap::LayerCount] = {false, false, false, false};
    mutable bool fDirty = false;
    mutable QImage fOverlay;
    mutable bool fOverlayDirty = true;
    // Element bounds in the drawing's own units; the geometry does not change with colours.
    mutable QHash<const TCMElement *, QRectF> fBounds;
    const TCMElement *fHover = nullptr;
};
