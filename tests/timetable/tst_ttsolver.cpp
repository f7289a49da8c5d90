// The clash-free timetable: generated schools written through the wizard and
// checked by a checker of this test's own (straight SQL on what was written,
// against the assignments, weekly periods and unavailable slots), the
// explanations when no timetable exists, and that failure or cancel leave
// the old timetable whole.

#include "TestDatabase.h"

#include "settings/AppSettings.h"
#include "timetable/logic/ClashFreeGenerator.h"
#include "timetable/logic/TimetableChecks.h"
#include "timetable/logic/TimetableSize.h"
#include "timetable/logic/TimetableWizard.h"
#include "timetable/logic/WeeklyPeriods.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace edvora;

Q_DECLARE_METATYPE(GenerationInput)

namespace {

// Runs the statements in order on one query and stops at the first that fails, so later statements
// are skipped. It returns that statement's first 200 characters plus the driver's error, or an
// empty string when all succeed. Callers compare the result with QString(), so a failure shows up
// as the message of the QCOMPARE.
QString execAll(QSqlDatabase db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &sql : statements)
        if (!query.exec(sql))
            return sql.left(200) + QStringLiteral(": ") + query.lastError().text();
    return {};
}

// Returns the first column of the first row. If the query fails or yields no row, it returns the
// query's last error text instead, so a caller's toInt() or string comparison fails visibly rather
// than reading a missing value.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant(query.lastError().text());
}

// Gives each result row as its values joined by single spaces, in the order the query returns
// them. A failed query comes back as a one-element list holding the error, so a checker reports it
// instead of seeing an empty, clean-looking result.
QStringList rows(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    QStringList lines;
    if (!query.exec(sql))
        return {query.lastError().text()};
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        lines << values.join(QLatin1Char(' '));
    }
    return lines;
}

// Folds the whole of ttable into one string of CCODE:DAY:PERIOD:TEACHER:SID entries ordered by
// SLNO. Comparing this string before and after a wizard run shows whether any row was written,
// changed or removed. GROUP_CONCAT with ORDER BY and SEPARATOR is MySQL syntax.
QString timetable(QSqlDatabase db)
{
    return scalar(db, QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', CCODE, DAY, PERIOD, TEACHER, SID) "
                                     "ORDER BY SLNO SEPARATOR ' ') FROM ttable"))
        .toString();
}

// A school written into the tables: classes 1..classes, each with `subjects`
// subjects of its own teacher, teachers shared between neighbouring classes,
// some (class, subject) pairs with a second teacher, a few teachers not free
// on a morning; every class but the last with stored weekly periods that
// leave `freePerClass` slots free.
struct SchoolPlan {
    // Classes are numbered 1..classes, and the number is also their CLCODE.
    int classes;
    int days;
    // Periods per day, so a week has days * periods slots.
    int periods;
    // Subject count; the subject ids are 101..100+subjects.
    int subjects;
    // Each teacher of a subject takes this many consecutive classes of it.
    int classesPerTeacher;
    // Slots each class with stored periods leaves empty.
    int freePerClass;
    // Seeds QRandomGenerator, so the same plan always yields the same school.
    quint32 seed;
};

