// The project dates under a Polish locale: written in one form whatever the locale, read back
// from that form, from the locale's own forms and from what older files hold.
#include "shell/ProjectDates.h"

#include <QLocale>
#include <QTest>

class ProjectDatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void written() { QCOMPARE(FormatProjectDate(QDate(2026, 3, 2)), QStringLiteral("2026-03-02")); }

    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        const QDate day(2026, 3, 2);
        const QLocale system = QLocale::system();
        QTest::newRow("stored form") << "2026-03-02" << day;
        QTest::newRow("stored form with blanks") << " 2026-03-02 " << day;
        QTest::newRow("locale short form") << system.toString(day, QLocale::ShortFormat) << day;
        QTest::newRow("locale long form") << system.toString(day, QLocale::LongFormat) << day;
        QTest::newRow("older Polish form") << "02.03.2026" << day;
        QTest::newRow("without leading zeros") << "2.3.2026" << day;
        QTest::newRow("two-digit year") << "02.03.26" << day;
        QTest::newRow("no month 13") << "2026-13-02" << QDate();
        QTest::newRow("words") << "jutro" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void read()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const std::optional<QDate> parsed = ParseProjectDate(text);
        QCOMPARE(parsed.value_or(QDate()), date);
    }
};

QTEST_GUILESS_MAIN(ProjectDatesTest)
#include "ProjectDatesTest.moc"
