// The preview window and printing through the dialog seam, offscreen.
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "printing/Documentation.h"
#include "printing/PrintDialog.h"
#include "printing/PrintPreviewWindow.h"
#include "printing/PrintStatusWindow.h"
#include "support/ScriptedQuestions.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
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
    QStringList proposals;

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
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &,
                         const QString &proposed) override
    {
        ++saveDialogs;
        proposals.append(proposed);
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

    void pagingKeysAndPageField_data()
    {
        QTest::addColumn<QList<int>>("keys"); // Qt::Key; 0 types "7" into the page field
        QTest::addColumn<int>("page");        // 1-based, -1 the last
        QTest::newRow("PageDown") << QList<int>{Qt::Key_PageDown} << 2;
        QTest::newRow("PageDown, PageUp")
            << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << 2;
        QTest::newRow("PageUp na pierwszej") << QList<int>{Qt::Key_PageUp} << 1;
        QTest::newRow("End") << QList<int>{Qt::Key_End} << -1;
        QTest::newRow("End, PageDown") << QList<int>{Qt::Key_End, Qt::Key_PageDown} << -1;
        QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 1;
        QTest::newRow("numer strony wpisany") << QList<int>{0} << 7;
        QTest::newRow("numer, potem PageDown") << QList<int>{0, Qt::Key_PageDown} << 8;
    }

    // The keys act wherever the focus is: on the page, in the zoom field and in the page field.
    void pagingKeysAndPageField()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, page);
        const TPrintDocument doc = smallDocument();
        const int pages = int(doc.Pages.size());
        QVERIFY(pages > 8);
        TPrintPreviewWindow w(doc, -1);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSpinBox *field = w.PageField();
        QCOMPARE(field->value(), 1);
        QCOMPARE(QApplication::focusWidget(), w.findChild<QScrollArea *>());
        QCOMPARE(field->maximum(), pages);
        // Home and End edit the number in a number field; elsewhere they page too.
        QList<QWidget *> targets = {w.findChild<QScrollArea *>()};
        if (!keys.contains(Qt::Key_Home) && !keys.contains(Qt::Key_End))
            targets << w.findChild<QDoubleSpinBox *>("zoom") << field;
        for (QWidget *target : targets) {
            QVERIFY(target);
            w.ShowPage(0);
            target->setFocus();
            QCOMPARE(QApplication::focusWidget(), target);
            for (const int key : keys) {
                if (key == 0) {
                    field->setFocus();
                    field->selectAll();
                    QTest::keyClicks(field, QStringLiteral("7"));
                    QCOMPARE(w.PageIndex(), 0); // not before the number is whole
                    QTest::keyClick(field, Qt::Key_Return);
                } else {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
                }
            }
            // Enter took the number and pressed no button.
            QCOMPARE(fDialogs->printerDialogs + fDialogs->saveDialogs, 0);
            const int expected = page < 0 ? pages : page;
            QVERIFY2(w.PageIndex() == expected - 1, target->metaObject()->className());
            QCOMPARE(field->value(), expected);
            QCOMPARE(w.PageLabel(), QStringLiteral("Strona %1 z %2").arg(expected).arg(pages));
        }
    }

    void statusWhilePagesAreMade_data()
    {
        QTest::addColumn<QString>("stop"); // how the run is stopped; empty: it is not
        QTest::newRow("do końca") << "";
        QTest::newRow("Anuluj") << "Anuluj";
        QTest::newRow("Escape") << "Escape";
    }

    void statusWhilePagesAreMade()
    {
        QFETCH(QString, stop);
        const bool cancel = !stop.isEmpty();
        smallDocument();
        TScript script;
        TQuestionsScope questions(script);
        TPrintOptions o;
        o.HeaderPicture = QStringLiteral("/nie/ma/naglowka.bmp");
        TPrintDocument doc;
        bool built = false;
        {
            TPrintStatusWindow status;
            status.SetShowDelay(0);
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            if (stop == QLatin1String("Anuluj"))
                status.findChild<QPushButton *>()->click();
            else if (cancel)
                QTest::keyClick(&status, Qt::Key_Escape);
            built = BuildDocumentationWithStatus(nullptr, GetCurrentProject(), o, doc, &status);
            QCOMPARE(status.windowTitle(), QStringLiteral("Status wydruku"));
            if (!cancel)
                QVERIFY(status.isVisible());
            QVERIFY2(status.Text().contains(
                         QRegularExpression(QStringLiteral("^Tworzenie strony [1-9][0-9]*$"))),
                     qPrintable(status.Text()));
        }
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(built, !cancel);
        QCOMPARE(doc.Pages.isEmpty(), cancel);
        // The unreadable header is told once, and only for a document that was made.
        QCOMPARE(script.warnings.size(), cancel ? 0 : 1);
    }

    void saveProposesTheProjectsName_data()
    {
        QTest::addColumn<QString>("projectFile");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("zapisany projekt") << "/dane/projekty/skrzyzowanie.prg"
                                          << "/dane/projekty/skrzyzowanie.pdf";
        QTest::newRow("kropki w nazwie") << "/dane/ul.Polna.v2.prg"
                                         << "/dane/ul.Polna.v2.pdf";
        QTest::newRow("nowy projekt") << ""
                                      << "";
    }

    void saveProposesTheProjectsName()
    {
        QFETCH(QString, projectFile);
        QFETCH(QString, proposed);
        const TPrintDocument doc = smallDocument();
        GetCurrentProject().SetFilePath(projectFile);
        TPrintPreviewWindow w(doc, -1);
        w.SetProposedPdfName(ProposedPdfName(GetCurrentProject()));
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("Zapisz jako PDF..."))
                QTest::mouseClick(b, Qt::LeftButton);
        }
        QCOMPARE(fDialogs->proposals, QStringList{proposed});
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
