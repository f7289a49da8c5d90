/*
 * Tests the preferences form and the Preferences reader against the settings file edvora.ini and
 * the two text files edvoraHeader.txt and edvoraFooter.txt, all reached by relative path in the
 * current working folder. init() moves into a fresh temporary folder and cleanup() moves back, so
 * each test begins with none of these files. A ScriptedPrompter made in a test collects the
 * messages the code shows, and the tests check its shown list. Forms are driven through their
 * named child controls, and results are checked in the files on disk and through new Preferences
 * objects that read those files.
 */
#include "core/LocaleFormats.h"
#include "settings/AppSettings.h"
#include "settings/Preferences.h"
#include "shell/ui/preferences/TfrmPreferences.h"
#include "widgets/Prompter.h"

#include <QDateEdit>
#include <QFile>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace edvora;

namespace {

// Returns the marker "<missing>" when the file cannot be opened, so a missing file never compares
// equal to an empty one; the first-start test relies on this to require that OK creates both text
// files.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed open is recorded as a test failure, but QVERIFY returns only from this helper, so the
// calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The raw text of a key in the settings file.
QString iniValue(const char *section, const char *key)
{
    // Reads the file anew on each call, relative to the current folder, and gives "<absent>" for a
    // missing key so that a missing key and an empty value stay distinct.
    return IniFile("edvora.ini").value(section, key).value_or("<absent>");
}

// Looks a control up by object name anywhere under the form.
template <typename T>
T *field(const QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(name);
    // qFatal ends the whole test run, so a renamed control fails at once and no test goes on with
    // a null pointer.
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

} // namespace

// QtTest runs each private slot as a test, in declaration order, calling init() before each one
// and cleanup() after it.
class TestPreferences : public QObject {
    Q_OBJECT

private:
    // Replaced in each init(); when the old QTemporaryDir is destroyed, its folder and files are
    // removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The working folder before the first test, restored after each test.
    QString m_oldCurrent;

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the default locale, so dates written through LocaleFormats and numbers from
        // QLocale() in the checks below have the same form on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
        m_oldCurrent = QDir::currentPath();
    }
    // Every test starts in an empty working folder: the first start.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // From here on, every relative file name in the code under test resolves inside the
        // temporary folder.
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup()
    {
        // Leaves the folder before m_dir.reset() deletes it.
        QDir::setCurrent(m_oldCurrent);
        m_dir.reset();
    }

    void firstStartIsSilentAndOkCreatesTheFiles()
    {
        ScriptedPrompter prompter;
        TfrmPreferences form;
        form.show();
        QVERIFY(prompter.shown.isEmpty()); // no header or footer file yet: no error
        // A default-constructed PreferenceValues holds the defaults the form shows on a first
        // start.
        QCOMPARE(form.fieldValues(), PreferenceValues{}); // the settings' defaults
        QCOMPARE(field<QLineEdit>(form, "edtLinesPage")->text(), QStringLiteral("70"));
        QCOMPARE(field<QLineEdit>(form, "edtLineSkip")->text(), QStringLiteral("3"));
        QCOMPARE(field<QSpinBox>(form, "updFeeLastdt")->value(), 25);
        QCOMPARE(field<QDateEdit>(form, "dtpAgeCutOff")->date(), QDate(2015, 4, 30));

        // OK writes even the untouched defaults: both text files exist afterwards, empty, and the
        // lines key holds "70".
        field<QPushButton>(form, "btnOK")->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(readBytes("edvoraHeader.txt"), QByteArray());
        QCOMPARE(readBytes("edvoraFooter.txt"), QByteArray());
        QCOMPARE(iniValue("PgSetUp", "lines"), QStringLiteral("70"));
        QVERIFY(prompter.shown.isEmpty());
    }

