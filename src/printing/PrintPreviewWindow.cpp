#include "printing/PrintPreviewWindow.h"

#include "printing/PrintDialog.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TPrintPageWidget::TPrintPageWidget(const TPrintDocument &document, QWidget *parent)
    : QWidget(parent), fDocument(document)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double TPrintPageWidget::dotsPerMm() const
{
    return logicalDpiX() / 25.4 * fZoom;
}

void TPrintPageWidget::SetPage(int index)
{
    fPage = qBound(0, index, qMax(0, int(fDocument.Pages.size()) - 1));
    setFixedSize(sizeHint());
    update();
}

void TPrintPageWidget::SetZoom(double zoom)
{
    fZoom = qBound(0.1, zoom, 5.0);
    setFixedSize(sizeHint());
    update();
}

QSize TPrintPageWidget::sizeHint() const
{
    if (fDocument.Pages.isEmpty())
        return QSize(10, 10);
    const QSizeF mm = fDocument.Pages.at(fPage).Size;
    return QSize(qCeil(mm.width() * dotsPerMm()), qCeil(mm.height() * dotsPerMm()));
}

void TPrintPageWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (fDocument.Pages.isEmpty())
        return;
    painter.setClipRect(event->rect());
    PaintPage(painter, fDocument.Pages.at(fPage), dotsPerMm());
    painter.setPen(Qt::darkGray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TPrintPreviewWindow::TPrintPreviewWindow(TPrintDocument document, int printerIndex, QWidget *parent)
    : QDialog(parent), fDocument(std::move(document)), fPrinterIndex(printerIndex)
{
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    const auto tool = [this, bar](const QString &text, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        bar->addWidget(b);
        return b;
    };
    fFirst = tool(QStringLiteral("|<"), QStringLiteral("Pierwsza strona"));
    fPrevious = tool(QStringLiteral("<"), QStringLiteral("Poprzednia strona"));
    bar->addWidget(new QLabel(QStringLiteral("Strona"), this));
    fPageField = new QSpinBox(this);
    fPageField->setObjectName(QStringLiteral("page"));
    fPageField->setRange(1, qMax(1, int(fDocument.Pages.size())));
    // A number is taken when typed whole (Enter or leaving the field), not at every digit.
    fPageField->setKeyboardTracking(false);
    fPageField->setAccelerated(true);
    bar->addWidget(fPageField);
    fLabel = new QLabel(this);
    bar->addWidget(fLabel);
    fNext = tool(QStringLiteral(">"), QStringLiteral("Następna strona"));
    fLast = tool(QStringLiteral(">|"), QStringLiteral("Ostatnia strona"));
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("Powiększenie:"), this));
    fZoom = new QDoubleSpinBox(this);
    fZoom->setObjectName(QStringLiteral("zoom"));
    fZoom->setRange(10, 500);
    fZoom->setDecimals(1);
    fZoom->setSingleStep(10);
    fZoom->setSuffix(QStringLiteral(" %"));
    fZoom->setValue(82.4);
    bar->addWidget(fZoom);
    bar->addStretch();
    auto *print = new QPushButton(QStringLiteral("Drukuj..."), this);
    auto *pdf = new QPushButton(QStringLiteral("Zapisz jako PDF..."), this);
    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    // Enter belongs to the page field (it takes the typed number), so no button is a default.
    for (QPushButton *b : {print, pdf, close}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    layout->addLayout(bar);

    fPageWidget = new TPrintPageWidget(fDocument, this);
    fScroll = new QScrollArea(this);
    fScroll->setAlignment(Qt::AlignCenter);
    fScroll->setBackgroundRole(QPalette::Dark);
    fScroll->setWidget(fPageWidget);
    layout->addWidget(fScroll, 1);

    connect(fFirst, &QToolButton::clicked, this, [this] { ShowPage(0); });
    connect(fPrevious, &QToolButton::clicked, this, [this] { ShowPage(PageIndex() - 1); });
    connect(fNext, &QToolButton::clicked, this, [this] { ShowPage(PageIndex() + 1); });
    connect(fLast, &QToolButton::clicked, this,
            [this] { ShowPage(int(fDocument.Pages.size()) - 1); });
    connect(fPageField, &QSpinBox::valueChanged, this, [this](int page) { ShowPage(page - 1); });
    // Paging keys work wherever the focus is in the window; the page field's own editing keeps
    // Home and End.
    const auto key = [this](Qt::Key k, auto target) {
        auto *shortcut = new QShortcut(QKeySequence(k), this);
        connect(shortcut, &QShortcut::activated, this, [this, target] { ShowPage(target()); });
    };
    key(Qt::Key_PageUp, [this] { return PageIndex() - 1; });
    key(Qt::Key_PageDown, [this] { return PageIndex() + 1; });
    key(Qt::Key_Home, [] { return 0; });
    key(Qt::Key_End, [this] { return int(fDocument.Pages.size()) - 1; });
    connect(fZoom, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { fPageWidget->SetZoom(v / 100.0); });
    connect(print, &QPushButton::clicked, this,
            [this] { PrintDocumentWithDialog(this, fDocument, fPrinterIndex, fProposedPdf); });
    connect(pdf, &QPushButton::clicked, this,
            [this] { SaveDocumentAsPdf(this, fDocument, fProposedPdf); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    fPageWidget->SetZoom(0.824);
    ShowPage(0);
    // The paging keys work from the start.
    fScroll->setFocus();
}

int TPrintPreviewWindow::PageIndex() const
{
    return fPageWidget->Page();
}

void TPrintPreviewWindow::ShowPage(int index)
{
    fPageWidget->SetPage(index);
    refresh();
}

QString TPrintPreviewWindow::PageLabel() const
{
    const int n = int(fDocument.Pages.size());
    return QStringLiteral("Strona %1 %2").arg(n == 0 ? 0 : fPageField->value()).arg(fLabel->text());
}

void TPrintPreviewWindow::refresh()
{
    const int n = int(fDocument.Pages.size());
    const int i = PageIndex();
    {
        const QSignalBlocker blocker(fPageField);
        fPageField->setValue(i + 1);
    }
    fLabel->setText(QStringLiteral("z %1").arg(n));
    fFirst->setEnabled(i > 0);
    fPrevious->setEnabled(i > 0);
    fNext->setEnabled(i + 1 < n);
    fLast->setEnabled(i + 1 < n);
}
