#include "shell/KonfiguracjaDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QSpinBox *spin(QWidget *parent, int min, int max, const QString &suffix = {})
{
    auto *box = new QSpinBox(parent);
    box->setRange(min, max);
    box->setSuffix(suffix);
    return box;
}

// A path field with a "…" button that opens a chooser.
QWidget *pathRow(QLineEdit *edit, bool folder, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Paths are long; the field shows a useful part of one.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 48);
    layout->addWidget(edit, 1);
    auto *browse = new QToolButton(row);
    browse->setText(QStringLiteral("…"));
    browse->setToolTip(folder ? QStringLiteral("Wybierz katalog") : QStringLiteral("Wybierz plik"));
    layout->addWidget(browse);
    QObject::connect(browse, &QToolButton::clicked, row, [edit, folder, row] {
        const QString chosen = folder
                                   ? QFileDialog::getExistingDirectory(row, QString(), edit->text())
                                   : QFileDialog::getOpenFileName(row, QString(), edit->text());
        if (!chosen.isEmpty())
            edit->setText(QDir::toNativeSeparators(chosen));
    });
    return row;
}

} // namespace

TfKonfig::TfKonfig(QWidget *parent)
    : TSaveableForm(QStringLiteral("Konfiguracja programu"), parent, TButtons::OkCancel)
{
    SetFirstFocusInContent();
    setSizeGripEnabled(false);
    fPages = new QTabWidget(this);
    ContentLayout()->addWidget(fPages);
    fPages->addTab(makeFilesPage(), QStringLiteral("Pliki"));
    fPages->addTab(makeEditorPage(), QStringLiteral("Edytor"));
    fPages->addTab(makePrintPage(), QStringLiteral("Wydruk"));
    fPages->addTab(makeGeneralPage(), QStringLiteral("Ogólne"));

    fillPrinters();
    CzytajIni();
}

QWidget *TfKonfig::makeFilesPage()
{
    auto *page = new QWidget(fPages);
    auto *form = new QFormLayout(page);
    fKatKompil = new QLineEdit(page);
    fKatKompil->setObjectName(QStringLiteral("KatKompil"));
    form->addRow(QStringLiteral("Katalog kompilatora:"), pathRow(fKatKompil, true, page));
    fNaglowek = new QLineEdit(page);
    form->addRow(QStringLiteral("Plik z grafiką nagłówka wydruku:"),
                 pathRow(fNaglowek, false, page));
    fSimGcc = new QLineEdit(page);
    form->addRow(QStringLiteral("Ścieżka do kompilatora:"), pathRow(fSimGcc, true, page));
    fZawszeKompiluj = new QCheckBox(QStringLiteral("Zawsze kompiluj"), page);
    fZawszeKompiluj->setToolTip(
        QStringLiteral("Sprawdzaj funkcje użytkownika kompilatorem po zamknięciu edytora"));
    form->addRow(QString(), fZawszeKompiluj);
    connect(fKatKompil, &QLineEdit::textChanged, this, &TfKonfig::markCompilerFolder);
    // The simulation compiler has no reader yet; it follows at once like every other field
    // does on "OK".
    connect(fSimGcc, &QLineEdit::textChanged, this,
            [](const QString &text) { Settings().NativeCompilerPath = text; });
    return page;
}

QWidget *TfKonfig::makeEditorPage()
{
    auto *page = new QWidget(fPages);
    auto *form = new QFormLayout(page);
    fFont = new QFontComboBox(page);
    fFont->setFontFilters(QFontComboBox::MonospacedFonts);
    form->addRow(QStringLiteral("Czcionka:"), fFont);
    fFontSize = new QComboBox(page);
    fFontSize->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20})
        fFontSize->addItem(QString::number(size));
    form->addRow(QStringLiteral("Rozmiar:"), fFontSize);
    return page;
}

