// The interactive transition diagram: shows a TStripesDiagram and lets the user drag where the
// greens end and begin (the grips) and the end of the transition (the limit line), and mark
// seconds with right clicks. All rules live in the diagram; this widget forwards the mouse,
// sets the cursor and paints through TStripesView. Its sizeHint is the whole diagram, so it
// belongs in a QScrollArea.
//
// Use: fill Diagram() (TTransitionBuilder does it for a program transition), connect afterMove
// to store hold times back, run whole-diagram operations between BeginUpdate and EndUpdate.
#pragma once

#include "transitions/StripesDiagram.h"
#include "transitions/StripesView.h"

#include <QWidget>

class TStripesControl : public QWidget
{
    Q_OBJECT

public:
    explicit TStripesControl(QWidget *parent = nullptr);
    ~TStripesControl() override;

    TStripesDiagram &Diagram() { return fDiagram; }
    const TStripesDiagram &Diagram() const { return fDiagram; }
    // The stripes (the diagram itself: Count, Stripe, Add, Clear).
    TStripesDiagram &Groups2() { return fDiagram; }
    TStripesView &View() { return fView; }

    // Between the two no painting happens; EndUpdate repaints once.
    void BeginUpdate();
    void EndUpdate();

    int SignalWidth() const { return fView.Renderer().SecondWidth(); }
    void SetSignalWidth(int pixels);
    int SignalHeight() const { return fView.Renderer().SignalHeight(); }
    void SetSignalHeight(int pixels);
    int Gap() const { return fView.Renderer().Gap(); }
    void SetGap(int pixels);
    bool ShowGrid() const { return fView.Renderer().ShowGrid(); }
    void SetShowGrid(bool show);
    int LeftMargin() const { return fDiagram.LeftMargin(); }
    void SetLeftMargin(int seconds);
    int RightMargin() const { return fDiagram.RightMargin(); }
    void SetRightMargin(int seconds);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A stripe's hold time changed (every change, and once more when a grip drag ends):
    // index is the stripe's position in the diagram.
    void afterMove(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void geometryChanged();
    void applyCursor(Qt::CursorShape shape);

    TStripesDiagram fDiagram;
    mutable TStripesView fView;
};

// The legend beside the diagram: what each signal picture and each bar means, in the control's
// colours, in as many rows as the width needs.
class TStripesLegend : public QWidget
{
    Q_OBJECT

public:
    explicit TStripesLegend(TStripesControl *control, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TStripesControl *fControl;
};
