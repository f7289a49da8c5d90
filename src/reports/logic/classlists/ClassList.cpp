/*
 * Builds one parameterised SELECT from a class-list request and uses it both to allocate roll
 * numbers and to read the list. ClassListQuery::build writes fixed statement text and collects
 * each chosen filter as a bound value in placeholder order. allocateRollNumbers runs the query in
 * name order and writes the numbers back in one transaction, while read runs it in roll-number
 * order into RowListData. check guards allocation and setUpReport; setUpReport loads the form's
 * layout and gives it the rows, and textLines renders the rows as fixed-width dot-matrix lines.
 */
#include "ClassList.h"

#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "format/TextFormat.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/TemplateFiles.h"
#include "reports/logic/common/SqlWork.h"
#include "settings/AppSettings.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora {

namespace {

// Nso and IdCard read the studmast table; other forms read the v_studmast view, aliased to
// studmast so later column references stay the same.
bool fromBaseTable(const ClassListRequest &request)
{
    return request.form == ClassListRequest::Form::Nso || request.form == ClassListRequest::Form::IdCard;
}

// Blank, or "ALL" in any letter case, means no filter: " all " gives false and "SC" gives true.
bool chosen(const QString &value)
{
    const QString text = value.trimmed();
    return !text.isEmpty() && text.compare(QLatin1String("ALL"), Qt::CaseInsensitive) != 0;
}

} // namespace

ClassListQuery ClassListQuery::build(const ClassListRequest &request, bool orderByName)
{
    ClassListQuery query;
    // Column 0 is always STUDID: allocation reads only it, and read skips it and maps the next
    // twelve by position.
    QString sql = QStringLiteral("SELECT studmast.STUDID, ClCode, Section, AdmNo, Name, RollNo, Fname, DOB, Phone, SEX, "
                                 "mname, caste, descr fee_type");
    if (request.form == ClassListRequest::Form::IdCard)
        sql += QStringLiteral(", (SELECT CLCAPTION FROM clmast c WHERE c.CLCODE = studmast.CLCODE) ClCaption, "
                              "LAddr, PHOTO");
    sql += fromBaseTable(request) ? QStringLiteral(" FROM studmast studmast")
                                  : QStringLiteral(" FROM v_studmast studmast");
    sql += QStringLiteral(" INNER JOIN fee_prof ON studmast.FEE_PROF_CODE = fee_prof.code");

    // Each branch opens WHERE, so later conditions can start with AND. Values are appended in
    // placeholder order because run binds them by position.
    if (request.hasClass() && request.hasSection()) {
        sql += QStringLiteral(" WHERE ClCode = ? AND Section = ?");
        query.values << request.classCode << request.section.trimmed();
    } else if (request.hasClass()) {
        sql += QStringLiteral(" WHERE ClCode = ?");
        query.values << request.classCode;
    } else if (request.hasSection()) {
        sql += QStringLiteral(" WHERE Section = ? AND ClCode > 0");
        query.values << request.section.trimmed();
    } else {
        sql += QStringLiteral(" WHERE ClCode > 0");
    }
    if (request.form == ClassListRequest::Form::Nso)
        sql += QStringLiteral(" AND NSO = 1");
    if (chosen(request.gender)) {
        sql += QStringLiteral(" AND SEX = ?");
        // Only the first letter is bound, upper-cased: "FEMALE" becomes "F".
        query.values << request.gender.trimmed().left(1).toUpper();
    }
    if (chosen(request.caste)) {
        sql += QStringLiteral(" AND CASTE = ?");
        query.values << request.caste.trimmed();
    }
    if (chosen(request.category)) {
        // The category comes as its description; the subquery turns it into CATCODE values.
        sql += QStringLiteral(" AND studmast.CATCODE IN (SELECT CATCODE FROM catgrmast WHERE DESCR = ?)");
        query.values << request.category.trimmed();
    }
    // STUDID as the last key gives students with equal names one fixed order, so allocating twice
    // for the same students gives the same numbers.
    sql += orderByName ? QStringLiteral(" ORDER BY Name, studmast.STUDID")
                       : QStringLiteral(" ORDER BY RollNo, Name, studmast.STUDID");
    query.sql = sql;
    return query;
}

