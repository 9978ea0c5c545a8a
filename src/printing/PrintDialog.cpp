#include "printing/PrintDialog.h"

#include "model/Error.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "printing/Documentation.h"
#include "printing/PdfExport.h"
#include "printing/PrintPreviewWindow.h"
#include "printing/PrintStatusWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class TSystemPrinterDialogs : public TPrinterDialogs
{
public:
    bool setupPrinter(QPrinter &printer, QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Drukuj"));
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        return dialog.exec() == QDialog::Accepted;
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &suffix, const QString &proposed) override
    {
        QFileDialog dialog(parent, caption, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        if (!proposed.isEmpty()) {
            dialog.setDirectory(QFileInfo(proposed).absolutePath());
            dialog.selectFile(QFileInfo(proposed).fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
};

std::unique_ptr<TPrinterDialogs> &current()
{
    static std::unique_ptr<TPrinterDialogs> dialogs = std::make_unique<TSystemPrinterDialogs>();
    return dialogs;
}

const QString PdfFilter = QStringLiteral("Pliki PDF (*.pdf)");

// Thrown out of the layout when "Anuluj" of the status window was pressed.
struct TCancelled
{
};

} // namespace

bool BuildDocumentationWithStatus(QWidget *parent, const TProject &project,
                                  const TPrintOptions &options, TPrintDocument &document,
                                  TPrintStatusWindow *status)
{
    std::unique_ptr<TPrintStatusWindow> own;
    if (!status) {
        own = std::make_unique<TPrintStatusWindow>(parent);
        status = own.get();
    }
    try {
        document = BuildDocumentation(project, options, AllSections, [status](int page) {
            status->PageMade(page);
            if (status->Cancelled())
                throw TCancelled{};
        });
    } catch (const TCancelled &) {
        return false;
    } catch (const TError &e) {
        own.reset(); // the message is not shown under the busy cursor
        Questions().error(e.message());
        return false;
    }
    own.reset();
    for (const QString &warning : document.Warnings)
        Questions().warning(warning);
    return true;
}

QString ProposedPdfName(const TProject &project)
{
    if (project.FilePath().isEmpty())
        return {};
    const QFileInfo file(project.FilePath());
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

TPrinterDialogs &PrinterDialogs()
{
    return *current();
}

std::unique_ptr<TPrinterDialogs> SetPrinterDialogs(std::unique_ptr<TPrinterDialogs> dialogs)
{
    std::unique_ptr<TPrinterDialogs> previous = std::move(current());
    current() = std::move(dialogs);
    return previous;
}

bool PrintDocumentWithDialog(QWidget *parent, const TPrintDocument &document, int printerIndex,
                             const QString &proposedPdf)
{
    QPrinter printer(QPrinter::HighResolution);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printerIndex >= 0 && printerIndex < printers.size())
        printer.setPrinterName(printers.at(printerIndex));
    printer.setDocName(PrintJobTitle);
    printer.setCreator(QStringLiteral("Velmora"));
    printer.setFullPage(true);
    printer.setFromTo(1, int(document.Pages.size()));
    if (!PrinterDialogs().setupPrinter(printer, parent))
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        const QString file =
            PrinterDialogs().saveFileName(parent, QStringLiteral("Drukuj do pliku"), PdfFilter,
                                          QStringLiteral("pdf"), proposedPdf);
        if (file.isEmpty())
            return false; // cancelled: no output anywhere
        printer.setOutputFileName(file);
    }
    printer.setFullPage(true);
    int first = 0;
    int last = int(document.Pages.size()) - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = qMin(last, printer.toPage() - 1);
    }
    // A device that cannot make copies itself gets each page that many times.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    if (!PaintDocument(printer, document, first, last, copies)) {
        Questions().error(QStringLiteral("Nie można rozpocząć drukowania na drukarce %1.")
                              .arg(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                      : printer.outputFileName()));
        return false;
    }
    return true;
}

bool SaveDocumentAsPdf(QWidget *parent, const TPrintDocument &document, const QString &proposed)
{
    const QString file = PrinterDialogs().saveFileName(parent, QStringLiteral("Zapisz jako PDF"),
                                                       PdfFilter, QStringLiteral("pdf"), proposed);
    if (file.isEmpty())
        return false;
    try {
        WritePdf(document, file);
    } catch (const TError &e) {
        Questions().error(e.message());
        return false;
    }
    return true;
}

void PodgladWydruku(QWidget *parent, const TProject &project, const TPrintOptions &options,
                    int printerIndex)
{
    TPrintDocument document;
    if (!BuildDocumentationWithStatus(parent, project, options, document))
        return;
    TPrintPreviewWindow preview(std::move(document), printerIndex, parent);
    preview.SetProposedPdfName(ProposedPdfName(project));
    preview.showMaximized();
    preview.exec();
}

void Drukuj(QWidget *parent, const TProject &project, const TPrintOptions &options,
            int printerIndex)
{
    TPrintDocument document;
    if (!BuildDocumentationWithStatus(parent, project, options, document))
        return;
    PrintDocumentWithDialog(parent, document, printerIndex, ProposedPdfName(project));
}
