// The SCATS import options dialog: which boxes the user may combine.

#include "import/SCATSImportDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class tst_SCATSImportDialog : public QObject
{
    Q_OBJECT

private:
    // Enabled and checked state of every box and name field, one letter pair per box:
    // groups, phases, transitions, matrix, phase program, group program, then E/e for the
    // two name fields. Upper case enabled / checked, lower case not.
    static QString State(const TSCATSImportWindow &w)
    {
        QString s;
        for (const QCheckBox *box : {w.GroupsBox(), w.PhasesBox(), w.TransitionsBox(),
                                     w.MatrixBox(), w.PhaseProgramBox(), w.GroupProgramBox()}) {
            s += box->isEnabled() ? QLatin1Char('E') : QLatin1Char('e');
            s += box->isChecked() ? QLatin1Char('C') : QLatin1Char('c');
            s += QLatin1Char(' ');
        }
        s += w.PhaseProgramName()->isEnabled() ? QLatin1Char('E') : QLatin1Char('e');
        s += w.GroupProgramName()->isEnabled() ? QLatin1Char('E') : QLatin1Char('e');
        return s;
    }

private Q_SLOTS:
    void opensWithEverythingChecked()
    {
        TSCATSImportWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Import z pliku SCATS"));
        QCOMPARE(w.GroupsBox()->text(), QStringLiteral("Grupy"));
        QCOMPARE(w.TransitionsBox()->text(), QStringLiteral("Przejścia międzyfazowe"));
        QCOMPARE(w.MatrixBox()->text(), QStringLiteral("Tablica czasów międzyzielonych"));
        QCOMPARE(w.PhaseProgramName()->text(), QStringLiteral("S_ProgF"));
        QCOMPARE(w.GroupProgramName()->text(), QStringLiteral("S_ProgG"));
        bool titleFound = false;
        for (const QLabel *label : w.findChildren<QLabel *>())
            titleFound |= label->text() == QStringLiteral("Wybierz elementy do zaimportowania");
        QVERIFY(titleFound);
        // The phase program is forced while phases are imported.
        QCOMPARE(State(w), QStringLiteral("EC EC EC EC eC EC EE"));
        const TSCATSImportOptions o = w.Options();
        QVERIFY(o.ImportGroups && o.ImportPhases && o.ImportPhasesTransitions &&
                o.ImportIntergreenMatrix && o.CreatePhaseProgram && o.CreateGroupProgram);
        QVERIFY(!o.ImportDetectors);
    }

    void clicks_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("state");
        QTest::newRow("unchecking Grupy unchecks and disables phases, transitions, matrix")
            << QStringList{"groups"} << "Ec ec ec ec EC EC EE";
        QTest::newRow("checking Grupy again leaves them unchecked")
            << QStringList{"groups", "groups"} << "EC Ec ec Ec EC EC EE";
        QTest::newRow("unchecking Fazy frees the phase program and drops transitions")
            << QStringList{"phases"} << "EC Ec ec EC EC EC EE";
        QTest::newRow("phase program can then be dropped, its name follows")
            << QStringList{"phases", "phaseProgram"} << "EC Ec ec EC Ec EC eE";
        QTest::newRow("checking Fazy forces the phase program, transitions stay off")
            << QStringList{"phases", "phaseProgram", "phases"} << "EC EC Ec EC eC EC EE";
        QTest::newRow("transitions alone can be dropped")
            << QStringList{"transitions"} << "EC EC Ec EC eC EC EE";
        QTest::newRow("group program name follows its box")
            << QStringList{"groupProgram"} << "EC EC EC EC eC Ec Ee";
        QTest::newRow("matrix alone can be dropped")
            << QStringList{"matrix"} << "EC EC EC Ec eC EC EE";
    }
    void clicks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, state);
        TSCATSImportWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QHash<QString, QCheckBox *> boxes = {
            {"groups", w.GroupsBox()},
            {"phases", w.PhasesBox()},
            {"transitions", w.TransitionsBox()},
            {"matrix", w.MatrixBox()},
            {"phaseProgram", w.PhaseProgramBox()},
            {"groupProgram", w.GroupProgramBox()},
        };
        for (const QString &name : clicks)
            QTest::mouseClick(boxes.value(name), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(State(w), state);
    }

    void importButtonAcceptsAndCarriesTheOptions()
    {
        TSCATSImportWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.PhasesBox(), Qt::LeftButton, {}, QPoint(5, 5));
        w.GroupProgramName()->setText(QStringLiteral("Moj"));
        QPushButton *importuj = nullptr;
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("Importuj"))
                importuj = b;
        }
        QVERIFY(importuj);
        QTest::mouseClick(importuj, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const TSCATSImportOptions o = w.Options();
        QVERIFY(o.ImportGroups);
        QVERIFY(!o.ImportPhases);
        QVERIFY(!o.ImportPhasesTransitions);
        QVERIFY(o.CreatePhaseProgram);
        QCOMPARE(o.GroupProgramName, QStringLiteral("Moj"));
    }

    void cancelRejects()
    {
        TSCATSImportWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("Anuluj"))
                QTest::mouseClick(b, Qt::LeftButton);
        }
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(tst_SCATSImportDialog)
#include "SCATSImportDialogTest.moc"