bool ClassList::check(const ClassListRequest &request, QString *error)
{
    // Allocation rewrites ROLLNO for every row the query returns, so it needs both a class and a
    // non-blank section.
    if (request.allocateRollNumbers && !(request.hasClass() && request.hasSection())) {
        *error = allocationRefusedMessage();
        return false;
    }
    // Only inkjet output of the Extended, Nso and IdCard forms counts as a template form here.
    const bool templateForm = request.printer == ClassListRequest::Printer::InkJet
        && request.form != ClassListRequest::Form::General && request.form != ClassListRequest::Form::Teachers;
    if (templateForm && !(request.hasClass() && request.hasSection())) {
        *error = templateNeedsClassMessage();
        return false;
    }
    return true;
}

bool ClassList::allocateRollNumbers(QSqlDatabase db, const ClassListRequest &request, int *numbered,
                                    QString *error)
{
    if (!check(request, error))
        return false;
    const ClassListQuery list = ClassListQuery::build(request, true);
    // Early returns leave the transaction open and its destructor rolls it back, so no chunk is
    // kept unless all chunks and the commit succeed.
    reportsql::Transaction transaction(db);
    if (!transaction.begin(error))
        return false;
    QSqlQuery read(db);
    read.setForwardOnly(true);
    if (!reportsql::run(read, list.sql, list.values, error))
        return false;
    QVariantList students;
    // All keys are read and the query is finished before any UPDATE runs on the same connection.
    while (read.next())
        students << read.value(0);
    read.finish();

    // One statement per few hundred students: numbers by CASE on the key.
    constexpr int chunk = 500;
    // Numbers come from the overall index i, so they run on across chunks. For 1200 students there
    // are three statements, for 1-500, 501-1000 and 1001-1200; the last binds 200 pairs plus 200
    // keys, 600 values in all.
    for (int start = 0; start < students.size(); start += chunk) {
        const int end = std::min<int>(start + chunk, int(students.size()));
        QString cases;
        QVariantList values;
        for (int i = start; i < end; ++i) {
            // Each WHEN binds a student number, then its roll number. The IN keys follow after all
            // the pairs, matching the %1-then-%2 order of the statement.
            cases += QStringLiteral(" WHEN ? THEN ?");
            values << students[i] << (i + 1);
        }
        QString keys = QStringList(end - start, QStringLiteral("?")).join(QLatin1Char(','));
        for (int i = start; i < end; ++i)
            values << students[i];
        QSqlQuery update(db);
        if (!reportsql::run(update,
                            QStringLiteral("UPDATE studmast SET ROLLNO = CASE STUDID%1 END WHERE STUDID IN (%2)")
                                .arg(cases, keys),
                            values, error))
            return false;
    }
    if (!transaction.commit(error))
        return false;
    if (numbered)
        *numbered = int(students.size());
    return true;
}

bool ClassList::read(QSqlDatabase db, const ClassListRequest &request, RowListData *rows, QString *error)
{
    const ClassListQuery list = ClassListQuery::build(request, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!reportsql::run(query, list.sql, list.values, error))
        return false;
    QStringList fields{QStringLiteral("ClCode"), QStringLiteral("Section"), QStringLiteral("AdmNo"),
                       QStringLiteral("Name"),   QStringLiteral("RollNo"),  QStringLiteral("Fname"),
                       QStringLiteral("DOB"),    QStringLiteral("Phone"),   QStringLiteral("SEX"),
                       QStringLiteral("MNAME"),  QStringLiteral("CASTE"),   QStringLiteral("fee_type")};
    // Columns after STUDID and the fixed twelve take their names from the record. IdCard's record
    // has 16 columns, so extra is 3 and the names of columns 13 to 15 are added; other forms give
    // 0.
    const int extra = query.record().count() - 1 - int(fields.size());
    for (int i = 0; i < extra; ++i)
        fields << query.record().fieldName(1 + int(fields.size()));
    *rows = RowListData(fields, {});
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i)
            row << query.value(i + 1); // after the student number
        rows->appendRow(row);
    }
    return true;
}

QString ClassList::heading(const ClassListRequest &request)
{
    return QStringLiteral("Class list ") + request.classCaption + QLatin1Char(' ') + request.section;
}

