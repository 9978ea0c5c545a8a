// "Konfiguracja programu": the tool's settings (compiler folder, header picture, printing page
// set-up, editor font, state diagram limit, auto-save). Shows the file's values each time it
// opens; "OK" stores them in Settings() and the file, "Anuluj" leaves both as they were.
#pragma once

#include "settings/Settings.h"
#include "widgets/SaveableForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

class TfKonfig : public TSaveableForm
{
    Q_OBJECT

public:
    enum Page { PagePliki = 0, PageEdytor = 1, PageWydruk = 2, PageOgolne = 3 };

    explicit TfKonfig(QWidget *parent = nullptr);

    // Reads the file into the dialog and Settings().
    void CzytajIni();
    // Stores the dialog into Settings() and writes the file.
    void PiszIni();

    // Shows the dialog on the given page; true when closed with "OK".
    bool Execute(Page page = PagePliki);

    TSettings FromControls() const;
    void ToControls(const TSettings &settings);

    QTabWidget *Pages() const { return fPages; }
    QLineEdit *KatKompil() const { return fKatKompil; }
    QCheckBox *AutoSave() const { return fAutoSave; }
    QSpinBox *AutoSaveTime() const { return fAutoSaveTime; }

Q_SIGNALS:
    void settingsChanged();

protected:
    void Store() override { PiszIni(); }
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeFilesPage();
    QWidget *makeEditorPage();
    QWidget *makePrintPage();
    QWidget *makeGeneralPage();
    void fillPrinters();
    void markCompilerFolder();

    QTabWidget *fPages;
    QLineEdit *fKatKompil;
    QLineEdit *fNaglowek;
    QLineEdit *fSimGcc;
    QCheckBox *fZawszeKompiluj;
    QComboBox *fPrinters;
    QList<QSpinBox *> fMargins; // P left, right, top, bottom; L left, right, top, bottom
    QButtonGroup *fLogo;
    QCheckBox *fFrame;
    QSpinBox *fFrameWidth;
    QFontComboBox *fFont;
    QComboBox *fFontSize;
    QSpinBox *fLimit;
    QCheckBox *fAutoSave;
    QSpinBox *fAutoSaveTime;
};
