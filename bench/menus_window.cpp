// The second yardstick of bench_startup: a Qt main window with what velmora's main window shows
// at start (the same menus, tool bar, side bar panels, status bar and summary), built from a
// static list and with no project, settings or console behind it. It quits after its first
// paint when VELMORA_QUIT_AFTER_PAINT is set.
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>

namespace {

struct TMenu
{
    const char *title;
    QStringList entries; // "-" is a separator, ">" opens a submenu until "<"
};

const QList<TMenu> Menus = {
    {"&Plik",
     {"&Nowy projekt", "&Otwórz projekt ...", "&Zapisz projekt", "Zapisz projekt &jako ..", "-",
      "&Ustawienia strony ...", "Podgląd &wydruku", "&Drukuj...", "-", "&Koniec"}},
    {"P&rojekt",
     {"Identyfikacja projektu", "Wyposażenie", "Programy", "Komunikacja", "Detektory", "Grupy",
      "Wyjścia 24V", "Czasy międzyzielone", "Programowanie"}},
    {"P&rogram sterownika",
     {"&Kompilacja projektu", ">&Eksport", "Do pliku", "Do sterownika", "Do pliku CPP",
      "Do pliku symulacji", "<", ">&Import", "Ze sterownika", "Z pliku XML201", "<"}},
    {"&Testowanie",
     {"&Połącz ze sterownikiem", "-", "Debugowanie zmiennych", "Display sterownika",
      "Diagramy stanów", "Mapa skrzyżownia", "Kolejki"}},
    {"&Narzędzia", {"&Konfiguracja"}},
    {"&Widok", {">&Paski narzędzi", "&Standardowy", "<"}},
    {"Pomo&c", {"&O ..."}},
};

class TMenusWindow : public QMainWindow
{
public:
    TMenusWindow()
    {
        for (const TMenu &m : Menus) {
            QMenu *menu = menuBar()->addMenu(QString::fromUtf8(m.title));
            QMenu *target = menu;
            for (const QString &entry : m.entries) {
                if (entry == QLatin1String("-"))
                    target->addSeparator();
                else if (entry.startsWith(QLatin1Char('>')))
                    target = menu->addMenu(entry.mid(1));
                else if (entry == QLatin1String("<"))
                    target = menu;
                else
                    target->addAction(entry);
            }
        }
        QStyle *style = QApplication::style();
        QToolBar *tools = addToolBar(QStringLiteral("Standardowy"));
        for (QStyle::StandardPixmap pixmap :
             {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
              QStyle::SP_DriveNetIcon, QStyle::SP_FileDialogDetailedView})
            tools->addAction(style->standardIcon(pixmap), QString());

        auto *panels = new QToolBox;
        auto *steps = new QListWidget;
        steps->addItems(Menus[1].entries);
        panels->addItem(steps, QStringLiteral("Programowanie"));
        auto *tests = new QListWidget;
        tests->addItems(Menus[3].entries.mid(2, 4));
        panels->addItem(tests, QStringLiteral("Testowanie"));
        auto *dock = new QDockWidget(QStringLiteral("Kreator projektu"), this);
        dock->setWidget(panels);
        addDockWidget(Qt::LeftDockWidgetArea, dock);

        setCentralWidget(new QLabel(QStringLiteral("Projekt")));
        statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Rozłączony")));
        statusBar()->addPermanentWidget(new QLabel);
        setWindowTitle(QStringLiteral("Generator oprogramowania sterownika Velmor v1.11 - []"));
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !fPainted) {
            fPainted = true;
            if (qEnvironmentVariableIsSet("VELMORA_QUIT_AFTER_PAINT"))
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QMainWindow::event(event);
    }

private:
    bool fPainted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TMenusWindow window;
    window.resize(1100, 720);
    window.show();
    return QApplication::exec();
}
