// Printing from the desktop program: the system printer dialog and the save dialog reached
// through a seam (tests answer them from a script), and the two commands of the main window.
#pragma once

#include "printing/Canvas.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;
class TPrintStatusWindow;
class TProject;

class TPrinterDialogs
{
public:
    virtual ~TPrinterDialogs() = default;
    // The system printer dialog over the printer; false when it was cancelled.
    virtual bool setupPrinter(QPrinter &printer, QWidget *parent) = 0;
    // A file to save to, proposed (folder and name) when not empty; empty when the dialog was
    // cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &suffix, const QString &proposed) = 0;
};

TPrinterDialogs &PrinterDialogs();
// Installs new dialogs and returns the previous ones (tests restore them).
std::unique_ptr<TPrinterDialogs> SetPrinterDialogs(std::unique_ptr<TPrinterDialogs> dialogs);

// Prints the document through the printer dialog, the printer chosen in the settings
// (printerIndex in the system's list, -1 = the default) preselected. A cancelled dialog prints
// and writes nothing. Printing to a file proposes proposedPdf. Returns whether anything was
// printed.
bool PrintDocumentWithDialog(QWidget *parent, const TPrintDocument &document, int printerIndex,
                             const QString &proposedPdf = {});

// Asks for a PDF file, proposing the given one, and writes the document to it; false when
// cancelled or failed (the failure is shown).
bool SaveDocumentAsPdf(QWidget *parent, const TPrintDocument &document,
                       const QString &proposed = {});

// The PDF a project's documentation is proposed to be saved as: the project file's name with
// ".pdf", beside it; empty for a project never saved.
QString ProposedPdfName(const TProject &project);

// Lays the documentation out under the busy cursor with the status window (a given one, or its
// own) showing the page being made; false when "Anuluj" was pressed or the run failed (the
// reason shown). The warnings of the run are shown once, after it.
bool BuildDocumentationWithStatus(QWidget *parent, const TProject &project,
                                  const TPrintOptions &options, TPrintDocument &document,
                                  TPrintStatusWindow *status = nullptr);

// The main window's commands "Podgląd wydruku" and "Drukuj...".
void PodgladWydruku(QWidget *parent, const TProject &project, const TPrintOptions &options,
                    int printerIndex);
void Drukuj(QWidget *parent, const TProject &project, const TPrintOptions &options,
            int printerIndex);