QStringList schoolStatements(const SchoolPlan &plan)
{
    QRandomGenerator random(plan.seed);
    QStringList classRows, subjectRows, teacherRows, subdetRows, classdetRows, periodRows, unavailRows;
    const int weekSlots = plan.days * plan.periods;
    // Teachers with room to spare may be away half a day.
    const bool roomy = plan.classesPerTeacher * (weekSlots / plan.subjects + 1) + plan.periods <= weekSlots * 3 / 4;
    for (int c = 1; c <= plan.classes; ++c)
        classRows << QStringLiteral("(%1, 'C%1', 'Class %1')").arg(c);
    // SLNO runs on across all subjects, keeping each subdet/classdet pair unique.
    int slno = 0;
    // The teacher counter is never reset, so every subject gets its own teachers and TIDs run 1,
    // 2, 3... across the whole school.
    int teacher = 0;
    for (int s = 1; s <= plan.subjects; ++s) {
        const int sid = 100 + s;
        subjectRows << QStringLiteral("(%1, 1, 'Subject %1')").arg(sid);
        // Remembers this subject's first teacher, so that teacher - 1 below is always a teacher of
        // the same subject.
        const int firstTeacher = teacher + 1;
        for (int c = 1; c <= plan.classes; ++c) {
            // A new teacher starts every classesPerTeacher classes: with 2, classes 1-2 share one
            // teacher and classes 3-4 the next.
            if ((c - 1) % plan.classesPerTeacher == 0) {
                ++teacher;
                teacherRows << QStringLiteral("(%1, 'Teacher %1', 'T%1', 'P')").arg(teacher);
                // About one teacher in six is made unavailable. Each of periods 1..periods/2 gets
                // its own randomly drawn day, and the rows are inserted with INSERT IGNORE below.
                if (roomy && random.bounded(6) == 0)
                    for (int p = 1; p <= plan.periods / 2; ++p)
                        unavailRows << QStringLiteral("(%1, %2, %3)").arg(teacher).arg(1 + random.bounded(plan.days)).arg(p);
            }
            // The subdet row ties teacher to subject; the classdet row with the same SLNO ties
            // that assignment to class c.
            subdetRows << QStringLiteral("(%1, %2, %3)").arg(++slno).arg(teacher).arg(sid);
            classdetRows << QStringLiteral("(%1, %2)").arg(slno).arg(c);
            // Now and then a colleague of the same subject may teach it too.
            if (teacher > firstTeacher && random.bounded(4) == 0) {
                subdetRows << QStringLiteral("(%1, %2, %3)").arg(++slno).arg(teacher - 1).arg(sid);
                classdetRows << QStringLiteral("(%1, %2)").arg(slno).arg(c);
            }
        }
    }
    // Weekly periods: a share of (week - free) with the first subjects heavier.
    for (int c = 1; c < plan.classes; ++c) {
        // The loop stops before the last class, so that class has no ttperiods rows and must fall
        // back to an even share.
        int left = weekSlots - plan.freePerClass;
        for (int s = 1; s <= plan.subjects; ++s) {
            // The last subject takes whatever is left, so each stored class totals exactly
            // weekSlots - freePerClass. For a 6x8 week with 6 free slots and 8 subjects: 42/8 = 5,
            // subjects 1-2 get 6, subjects 3-7 get 5, and subject 8 gets the remaining 42-37 = 5.
            // The min keeps a share from going negative.
            const int periods = s == plan.subjects ? left : std::min(left, (weekSlots - plan.freePerClass) / plan.subjects + (s <= 2 ? 1 : 0));
            left -= periods;
            periodRows << QStringLiteral("(%1, %2, %3)").arg(c).arg(100 + s).arg(periods);
        }
    }
    QStringList statements{
        QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES ") + classRows.join(QLatin1Char(',')),
        QStringLiteral("INSERT INTO submast (SID, CID, DESCR) VALUES ") + subjectRows.join(QLatin1Char(',')),
        QStringLiteral("INSERT INTO teacher (TID, DESCR, ABNAME, ABS) VALUES ") + teacherRows.join(QLatin1Char(',')),
        QStringLiteral("INSERT INTO subdet (SLNO, TID, SID) VALUES ") + subdetRows.join(QLatin1Char(',')),
        QStringLiteral("INSERT INTO classdet (SLNO, CID) VALUES ") + classdetRows.join(QLatin1Char(','))};
    // With a single class there are no period rows, and an INSERT with an empty VALUES list would
    // fail; the same holds below for a school with no unavailable teachers.
    if (!periodRows.isEmpty())
        statements << QStringLiteral("INSERT INTO ttperiods (CCODE, SID, PERIODS) VALUES ") + periodRows.join(QLatin1Char(','));
    if (!unavailRows.isEmpty())
        statements << QStringLiteral("INSERT IGNORE INTO ttunavail (TID, DAY, PERIOD) VALUES ") + unavailRows.join(QLatin1Char(','));
    return statements;
}

