// Printing from the desktop program: the system printer dialog and the save dialog reached
// through a seam (tests answer them from a script), and the two commands of the main window.
#pragma once

#include "printing/Canvas.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;
class TProject;

class TPrinterDialogs
{
public:
    virtual ~TPrinterDialogs() = default;
    // The system printer dialog over the printer; false when it was cancelled.
    virtual bool setupPrinter(QPrinter &printer, QWidget *parent) = 0;
    // A file to save to; empty when the dialog was cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &suffix) = 0;
};

TPrinterDialogs &PrinterDialogs();
// Installs new dialogs and returns the previous ones (tests restore them).
std::unique_ptr<TPrinterDialogs> SetPrinterDialogs(std::unique_ptr<TPrinterDialogs> dialogs);

// Prints the document through the printer dialog, the printer chosen in the settings
// (printerIndex in the system's list, -1 = the default) preselected. A cancelled dialog prints
// and writes nothing. Returns whether anything was printed.
bool PrintDocumentWithDialog(QWidget *parent, const TPrintDocument &document, int printerIndex);

// Asks for a PDF file and writes the document to it; false when cancelled or failed (the
// failure is shown).
bool SaveDocumentAsPdf(QWidget *parent, const TPrintDocument &document);

// The main window's commands "Podgląd wydruku" and "Drukuj...".
void PodgladWydruku(QWidget *parent, const TProject &project, const TPrintOptions &options,
                    int printerIndex);
void Drukuj(QWidget *parent, const TProject &project, const TPrintOptions &options,
            int printerIndex);