    void valuesRoundTripThroughTheFiles()
    {
        ScriptedPrompter prompter;
        {
            TfrmPreferences form;
            form.show();
            field<QLineEdit>(form, "edtOrgnm")->setText("Sainik Vidyalaya, Pune");
            field<QPlainTextEdit>(form, "mmPageHeader")->setPlainText("Affiliated to the Board\nPune 411001");
            field<QPlainTextEdit>(form, "mmPageFooter")->setPlainText("Fees once paid are not refunded");
            field<QDateEdit>(form, "dtpAgeCutOff")->setDate(QDate(2026, 3, 31));
            field<QLineEdit>(form, "edtsession")->setText("4");
            field<QLineEdit>(form, "edtMnthTerm")->setText("3");
            field<QLineEdit>(form, "edtLinesPage")->setText("66");
            // The text is written to the file unchanged, and Preferences later reads it as no
            // number: linesToSkip() gives std::nullopt.
            field<QLineEdit>(form, "edtLineSkip")->setText("x"); // stored as typed
            field<QSpinBox>(form, "updFeeLastdt")->setValue(10);
            field<QLineEdit>(form, "edtCurrency")->setText("₹");
            field<QPushButton>(form, "btnOK")->click();
            QVERIFY(!form.isVisible());
        }
        QVERIFY(prompter.shown.isEmpty());

        QCOMPARE(iniValue("General", "orgnm"), QStringLiteral("Sainik Vidyalaya, Pune"));
        QCOMPARE(iniValue("General", "terms"), QStringLiteral("3"));
        QCOMPARE(iniValue("General", "FeeLastDt"), QStringLiteral("10"));
        QCOMPARE(iniValue("General", "cutoffdate"), LocaleFormats::formatDate(QDate(2026, 3, 31)));
        QCOMPARE(iniValue("PgSetUp", "lines"), QStringLiteral("66"));
        QCOMPARE(iniValue("PgSetUp", "skip"), QStringLiteral("x"));
        QCOMPARE(iniValue("Session", "session"), QStringLiteral("4"));
        // Each memo line is written with a line break after it, the last one included;
        // pageHeader() gives the text back without the final break.
        QCOMPARE(readBytes("edvoraHeader.txt"), QByteArray("Affiliated to the Board\nPune 411001\n"));
        QCOMPARE(readBytes("edvoraFooter.txt"), QByteArray("Fees once paid are not refunded\n"));

        // Other screens read the same values without the form.
        const Preferences prefs;
        QCOMPARE(prefs.schoolName(), QStringLiteral("Sainik Vidyalaya, Pune"));
        QCOMPARE(prefs.pageHeader(), QStringLiteral("Affiliated to the Board\nPune 411001"));
        QCOMPARE(prefs.pageFooter(), QStringLiteral("Fees once paid are not refunded"));
        QCOMPARE(prefs.sessionStartMonth(), 4);
        QCOMPARE(prefs.monthsPerTerm(), 3);
        QCOMPARE(prefs.linesPerPage(), 66);
        QCOMPARE(prefs.linesToSkip(), std::nullopt);
        QCOMPARE(prefs.feeLastDay(), 10);
        QCOMPARE(prefs.ageCutOffDate(), QDate(2026, 3, 31));
        QCOMPARE(prefs.currencySymbol(), QStringLiteral("₹"));
        // The symbol is put before the amount, and the amount is formatted by the default locale
        // with two decimals: 16300 becomes "₹" followed by QLocale().toString(16300.0, 'f', 2).
        QCOMPARE(prefs.currencyText(16300), QStringLiteral("₹") + QLocale().toString(16300.0, 'f', 2));

        // A new form (the next start) shows them again.
        TfrmPreferences again;
        // A form that is never shown already holds the stored values, so the form loads them when
        // it is constructed.
        QCOMPARE(again.fieldValues(), prefs.values());
        QCOMPARE(field<QPlainTextEdit>(again, "mmPageHeader")->toPlainText(),
                 QStringLiteral("Affiliated to the Board\nPune 411001"));
    }

    // Tab in the header or footer box goes on to the next field.
    void tabLeavesTheHeaderAndFooter()
    {
        ScriptedPrompter prompter;
        TfrmPreferences form;
        form.show();
        auto *header = field<QPlainTextEdit>(form, "mmPageHeader");
        header->setFocus();
        // Types with a 40 ms delay between keys, as a user would.
        QTest::keyClicks(header, QStringLiteral("Main Road"), {}, 40);
        QTest::keyClick(header, Qt::Key_Tab, {}, 40);
        QVERIFY(!header->hasFocus());
        // The tab is taken as a move to the next control, not inserted as a character into the
        // text.
        QCOMPARE(header->toPlainText().contains(QLatin1Char('\t')), false);
        // Closes the form without storing anything.
        form.reject();
    }

    void closeKeepsStoredValuesAndNextActivationShowsThem()
    {
        PreferenceValues stored;
        stored.schoolName = "Stored";
        stored.monthsPerTerm = "1";
        // Stores directly through Preferences, without any form, to set up the values the form
        // must load.
        QVERIFY(Preferences().store(stored));
        ScriptedPrompter prompter;
        TfrmPreferences form;
        form.show();
        field<QLineEdit>(form, "edtOrgnm")->setText("Edited");
        field<QLineEdit>(form, "edtMnthTerm")->setText("6");
        // Close hides the form without writing, so the file still holds "Stored" and "1".
        field<QPushButton>(form, "btnClose")->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(Preferences().schoolName(), QStringLiteral("Stored"));
        QCOMPARE(Preferences().monthsPerTerm(), 1);

        // Showing the form again reloads it from the file, so the edits made before Close are
        // dropped.
        form.show();
        QCOMPARE(field<QLineEdit>(form, "edtOrgnm")->text(), QStringLiteral("Stored"));
        QCOMPARE(field<QLineEdit>(form, "edtMnthTerm")->text(), QStringLiteral("1"));
    }

