// The upload's windows, offscreen, against the controller double.
#include "ControllerDouble.h"

#include "generation/ConfirmUploadWindow.h"
#include "generation/ExportDialog.h"
#include "generation/Package.h"
#include "generation/SendingWindow.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "support/ScriptedQuestions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <new>
#include <stdexcept>

class UploadWindowsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir fDir;
    TPackageSource fSource;
    TScript fScript;
    std::unique_ptr<TQuestionsScope> fQuestions;

    std::unique_ptr<TSendingWindow> sendingWindow(TControllerDouble &controller,
                                                  const QString &compilerOutput = {})
    {
        TUploadParameters p;
        p.fIp = controller.address();
        p.fUserName = controller.fLogin;
        p.fPassword = controller.fPassword;
        auto window = std::make_unique<TSendingWindow>(
            p, [compilerOutput] { return compilerOutput; },
            [this](QIODevice &out) { TVLMPackage::WriteToStream(out, fSource); });
        window->setRequestTimeout(5000);
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        fSource.fDescription = {QStringLiteral("Łódź"), QStringLiteral("Rondo"),
                                QStringLiteral("1.0"), QStringLiteral("2026-01-01"),
                                QStringLiteral("STR_01")};
        fSource.fNetworkConf = QStringLiteral("STR_01\n127.0.0.1\n255.0.0.0\n\n\n0");
    }
    void init()
    {
        // The upload goes on unless a test says otherwise.
        fScript = {};
        fScript.otherwise = TAnswer::Yes;
        fQuestions = std::make_unique<TQuestionsScope>(fScript);
    }
    void cleanup() { fQuestions.reset(); }

    void confirmWindowColoursDifferences_data()
    {
        QTest::addColumn<QString>("remoteCity");
        QTest::addColumn<bool>("differs");
        QTest::newRow("equal descriptions are black") << "Łódź" << false;
        QTest::newRow("a different city is red") << "Kraków" << true;
    }
    void confirmWindowColoursDifferences()
    {
        QFETCH(QString, remoteCity);
        QFETCH(bool, differs);
        const QJsonObject desc{{QStringLiteral("Miasto"), QStringLiteral("Łódź")},
                               {QStringLiteral("Obiekt"), QStringLiteral("Rondo")},
                               {QStringLiteral("Wersja programu"), QStringLiteral("1.0")},
                               {QStringLiteral("Data programu"), QStringLiteral("2026-01-01")},
                               {QStringLiteral("Id projektu"), QStringLiteral("STR_01")}};
        const QJsonObject remote{{QStringLiteral("Miasto"), remoteCity},
                                 {QStringLiteral("Obiekt"), QStringLiteral("Rondo")},
                                 {QStringLiteral("Wersja_programu"), QStringLiteral("1.0")},
                                 {QStringLiteral("Data_programu"), QStringLiteral("2026-01-01")},
                                 {QStringLiteral("Id_projektu"), QStringLiteral("STR_01")}};
        TConfirmWindow window(desc, remote);
        QCOMPARE(window.rowDiffers(0), differs);
        for (int r = 1; r < TConfirmWindow::RowCount; ++r)
            QVERIFY(!window.rowDiffers(r));
        QCOMPARE(window.remoteText(0), remoteCity);
        QCOMPARE(window.loadedText(2), QStringLiteral("1.0"));
    }

    // A controller may put markup into its description; the engineer must see the text.
    void confirmWindowShowsControllerTextsAsText_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::newRow("bold") << "<b>Łódź</b>";
        QTest::newRow("colour that hides a difference") << "<font color=black>Kraków</font>";
        QTest::newRow("table that rearranges the rows") << "<table><tr><td>Łódź</td></tr></table>";
        QTest::newRow("picture") << "<img src=\"x.png\">";
        QTest::newRow("entity") << "&#321;&oacute;d&#378;";
    }
    void confirmWindowShowsControllerTextsAsText()
    {
        QFETCH(QString, remote);
        const QJsonObject desc{{QStringLiteral("Miasto"), remote}};
        const QJsonObject remoteDesc{{QStringLiteral("Miasto"), remote},
                                     {QStringLiteral("Obiekt"), remote}};
        TConfirmWindow window(desc, remoteDesc);
        int shown = 0;
        for (QLabel *label : window.findChildren<QLabel *>()) {
            if (label->text() != remote)
                continue;
            ++shown;
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QCOMPARE(shown, 3);
    }

    // With a package kept at an earlier upload, the count of changes and the button listing
    // them; without one, neither.
    void confirmWindowShowsChangesSinceLastUpload_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("summary");
        QTest::newRow("nothing kept") << false << 0 << QString();
        QTest::newRow("no change") << true << 0 << "Zmiany od ostatniego wysłania: 0";
        QTest::newRow("two changes") << true << 2 << "Zmiany od ostatniego wysłania: 2";
    }
    void confirmWindowShowsChangesSinceLastUpload()
    {
        QFETCH(bool, kept);
        QFETCH(int, changes);
        QFETCH(QString, summary);
        TSentChanges sent;
        sent.fKept = kept;
        for (int i = 0; i < changes; ++i) {
            TProjectDifference d;
            d.SectionLabel = QStringLiteral("Grupy");
            d.Detail = QStringLiteral("K%1 [%1]: Nazwa: \"a\" -> \"b\"").arg(i + 1);
            sent.fDifferences.push_back(d);
        }
        TConfirmWindow window({}, {}, nullptr, &sent);
        QCOMPARE(window.changesLabel() != nullptr, kept);
        QCOMPARE(window.changesButton() != nullptr, kept);
        if (!kept)
            return;
        QCOMPARE(window.changesLabel()->text(), summary);
        QCOMPARE(window.changesButton()->text(), QStringLiteral("Zmiany od ostatniego wysłania"));
        QCOMPARE(window.changesButton()->isEnabled(), changes > 0);
        if (changes == 0)
            return;
        QStringList listed;
        QTimer::singleShot(0, [&listed] {
            QWidget *list = QApplication::activeModalWidget();
            for (QListWidget *w : list->findChildren<QListWidget *>()) {
                for (int i = 0; i < w->count(); ++i)
                    listed << w->item(i)->text();
            }
            list->close();
        });
        window.changesButton()->click();
        QCOMPARE(listed, (QStringList{QStringLiteral("Grupy: K1 [1]: Nazwa: \"a\" -> \"b\""),
                                      QStringLiteral("Grupy: K2 [2]: Nazwa: \"a\" -> \"b\"")}));
    }

    void cancelInConfirmationDiscardsTheProgram()
    {
        TControllerDouble controller;
        auto window = sendingWindow(controller);
        window->fConfirm = [](const QJsonObject &, const QJsonObject &) { return false; };
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(window->finishedWork(), 10000);
        QCOMPARE(controller.fConfirmations, 1);
        QVERIFY(!controller.fLastKeep);
        QCOMPARE(window->statusText(), QStringLiteral("Anulowano ładowanie programu."));
        QCOMPARE(window->button()->text(), QStringLiteral("Zamknij"));
        window->button()->click();
        QCOMPARE(window->result(), int(QDialog::Rejected));
    }

    void confirmedUploadEndsWithOk()
    {
        TControllerDouble controller;
        auto window = sendingWindow(controller);
        window->fConfirm = [](const QJsonObject &, const QJsonObject &) { return true; };
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(window->finishedWork(), 10000);
        QVERIFY(controller.fLastKeep);
        QCOMPARE(window->statusText(), QStringLiteral("Program załadowany pomyślnie."));
        QCOMPARE(window->progressBar()->value(), window->progressBar()->maximum());
        window->button()->click();
        QCOMPARE(window->result(), int(QDialog::Accepted));
        QVERIFY(fScript.errors.isEmpty());
    }

    void failureShowsTheErrorBox()
    {
        TControllerDouble controller;
        controller.fBehaviour.insert(QStringLiteral("login.cgi"),
                                     TControllerDouble::TBehaviour::Refuse);
        auto window = sendingWindow(controller);
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(window->finishedWork(), 10000);
        QCOMPARE(fScript.errors,
                 QStringList{QStringLiteral(
                     "Wystąpił błąd:\nBłąd logowania: Nieprawidłowy login lub hasło.")});
        QCOMPARE(window->statusText(), QStringLiteral("Wystąpił błąd."));
        QVERIFY(window->failed());
    }

    void compilerWarningAnsweredNoCancels()
    {
        TControllerDouble controller;
        fScript.otherwise = TAnswer::No;
        auto window = sendingWindow(controller, QStringLiteral("warning: x\r\n"));
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(window->finishedWork(), 10000);
        QCOMPARE(fScript.asked.size(), 1);
        QVERIFY(controller.fRequests.isEmpty());
        QVERIFY(fScript.errors.isEmpty());
    }

    void cancellingDuringTransferClosesWithoutAnErrorBox()
    {
        TControllerDouble controller;
        controller.fBehaviour.insert(QStringLiteral("load_so.cgi"),
                                     TControllerDouble::TBehaviour::Silent);
        auto window = sendingWindow(controller);
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(window->statusText(), QStringLiteral("Wysyłanie programu..."),
                                  10000);
        QTest::qWait(100);
        window->button()->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Rejected));
        window.reset(); // waits for the worker
        QVERIFY(fScript.errors.isEmpty());
        QCOMPARE(controller.fConfirmations, 0);
    }

    // Cancelled while compiling: the window goes while its worker still runs. Whatever runs in
    // the meantime (a nested dialog's loop, the worker's own end) must not end the worker's
    // life under the waiting window.
    void closingWhileTheWorkerCompiles_data()
    {
        QTest::addColumn<bool>("nestedLoop");
        QTest::newRow("plain wait") << false;
        QTest::newRow("nested event loop during the wait") << true;
    }
    void closingWhileTheWorkerCompiles()
    {
        QFETCH(bool, nestedLoop);
        TControllerDouble controller;
        TUploadParameters p;
        p.fIp = controller.address();
        std::atomic_bool release = false;
        auto window = std::make_unique<TSendingWindow>(
            p,
            [&release] {
                while (!release)
                    QThread::msleep(5);
                return QString();
            },
            [this](QIODevice &out) { TVLMPackage::WriteToStream(out, fSource); });
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(window->statusText(), QStringLiteral("Kompilacja..."), 10000);
        window->button()->click();
        QVERIFY(window->workerRunning());

        bool nestedRan = false;
        QTimer::singleShot(20, [&] {
            // The worker ends now; a nested loop (a dialog opened meanwhile) sees its end.
            release = true;
            if (nestedLoop) {
                QEventLoop loop;
                QTimer::singleShot(300, &loop, &QEventLoop::quit);
                loop.exec();
                nestedRan = true;
            }
        });
        window.reset(); // waits for the worker
        QCOMPARE(nestedRan, nestedLoop);
        QVERIFY(fScript.errors.isEmpty());
        QVERIFY(controller.fRequests.isEmpty());
    }

    // Whatever the sequence throws ends the upload with a message, not the program.
    void exceptionsOfTheWorkerAreReported_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        const QString memory = QStringLiteral("Za mało pamięci do wykonania operacji.");
        QTest::newRow("memory while compiling") << "compile"
                                                << "bad_alloc" << memory;
        QTest::newRow("memory while packing") << "package"
                                              << "bad_alloc" << memory;
        QTest::newRow("library error while packing") << "package"
                                                     << "runtime_error"
                                                     << "zepsute";
    }
    void exceptionsOfTheWorkerAreReported()
    {
        QFETCH(QString, where);
        QFETCH(QString, what);
        QFETCH(QString, message);
        TControllerDouble controller;
        const auto raise = [what] {
            if (what == QLatin1String("bad_alloc"))
                throw std::bad_alloc();
            throw std::runtime_error("zepsute");
        };
        TUploadParameters p;
        p.fIp = controller.address();
        p.fUserName = controller.fLogin;
        p.fPassword = controller.fPassword;
        TSendingWindow window(
            p,
            [where, raise] {
                if (where == QLatin1String("compile"))
                    raise();
                return QString();
            },
            [where, raise, this](QIODevice &out) {
                if (where == QLatin1String("package"))
                    raise();
                TVLMPackage::WriteToStream(out, fSource);
            });
        window.setRequestTimeout(5000);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.finishedWork(), 10000);
        QCOMPARE(fScript.errors, QStringList{QStringLiteral("Wystąpił błąd:\n") + message});
        QVERIFY(window.failed());
        QCOMPARE(controller.fConfirmations, 0);
    }

    void exportDialogTakesNoInputWhileAWorkerLives()
    {
        TfExpProgram::Remembered() = {};
        // The default sender disables the dialog for the life of the sending window.
        TfExpProgram real([] { return QString(); }, [](QIODevice &) {});
        real.prepare();
        bool dialogEnabled = true;
        bool sendingEnabled = false;
        QTimer::singleShot(50, [&] {
            auto *sending = real.findChild<TSendingWindow *>();
            QVERIFY(sending);
            dialogEnabled = real.isEnabled();
            sendingEnabled = sending->isEnabled();
            sending->button()->click();
        });
        real.addressEdit()->setText(QStringLiteral("127.0.0.1:1"));
        real.fSend(real.parameters());
        QVERIFY(!dialogEnabled);
        QVERIFY(sendingEnabled);
        QVERIFY(real.isEnabled());
    }

    void exportDialogRemembersOptionsOfTheLastExport()
    {
        TfExpProgram::Remembered() = {};
        TfExpProgram dialog([] { return QString(); }, [](QIODevice &) {});
        TUploadParameters sent;
        dialog.fSend = [&sent](const TUploadParameters &p) {
            sent = p;
            return int(QDialog::Rejected);
        };
        dialog.prepare();
        QCOMPARE(dialog.startGroup()->checkedId(), 1); // "Start na ciemno"
        QCOMPARE(dialog.resetGroup()->checkedId(), 0); // "Start normalny"
        QVERIFY(!dialog.tmzBox()->isChecked());
        QVERIFY(dialog.loginEdit()->text().isEmpty()); // no built-in login
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);

        dialog.startGroup()->button(2)->click();
        dialog.tmzBox()->setChecked(true);
        dialog.debugBox()->setChecked(true);
        QCOMPARE(int(rc.Debug), 1);
        dialog.loginEdit()->setText(QStringLiteral("serwis"));
        dialog.passwordEdit()->setText(QStringLiteral("a&b\"c"));
        const auto exportButton = dialog.findChildren<QPushButton *>();
        for (QPushButton *b : exportButton) {
            if (b->text() == QLatin1String("Eksportuj"))
                b->click();
        }
        QCOMPARE(sent.fStartType, 2);
        QVERIFY(sent.fSynchronizeTMZ);
        QCOMPARE(sent.fPassword, QStringLiteral("a&b\"c"));

        // Changed but not exported: the next showing goes back to what was exported.
        dialog.startGroup()->button(0)->click();
        dialog.debugBox()->setChecked(false);
        dialog.prepare();
        QCOMPARE(dialog.startGroup()->checkedId(), 2);
        QVERIFY(dialog.debugBox()->isChecked());
        QCOMPARE(int(rc.Debug), 1);
        QCOMPARE(dialog.loginEdit()->text(), QStringLiteral("serwis"));
    }
};

QTEST_MAIN(UploadWindowsTest)
#include "UploadWindowsTest.moc"
