/*
 * Tests AppSettings, the INI file behind the program's settings: defaults for missing or
 * unreadable keys, writes that change only the affected line and keep every other byte, refusal of
 * values or damaged files that cannot be kept, owner-only permissions, and how
 * connectionFromSettings turns a Host list into cluster servers. Every test writes its own file
 * under one temporary folder and reads it back through fresh AppSettings handles or as raw bytes.
 * WriteIniKey and settings.file() store raw text below the typed accessors, which lets tests plant
 * values such as a word where a number belongs.
 */
#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "db/ConnectionParams.h"
#include "settings/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace edvora;
namespace K = edvora::SettingKeys;

class TestSettings : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run; a file name reused across the data rows of a test carries over
    // from row to row unless the test overwrites it.
    QTemporaryDir m_dir;
    // Only builds a path and deletes nothing, so a file is fresh only if no earlier test or row
    // used the same name.
    QString freshPath(const QString &name) const { return m_dir.filePath(name); }
    // Gives an empty array when the file cannot be opened, so a missing file compares equal to
    // empty content.
    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Truncates and checks that every byte was written, so the file holds exactly the raw content
    // given, including bytes an INI writer would never produce.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    static QString readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    // Fixes the default locale so that locale-dependent date and time text is the same on every
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::India)); }

    void missingFileGivesEveryDefault()
    {
        // Pins the clock so the exam date and both time defaults, which follow the clock, can be
        // compared exactly.
        const ScopedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
        const AppSettings settings(freshPath("absent.ini"));
        QCOMPARE(settings.text(K::Host), QStringLiteral("localhost"));
        QCOMPARE(settings.text(K::Database), QStringLiteral("edvora1"));
        QCOMPARE(settings.text(K::UserId), QStringLiteral("root"));
        // An empty password and an empty Debug are the defaults themselves, not a sign that the
        // key was missing.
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
        // TimetableClasses has no default, so integer() gives an empty optional rather than a
        // number.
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
        // Only a whole number, negative included, is accepted; "4.5", a word or empty text all
        // fall back to the default 25, so a fraction is never truncated to 4 and an empty value is
        // never read as 0.
        QTest::newRow("fraction") << "4.5" << 25;
        QTest::newRow("word") << "twenty" << 25;
        QTest::newRow("empty") << "" << 25;
    }
    void integerThatIsNotWholeGivesDefault()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        const QString path = freshPath("integer.ini");
        // FeeLastDt is the stored name read back as K::FeeLastDay.
        QVERIFY(WriteIniKey(path, "General", "FeeLastDt", stored));
        QCOMPARE(AppSettings(path).integer(K::FeeLastDay), expected);
    }

    void writesGoThroughAndKeepWhatWeDoNotKnow()
    {
        const QString path = freshPath("school.ini");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Host sits in [Connection] beside a key and a section AppSettings has no name for,
            // plus a comment line; all three must survive a rewrite.
            file.write("; kept by the school's IT person\r\n"
                       "[Connection]\r\nHost=server1\r\nFavourite=blue\r\n"
                       "[Custom]\r\nAnything=at all\r\n");
        }
        const AppSettings first(path);
        // second reads Host before first writes, so any value held from that first read would make
        // the checks below fail.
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
        // The date is stored as LocaleFormats' short date text, not ISO, and that format carries a
        // four-digit year so the century is never lost.
        QVERIFY(settings.setDate(K::AgeCutOffDate, QDate(2026, 3, 31)));
        QVERIFY(settings.setTime(K::AdmitExamTime, QTime(10, 15)));
        QCOMPARE(settings.date(K::AgeCutOffDate), QDate(2026, 3, 31));
        QCOMPARE(settings.time(K::AdmitExamTime), QTime(10, 15));
        QCOMPARE(settings.file().text("General", "cutoffdate", {}), LocaleFormats::formatDate(QDate(2026, 3, 31)));
        QVERIFY(LocaleFormats::shortDateFormat().contains("yyyy"));

        // Text that cannot be read as a date gives the default, the same as a missing key, rather
        // than an invalid QDate.
        QVERIFY(WriteIniKey(settings.path(), "General", "cutoffdate", "not a date"));
        QCOMPARE(settings.date(K::AgeCutOffDate), QDate(2015, 4, 30));
    }
    void writeChangesOneLineAndKeepsEveryOtherByte()
    {
        const QString path = freshPath("bytes.ini");
        // The file mixes leading bytes, a comment, a lowercase section name, Host in another case
        // with spaces round the equals sign, a line with no equals sign, repeated keys, a blank
        // line, and a last line with trailing spaces and no line ending.
        const QByteArray before = "\xEF\xBB\xBF; school copy\r\n"
                                  "[connection]\r\n"
                                  "HOST = old\r\n"
                                  "a line without an equals sign\r\n"
                                  "Host=server1\r\n"
                                  "Favourite=blue\r\n"
                                  "Favourite=green\r\n"
                                  "\r\n"
                                  "[Custom]\r\n"
                                  "Anything =  at all ";
        writeFile(path, before);
        const AppSettings settings(path);
        QCOMPARE(settings.text(K::Host), QStringLiteral("server1")); // the last of a repeated key counts
        // Reading trims the spaces round key and value and matches the key in any case.
        QCOMPARE(settings.file().text("Custom", "anything", {}), QStringLiteral("at all"));

        QVERIFY(settings.setText(K::Host, "server2"));
        QVERIFY(settings.setText(K::Database, "edvora7"));
        QVERIFY(settings.setText(K::SchoolName, "St. Mary's"));
        QVERIFY(settings.file().write("Custom", "Added", "x"));
        // Only the last Host line changes; Database goes after the section's last key line and
        // before the blank line, the unterminated last line gains CRLF before Custom's new key,
        // and the missing General section is added at the end, all with the file's own CRLF
        // endings.
        QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBF; school copy\r\n"
                                             "[connection]\r\n"
                                             "HOST = old\r\n"
                                             "a line without an equals sign\r\n"
                                             "Host=server2\r\n"
                                             "Favourite=blue\r\n"
                                             "Favourite=green\r\n"
                                             "Database=edvora7\r\n"
                                             "\r\n"
                                             "[Custom]\r\n"
                                             "Anything =  at all \r\n"
                                             "Added=x\r\n"
                                             "[General]\r\n"
                                             "orgnm=St. Mary's\r\n"));

        // Connection matches the lowercase section, and only the Database line goes; the blank
        // line and both Favourite lines stay as they were.
        QVERIFY(settings.file().remove("Connection", "Database"));
        QVERIFY(!readBytes(path).contains("Database"));
        QVERIFY(readBytes(path).contains("Favourite=blue\r\nFavourite=green\r\n\r\n[Custom]"));
    }

    void valueThatCannotBeKeptIsRefused_data()
    {
        QTest::addColumn<QString>("value");
        // Each row carries a NUL, a line feed or a carriage return; the line feed row shows how
        // such a value would add a new section and key to the file.
        QTest::newRow("NUL") << QStringLiteral("before") + QChar(0) + QStringLiteral("after");
        QTest::newRow("line feed") << QStringLiteral("x\n[Connection]\nDatabase=other");
        QTest::newRow("carriage return") << QStringLiteral("x\ry");
    }
    void valueThatCannotBeKeptIsRefused()
    {
        QFETCH(QString, value);
        const QString path = freshPath("refuse.ini");
        writeFile(path, "[General]\norgnm=Old\nsid=5\n");
        QString error;
        // The error names section and key, and the file stays byte for byte as it was, so refusal
        // comes before anything is written.
        QVERIFY(!AppSettings(path).file().write("General", "orgnm", value, &error));
        QVERIFY2(error.contains("General/orgnm"), qPrintable(error));
        QCOMPARE(readBytes(path), QByteArray("[General]\norgnm=Old\nsid=5\n"));
    }

    void damagedFileIsNamedWithItsLineAndNeverRewritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        QTest::newRow("missing bracket") << QByteArray("; ok\n[Connection\nDatabase=other\n") << 2;
        // The explicit length 22 keeps the bytes after the embedded NUL, where a constructor given
        // only the string would stop.
        QTest::newRow("NUL byte") << QByteArray("[Connection]\nHost=a\0b\n", 22) << 2;
        QTest::newRow("not UTF-8") << QByteArray("[Connection]\nDatabase=edvora1\nHost=\xff\xfe\n") << 3;
        QTest::newRow("binary garbage") << QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00", 9) << 1;
    }
    void damagedFileIsNamedWithItsLineAndNeverRewritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        const QString path = freshPath("damaged.ini");
        writeFile(path, content);
        const AppSettings settings(path);
        const QString problem = settings.check();
        QVERIFY2(problem.startsWith(path + QStringLiteral(" line %1: ").arg(line)), qPrintable(problem));
        // No value is given even where the key sits before the fault, as Database does in the
        // UTF-8 row, and neither write nor remove touches the file.
        QVERIFY(!settings.file().value("Connection", "Database"));
        QString error;
        QVERIFY(!settings.file().write("Connection", "Database", "edvora1", &error));
        // write fails with exactly the text check() gives, path and line included.
        QCOMPARE(error, problem);
        QVERIFY(!settings.file().remove("Connection", "Host"));
        QCOMPARE(readBytes(path), content);
    }

    void fileIsOwnerOnlyOnceReadOrWritten()
    {
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const QString path = freshPath("secret.ini");
        writeFile(path, "[Connection]\nPassword=secret\n");
        // The file starts readable by group and others; reading it once through AppSettings must
        // remove those bits.
        QFile::setPermissions(path, ownerOnly | others);
        QCOMPARE(AppSettings(path).text(K::Password), QStringLiteral("secret"));
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());

        const QString created = freshPath("created.ini");
        // A file created by its first write gets owner-only permissions as well.
        QVERIFY(WriteIniKey(created, "Connection", "Password", "secret"));
        QCOMPARE(QFile::permissions(created) & others, QFileDevice::Permissions());
    }

    void hostMayListTheServersOfACluster_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("alternates");
        QTest::newRow("one server, as before") << "Host=schoolserver\n" << "schoolserver" << 3306 << QStringList();
        QTest::newRow("one server on Port") << "Host=schoolserver\nPort=3310\n" << "schoolserver" << 3310 << QStringList();
        // Host is split on commas with spaces trimmed and empty entries dropped; the first entry
        // gives host and port, and the rest become alternates as host:port, each taking Port, or
        // 3306 when Port is absent, if it names no port of its own.
        QTest::newRow("three servers") << "Host=db1, db2,db3\n" << "db1" << 3306 << QStringList{"db2:3306", "db3:3306"};
        QTest::newRow("ports of their own") << "Host=10.0.0.1:4410, 10.0.0.2:4420 ,10.0.0.3\nPort=3307\n"
                                            << "10.0.0.1" << 4410 << QStringList{"10.0.0.2:4420", "10.0.0.3:3307"};
        QTest::newRow("empty entries skipped") << "Host=db1,, ,db2\n" << "db1" << 3306 << QStringList{"db2:3306"};
    }

    void hostMayListTheServersOfACluster()
    {
        QFETCH(QString, lines);
        const QString path = freshPath("cluster.ini");
        writeFile(path, ("[Connection]\nPrivateServer=no\n" + lines).toUtf8());
        const edvora::ConnectionParams params = edvora::connectionFromSettings(AppSettings(path));
        QTEST(params.host, "host");
        QTEST(params.port, "port");
        QTEST(params.alternates, "alternates");
        // servers() holds the primary followed by each alternate, one entry per server.
        QCOMPARE(params.servers().size(), params.alternates.size() + 1);
    }

    void writeToReadOnlyFolderIsReported()
    {
        // Root ignores folder permissions, so the refusal this test expects cannot happen there.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString path = dir.filePath("edvora.ini");
        writeFile(path, "[General]\nlaststid=7\n");
        // Only the folder loses write permission; the file keeps its own, so the expected failure
        // comes from writing into the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QString error;
        const bool written = AppSettings(path).file().write("General", "laststid", "8", &error);
        // Permission is restored before the checks, because a failing QVERIFY returns at once and
        // QTemporaryDir could not then clear the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!written);
        // The error begins with "cannot write" followed by the full path.
        QVERIFY2(error.startsWith("cannot write " + path), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