    // An empty stored value means nothing is written to the file, and a typed value of -1 means
    // nothing is typed; the spin box keeps the day between 1 and 31, and a stored value that is
    // not a number gives the default 25.
    void lastFeeDayStaysWithinTheMonth_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("shown");
        QTest::newRow("typed too high") << QString() << 40 << 31;
        QTest::newRow("typed zero") << QString() << 0 << 1;
        QTest::newRow("stored too high") << "45" << -1 << 31;
        QTest::newRow("stored not a number") << "abc" << -1 << 25;
    }
    void lastFeeDayStaysWithinTheMonth()
    {
        QFETCH(QString, stored);
        QFETCH(int, typed);
        QFETCH(int, shown);
        if (!stored.isEmpty())
            QVERIFY(IniFile("edvora.ini").write("General", "FeeLastDt", stored));
        TfrmPreferences form;
        auto *day = field<QSpinBox>(form, "updFeeLastdt");
        if (typed >= 0)
            day->setValue(typed);
        QCOMPARE(day->value(), shown);
        // store() writes the clamped day the spin box shows, and a new Preferences reads the same
        // value: 40 typed is shown, stored and read as 31.
        QVERIFY(form.store());
        QCOMPARE(Preferences().feeLastDay(), shown);
    }

    void headerFileLinesAsAMemoHoldsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("no final break") << QByteArray("One") << QStringList{"One"};
        QTest::newRow("final break") << QByteArray("One\n") << QStringList{"One"};
        QTest::newRow("CR LF") << QByteArray("One\r\nTwo\r\n") << QStringList{"One", "Two"};
        QTest::newRow("blank line kept") << QByteArray("One\n\nTwo\n") << QStringList{"One", "", "Two"};
        QTest::newRow("UTF-8") << QByteArray("Vidyālaya\n") << QStringList{QString::fromUtf8("Vidyālaya")};
    }
    void headerFileLinesAsAMemoHoldsThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        writeBytes("edvoraHeader.txt", bytes);
        QCOMPARE(Preferences().headerLines(), lines);
        // pageHeader() is the lines joined with '\n': an empty file gives an empty string, "One\n"
        // gives "One", and CR LF line ends leave no '\r' behind.
        QCOMPARE(Preferences().pageHeader(), lines.join('\n'));
    }

    void unwritableHeaderReportsAndKeepsEarlierKeys()
    {
        // A folder with the header file's name cannot be opened as a file, so both reading and
        // writing it fail.
        QVERIFY(QDir().mkdir("edvoraHeader.txt")); // a folder where the file should be
        ScriptedPrompter prompter;
        // An existing header that cannot be read is named, at start-up and at
        // every activation; the rest is loaded.
        TfrmPreferences form;
        form.show();
        // One message comes from constructing the form and one from show().
        QCOMPARE(prompter.shown.size(), 2);
        QVERIFY(prompter.lastMessage().startsWith("error: "));
        QVERIFY(prompter.lastMessage().contains("edvoraHeader.txt"));
        // Cleared so that the count below holds only the messages from OK.
        prompter.shown.clear();

        field<QLineEdit>(form, "edtOrgnm")->setText("New Name");
        field<QLineEdit>(form, "edtMnthTerm")->setText("2");
        field<QPushButton>(form, "btnOK")->click();
        // Storing stops at the header file, and OK reports that one failure.
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY(prompter.lastMessage().startsWith("error: "));
        QVERIFY(prompter.lastMessage().contains("edvoraHeader.txt"));
        QVERIFY(form.isVisible()); // stays open
        QCOMPARE(iniValue("General", "orgnm"), QStringLiteral("New Name")); // written before the failure
        // Storing writes in a fixed order: orgnm before the header file and terms after it, so the
        // failure leaves the file with only the earlier keys.
        QCOMPARE(iniValue("General", "terms"), QStringLiteral("<absent>")); // after it: not
        // The footer is written after the header as well, so it is never created.
        QVERIFY(!QFile::exists("edvoraFooter.txt"));
    }
};

// QTEST_MAIN builds main() to run this class; the moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
