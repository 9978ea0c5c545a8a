// Shows the five live windows fed by the console double with a plan-like sequence (groups
// cycling through a two-phase plan, detectors pulsing, debug text, a display picture, queue
// counters), to look at them as a person would:
//     live_windows_demo [SECONDS]      (default: until closed)
// Not a test: it runs on a real display.
#include "ConsoleDouble.h"

#include "link/DebugQueueWindow.h"
#include "link/DebugScreenWindow.h"
#include "link/MapWindow.h"
#include "link/PaskiWindow.h"
#include "link/VarDebugWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTimer>

namespace {

const char *const GroupNames[] = {"K1", "K2", "K3", "K4", "T1", "T2",
                                  "P1", "P2", "P3", "P4", "S3", "S4"};
const char *const DetectorNames[] = {"DK1", "DK2", "DK3", "DK4", "DK3d", "DK4d", "DT1",  "DT2",
                                     "PP1", "PP2", "PP3", "PP4", "Wej5", "Wej6", "Wej7", "Wej8"};

// A 60 s plan of two phases: K1, K3 (and their trams and crossings) first, K2, K4 then.
quint8 GroupState(int group, int tb)
{
    const int phaseStart =
        (group == 2 || group == 4 || group == 6 || group == 8 || group == 10 || group >= 11) ? 30
                                                                                             : 0;
    const int t = ((tb - phaseStart) % 60 + 60) % 60;
    if (group >= 11) // green arrows: lit or dark
        return t < 20 ? 0x01 : 0x00;
    if (group >= 7) // crossings: green, then red
        return t < 15 ? 0x01 : 0x04;
    if (t < 24)
        return group >= 5 && t > 12 ? 0x04 : 0x01;
    if (t < 27)
        return 0x02;
    if (t < 58)
        return 0x04 | (t > 40 && group <= 4 ? 0x08 : 0); // a demand flag while waiting
    return 0x06;
}

int DetectorState(int detector, int tb)
{
    if (detector >= 9 && detector <= 12) // push buttons: a stored demand
        return (tb + detector * 11) % 60 < 8 ? 8 : 0;
    const int cycle = 5 + detector % 4;
    return (tb + detector * 3) % cycle < 2 ? 1 : ((tb + detector) % 17 == 0 ? 4 : 0);
}

QJsonObject State(int tb)
{
    QByteArray groups, periods, queues;
    for (int g = 1; g <= 12; ++g)
        groups.append(char(GroupState(g, tb)));
    for (int g = 1; g <= 12; ++g)
        periods.append(char(((tb % 60) < 30 ? 0 : 1) + (GroupState(g, tb) & 0x01 ? 2 : 0)));
    QString detectors;
    for (int d = 1; d <= 16; ++d)
        detectors += QString::number(DetectorState(d, tb), 16);
    queues.append(char(3 + tb % 9));
    queues.append(char(tb % 5));
    queues.append(char(12 - tb % 7));
    return {{"s", QJsonObject{{"g", QString::fromLatin1(groups.toHex())},
                              {"ds", detectors},
                              {"o", QString::fromLatin1(periods.toHex())},
                              {"k", QString::fromLatin1(queues.toHex())},
                              {"s", QJsonObject{{"tb", tb},
                                                {"tf", tb % 60},
                                                {"f", (tb % 60) < 30 ? 0 : 1},
                                                {"p", 1}}}}}};
}

QByteArray DisplayPicture(int tb)
{
    QImage image(240, 128, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 160));
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 239, 127);
    p.drawText(QRect(0, 8, 240, 20), Qt::AlignHCenter, QStringLiteral("Zielona - Kasprzaka"));
    p.drawText(QRect(0, 40, 240, 20), Qt::AlignHCenter,
               QStringLiteral("Program PR1  Faza %1").arg((tb % 60) < 30 ? 1 : 2));
    p.drawText(QRect(0, 64, 240, 20), Qt::AlignHCenter, QStringLiteral("TB: %1").arg(tb));
    p.drawText(QRect(0, 100, 240, 20), Qt::AlignHCenter, QStringLiteral("[ Menu ]"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TConsoleDouble controller;
    if (!controller.Listen())
        return 1;
    QJsonArray groups, detectors;
    for (const char *n : GroupNames)
        groups.append(QJsonObject{{"n", n}});
    for (const char *n : DetectorNames)
        detectors.append(QJsonObject{{"n", n}});
    controller.Names = {{"g", groups},
                        {"d", detectors},
                        {"p", QJsonArray{QJsonObject{{"n", "PrZM"}}, QJsonObject{{"n", "Dzienny"}},
                                         QJsonObject{{"n", "Nocny"}}}}};
    QFile map(QStringLiteral(VELMORA_SOURCE_DIR "/examples/skrzyzowanie.svg"));
    if (map.open(QIODevice::ReadOnly))
        controller.MapText = map.readAll();

    TNetConsole2 console;
    console.SetIpAddress(QStringLiteral("127.0.0.1"));
    console.SetPort(controller.Port());
    console.SetAutoReconnect(true);

    QList<QWidget *> windows;
    QObject::connect(&console, &TNetConsole2::connectionStatusChanged, &app, [&](int state) {
        if (state != csConnected || !windows.isEmpty())
            return;
        QStringList names;
        for (const char *n : DetectorNames)
            names << QString::fromLatin1(n);
        const QList<TQueueChannel> channels = {{{1, 5}, {3}, QStringLiteral("KolejkaPolnoc")},
                                               {{2}, {4}, QStringLiteral("KolejkaWschod")},
                                               {{6}, {4}, QStringLiteral("KolejkaZachod")}};
        windows = {new TPaski2(&console, nullptr), new TMapWindow(&console, nullptr),
                   new TfVarDebug(&console, nullptr), new TfDebugScreen(&console, nullptr),
                   new TDebugQueueWindow(&console, channels, names, nullptr)};
        const QRect places[] = {{0, 0, 1100, 680},
                                {1110, 0, 800, 680},
                                {0, 710, 500, 330},
                                {520, 710, 496, 287},
                                {1040, 710, 640, 260}};
        for (int i = 0; i < windows.size(); ++i) {
            windows[i]->move(places[i].topLeft());
            windows[i]->resize(places[i].size());
            windows[i]->show();
        }
    });
    console.Connect();

    int tb = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, &app, [&] {
        ++tb;
        controller.SendMessage(State(tb));
        controller.SendMessage({{"z", QString::fromLatin1(DisplayPicture(tb).toBase64())}});
        if (tb % 3 == 0)
            controller.SendMessage(
                {{"db", QStringLiteral("[%1] faza=%2 licznik_cykli=%3 tryb_tramwaj=1")
                            .arg(tb)
                            .arg((tb % 60) < 30 ? 1 : 2)
                            .arg(tb / 60)}});
    });
    clock.start(argc > 2 ? QByteArray(argv[2]).toInt() : 100);
    if (argc > 1)
        QTimer::singleShot(QByteArray(argv[1]).toInt() * 1000, &app, &QApplication::quit);
    const int result = app.exec();
    qDeleteAll(windows);
    return result;
}
