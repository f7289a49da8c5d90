/*
 * Holds the record rules that registers attach to a Dataset: hooks for new rows and for saving, a
 * date check chained onto any earlier validator, and calculated fields for age, day name and pay.
 * The age helpers count the days between two dates in 365-day years and 30-day months. Student and
 * subject numbers come from counters in the settings file, reopened by path inside each hook. The
 * student hooks share a pending number between afterInsert and beforePost. The SQL helpers return
 * fixed query text.
 */
#include "RecordRules.h"

#include "core/Clock.h"
#include "dataset/Dataset.h"
#include "format/TextFormat.h"
#include "settings/AppSettings.h"

#include <QSqlQuery>

#include <memory>

namespace edvora {

namespace {

bool studentNumberTaken(QSqlDatabase db, int number)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM studmast WHERE STUDID = ?"));
    query.addBindValue(number);
    // True only when the query runs and finds a row; a failing query counts as not taken.
    return query.exec() && query.next();
}

int nextFreeStudentNumber(QSqlDatabase db)
{
    QSqlQuery query(db);
    // The highest number in the register plus one; an empty register gives 1 through COALESCE, and
    // a failed query also gives 1.
    return query.exec(QStringLiteral("SELECT COALESCE(MAX(STUDID), 0) + 1 FROM studmast")) && query.next()
               ? query.value(0).toInt()
               : 1;
}

} // namespace

std::optional<AgeParts> ageOn(const QDate &dateOfBirth, const QDate &today)
{
    // A birth date on or after today gives nothing.
    if (!dateOfBirth.isValid() || !today.isValid() || today <= dateOfBirth)
        return std::nullopt;
    // Every year counts as 365 days, with no leap days: 400 days gives 1 year, and the remaining
    // 35 days give 1 month and 5 days.
    const qint64 days = dateOfBirth.daysTo(today);
    const qint64 rest = days % 365;
    return AgeParts{int(days / 365), int(rest / 30), int(rest % 30)};
}

QString ageText(const QDate &dateOfBirth, const QDate &today)
{
    const std::optional<AgeParts> age = ageOn(dateOfBirth, today);
    // No age, or an age of 100 years or more, gives empty text.
    if (!age || age->years >= 100)
        return {};
    return QStringLiteral("%1 Yrs %2 Mn %3 Days").arg(age->years).arg(age->months).arg(age->days);
}

std::optional<int> roundedAge(const QDate &dateOfBirth, const QDate &today)
{
    std::optional<AgeParts> age = ageOn(dateOfBirth, today);
    if (!age)
        return std::nullopt;
    // Rounding carries: 9 years 5 months 20 days becomes 6 months because 20 > 14, and 6 > 5 then
    // makes the result 10 years.
    if (age->days > 14)
        ++age->months;
    if (age->months > 5)
        ++age->years;
    return age->years;
}

double providentFund(double basic, double dearnessAllowance)
{
    const double base = basic + dearnessAllowance;
    // Above 6500 the fund is fixed at 780, which is 12% of 6500; below that, 5000 + 1000 gives
    // 720.
    return base > 6500 ? 780.0 : base * 0.12;
}

