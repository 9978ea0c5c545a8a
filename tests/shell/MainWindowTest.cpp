// The main window offscreen: every command with its caption and whether it can run yet, the
// guided steps in the side bar and the pop-up menu, the identification dialog's dates and dirty
// rule, and the settings dialog's pages.
#include "MainWindowFixture.h"

#include "files/ProjectJson.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "settings/Settings.h"
#include "shell/IdProjektuDialog.h"
#include "shell/KonfiguracjaDialog.h"
#include "shell/MainWindow.h"
#include "shell/ProjectDates.h"
#include "shell/ProjectSummaryWidget.h"
#include "shell/SideBarWidget.h"
#include "shell/StartUp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class MainWindowTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { StartTestProgram(); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void commands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        const struct
        {
            const char *name;
            const char *caption;
            bool enabled;
        } rows[] = {
            {"NowyProjekt", "Nowy projekt", true},
            {"OtworzProjekt", "Otwórz projekt ...", true},
            {"ZapiszProjekt", "Zapisz projekt", true},
            {"ZapiszJako", "Zapisz projekt jako ..", true},
            {"Koniec", "Koniec", true},
            {"Identyfikacja", "Identyfikacja projektu", true},
            {"Wyposazenie", "Wyposażenie", true},
            {"Programy", "Programy", false},
            {"Komunikacja", "Komunikacja", false},
            {"Detektory", "Detektory", false},
            {"Grupy", "Grupy", false},
            {"Wyjscia24V", "Wyjścia 24V", false},
            {"TMZ", "Czasy międzyzielone", false},
            {"Programowanie", "Programowanie", false},
            {"KompilacjaProjektu", "Kompilacja projektu", true},
            {"PaczkaDoPiku", "Do pliku", true},
            {"exProgram", "Do sterownika", true},
            {"exPlikC", "Do pliku CPP", true},
            {"impZPaczki", "Ze sterownika", true},
            {"PorownajZPlikiem", "Porównaj z plikiem...", true},
            {"ExportToSimulationFile", "Do pliku symulacji", false},
            {"SCATSImportAction", "Z pliku XML201", true},
            {"ConnectAction", "Połącz ze sterownikiem", true},
            {"debugZmiennych", "Debugowanie zmiennych", false},
            {"debugPaski", "Diagramy stanów", false},
            {"debugScreen", "Display sterownika", false},
            {"debugMapaSvg", "Mapa skrzyżownia", false},
            {"DebugQueuesAction", "Kolejki", false},
            {"alKonfiguracja", "Konfiguracja", true},
            {"UstStrony", "Ustawienia strony ...", true},
            {"PodgladWydruku", "Podgląd wydruku", true},
            {"Drukuj", "Drukuj...", true},
            {"pasekStandard", "Standardowy", true},
            {"Action1", "O ...", true},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << QString::fromUtf8(r.name) << QString::fromUtf8(r.caption)
                                  << r.enabled;
    }
    void commands()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        Tm window;
        QAction *action = window.Command(name);
        QVERIFY2(action, qPrintable(name));
        QCOMPARE(action->text().remove(u'&'), caption);
        // The window is not connected here, so the live commands are off.
        QCOMPARE(action->isEnabled(), enabled);
    }

    void standardShortcuts()
    {
        Tm window;
        QCOMPARE(window.Command(QStringLiteral("NowyProjekt"))->shortcut(),
                 QKeySequence(QKeySequence::New));
        QCOMPARE(window.Command(QStringLiteral("OtworzProjekt"))->shortcut(),
                 QKeySequence(QKeySequence::Open));
        QCOMPARE(window.Command(QStringLiteral("ZapiszProjekt"))->shortcut(),
                 QKeySequence(QKeySequence::Save));
        QCOMPARE(window.Command(QStringLiteral("Koniec"))->shortcut(),
                 QKeySequence(QKeySequence::Quit));
    }

    void stepsInSideBarAndPopup()
    {
        Tm window;
        rc.Menu = 2;
        window.Session().Kreator().MenuStart(false);
        QListWidget *steps = window.SideBar()->StepList();
        QCOMPARE(steps->count(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(steps->item(i)->isHidden(), i > 3);
            QCOMPARE(window.StepsMenu()->actions().at(i)->isVisible(), i <= 3);
        }
        QCOMPARE(steps->item(1)->text(), QStringLiteral("Wyposażenie"));
        QSignalSpy chosen(window.SideBar(), &TSideBarWidget::stepChosen);
        // The step opens its modal window; it is closed at once, unchanged.
        QTimer::singleShot(0, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        Q_EMIT steps->itemActivated(steps->item(2));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 2);
        QCOMPARE(window.SideBar()->TestList()->count(), 4);
    }

    // "Do pliku CPP" needs a saved project; an unsaved one gets the generator's message.
    void cppExportOfUnsavedProject()
    {
        Tm window;
        window.Command(QStringLiteral("exPlikC"))->trigger();
        QCOMPARE(fScript.errors.size(), 1);
        QVERIFY(fScript.infos.isEmpty());
    }

    // The central panel shows the open project and follows New and Open.
    void summaryFollowsTheProject()
    {
        Tm window;
        QVERIFY(window.Summary()->Rows().contains(QStringLiteral("Plik: —")));
        QVERIFY(window.Summary()->Rows().contains(QStringLiteral("Grupy: 0")));

        const QString example = QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg");
        window.OpenAtStart(example);
        QCOMPARE(fScript.errors, QStringList());
        const QStringList rows = window.Summary()->Rows();
        QCOMPARE(rows.size(), 9);
        QCOMPARE(rows.at(0), QStringLiteral("Plik: ") + example);
        QCOMPARE(rows.at(1),
                 QStringLiteral("Miejscowość: ") + GetCurrentProject().Identification().City());
        QVERIFY(rows.contains(QStringLiteral("Grupy: 12")));
        QVERIFY(rows.contains(QStringLiteral("Detektory: 16")));

        fScript.answers = {TAnswer::No};
        window.Command(QStringLiteral("NowyProjekt"))->trigger();
        QCOMPARE(window.Summary()->Rows().at(0), QStringLiteral("Plik: —"));
        QVERIFY(window.Summary()->Rows().contains(QStringLiteral("Grupy: 0")));
    }

    void newCommandRefreshesCaption()
    {
        Tm window;
        SetZmiana(true);
        QVERIFY(window.windowTitle().endsWith(QStringLiteral("[*]")));
        fScript.answers = {TAnswer::No};
        window.Command(QStringLiteral("NowyProjekt"))->trigger();
        QVERIFY(window.windowTitle().endsWith(QStringLiteral(" - []")));
    }

    void identificationDates_data()
    {
        QTest::addColumn<QString>("projectDate");
        QTest::addColumn<QString>("programDate");
        QTest::addColumn<QStringList>("listed");
        const QString good = FormatProjectDate(QDate(2024, 3, 15));
        QTest::newRow("both readable") << good << good << QStringList();
        QTest::newRow("project date broken")
            << "32.13.2024" << good << QStringList{"   Data projektu: 32.13.2024\r\n"};
        QTest::newRow("both broken")
            << "jutro"
            << "" << QStringList{"   Data projektu: jutro\r\n", "   Data programu: \r\n"};
        QTest::newRow("older Polish form") << "15.03.2024" << good << QStringList();
    }
    void identificationDates()
    {
        QFETCH(QString, projectDate);
        QFETCH(QString, programDate);
        QFETCH(QStringList, listed);
        TIdentification &id = GetCurrentProject().Identification();
        id.SetProjectDate(projectDate);
        id.SetProgramDate(programDate);
        TKreator kreator;
        TIdProjektu dialog(GetCurrentProject(), kreator);
        if (listed.isEmpty()) {
            QCOMPARE(dialog.DateMessage(), QString());
            QCOMPARE(dialog.ProjectDate()->date(), QDate(2024, 3, 15));
            return;
        }
        QString expected =
            QStringLiteral("Nie udało się poprawnie odczytać dat zawartych w projekcie: \r\n");
        expected += listed.join(QString()) + QStringLiteral("\r\r") +
                    QStringLiteral("Proszę poprawić daty ręcznie, a następnie zapisać plik");
        QCOMPARE(dialog.DateMessage(), expected);
        // An unreadable date shows as today.
        QCOMPARE(dialog.ProjectDate()->date(), QDate::currentDate());
        dialog.show();
        QCOMPARE(fScript.warnings, QStringList{expected});
    }

    void identificationApply_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("edited field sets the flag") << true << true;
        QTest::newRow("nothing edited leaves it") << false << false;
    }
    void identificationApply()
    {
        QFETCH(bool, edit);
        QFETCH(bool, dirty);
        GetCurrentProject().Identification().SetCity(QStringLiteral("Poznań"));
        GetCurrentProject().Identification().SetNotes(QStringLiteral("uwagi"));
        SetZmiana(false);
        rc.Menu = -1;
        TKreator kreator;
        kreator.MenuStart(true);
        TIdProjektu dialog(GetCurrentProject(), kreator);
        if (edit) {
            QLineEdit *designer = dialog.Field(QStringLiteral("projektant"));
            QVERIFY(designer);
            QTest::keyClicks(designer, QStringLiteral("Jan Kowalski"));
            dialog.Notes()->setPlainText(QStringLiteral("  nowe uwagi \n"));
        }
        dialog.accept();
        const TIdentification &id = GetCurrentProject().Identification();
        QCOMPARE(GetZmiana(), dirty);
        QVERIFY(GetCurrentProject().IsDirty());
        QCOMPARE(id.City(), QStringLiteral("Poznań"));
        QCOMPARE(id.Designer(), edit ? QStringLiteral("Jan Kowalski") : QString());
        QCOMPARE(id.Notes(), edit ? QStringLiteral("nowe uwagi") : QStringLiteral("uwagi"));
        QCOMPARE(id.ProjectDate(), FormatProjectDate(dialog.ProjectDate()->date()));
        QCOMPARE(kreator.Steps()[0].Image, TStepImage::Done);
        QVERIFY(kreator.Steps()[1].Visible);
        QCOMPARE(int(rc.Menu), 0);
    }

    void identificationUnchangedKeepsTheFile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("notes");
        QTest::newRow("dates as project files hold them") << "2026-03-02"
                                                          << "2026-03-02"
                                                          << "Pierwsza linia\r\ndruga linia ";
        // What a machine with another locale wrote is read and stored in the one form.
        QTest::newRow("date in the locale's short form")
            << QLocale::system().toString(QDate(2026, 3, 2), QLocale::ShortFormat) << "2026-03-02"
            << "";
        QTest::newRow("older Polish form") << "02.03.2026"
                                           << "2026-03-02"
                                           << "uwagi";
    }
    void identificationUnchangedKeepsTheFile()
    {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        QFETCH(QString, notes);
        TIdentification &id = GetCurrentProject().Identification();
        id.SetProjectDate(stored);
        id.SetProgramDate(stored);
        id.SetNotes(notes);
        const QByteArray before = SerializeProject(GetCurrentProject());
        TKreator kreator;
        TIdProjektu dialog(GetCurrentProject(), kreator);
        QCOMPARE(dialog.DateMessage(), QString());
        dialog.accept();
        QCOMPARE(id.ProjectDate(), written);
        QCOMPARE(id.ProgramDate(), written);
        QCOMPARE(id.Notes(), notes);
        if (stored == written)
            QCOMPARE(SerializeProject(GetCurrentProject()), before);
    }

    void identificationCancelStoresNothing()
    {
        TKreator kreator;
        TIdProjektu dialog(GetCurrentProject(), kreator);
        QTest::keyClicks(dialog.Field(QStringLiteral("miasto")), QStringLiteral("Bytom"));
        dialog.reject();
        QCOMPARE(GetCurrentProject().Identification().City(), QString());
        QVERIFY(!GetZmiana());
    }

    void settingsDialog()
    {
        Settings() = TSettings::Defaults();
        QVERIFY(PiszIni());
        TfKonfig dialog;
        QCOMPARE(dialog.Pages()->count(), 4);
        QCOMPARE(dialog.KatKompil()->text(), Settings().KatGCC);
        // Auto-save's period follows its check box.
        QVERIFY(dialog.AutoSaveTime()->isEnabled());
        dialog.AutoSave()->setChecked(false);
        QVERIFY(!dialog.AutoSaveTime()->isEnabled());
        dialog.AutoSaveTime()->setValue(12);
        dialog.KatKompil()->setText(fDir.path());
        QSignalSpy changed(&dialog, &TfKonfig::settingsChanged);
        dialog.accept();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(Settings().AutoSaveEnabled, false);
        QCOMPARE(Settings().AutoSaveTime, 12);
        Settings() = TSettings::Defaults();
        CzytajIni();
        QCOMPARE(Settings().KatGCC, fDir.path());
        QCOMPARE(Settings().AutoSaveTime, 12);
    }

    void settingsDialogCancelKeepsFile()
    {
        Settings() = TSettings::Defaults();
        QVERIFY(PiszIni());
        TfKonfig dialog;
        dialog.AutoSaveTime()->setValue(33);
        dialog.reject();
        CzytajIni();
        QCOMPARE(Settings().AutoSaveTime, 5);
    }

    // Every caption fits its control at the window's opening size. Set VELMORA_SHOT_DIR to keep
    // a picture of each window for a look.
    void nothingClipped_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("main window") << 0;
        QTest::newRow("identification") << 1;
        QTest::newRow("settings, files") << 2;
        QTest::newRow("settings, page set-up") << 3;
        QTest::newRow("settings, general") << 4;
    }
    void nothingClipped()
    {
        QFETCH(int, which);
        Tm window;
        TKreator kreator;
        TIdProjektu identification(GetCurrentProject(), kreator);
        QWidget *shown = &window;
        if (which == 1) {
            shown = &identification;
        } else if (which >= 2) {
            shown = &window.Konfiguracja();
            window.Konfiguracja().Pages()->setCurrentIndex(which == 2   ? TfKonfig::PagePliki
                                                           : which == 3 ? TfKonfig::PageWydruk
                                                                        : TfKonfig::PageOgolne);
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QString shots = qEnvironmentVariable("VELMORA_SHOT_DIR");
        if (!shots.isEmpty())
            shown->grab().save(QStringLiteral("%1/%2.png").arg(shots, QTest::currentDataTag()));
        for (QWidget *w : shown->findChildren<QWidget *>()) {
            if (!w->isVisible() ||
                !(qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
                continue;
            const auto *label = qobject_cast<QLabel *>(w);
            if (label && (label->wordWrap() || !label->pixmap().isNull()))
                continue;
            QVERIFY2(w->width() >= w->minimumSizeHint().width(),
                     qPrintable(w->objectName() + u' ' + w->property("text").toString()));
        }
        shown->hide();
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
