// "Podgląd wydruku": the laid-out pages one at a time, each in its own orientation, at a zoom
// the user chooses, with printing and saving as PDF. Only the page on screen is painted, so a
// document of thousands of pages pages as fast as a short one: a page number typed into the
// page field, PageUp/PageDown, Home/End and the buttons move through it.
#pragma once

#include "printing/PageModel.h"

#include <QDialog>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

// Paints one page of the document at the zoom (1.0 = paper size at the screen's resolution).
class TPrintPageWidget : public QWidget
{
    Q_OBJECT
public:
    TPrintPageWidget(const TPrintDocument &document, QWidget *parent = nullptr);
    void SetPage(int index);
    int Page() const { return fPage; }
    void SetZoom(double zoom);
    double Zoom() const { return fZoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double dotsPerMm() const;
    const TPrintDocument &fDocument;
    int fPage = 0;
    double fZoom = 0.824;
};

class TPrintPreviewWindow : public QDialog
{
    Q_OBJECT
public:
    TPrintPreviewWindow(TPrintDocument document, int printerIndex, QWidget *parent = nullptr);

    const TPrintDocument &Document() const { return fDocument; }
    int PageIndex() const;
    void ShowPage(int index);
    // "Strona N z M", as the page field and the label beside it read.
    QString PageLabel() const;
    TPrintPageWidget *PageWidget() const { return fPageWidget; }
    QSpinBox *PageField() const { return fPageField; }
    // The file "Zapisz jako PDF..." and printing to a file propose (empty = none).
    void SetProposedPdfName(const QString &path) { fProposedPdf = path; }

private:
    void refresh();

    TPrintDocument fDocument;
    int fPrinterIndex = -1;
    TPrintPageWidget *fPageWidget = nullptr;
    QScrollArea *fScroll = nullptr;
    QString fProposedPdf;
    QSpinBox *fPageField = nullptr;
    QLabel *fLabel = nullptr;
    QDoubleSpinBox *fZoom = nullptr;
    QToolButton *fFirst = nullptr;
    QToolButton *fPrevious = nullptr;
    QToolButton *fNext = nullptr;
    QToolButton *fLast = nullptr;
};
