// The yardstick of bench_startup: an empty Qt main window built like velmora, which quits after
// its first paint when VELMORA_QUIT_AFTER_PAINT is set.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

class TBareWindow : public QMainWindow
{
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
    TBareWindow window;
    window.resize(1100, 720);
    window.show();
    return QApplication::exec();
}