// The checker: every breach of the hard rules in what is in ttable, as text.
QStringList hardRuleBreaches(QSqlDatabase db, int days, int periods)
{
    QStringList breaches;
    // Each row a query returns becomes one line prefixed by its label. Breaches are therefore
    // listed in the order of the add calls below, which the tests compare exactly.
    const auto add = [&](const QString &what, const QString &sql) {
        for (const QString &row : rows(db, sql))
            breaches << what + QStringLiteral(": ") + row;
    };
    add(QStringLiteral("outside the week"),
        QStringLiteral("SELECT CCODE, DAY, PERIOD FROM ttable WHERE DAY NOT BETWEEN 1 AND %1 OR PERIOD NOT BETWEEN 1 AND %2")
            .arg(days).arg(periods));
    add(QStringLiteral("class twice in a slot"),
        QStringLiteral("SELECT CCODE, DAY, PERIOD FROM ttable GROUP BY CCODE, DAY, PERIOD HAVING COUNT(*) > 1"));
    add(QStringLiteral("teacher twice in a slot"),
        QStringLiteral("SELECT TEACHER, DAY, PERIOD FROM ttable GROUP BY TEACHER, DAY, PERIOD HAVING COUNT(*) > 1"));
    // A lesson counts as assigned only when a subdet row for that teacher and subject is joined by
    // SLNO to a classdet row for that class.
    add(QStringLiteral("teacher not assigned"),
        QStringLiteral("SELECT t.CCODE, t.SID, t.TEACHER FROM ttable t WHERE NOT EXISTS (SELECT 1 FROM subdet s "
                       "JOIN classdet c ON c.SLNO = s.SLNO WHERE s.TID = t.TEACHER AND s.SID = t.SID AND c.CID = t.CCODE)"));
    add(QStringLiteral("teacher not free"),
        QStringLiteral("SELECT t.TEACHER, t.DAY, t.PERIOD FROM ttable t JOIN ttunavail u ON u.TID = t.TEACHER "
                       "AND u.DAY = t.DAY AND u.PERIOD = t.PERIOD"));
    // Stored weekly periods exactly.
    add(QStringLiteral("weekly periods"),
        QStringLiteral("SELECT p.CCODE, p.SID, p.PERIODS, COUNT(t.SLNO) FROM ttperiods p LEFT JOIN ttable t "
                       "ON t.CCODE = p.CCODE AND t.SID = p.SID GROUP BY p.CCODE, p.SID, p.PERIODS "
                       "HAVING COUNT(t.SLNO) <> p.PERIODS"));
    // A class without stored periods: its assigned subjects share the week,
    // no two differing by more than one period, and the week is full.
    add(QStringLiteral("even share"),
        QStringLiteral("SELECT a.CID, MIN(a.n), MAX(a.n), SUM(a.n) FROM (SELECT c.CID, s.SID, "
                       "(SELECT COUNT(*) FROM ttable t WHERE t.CCODE = c.CID AND t.SID = s.SID) n "
                       "FROM classdet c JOIN subdet s ON s.SLNO = c.SLNO "
                       "WHERE c.CID NOT IN (SELECT CCODE FROM ttperiods) GROUP BY c.CID, s.SID) a "
                       "GROUP BY a.CID HAVING MAX(a.n) - MIN(a.n) > 1 OR SUM(a.n) <> %1")
            .arg(days * periods));
    // The weekly-periods check uses a LEFT JOIN, so a stored subject with no lessons counts 0 and
    // is reported. The even-share check counts every assigned subject of a class without stored
    // periods, including those with no lessons.
    return breaches;
}

} // namespace

// Every test slot starts from empty tables and a fresh settings file through init(). The database
// itself is created once for the whole run.
class TestTtSolver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void checkerSeesEachBreach();
    void generatedSchoolsKeepTheHardRules_data();
    void generatedSchoolsKeepTheHardRules();
    void softRulesHeldWhereTheWeekAllows();
    void weeklyPeriodsDefaultToAnEvenShare();
    void wizardAsksOnlyTheWeekWithoutClashes();
    void impossibleSchoolsAreExplained_data();
    void impossibleSchoolsAreExplained();
    void failureAndCancelKeepTheOldTimetable();

private:
    QSqlDatabase db() const { return m_db.connection(); }
    // Answers the two questions (days, then periods) and then generates. The && chain stops at the
    // first rejected answer, so generate runs only after both are accepted. The empty progress
    // callback is passed as {}.
    bool runWizard(const ClashFreeGenerator &generator, int days, int periods, TimetableWizard::Outcome *outcome,
                   QString *error);

    TestDatabase m_db;
    // Holds the settings file, which init() deletes and recreates for each test.
    QTemporaryDir m_dir;
    std::unique_ptr<AppSettings> m_settings;
};

void TestTtSolver::initTestCase()
{
    QString error;
    QVERIFY2(m_db.create(QStringLiteral("ttsolver"), &error), qPrintable(error));
}