QStringList ClassList::textLines(const ClassListRequest &request, const RowListData &rows,
                                 const AppSettings &settings, const QString &pageHeader)
{
    const bool wide = isWideText(request);
    const QChar esc(27), shiftOut(14);
    const int pageLines = settings.text(SettingKeys::PageLines).toInt();
    const int skipLines = settings.text(SettingKeys::PageSkipLines).toInt();

    QStringList lines;
    // The first line starts with control codes. ESC 'C' is followed by PageLines as a character
    // code, and ESC 'N' by twice PageSkipLines, then comes shift-out. PageLines 66 and
    // PageSkipLines 3 send the codes 66 and 6.
    lines << QString(esc) + QLatin1Char('C') + QChar(pageLines) + esc + QLatin1Char('N') + QChar(2 * skipLines)
            + shiftOut + CentreText(settings.text(SettingKeys::SchoolName), 32, QLatin1Char(' '));
    lines << QString(shiftOut) + CentreText(pageHeader, 32, QLatin1Char(' '));
    lines << QStringLiteral("Date :") + LocaleFormats::formatDate(Clock::current().today());
    lines << CentreText(QStringLiteral("Class list for ") + request.classCaption + QLatin1Char(' ') + request.section,
                        32, QLatin1Char(' '));
    if (wide) {
        lines << QStringLiteral("Adm   Roll     Student's                         Father's                Date of")
              << QStringLiteral("No     No        Name                              Name                   Birth");
    } else {
        lines << QStringLiteral("Adm   Roll     Student's                  Date of")
              << QStringLiteral("No     No        Name                      Birth");
    }
    const int width = wide ? 82 : 52;
    lines << RepeatChar(QLatin1Char('='), width);
    auto text = [&rows](int row, const char *field) { return rows.value(row, QString::fromLatin1(field)).toString(); };
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Padding never cuts text, so a name over 30 characters pushes the later columns right.
        // RollNo goes through toInt, so an empty one prints as 0.
        QString line = text(row, "AdmNo").rightJustified(6) + QLatin1Char(' ')
            + QString::number(rows.value(row, QStringLiteral("RollNo")).toInt()).rightJustified(4) + QLatin1Char(' ')
            + text(row, "Name").leftJustified(30) + QLatin1Char(' ');
        if (wide)
            line += text(row, "Fname").leftJustified(30) + QLatin1Char(' ');
        line += LocaleFormats::formatDate(rows.value(row, QStringLiteral("DOB")).toDate()).leftJustified(10);
        lines << line;
    }
    lines << RepeatChar(QLatin1Char('-'), width);
    lines << QStringLiteral("Total number of students : ") + QString::number(rows.rowCount());
    return lines;
}

bool ClassList::setUpReport(PageReport &report, const ClassListRequest &request, std::shared_ptr<RowListData> rows,
                            const QString &schoolName, QString *error)
{
    if (!check(request, error))
        return false;
    bool loaded = false;
    bool templateForm = false;
    // Nso shares the Extended template; it differs only in the rows that build selects.
    switch (request.form) {
    case ClassListRequest::Form::General:
        loaded = report.loadBuiltin(QString::fromLatin1(BuiltinReports::GeneralClassList));
        break;
    case ClassListRequest::Form::Teachers:
        loaded = report.loadBuiltin(QString::fromLatin1(BuiltinReports::TeachersClassList));
        break;
    case ClassListRequest::Form::Extended:
    case ClassListRequest::Form::Nso:
        loaded = report.load(extendedTemplate());
        templateForm = true;
        break;
    case ClassListRequest::Form::IdCard:
        loaded = report.load(idCardTemplate());
        templateForm = true;
        break;
    }
    if (!loaded) {
        *error = report.error();
        return false;
    }
    report.setData(dataName(), std::move(rows));
    report.setVariable(QStringLiteral("class_caption"), request.classCaption);
    report.setVariable(QStringLiteral("class_section"), request.section);
    // Only template forms fill the orgnm_memo and hdmemo text objects. The && stops at the first
    // failure, and that failure's message is returned.
    if (templateForm
        && !(report.setText(QStringLiteral("orgnm_memo"), schoolName)
             && report.setText(QStringLiteral("hdmemo"), heading(request)))) {
        *error = report.error();
        return false;
    }
    return true;
}

} // namespace edvora
