// The preview window and printing through the dialog seam, offscreen.
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "printing/Documentation.h"
#include "printing/PrintDialog.h"
#include "printing/PrintPreviewWindow.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Answers the printer dialog and the save dialog from the test.
class TScriptedDialogs : public TPrinterDialogs
{
public:
    bool accept = false;
    QString printToFile; // set on the printer when accepted
    QString saveAnswer;  // what the save dialog answers (empty = cancelled)
    int fromPage = 0;
    int toPage = 0;
    int printerDialogs = 0;
    int saveDialogs = 0;

    bool setupPrinter(QPrinter &printer, QWidget *) override
    {
        ++printerDialogs;
        if (!accept)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        return true;
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        ++saveDialogs;
        return saveAnswer;
    }
};

TPrintDocument smallDocument()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = 3;
    for (int g = 1; g <= 3; ++g)
        Grupy[g].Nazwa = QByteArray("G") + QByteArray::number(g);
    GetCurrentProject().IntergreenMatrix() = TIntergreenMatrix(3);
    GetCurrentProject().IntergreenCorMatrix() = TIntergreenMatrix(3);
    rc.IloscProg = quint8(Programy.Ilosc());
    TPrintOptions o;
    o.PrintDate = QStringLiteral("13.12.2026");
    o.AppVersion = QStringLiteral("1.11.0.0");
    return BuildDocumentation(GetCurrentProject(), o);
}

int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count("/Type /Page\n") + 0);
}

} // namespace

class PrintPreviewTest : public QObject
{
    Q_OBJECT

private:
    TScriptedDialogs *fDialogs = nullptr;
    std::unique_ptr<TPrinterDialogs> fPrevious;

private Q_SLOTS:
    void init()
    {
        auto d = std::make_unique<TScriptedDialogs>();
        fDialogs = d.get();
        fPrevious = SetPrinterDialogs(std::move(d));
    }
    void cleanup()
    {
        SetPrinterDialogs(std::move(fPrevious));
        CzyscZmienne();
    }

    void navigation()
    {
        TPrintDocument doc = smallDocument();
        const int pages = int(doc.Pages.size());
        TPrintPreviewWindow w(doc, -1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Podgląd wydruku"));
        QCOMPARE(w.PageLabel(), QStringLiteral("Strona 1 z %1").arg(pages));
        QCOMPARE(w.findChild<QDoubleSpinBox *>(QStringLiteral("zoom"))->value(), 82.4);
        const auto button = [&w](const QString &text) {
            for (QToolButton *b : w.findChildren<QToolButton *>()) {
                if (b->text() == text)
                    return b;
            }
            return static_cast<QToolButton *>(nullptr);
        };
        QVERIFY(!button(QStringLiteral("<"))->isEnabled());
        QTest::mouseClick(button(QStringLiteral(">")), Qt::LeftButton);
        QCOMPARE(w.PageLabel(), QStringLiteral("Strona 2 z %1").arg(pages));
        QTest::mouseClick(button(QStringLiteral(">|")), Qt::LeftButton);
        QCOMPARE(w.PageIndex(), pages - 1);
        QVERIFY(!button(QStringLiteral(">"))->isEnabled());
        QTest::mouseClick(button(QStringLiteral("|<")), Qt::LeftButton);
        QCOMPARE(w.PageIndex(), 0);
    }

    void pagesInTheirOrientation()
    {
        TPrintDocument doc = smallDocument();
        int landscape = -1;
        for (int i = 0; i < doc.Pages.size(); ++i) {
            if (doc.Pages.at(i).Orientation == TOrientation::Landscape)
                landscape = i;
        }
        QVERIFY(landscape > 0);
        TPrintPreviewWindow w(doc, -1);
        w.ShowPage(0);
        const QImage portrait = w.PageWidget()->grab().toImage();
        QVERIFY(portrait.height() > portrait.width());
        w.ShowPage(landscape);
        const QImage wide = w.PageWidget()->grab().toImage();
        QVERIFY(wide.width() > wide.height());
        // Something is drawn: not every pixel is white.
        int dark = 0;
        for (int y = 0; y < wide.height(); y += 3) {
            for (int x = 0; x < wide.width(); x += 3)
                dark += qGray(wide.pixel(x, y)) < 128 ? 1 : 0;
        }
        QVERIFY(dark > 50);
        // The zoom scales the page.
        w.findChild<QDoubleSpinBox *>(QStringLiteral("zoom"))->setValue(164.8);
        QVERIFY(qAbs(w.PageWidget()->width() - 2 * wide.width()) <= 2);
    }

    void printDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("saveAnswer");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("printed");
        QTest::newRow("okno drukarki anulowane") << false << true << "" << 0 << 0 << false;
        QTest::newRow("do pliku PDF") << true << true << "" << 0 << 0 << true;
        QTest::newRow("zakres stron 2-3") << true << true << "" << 2 << 3 << true;
        QTest::newRow("do pliku bez nazwy, zapis anulowany")
            << true << false << "" << 0 << 0 << false;
        QTest::newRow("do pliku bez nazwy, nazwa podana")
            << true << false << "wybrany.pdf" << 0 << 0 << true;
    }

    void printDialog()
    {
        QFETCH(bool, accept);
        QFETCH(bool, withFile);
        QFETCH(QString, saveAnswer);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, printed);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("wydruk.pdf"));
        fDialogs->accept = accept;
        fDialogs->printToFile = withFile ? file : QString();
        fDialogs->saveAnswer = saveAnswer.isEmpty() ? QString() : dir.filePath(saveAnswer);
        fDialogs->fromPage = from;
        fDialogs->toPage = to;
        const TPrintDocument doc = smallDocument();
        TPrintPreviewWindow w(doc, -1);
        QPushButton *print = nullptr;
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("Drukuj..."))
                print = b;
        }
        QVERIFY(print);
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(fDialogs->printerDialogs, 1);
        const QString written = withFile ? file : fDialogs->saveAnswer;
        QCOMPARE(QFile::exists(written), printed);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), printed ? 1 : 0);
        if (printed) {
            const int expected = from > 0 ? to - from + 1 : int(doc.Pages.size());
            QCOMPARE(pdfPages(written), expected);
        }
    }

    void saveAsPdf()
    {
        QTemporaryDir dir;
        const TPrintDocument doc = smallDocument();
        fDialogs->saveAnswer = QString();
        QVERIFY(!SaveDocumentAsPdf(nullptr, doc));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
        fDialogs->saveAnswer = dir.filePath(QStringLiteral("podgląd.pdf"));
        QVERIFY(SaveDocumentAsPdf(nullptr, doc));
        QCOMPARE(pdfPages(fDialogs->saveAnswer), int(doc.Pages.size()));
    }
};

QTEST_MAIN(PrintPreviewTest)
#include "PrintPreviewTest.moc"