void TestTtSolver::init()
{
    // Empties every table the tests write, so no school or timetable carries over between slots.
    QCOMPARE(execAll(db(), {QStringLiteral("DELETE FROM ttable"), QStringLiteral("DELETE FROM subdet"),
                            QStringLiteral("DELETE FROM classdet"), QStringLiteral("DELETE FROM ttperiods"),
                            QStringLiteral("DELETE FROM ttunavail"), QStringLiteral("DELETE FROM teacher"),
                            QStringLiteral("DELETE FROM submast"), QStringLiteral("DELETE FROM clmast")}),
             QString());
    // Removing the file means settings written by an earlier test, such as DaysPerWeek or
    // TimetableMaxInARow, do not reach the next one.
    QFile::remove(m_dir.filePath(QStringLiteral("edvora.ini")));
    m_settings = std::make_unique<AppSettings>(m_dir.filePath(QStringLiteral("edvora.ini")));
}

bool TestTtSolver::runWizard(const ClashFreeGenerator &generator, int days, int periods,
                             TimetableWizard::Outcome *outcome, QString *error)
{
    TimetableWizard wizard(*m_settings);
    // The method is set first, since it decides which questions next() answers.
    wizard.setMethod(TimetableWizard::Method::WithoutClashes);
    return wizard.next(QString::number(days), error) && wizard.next(QString::number(periods), error)
           && wizard.generate(db(), generator, {}, outcome, error);
}

void TestTtSolver::checkerSeesEachBreach()
{
    // Two classes, one subject each, taught by teachers 1 and 2, a week of
    // 1 day x 2 periods; class 1 stored at 2 periods, class 2 by even share.
    QCOMPARE(execAll(db(), schoolStatements({2, 1, 2, 1, 1, 0, 1})), QString());
    // This plan can randomly give class 2 a second teacher (teacher 1, as its colleague).
    // Replacing subdet and classdet fixes exactly one teacher per class, and the single ttunavail
    // row makes teacher 2 away in day 1, period 2.
    QCOMPARE(execAll(db(), {QStringLiteral("DELETE FROM ttunavail"), QStringLiteral("INSERT INTO ttunavail VALUES (2, 1, 2)"),
                            QStringLiteral("DELETE FROM subdet"), QStringLiteral("DELETE FROM classdet"),
                            QStringLiteral("INSERT INTO subdet (SLNO, TID, SID) VALUES (1, 1, 101), (2, 2, 101)"),
                            QStringLiteral("INSERT INTO classdet (SLNO, CID) VALUES (1, 1), (2, 2)")}),
             QString());
    // Replaces ttable with the given tuples of (CCODE, DAY, PERIOD, TEACHER, SID) and runs the
    // checker for a 1x2 week. A failed insert is returned as the only entry.
    const auto breaches = [this](const QString &rows) {
        const QStringList sql{QStringLiteral("DELETE FROM ttable"),
                              QStringLiteral("INSERT INTO ttable (CCODE, DAY, PERIOD, TEACHER, SID) VALUES ") + rows};
        const QString failed = execAll(db(), sql);
        return failed.isEmpty() ? hardRuleBreaches(db(), 1, 2) : QStringList{failed};
    };
    // Class 2 is taught by teacher 2, who is away in period 2.
    QCOMPARE(breaches(QStringLiteral("(1,1,1,1,101),(1,1,2,1,101),(2,1,1,2,101),(2,1,2,2,101)")),
             QStringList{QStringLiteral("teacher not free: 2 1 2")});
    // Teacher 1 now also takes class 2 in period 1: it is twice in that slot and not assigned to
    // class 2. Teacher 2 is still taught in its away period. Both classes keep 2 lessons, so no
    // count breach appears.
    QCOMPARE(breaches(QStringLiteral("(1,1,1,1,101),(1,1,2,1,101),(2,1,1,1,101),(2,1,2,2,101)")),
             (QStringList{QStringLiteral("teacher twice in a slot: 1 1 1"), QStringLiteral("teacher not assigned: 2 101 1"),
                          QStringLiteral("teacher not free: 2 1 2")}));
    // Class 1 has a duplicate row and a row in period 3, so it has 3 lessons against its stored 2.
    // Class 2 has 1 lesson where a full week of 2 is expected (min 1, max 1, sum 1).
    QCOMPARE(breaches(QStringLiteral("(1,1,1,1,101),(1,1,1,1,101),(1,1,3,1,101),(2,1,1,2,101)")),
             (QStringList{QStringLiteral("outside the week: 1 1 3"), QStringLiteral("class twice in a slot: 1 1 1"),
                          QStringLiteral("teacher twice in a slot: 1 1 1"), QStringLiteral("weekly periods: 1 101 2 3"),
                          QStringLiteral("even share: 2 1 1 1")}));
    // Class 1 has only 1 of its 2 stored periods.
    QCOMPARE(breaches(QStringLiteral("(1,1,1,1,101),(2,1,1,2,101),(2,1,2,2,101)")),
             (QStringList{QStringLiteral("teacher not free: 2 1 2"), QStringLiteral("weekly periods: 1 101 2 1")}));
}

