// The live windows against the loopback console double, offscreen, with shortened delays.
#include "ConsoleDouble.h"

#include "link/DebugQueueWindow.h"
#include "link/DebugScreenWindow.h"
#include "link/VarDebugWindow.h"
#include "support/ScriptedQuestions.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

QByteArray Bmp(const QColor &colour)
{
    QImage image(240, 128, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QTableWidgetItem *CountCell(TDebugQueueWindow &w, int row)
{
    return w.QueuesGrid()->item(row, TDebugQueueWindow::Count);
}

} // namespace

class LiveWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fDouble = std::make_unique<TConsoleDouble>();
        QVERIFY(fDouble->Listen());
        fConsole = ConnectedConsole(*fDouble);
        QVERIFY(fConsole);
        fLog = {};
        fQuestions = std::make_unique<TQuestionsScope>(fLog);
    }

    void cleanup()
    {
        fQuestions.reset();
        fConsole.reset();
        fDouble.reset();
    }

    void debugTextPauseAndLimit()
    {
        auto *w = new TfVarDebug(fConsole.get(), nullptr);
        QPointer<TfVarDebug> guard(w);
        w->show();
        QTRY_VERIFY(!fDouble->MessagesWith(QStringLiteral("rdb")).isEmpty());
        fDouble->SendMessage({{"db", "pierwsza"}});
        QTRY_COMPARE(w->DebugMemo()->toPlainText(), QStringLiteral("pierwsza"));
        w->PauseButton()->setChecked(true);
        fDouble->SendMessage({{"db", "w pauzie"}});
        QTest::qWait(100);
        w->PauseButton()->setChecked(false);
        fDouble->SendMessage({{"db", "druga"}});
        QTRY_COMPARE(w->DebugMemo()->toPlainText(), QStringLiteral("pierwsza\ndruga"));

        for (int i = 0; i < TfVarDebug::MaxLines + 5; ++i)
            fConsole->OnDebug().Raise(QStringLiteral("linia %1").arg(i));
        QCOMPARE(w->DebugMemo()->blockCount(), TfVarDebug::MaxLines);
        QVERIFY(w->DebugMemo()->toPlainText().endsWith(
            QStringLiteral("linia %1").arg(TfVarDebug::MaxLines + 4)));

        fDouble->CloseClient();
        QTRY_VERIFY(w->LinkStatusLabel()->isVisibleTo(w));
        QCOMPARE(w->LinkStatusLabel()->text(), QStringLiteral("Brak połączenia"));
        QTRY_COMPARE(fConsole->ConnectionState(), csConnected);
        QVERIFY(!w->LinkStatusLabel()->isVisibleTo(w));
        fDouble->SendMessage({{"db", "po powrocie"}});
        QTRY_VERIFY(w->DebugMemo()->toPlainText().endsWith(QStringLiteral("po powrocie")));

        w->close();
        QTRY_VERIFY(guard.isNull());
        QTRY_COMPARE(fDouble->Messages.last().value("rdb").toInt(-1), 0);
        QCOMPARE(fConsole->OnDebug().Count(), 0);
    }

    void displayPictureAndClicks()
    {
        auto *w = new TfDebugScreen(fConsole.get(), nullptr);
        QPointer<TfDebugScreen> guard(w);
        w->show();
        QCOMPARE(w->DisplayImage()->size(), QSize(476, 245));
        QTRY_VERIFY(!fDouble->MessagesWith(QStringLiteral("rz")).isEmpty());

        fDouble->SendMessage({{"z", QString::fromLatin1(Bmp(Qt::red).toBase64())}});
        QTRY_VERIFY(!w->Picture().isNull());
        QCOMPARE(w->DisplayImage()->grab().toImage().pixelColor(238, 122), QColor(Qt::red));
        fDouble->SendMessage({{"z", QString::fromLatin1(QByteArray("garbage").toBase64())}});
        QTest::qWait(100);
        QCOMPARE(w->Picture().pixelColor(0, 0), QColor(Qt::red));

        QTest::mouseClick(w->DisplayImage(), Qt::LeftButton, {}, QPoint(238, 122));
        QTRY_VERIFY(!fDouble->MessagesWith(QStringLiteral("sc")).isEmpty());
        const QJsonObject click = fDouble->MessagesWith(QStringLiteral("sc")).last();
        QCOMPARE(click.value("sc").toObject().value("x").toInt(), 120);
        QCOMPARE(click.value("sc").toObject().value("y").toInt(), 64);

        w->close();
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(fConsole->OnControllerDisplay().Count(), 0);
    }

    void queueValues_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sentIndex"); // -1: nothing sent, an error shown
        QTest::newRow("third set to 7") << QStringList{"A", "B", "C"} << 2 << "7" << 2;
        QTest::newRow("not a number") << QStringList{"A", "B", "C"} << 1 << "abc" << -1;
        QTest::newRow("emptied") << QStringList{"A", "B", "C"} << 1 << "" << -1;
        QTest::newRow("blanks only") << QStringList{"A", "B", "C"} << 2 << "  " << -1;
        QTest::newRow("duplicate name keeps own row")
            << QStringList{"K", "K", "C"} << 1 << "5" << 1;
    }

    void queueValues()
    {
        QFETCH(QStringList, names);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, sentIndex);
        QList<TQueueChannel> channels;
        for (const QString &name : names)
            channels.append({{1, 99}, {2}, name});
        TDebugQueueWindow w(fConsole.get(), channels, {QStringLiteral("D1"), QStringLiteral("D2")},
                            nullptr);
        w.show();
        QCOMPARE(w.QueuesGrid()->rowCount(), names.size());
        QCOMPARE(w.QueuesGrid()->item(0, TDebugQueueWindow::InDetectors)->text(),
                 QStringLiteral("D1,99"));
        QCOMPARE(w.QueuesGrid()->item(0, TDebugQueueWindow::OutDetectors)->text(),
                 QStringLiteral("D2"));

        fDouble->SendMessage({{"s", QJsonObject{{"k", "030405"}}}});
        QTRY_COMPARE(CountCell(w, 2)->text(), QStringLiteral("5"));

        // Typed as the engineer does: F2 on the cell, the old value replaced, Enter.
        QTableWidget *grid = w.QueuesGrid();
        grid->setCurrentCell(row, TDebugQueueWindow::Count);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits a finished edit from the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(CountCell(w, row)->text(), typed);
        QTest::qWait(100);
        const QList<QJsonObject> sent = fDouble->MessagesWith(QStringLiteral("skol"));
        if (sentIndex < 0) {
            QVERIFY(sent.isEmpty());
            QCOMPARE(fLog.errors,
                     QStringList{
                         QStringLiteral("'%1' nie jest poprawną wartością całkowitą.").arg(typed)});
        } else {
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent[0]["skol"]["k"].toInt(), sentIndex);
            QCOMPARE(sent[0]["skol"]["v"].toInt(), typed.toInt());
            QVERIFY(fLog.errors.isEmpty());
        }
    }

    void queueWindowOutlivesTheProjectsList()
    {
        auto channels = std::make_unique<QList<TQueueChannel>>();
        channels->append({{1}, {2}, QStringLiteral("A")});
        TDebugQueueWindow w(fConsole.get(), *channels, {}, nullptr);
        channels.reset();
        fDouble->SendMessage({{"s", QJsonObject{{"k", "09"}}}});
        QTRY_COMPARE(CountCell(w, 0)->text(), QStringLiteral("9"));
        QCOMPARE(w.QueuesGrid()->item(0, TDebugQueueWindow::InDetectors)->text(),
                 QStringLiteral("1"));
    }

private:
    std::unique_ptr<TConsoleDouble> fDouble;
    std::unique_ptr<TNetConsole2> fConsole;
    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
};

QTEST_MAIN(LiveWindowsTest)
#include "LiveWindowsTest.moc"
