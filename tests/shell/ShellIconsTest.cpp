// The shell's drawn pictures: drawn at the size asked for, in their colours, greyed when
// disabled, and drawn once per size.
#include "shell/ShellIcons.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

class ShellIconsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawnAtTheSizeAskedFor_data()
    {
        QTest::addColumn<QIcon>("icon");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("colour"); // inside the outline, off every mark:
        QTest::addColumn<QPointF>("at");    // where, as fractions of the size
        const QPointF discTop(0.5, 0.2);
        const QColor green(0x2e, 0x9d, 0x48);
        for (const int size : {16, 20, 64}) {
            const QByteArray s = QByteArray::number(size);
            QTest::newRow("step not done " + s)
                << StepIcon(TStepImage::NotDone) << size << QColor(0xf2, 0xf2, 0xf2) << discTop;
            QTest::newRow("step done " + s)
                << StepIcon(TStepImage::Done) << size << green << discTop;
            QTest::newRow("step error " + s)
                << StepIcon(TStepImage::Error) << size << QColor(0xcc, 0x2b, 0x2b) << discTop;
            QTest::newRow("connected " + s) << ConnectionIcon(1) << size << green << discTop;
            QTest::newRow("disconnected " + s)
                << ConnectionIcon(2) << size << QColor(0xb0, 0xb0, 0xb0) << discTop;
            QTest::newRow("connecting " + s)
                << ConnectionIcon(3) << size << QColor(0xe8, 0xb0, 0x1a) << discTop;
            QTest::newRow("application " + s)
                << ApplicationIcon() << size << QColor(0x1f, 0x4e, 0x79) << QPointF(0.15, 0.5);
        }
        QTest::newRow("unknown connection state")
            << ConnectionIcon(7) << 16 << QColor(0xb0, 0xb0, 0xb0) << discTop;
    }
    void drawnAtTheSizeAskedFor()
    {
        QFETCH(QIcon, icon);
        QFETCH(int, size);
        QFETCH(QColor, colour);
        QFETCH(QPointF, at);
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.availableSizes().isEmpty());
        const QImage image = icon.pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        const QColor top = image.pixelColor(int(size * at.x()), int(size * at.y()));
        QVERIFY2(qAbs(top.red() - colour.red()) <= 2 && qAbs(top.green() - colour.green()) <= 2 &&
                     qAbs(top.blue() - colour.blue()) <= 2 && top.alpha() == 255,
                 qPrintable(top.name(QColor::HexArgb)));
        // The corners lie outside the outline.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        // A size asked for again is not drawn again.
        QCOMPARE(icon.pixmap(size, size).cacheKey(), icon.pixmap(size, size).cacheKey());
    }

    void disabledIsGrey()
    {
        const QImage image =
            StepIcon(TStepImage::Done).pixmap(QSize(20, 20), QIcon::Disabled).toImage();
        QCOMPARE(image.size(), QSize(20, 20));
        bool painted = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                QVERIFY(c.red() == c.green() && c.green() == c.blue());
                painted = painted || c.alpha() > 0;
            }
        QVERIFY(painted);
    }

    void nothingForAnEmptySize()
    {
        QVERIFY(StepIcon(TStepImage::Done).pixmap(QSize(0, 0)).isNull());
    }
};

QTEST_MAIN(ShellIconsTest)
#include "ShellIconsTest.moc"