void TestTtSolver::generatedSchoolsKeepTheHardRules_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("subjects");
    QTest::addColumn<int>("classesPerTeacher");
    QTest::addColumn<int>("freePerClass");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("small, full week") << 3 << 5 << 6 << 5 << 2 << 0 << 1u;
    // In the first two rows roomy is true, so some teachers are unavailable. In the third row
    // roomy is false, so none are.
    QTest::newRow("12 classes, free periods") << 12 << 6 << 8 << 8 << 4 << 6 << 2u;
    QTest::newRow("20 classes, busy teachers") << 20 << 6 << 8 << 9 << 6 << 0 << 3u;
    // A 2x3 week of 6 slots, where each of the 4 classes has its own teacher for its one subject.
    QTest::newRow("one subject a class") << 4 << 2 << 3 << 1 << 1 << 0 << 4u;
}

void TestTtSolver::generatedSchoolsKeepTheHardRules()
{
    QFETCH(int, classes);
    QFETCH(int, days);
    QFETCH(int, periods);
    QFETCH(int, subjects);
    QFETCH(int, classesPerTeacher);
    QFETCH(int, freePerClass);
    QFETCH(quint32, seed);
    QCOMPARE(execAll(db(), schoolStatements({classes, days, periods, subjects, classesPerTeacher, freePerClass, seed})),
             QString());

    ClashFreeSolver::Options options;
    options.minPolishSeconds = 0.2;
    TimetableWizard::Outcome outcome;
    QString error;
    QVERIFY2(runWizard(ClashFreeGenerator(options), days, periods, &outcome, &error), qPrintable(error));

    QCOMPARE(hardRuleBreaches(db(), days, periods), QStringList());
    // Full classes are full; the last class (even share) always is.
    const int expectedRows = (classes - 1) * (days * periods - freePerClass) + days * periods;
    QCOMPARE(outcome.rows, expectedRows);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ttable")).toInt(), expectedRows);

    // The editing screen's validation, with the sizes the wizard kept, finds
    // no clash and covers every teacher of the timetable.
    const TimetableSize size = TimetableSize::fromSettings(*m_settings);
    QCOMPARE(size.days, days);
    QCOMPARE(size.periods, periods);
    QCOMPARE(size.classes, std::optional<int>(classes));
    // The teacher count used for validation must reach the highest teacher id that actually
    // appears in ttable.
    QCOMPARE(size.teachers, scalar(db(), QStringLiteral("SELECT MAX(TEACHER) FROM ttable")).toInt());
    QStringList lines;
    // Reuses the editing screen's clash check with the kept sizes, so any clash line would show up
    // in lines.
    QVERIFY(TimetableChecks(db()).duplicates(size.days, size.periods, size.teachers, &lines, &error));
    QCOMPARE(lines, QStringList());
}

void TestTtSolver::softRulesHeldWhereTheWeekAllows()
{
    // Six classes of five subjects with five periods each over a week of
    // 5 days x 5 periods; teachers with two classes: every subject can be
    // once a day and nobody teaches more than four in a row.
    QCOMPARE(execAll(db(), schoolStatements({6, 5, 5, 5, 2, 5, 9})), QString());
    // Here roomy holds (2*(25/5+1)+5 = 17 <= 18), so random unavailable slots may exist. Deleting
    // them leaves the soft rules room to be met.
    QCOMPARE(execAll(db(), {QStringLiteral("DELETE FROM ttunavail")}), QString());
    TimetableWizard::Outcome outcome;
    QString error;
    QVERIFY2(runWizard(ClashFreeGenerator(), 5, 5, &outcome, &error), qPrintable(error));
    QCOMPARE(hardRuleBreaches(db(), 5, 5), QStringList());
    // No class has the same subject twice on one day.
    QCOMPARE(rows(db(), QStringLiteral("SELECT CCODE, SID, DAY FROM ttable GROUP BY CCODE, SID, DAY HAVING COUNT(*) > 1")),
             QStringList());
    // An empty notice means no soft-rule breach was reported.
    QCOMPARE(outcome.notice, QString());

    // Where the week does not allow them, the breaches are told: one class
    // with its one teacher all of a 3-period day, at most 1 in a row.
    init();
    // A single class gets no stored periods, so its one subject fills all 3 slots with one
    // teacher. With at most 1 in a row, periods 2 and 3 are the 2 periods beyond the limit.
    QCOMPARE(execAll(db(), schoolStatements({1, 1, 3, 1, 1, 0, 9})), QString());
    QVERIFY(m_settings->setInteger(SettingKeys::TimetableMaxInARow, 1));
    ClashFreeSolver::Options quick;
    quick.minPolishSeconds = 0.1;
    QVERIFY2(runWizard(ClashFreeGenerator(quick), 1, 3, &outcome, &error), qPrintable(error));
    QCOMPARE(outcome.notice, QStringLiteral("No teacher has two classes at once. Not every wish could be kept: 0 lessons "
                                            "of a subject more than once a day, 0 lessons on a teacher's crowded days, "
                                            "2 periods beyond 1 in a row."));
}

