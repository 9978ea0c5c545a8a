#include "editing/programs/StripesControlWidget.h"

#include <QMouseEvent>
#include <QPainter>

TStripesControl::TStripesControl(QWidget *parent) : QWidget(parent), fView(fDiagram)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    TStripesRenderer &r = fView.Renderer();
    r.SetSecondWidth(8);
    r.SetSignalHeight(16);
    r.SetGap(5);
    r.SetBackground(Qt::white);
    r.SetShowSeconds(true);

    fDiagram.OnAfterMove = [this](int index) { Q_EMIT afterMove(index); };
    fDiagram.OnInvalidate = [this] { geometryChanged(); };
    fDiagram.OnStripesChanged = [this] {
        fView.Renderer().SetRecalculateNamesColumn(true);
        geometryChanged();
    };
}

TStripesControl::~TStripesControl()
{
    fDiagram.OnAfterMove = nullptr;
    fDiagram.OnInvalidate = nullptr;
    fDiagram.OnStripesChanged = nullptr;
}

void TStripesControl::BeginUpdate()
{
    fDiagram.BeginUpdate();
}

void TStripesControl::EndUpdate()
{
    fDiagram.EndUpdate();
    geometryChanged();
}

void TStripesControl::SetSignalWidth(int pixels)
{
    fView.Renderer().SetSecondWidth(pixels);
    geometryChanged();
}

void TStripesControl::SetSignalHeight(int pixels)
{
    fView.Renderer().SetSignalHeight(pixels);
    geometryChanged();
}

void TStripesControl::SetGap(int pixels)
{
    fView.Renderer().SetGap(pixels);
    geometryChanged();
}

void TStripesControl::SetShowGrid(bool show)
{
    fView.Renderer().SetShowGrid(show);
    update();
}

void TStripesControl::SetLeftMargin(int seconds)
{
    fDiagram.SetLeftMargin(seconds);
    geometryChanged();
}

void TStripesControl::SetRightMargin(int seconds)
{
    fDiagram.SetRightMargin(seconds);
    geometryChanged();
}

QSize TStripesControl::sizeHint() const
{
    return fView.Size(this);
}

QSize TStripesControl::minimumSizeHint() const
{
    return sizeHint();
}

void TStripesControl::geometryChanged()
{
    if (fDiagram.Updating())
        return;
    // The size is measured here, outside paintEvent; a scroll area follows the new hint.
    const QSize wanted = fView.Size(this);
    if (wanted != size()) {
        updateGeometry();
        if (!parentWidget() || !parentWidget()->layout())
            resize(wanted);
    }
    update();
}

void TStripesControl::applyCursor(Qt::CursorShape shape)
{
    if (cursor().shape() != shape)
        setCursor(shape);
}

void TStripesControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), fView.Renderer().Background());
    fView.Paint(painter);
}

void TStripesControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    applyCursor(fDiagram.MouseMove(p.x(), p.y(), fView.Geometry()));
}

void TStripesControl::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    applyCursor(fDiagram.MousePress(p.x(), p.y(), event->button(), fView.Geometry()));
}

void TStripesControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    applyCursor(fDiagram.MouseRelease(p.x(), p.y(), event->button(), fView.Geometry()));
}

void TStripesControl::focusOutEvent(QFocusEvent *event)
{
    fDiagram.CancelDrag();
    QWidget::focusOutEvent(event);
}

void TStripesControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        fDiagram.CancelDrag();
    QWidget::changeEvent(event);
}

TStripesLegend::TStripesLegend(TStripesControl *control, QWidget *parent)
    : QWidget(parent), fControl(control)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Legenda"));
    setToolTip(TStripesView::LegendTexts().join(QStringLiteral(", ")));
}

int TStripesLegend::heightForWidth(int width) const
{
    return fControl->View().PaintLegend(nullptr, width, font());
}

QSize TStripesLegend::sizeHint() const
{
    const int width = 700;
    return {width, heightForWidth(width)};
}

QSize TStripesLegend::minimumSizeHint() const
{
    return {100, heightForWidth(100)};
}

void TStripesLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    fControl->View().PaintLegend(&painter, width(), font());
}
