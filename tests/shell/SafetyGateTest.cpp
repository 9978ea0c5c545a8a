// "Naruszenia bezpieczeństwa" before "Do pliku", "Do pliku CPP" and "Do sterownika": an unsafe
// project shows the window, "Anuluj" (button, Enter or Escape) stops the command with nothing
// written, "Kontynuuj mimo to" lets it go on, and a safe project goes on without the window.
#include "MainWindowFixture.h"

#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/SafetyFindingsModel.h"
#include "shell/SafetyGateDialog.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// Two vehicle groups that must not be green together; the entry program's phase 1 holds both
// unless safe.
void twoGroups(bool safe)
{
    rc.IloscGrup = 2;
    for (int g = 1; g <= 2; ++g) {
        Grupy[g].Nr = quint8(g);
        Grupy[g].Nazwa = g == 1 ? "K1" : "K2";
        Grupy[g].Typ = tgrK;
    }
    TProject &project = GetCurrentProject();
    project.IntergreenMatrix().Resize(2);
    project.IntergreenCorMatrix().Resize(2);
    project.IntergreenMatrix().SetValue(0, 1, 5);
    TProgramWE *entry = Programy.GetProgWE(1);
    entry->IleFaz = 1;
    entry->Fazy[1].Grupy = {};
    SetBit(entry->Fazy[1].Grupy, 0, true);
    SetBit(entry->Fazy[1].Grupy, 1, !safe);
}

} // namespace

class SafetyGateTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { StartTestProgram(); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void cancelStopsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::newRow("Do pliku, Escape") << "PaczkaDoPiku"
                                          << "escape";
        QTest::newRow("Do pliku, Enter") << "PaczkaDoPiku"
                                         << "enter";
        QTest::newRow("Do pliku, Anuluj") << "PaczkaDoPiku"
                                          << "button";
        QTest::newRow("Do pliku CPP, Enter") << "exPlikC"
                                             << "enter";
        QTest::newRow("Do sterownika, Escape") << "exProgram"
                                               << "escape";
    }
    void cancelStopsTheCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QTemporaryDir dir;
        Tm window;
        twoGroups(false);
        window.Session().SetFileName(dir.filePath(QStringLiteral("brama.prg")));

        QStringList lines;
        QString title;
        bool cancelIsDefault = false;
        const auto *seen =
            RunWithWindow<TSafetyGateDialog>(window, command, [&](TSafetyGateDialog &gate) {
                title = gate.windowTitle();
                cancelIsDefault = gate.CancelButton()->isDefault();
                const QAbstractItemModel *model = gate.View()->model();
                for (int p = 0; p < model->rowCount(); ++p) {
                    const QModelIndex program = model->index(p, 0);
                    lines << program.data().toString();
                    for (int r = 0; r < model->rowCount(program); ++r)
                        lines << model->index(r, 0, program).data().toString();
                }
                if (answer == QLatin1String("escape"))
                    QTest::keyClick(gate.View(), Qt::Key_Escape);
                else if (answer == QLatin1String("enter"))
                    QTest::keyClick(gate.View(), Qt::Key_Return);
                else
                    QTest::mouseClick(gate.CancelButton(), Qt::LeftButton);
            });
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Naruszenia bezpieczeństwa"));
        QVERIFY(cancelIsDefault);
        QCOMPARE(lines, (QStringList{
                            "[1] PrWE (1)",
                            "[1] PrWE: faza 1: K1 [1] + K2 [2]: zielone jednocześnie, wymagany 5 s",
                        }));
        // Nothing saved, generated, packed or asked afterwards.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(fScript.asked, QStringList());
        QCOMPARE(fScript.infos, QStringList());
        QCOMPARE(fScript.errors, QStringList());
    }

    // "Kontynuuj mimo to" lets "Do pliku CPP" write its file; a safe project never sees the
    // window. The example project, made unsafe: two groups of its entry program's phase 1 in
    // conflict.
    void goingOn_data()
    {
        QTest::addColumn<bool>("safe");
        QTest::newRow("unsafe, Kontynuuj mimo to") << false;
        QTest::newRow("safe") << true;
    }
    void goingOn()
    {
        QFETCH(bool, safe);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("skrzyzowanie.prg"));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg"), path));
        Tm window;
        window.OpenAtStart(path);
        QCOMPARE(window.Session().FileName(), path);
        if (!safe) {
            const TProgramWE *entry = Programy.GetProgWE(1);
            QList<int> green;
            for (int g = 0; g < rc.IloscGrup && green.size() < 2; ++g)
                if (GetBit(entry->Fazy[1].Grupy, g))
                    green << g;
            QCOMPARE(green.size(), 2);
            GetCurrentProject().IntergreenMatrix().SetValue(green[0], green[1], 5);
        }
        if (safe) {
            window.Command(QStringLiteral("exPlikC"))->trigger();
        } else {
            QVERIFY(RunWithWindow<TSafetyGateDialog>(
                window, QStringLiteral("exPlikC"), [](TSafetyGateDialog &gate) {
                    QTest::mouseClick(gate.ContinueButton(), Qt::LeftButton);
                }));
        }
        QVERIFY2(fScript.errors.isEmpty(), qPrintable(fScript.errors.join(u'\n')));
        QCOMPARE(fScript.infos.size(), 1);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("skrzyzowanie.cpp"))));
    }
};

QTEST_MAIN(SafetyGateTest)
#include "SafetyGateTest.moc"