void TestTtSolver::weeklyPeriodsDefaultToAnEvenShare()
{
    QCOMPARE(execAll(db(), schoolStatements({2, 6, 8, 7, 1, 0, 5})), QString());
    // Deleting ttperiods makes class 1 fall back to an even share.
    QCOMPARE(execAll(db(), {QStringLiteral("DELETE FROM ttperiods"),
                            // a subject with stored periods but nobody assigned any more
                            QStringLiteral("INSERT INTO submast (SID, CID, DESCR) VALUES (120, 1, 'Music')")}),
             QString());
    WeeklyPeriods periods(db());
    QVector<WeeklyPeriods::SubjectPeriods> subjects;
    bool stored = true;
    QString error;
    // 48 slots over 7 subjects: 48/7 = 6 remainder 6, so six subjects get 7 and the last gets 6.
    // stored is false because no rows exist yet.
    QVERIFY2(periods.forClass(1, 48, &subjects, &stored, &error), qPrintable(error));
    QVERIFY(!stored);
    QStringList shown;
    for (const auto &subject : subjects)
        shown << QStringLiteral("%1=%2").arg(subject.name).arg(subject.periods);
    QCOMPARE(shown.join(QLatin1Char(' ')), QStringLiteral("Subject 101=7 Subject 102=7 Subject 103=7 Subject 104=7 "
                                                          "Subject 105=7 Subject 106=7 Subject 107=6"));

    subjects[0].periods = 10;
    subjects[6].periods = 0;
    subjects.append({120, QStringLiteral("Music"), 2});
    // Saving stores the edited shares, including a 0 and a Music row for subject 120 that no
    // teacher is assigned. After reloading, stored is true and Music is the eighth entry.
    QVERIFY2(periods.save(1, subjects, &error), qPrintable(error));
    QVERIFY(periods.forClass(1, 48, &subjects, &stored, &error));
    QVERIFY(stored);
    QCOMPARE(subjects.size(), 8);
    QCOMPARE(subjects[0].periods, 10);
    QCOMPARE(subjects[7].name, QStringLiteral("Music"));

    subjects[0].periods = -1;
    // A negative share is rejected, and the error names the subject.
    QVERIFY(!periods.save(1, subjects, &error));
    QCOMPARE(error, QStringLiteral("The periods of Subject 101 cannot be below 0."));

    // Music is stored for class 1 but nobody may teach it there.
    GenerationInput input;
    input.days = 6;
    input.periods = 8;
    // Builds the solver input from the database, including Music's stored periods for class 1, so
    // the solver names the subject nobody can teach.
    QVERIFY2(periods.fillInput(&input, &error), qPrintable(error));
    const ClashFreeSolver::Result result = ClashFreeSolver::solve(input, {});
    QCOMPARE(result.status, ClashFreeSolver::Status::Impossible);
    QCOMPARE(result.reasons, QStringList{QStringLiteral("Nobody is assigned to teach Music in class 1")});
}

