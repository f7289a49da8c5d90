#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "settings/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace edvora;
namespace K = edvora::SettingKeys;

class TestSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString freshPath(const QString &name) const { return m_dir.filePath(name); }
    static QString readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::India)); }

    void missingFileGivesEveryDefault()
    {
        const ScopedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
        const AppSettings settings(freshPath("absent.ini"));
        QCOMPARE(settings.text(K::Host), QStringLiteral("localhost"));
        QCOMPARE(settings.text(K::Database), QStringLiteral("edvora1"));
        QCOMPARE(settings.text(K::UserId), QStringLiteral("root"));
        QCOMPARE(settings.text(K::Password), QString());
        QCOMPARE(settings.text(K::ApiKey), QStringLiteral("*****"));
        QCOMPARE(settings.text(K::SmsSender), QStringLiteral("TXTLCL"));
        QCOMPARE(settings.text(K::Debug), QString());
        QCOMPARE(settings.integer(K::LastStudentId), 1);
        QCOMPARE(settings.integer(K::LastAdmissionId), 1);
        QCOMPARE(settings.integer(K::LastAdmissionXIId), 1);
        QCOMPARE(settings.integer(K::LastSubjectId), 0);
        QCOMPARE(settings.text(K::SchoolName), QString());
        QCOMPARE(settings.text(K::MonthsPerTerm), QString());
        QCOMPARE(settings.integer(K::FeeLastDay), 25);
        QCOMPARE(settings.date(K::AgeCutOffDate), QDate(2015, 4, 30));
        QCOMPARE(settings.text(K::TimetableCopied), QStringLiteral("copied"));
        QCOMPARE(settings.integer(K::DaysPerWeek), 6);
        QCOMPARE(settings.integer(K::PeriodsPerDay), 6);
        QCOMPARE(settings.integer(K::TimetableTeachers), 10);
        QCOMPARE(settings.integer(K::TimetableClasses), std::nullopt);
        QCOMPARE(settings.text(K::PageLines), QStringLiteral("70"));
        QCOMPARE(settings.text(K::PageSkipLines), QStringLiteral("3"));
        QCOMPARE(settings.text(K::SessionStartMonth), QString());
        QCOMPARE(settings.date(K::AdmitExamDate), QDate(2026, 12, 13));
        QCOMPARE(settings.time(K::AdmitExamTime), QTime(9, 30));
        QCOMPARE(settings.time(K::AdmitReportingTime), QTime(9, 30));
        QVERIFY(!QFile::exists(settings.path())); // reading never creates the file
    }

    void integerThatIsNotWholeGivesDefault_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << "42" << 42;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("fraction") << "4.5" << 25;
        QTest::newRow("word") << "twenty" << 25;
        QTest::newRow("empty") << "" << 25;
    }
    void integerThatIsNotWholeGivesDefault()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        const QString path = freshPath("integer.ini");
        QVERIFY(WriteIniKey(path, "General", "FeeLastDt", stored));
        QCOMPARE(AppSettings(path).integer(K::FeeLastDay), expected);
    }

    void writesGoThroughAndKeepWhatWeDoNotKnow()
    {
        const QString path = freshPath("school.ini");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("; kept by the school's IT person\r\n"
                       "[Connection]\r\nHost=server1\r\nFavourite=blue\r\n"
                       "[Custom]\r\nAnything=at all\r\n");
        }
        const AppSettings first(path);
        const AppSettings second(path);
        QCOMPARE(second.text(K::Host), QStringLiteral("server1"));

        QVERIFY(first.setInteger(K::LastStudentId, 1235));
        QVERIFY(first.setInteger(K::DaysPerWeek, 5));
        QCOMPARE(second.integer(K::LastStudentId), 1235); // seen at once through another handle
        QCOMPARE(second.integer(K::DaysPerWeek), 5);

        const QString text = readAll(path);
        QVERIFY(text.contains("No of days=5"));       // key with spaces written as named
        QVERIFY(text.contains("Favourite=blue"));     // unknown key kept
        QVERIFY(text.contains("Anything=at all"));    // unknown section kept
        QVERIFY(text.contains("kept by the school")); // comment kept
        QCOMPARE(second.text(K::Host), QStringLiteral("server1"));
    }

    void firstWriteCreatesTheFile()
    {
        const QString path = freshPath("new.ini");
        QVERIFY(!QFile::exists(path));
        QVERIFY(WriteIniKey(path, "General", "orgnm", "St. Mary's School"));
        QCOMPARE(AppSettings(path).text(K::SchoolName), QStringLiteral("St. Mary's School"));
    }

    void datesAndTimesRoundTripInShortFormat()
    {
        const AppSettings settings(freshPath("dates.ini"));
        QVERIFY(settings.setDate(K::AgeCutOffDate, QDate(2026, 3, 31)));
        QVERIFY(settings.setTime(K::AdmitExamTime, QTime(10, 15)));
        QCOMPARE(settings.date(K::AgeCutOffDate), QDate(2026, 3, 31));
        QCOMPARE(settings.time(K::AdmitExamTime), QTime(10, 15));
        QCOMPARE(settings.file().text("General", "cutoffdate", {}), LocaleFormats::formatDate(QDate(2026, 3, 31)));
        QVERIFY(LocaleFormats::shortDateFormat().contains("yyyy"));

        QVERIFY(WriteIniKey(settings.path(), "General", "cutoffdate", "not a date"));
        QCOMPARE(settings.date(K::AgeCutOffDate), QDate(2015, 4, 30));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