QWidget *TfKonfig::makePrintPage()
{
    auto *page = new QWidget(fPages);
    auto *layout = new QVBoxLayout(page);
    auto *printerRow = new QFormLayout;
    fPrinters = new QComboBox(page);
    printerRow->addRow(QStringLiteral("Drukarka:"), fPrinters);
    layout->addLayout(printerRow);

    auto *marginsBox = new QGroupBox(QStringLiteral("Marginesy [mm]"), page);
    auto *grid = new QGridLayout(marginsBox);
    const QStringList sides = {QStringLiteral("Lewy"), QStringLiteral("Prawy"),
                               QStringLiteral("Górny"), QStringLiteral("Dolny")};
    grid->addWidget(new QLabel(QStringLiteral("Strona pionowa"), marginsBox), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Strona pozioma"), marginsBox), 0, 2);
    for (int i = 0; i < sides.size(); ++i)
        grid->addWidget(new QLabel(sides[i] + u':', marginsBox), i + 1, 0);
    for (int column = 0; column < 2; ++column) {
        for (int i = 0; i < sides.size(); ++i) {
            QSpinBox *box = spin(marginsBox, 0, 100);
            box->setAccessibleName(
                grid->itemAtPosition(0, column + 1)->widget()->property("text").toString() + u' ' +
                sides[i]);
            grid->addWidget(box, i + 1, column + 1);
            fMargins << box;
        }
    }
    layout->addWidget(marginsBox);

    auto *logoBox = new QGroupBox(QStringLiteral("Pozycja grafiki nagłówka"), page);
    auto *logoLayout = new QVBoxLayout(logoBox);
    fLogo = new QButtonGroup(this);
    const QStringList positions = {QStringLiteral("Wyrównane do lewego marginesu"),
                                   QStringLiteral("Wyrównane do prawego marginesu"),
                                   QStringLiteral("Wyrównane do środka strony"),
                                   QStringLiteral("Na całą szerokość strony")};
    for (int i = 0; i < positions.size(); ++i) {
        auto *radio = new QRadioButton(positions[i], logoBox);
        fLogo->addButton(radio, i);
        logoLayout->addWidget(radio);
    }
    layout->addWidget(logoBox);

    auto *frameRow = new QHBoxLayout;
    fFrame = new QCheckBox(QStringLiteral("Obramowanie "), page);
    frameRow->addWidget(fFrame);
    frameRow->addSpacing(16);
    auto *widthLabel = new QLabel(QStringLiteral("Grubość linii"), page);
    fFrameWidth = spin(page, 1, 20);
    widthLabel->setBuddy(fFrameWidth);
    frameRow->addWidget(widthLabel);
    frameRow->addWidget(fFrameWidth);
    frameRow->addStretch();
    layout->addLayout(frameRow);
    layout->addStretch();
    return page;
}

QWidget *TfKonfig::makeGeneralPage()
{
    auto *page = new QWidget(fPages);
    auto *layout = new QVBoxLayout(page);
    auto *limitRow = new QHBoxLayout;
    auto *limitLabel = new QLabel(QStringLiteral("Limit czasu symulacji [s]: "), page);
    fLimit = spin(page, 1, 100000);
    limitLabel->setBuddy(fLimit);
    limitRow->addWidget(limitLabel);
    limitRow->addWidget(fLimit);
    limitRow->addStretch();
    layout->addLayout(limitRow);

    auto *autoRow = new QHBoxLayout;
    fAutoSave = new QCheckBox(QStringLiteral("Automatyczny zapis co: "), page);
    fAutoSaveTime = spin(page, AutoSaveMinMinutes, AutoSaveMaxMinutes);
    fAutoSaveTime->setAccessibleName(QStringLiteral("Okres automatycznego zapisu"));
    autoRow->addWidget(fAutoSave);
    autoRow->addWidget(fAutoSaveTime);
    autoRow->addWidget(new QLabel(QStringLiteral("minut."), page));
    autoRow->addStretch();
    layout->addLayout(autoRow);
    layout->addStretch();
    connect(fAutoSave, &QCheckBox::toggled, fAutoSaveTime, &QSpinBox::setEnabled);
    return page;
}

void TfKonfig::fillPrinters()
{
    const QString current = fPrinters->currentText();
    fPrinters->clear();
    fPrinters->addItems(QPrinterInfo::availablePrinterNames());
    if (fPrinters->count() == 0) {
        fPrinters->addItem(QStringLiteral("(brak drukarek)"));
        fPrinters->setEnabled(false);
    } else {
        fPrinters->setEnabled(true);
        fPrinters->setCurrentText(current);
    }
}

void TfKonfig::markCompilerFolder()
{
    QPalette palette = fKatKompil->palette();
    const bool exists = QFileInfo(fKatKompil->text()).isDir();
    palette.setColor(QPalette::Text, exists ? QColor(Qt::black) : QColor(Qt::red));
    fKatKompil->setPalette(palette);
    fKatKompil->setToolTip(exists ? QString() : QStringLiteral("Katalog nie istnieje"));
}

void TfKonfig::ToControls(const TSettings &s)
{
    fKatKompil->setText(s.KatGCC);
    fNaglowek->setText(s.PlikNaglowka);
    fSimGcc->setText(s.NativeCompilerPath);
    fZawszeKompiluj->setChecked(s.ZawszeKompiluj);

    const TPrintSetup &p = s.PrintSetup;
    int printer = p.Printer;
    if (printer < 0 || printer >= fPrinters->count()) {
        const QString def = QPrinterInfo::defaultPrinterName();
        printer = std::max(0, int(fPrinters->findText(def)));
    }
    fPrinters->setCurrentIndex(printer);
    const int margins[] = {p.P_MarginLeft, p.P_MarginRight, p.P_MarginTop, p.P_MarginBottom,
                           p.L_MarginLeft, p.L_MarginRight, p.L_MarginTop, p.L_MarginBottom};
    for (int i = 0; i < fMargins.size(); ++i)
        fMargins[i]->setValue(margins[i]);
    if (QAbstractButton *b = fLogo->button(p.Logo_pos))
        b->setChecked(true);
    fFrame->setChecked(p.Frame);
    fFrameWidth->setValue(p.FrameWidth);

    fFont->setCurrentFont(QFont(s.EditorFontName));
    fFontSize->setCurrentText(s.EditorFontSize);
    fLimit->setValue(s.SimulationLimit);
    fAutoSave->setChecked(s.AutoSaveEnabled);
    fAutoSaveTime->setValue(s.AutoSaveTime);
    fAutoSaveTime->setEnabled(s.AutoSaveEnabled);
    markCompilerFolder();
}

TSettings TfKonfig::FromControls() const
{
    // Start from the current settings so that keys the dialog does not show stay as they are.
    TSettings s = Settings();
    s.KatGCC = fKatKompil->text();
    s.PlikNaglowka = fNaglowek->text();
    s.NativeCompilerPath = fSimGcc->text();
    s.ZawszeKompiluj = fZawszeKompiluj->isChecked();
    TPrintSetup &p = s.PrintSetup;
    p.Printer = fPrinters->isEnabled() ? fPrinters->currentIndex() : p.Printer;
    int *margins[] = {&p.P_MarginLeft, &p.P_MarginRight, &p.P_MarginTop, &p.P_MarginBottom,
                      &p.L_MarginLeft, &p.L_MarginRight, &p.L_MarginTop, &p.L_MarginBottom};
    for (int i = 0; i < fMargins.size(); ++i)
        *margins[i] = fMargins[i]->value();
    p.Logo_pos = std::max(0, fLogo->checkedId());
    p.Frame = fFrame->isChecked();
    p.FrameWidth = fFrameWidth->value();
    s.EditorFontName = fFont->currentFont().family();
    s.EditorFontSize = fFontSize->currentText();
    s.SimulationLimit = fLimit->value();
    s.AutoSaveEnabled = fAutoSave->isChecked();
    s.AutoSaveTime = fAutoSaveTime->value();
    return s;
}

void TfKonfig::CzytajIni()
{
    ::CzytajIni();
    ToControls(Settings());
}

void TfKonfig::PiszIni()
{
    Settings() = FromControls();
    ::PiszIni();
    Q_EMIT settingsChanged();
}

bool TfKonfig::Execute(Page page)
{
    fPages->setCurrentIndex(page);
    return exec() == QDialog::Accepted;
}

void TfKonfig::showEvent(QShowEvent *event)
{
    fillPrinters();
    CzytajIni();
    TSaveableForm::showEvent(event);
}