void TestTtSolver::wizardAsksOnlyTheWeekWithoutClashes()
{
    TimetableWizard wizard(*m_settings);
    QString error;
    QVERIFY(wizard.next(QStringLiteral("6"), &error));
    // Setting the method returns the wizard to step 1, even after a question has been answered.
    wizard.setMethod(TimetableWizard::Method::WithoutClashes); // back to the first question
    QCOMPARE(wizard.step(), 1);
    QVERIFY(wizard.next(QStringLiteral("5"), &error));
    QCOMPARE(wizard.question(), QStringLiteral("Number of periods available ?"));
    // Without clashes the wizard asks only for days and periods, so the second question is the
    // last and offers Finish.
    QVERIFY(wizard.isLastStep());
    QCOMPARE(wizard.nextCaption(), QStringLiteral("&Finish"));
    wizard.back();
    QCOMPARE(wizard.step(), 1);
    // Going back keeps the answer already given.
    QCOMPARE(wizard.answerText(), QStringLiteral("5"));
    wizard.setMethod(TimetableWizard::Method::Rotation);
    QVERIFY(wizard.next(QStringLiteral("5"), &error));
    QCOMPARE(wizard.step(), 2);
}

void TestTtSolver::impossibleSchoolsAreExplained_data()
{
    QTest::addColumn<GenerationInput>("input");
    QTest::addColumn<QStringList>("reasons");

    GenerationInput school;
    school.days = 6;
    school.periods = 6;
    school.classNames = {{1, QStringLiteral("VI-A")}, {2, QStringLiteral("VII-A")}, {3, QStringLiteral("Class VII-B")}};
    school.teacherNames = {{1, QStringLiteral("Mr. X")}, {2, QStringLiteral("Mrs. Y")}, {3, QStringLiteral("Mr. Z")}};
    school.subjectNames = {{10, QStringLiteral("Mathematics")}, {11, QStringLiteral("English")},
                           {12, QStringLiteral("Science")}};

    GenerationInput overfull = school;
    // Each need reads as (class, subject, periods, allowed teachers), as the expected reasons
    // show. Class 1 needs 20+20 = 40 against a 6x6 week of 36 slots.
    overfull.needs = {{1, 10, 20, {1}}, {1, 11, 20, {2}}, {2, 10, 10, {3}}};
    QTest::newRow("class needs more than the week")
        << overfull << QStringList{QStringLiteral("Class VI-A needs 40 periods of teaching but only 36 slots exist")};

    GenerationInput busy = school;
    // Mr. X alone can take 20+18 = 38. Class 3's 6 periods can go to Mrs. Y, so they are not
    // counted against him.
    busy.needs = {{1, 10, 20, {1}}, {2, 11, 18, {1}}, {3, 12, 6, {1, 2}}};
    QTest::newRow("teacher over the week")
        << busy << QStringList{QStringLiteral("Mr. X is assigned 38 periods but the week has 36")};

    GenerationInput group = school;
    // Mrs. Y is the only teacher for 21+21 = 42 periods. Class 1's 6 periods can go to Mr. Z.
    group.needs = {{2, 10, 21, {2}}, {3, 10, 21, {2}}, {1, 10, 6, {2, 3}}};
    QTest::newRow("a subject's only teacher")
        << group << QStringList{QStringLiteral("Mathematics in classes VII-A and VII-B can only be taught by Mrs. Y, "
                                               "who is needed 42 times but the week has 36 periods")};

    GenerationInput notFree = group;
    // Mrs. Y is away all 6 periods of day 5, leaving 30 free for her 18+17 = 35.
    notFree.needs = {{2, 10, 18, {2}}, {3, 10, 17, {2}}};
    for (int p = 1; p <= 6; ++p)
        notFree.unavailable.append({2, 5, p});
    QTest::newRow("teacher not free all week")
        << notFree << QStringList{QStringLiteral("Mathematics in classes VII-A and VII-B can only be taught by Mrs. Y, "
                                                 "who is needed 35 times but is free for only 30 of the week's 36 periods")};

    // Each teacher could take his own lessons, but together they are short.
    GenerationInput shared = school;
    // No single need is beyond one teacher, but 3*25 = 75 exceeds the 2*36 = 72 periods the two
    // teachers have together.
    shared.needs = {{1, 10, 25, {1, 2}}, {2, 11, 25, {1, 2}}, {3, 12, 25, {1, 2}}};
    QTest::newRow("two teachers sharing too much")
        << shared << QStringList{QStringLiteral("Mathematics in class VI-A, English in class VII-A, and Science in class "
                                                "VII-B can only be taught by Mr. X and Mrs. Y, who are needed 75 times "
                                                "but they have only 72 periods between them")};

    GenerationInput nobody = school;
    QTest::newRow("no assignments")
        << nobody << QStringList{QStringLiteral("No teacher is assigned to teach any class: enter each teacher's "
                                                "subjects and classes in the Teachers Master first.")};
}