namespace RecordRules {

void installDateOfBirthCheck(Dataset &dataset, const QString &field)
{
    auto previous = dataset.validate;
    // Chains rather than replaces: the earlier validator still runs for every field once this
    // check passes.
    dataset.validate = [previous, field](Dataset &ds, const QString &name, QVariant &value, QString *error) {
        // Field names compare without case; a null value passes, and only a date after the program
        // clock's today is refused.
        if (name.compare(field, Qt::CaseInsensitive) == 0 && !value.isNull()
            && value.toDate() > Clock::current().today()) {
            *error = QString::fromLatin1(InvalidDateMessage);
            return false;
        }
        // With no earlier validator the value is accepted.
        return !previous || previous(ds, name, value, error);
    };
}

void addAgeFields(Dataset &dataset, bool withRoundedAge)
{
    dataset.addCalculatedField(QStringLiteral("cage"), [](const Dataset &ds) -> QVariant {
        // The row's DOB and the clock are read anew at each evaluation; cage is a null value when
        // ageText is empty.
        const QString text = ageText(ds.value(QStringLiteral("DOB")).toDate(), Clock::current().today());
        return text.isEmpty() ? QVariant() : QVariant(text);
    });
    if (withRoundedAge) {
        dataset.addCalculatedField(QStringLiteral("rage"), [](const Dataset &ds) -> QVariant {
            const std::optional<int> age = roundedAge(ds.value(QStringLiteral("DOB")).toDate(), Clock::current().today());
            return age ? QVariant(*age) : QVariant();
        });
    }
}

void installStudentRules(Dataset &students, const AppSettings &settings)
{
    // A student is known by name and class; without them the row is refused
    // before anything (the counter included) moves.
    students.setDisplayLabel(QStringLiteral("NAME"), QStringLiteral("Name"));
    students.setDisplayLabel(QStringLiteral("CLCODE"), QStringLiteral("Class"));
    students.setDisplayLabel(QStringLiteral("STUDID"), QStringLiteral("Student number"));
    students.setDisplayLabel(QStringLiteral("ADMNO"), QStringLiteral("Admission number"));
    students.setRequiredFields({QStringLiteral("NAME"), QStringLiteral("CLCODE")});
    students.setRecordName(QStringLiteral("Student"), QStringLiteral("NAME"));

    // The number given to the pending new row; the counter moves on only
    // when that row is saved, so a cancelled student leaves no gap.
    auto pending = std::make_shared<int>(0);
    const QString path = settings.path();
    students.afterInsert = [pending, path](Dataset &ds) {
        *pending = AppSettings(path).integer(SettingKeys::LastStudentId, 1);
        ds.setValue(QStringLiteral("STUDID"), *pending);
    };
    students.beforePost = [pending, path](Dataset &ds, QString *) {
        if (ds.state() == DatasetState::Insert) {
            // The counter lives in this computer's settings file: another
            // computer's counter, or a write that failed (a read-only folder),
            // may have handed the proposed number out already. Then the
            // student takes the register's next free number instead.
            int number = ds.value(QStringLiteral("STUDID")).toInt();
            // Only an untouched proposal is checked against the register; a number the user typed
            // over it is kept as typed.
            if (number == *pending && studentNumberTaken(ds.database(), number)) {
                number = nextFreeStudentNumber(ds.database());
                ds.setValue(QStringLiteral("STUDID"), number);
            }
            // The counter becomes the saved number plus one in every case; a failed write is
            // reported through onError, when one is set, and does not stop the save.
            if (!AppSettings(path).setInteger(SettingKeys::LastStudentId, number + 1) && ds.onError)
                ds.onError(QStringLiteral("The next student number could not be kept in the settings file %1; "
                                          "it will be taken from the register instead.")
                               .arg(path));
            ds.setValue(QStringLiteral("NOTERMS"), -1);
        }
        return true;
    };
    // Checks the default DOB field; only cage is added here, not rage.
    installDateOfBirthCheck(students);
    addAgeFields(students, false);
}

void installSubjectRules(Dataset &subjects, const AppSettings &settings)
{
    const QString path = settings.path();
    subjects.afterInsert = [path](Dataset &ds) {
        // The counter is proposed as read, defaulting to 0, with nothing added; it moves only when
        // the row is saved.
        ds.setValue(QStringLiteral("SID"), AppSettings(path).integer(SettingKeys::LastSubjectId, 0));
    };
    subjects.beforePost = [path](Dataset &ds, QString *) {
        // The number as saved: one typed over the proposal moves the counter past it.
        if (ds.state() == DatasetState::Insert)
            AppSettings(path).setInteger(SettingKeys::LastSubjectId, ds.value(QStringLiteral("SID")).toInt() + 1);
        return true;
    };
}

void addDayNameField(Dataset &timetable)
{
    timetable.addCalculatedField(QStringLiteral("dname"), [](const Dataset &ds) -> QVariant {
        return DayNames(ds.value(QStringLiteral("DAY")).toInt());
    });
}

void addPayFields(Dataset &pay)
{
    pay.addCalculatedField(QStringLiteral("PF"), [](const Dataset &ds) -> QVariant {
        return providentFund(ds.value(QStringLiteral("BASIC")).toDouble(), ds.value(QStringLiteral("DA")).toDouble());
    });
    pay.addCalculatedField(QStringLiteral("NetAmt"), [](const Dataset &ds) -> QVariant {
        // NetAmt is GROSS plus whatever value the dataset gives for PF.
        return ds.value(QStringLiteral("GROSS")).toDouble() + ds.value(QStringLiteral("PF")).toDouble();
    });
}

QString currentStudentsSql()
{
    // Leaves out rows whose catcode is 0, whose nso or tc_status is non-zero, or whose clcode is
    // 90 or more.
    return QStringLiteral(
        "select studmast.*,catgrmast.descr catdesc from studmast inner join catgrmast on "
        "studmast.catcode=catgrmast.catcode  where studmast.catcode<>0 and nso=0 and tc_status=0 and clcode<90");
}

QString yearlyPaySql()
{
    // DA is 45% of Basic, HRA a fixed 200, and gross their sum, all computed in the query; Basic
    // 1000 gives DA 450 and gross 1650.
    return QStringLiteral("SELECT Name, AccNo, PFAcNo, PayScale, \n"
                          "Basic,Basic*.45 DA,200 HRA,(basic+basic*.45+200) gross\n"
                          "FROM Empmast");
}

} // namespace RecordRules
} // namespace edvora