void TestTtSolver::impossibleSchoolsAreExplained()
{
    QFETCH(GenerationInput, input);
    QFETCH(QStringList, reasons);
    // Default options; an impossible input must also produce no slots.
    const ClashFreeSolver::Result result = ClashFreeSolver::solve(input, {});
    QCOMPARE(result.status, ClashFreeSolver::Status::Impossible);
    QCOMPARE(result.reasons, reasons);
    QVERIFY(result.slots.isEmpty());
}

void TestTtSolver::failureAndCancelKeepTheOldTimetable()
{
    // A 5x6 week where classes 1-3 have stored periods filling all 30 slots. The two hand-written
    // rows form the old timetable that every failed run must leave unchanged.
    QCOMPARE(execAll(db(), schoolStatements({4, 5, 6, 5, 2, 0, 6})), QString());
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttable (DAY, PERIOD, CCODE, TEACHER, SID) VALUES "
                                           "(1, 1, 1, 1, 101), (1, 2, 1, 1, 101)")}),
             QString());
    // DaysPerWeek is set to 6, unlike the 2 and 5 days answered below, so an overwrite by a failed
    // run would show.
    QVERIFY(m_settings->setInteger(SettingKeys::DaysPerWeek, 6));
    const QString before = timetable(db());
    TimetableWizard::Outcome outcome;
    QString error;

    // A week too short for the classes: explained, nothing written.
    QVERIFY(!runWizard(ClashFreeGenerator(), 2, 6, &outcome, &error));
    // In a 2x6 week only 12 slots exist, while class 1 is stored at 30. startsWith is used because
    // other classes' reasons follow.
    QVERIFY2(error.startsWith(QStringLiteral("No timetable without clashes can exist:\n"
                                             "Class 1 needs 30 periods of teaching but only 12 slots exist\n")),
             qPrintable(error));
    QCOMPARE(timetable(db()), before);
    QCOMPARE(m_settings->integer(SettingKeys::DaysPerWeek, 0), 6);

    // Cancelled while searching.
    std::atomic<bool> cancel{true};
    ClashFreeSolver::Options options;
    // The flag is already set, so the solver sees the cancel from the start.
    options.cancel = &cancel;
    QVERIFY(!runWizard(ClashFreeGenerator(options), 5, 6, &outcome, &error));
    QCOMPARE(error, QString::fromLatin1(ClashFreeSolver::CancelledMessage));
    QCOMPARE(timetable(db()), before);

    // Cancelled while writing.
    TimetableWizard wizard(*m_settings);
    wizard.setMethod(TimetableWizard::Method::WithoutClashes);
    QVERIFY(wizard.next(QStringLiteral("5"), &error) && wizard.next(QStringLiteral("6"), &error));
    // A progress callback that returns false interrupts the writing step.
    QVERIFY(!wizard.generate(db(), ClashFreeGenerator(), [](int) { return false; }, &outcome, &error));
    QCOMPARE(error, QString::fromLatin1(TimetableStore::InterruptedMessage));
    QCOMPARE(timetable(db()), before);
    QCOMPARE(m_settings->integer(SettingKeys::DaysPerWeek, 0), 6);

    // The counts allow it, but both teachers of class 1 are away in its
    // first period: the search gives up at its time limit and says so.
    QCOMPARE(execAll(db(), {QStringLiteral("INSERT INTO ttunavail (TID, DAY, PERIOD) SELECT s.TID, 1, 1 FROM subdet s "
                                           "JOIN classdet c ON c.SLNO = s.SLNO WHERE c.CID = 1")}),
             QString());
    // Resetting the options drops the pointer to the still-set cancel flag.
    options = {};
    // Class 1's stored periods fill all 30 slots, so day 1, period 1 must be taught, but all its
    // teachers are away then. The counts pass, and the search runs until this limit.
    options.timeLimitSeconds = 0.3;
    QVERIFY(!runWizard(ClashFreeGenerator(options), 5, 6, &outcome, &error));
    QCOMPARE(error, QStringLiteral("No timetable without clashes was found within 0.3 seconds. The teachers' free "
                                   "periods may be too few for what the classes need; try a longer time, fewer "
                                   "unavailable periods or more teachers for the busiest subjects."));
    QCOMPARE(timetable(db()), before);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTtSolver)
#include "tst_ttsolver.moc"
