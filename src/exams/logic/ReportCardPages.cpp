/*
 * Fills the two page-report templates with data read from the database. fillCards reads four row
 * sets (the roll of the class, their subject groups, and the marks and grades of the class's
 * subjects) along with the exam heading. It then loads the card template, sets the marks band from
 * the first student, and hands over the sets under their template names. fillMasterSheet reads one
 * set of sheet lines and the same heading. readRows keeps the statement's column names, and those
 * names are what the templates refer to.
 */
#include "exams/logic/ReportCardPages.h"

#include "reports/logic/PageReport.h"
#include "reports/logic/ReportData.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora::ReportCardPages {

namespace {

// Prepares the statement, binds the values by position, runs it, then takes the field names from
// the record and each row's values in column order. *rows is replaced only on success. error must
// not be null.
bool readRows(QSqlDatabase db, const QString &sql, const QVariantList &values, RowListData *rows, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QVector<QVariantList> list;
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        list.append(row);
    }
    *rows = RowListData(fields, list);
    return true;
}

// The students on the roll of the class (and section).
struct RollCondition {
    QString sql;
    QVariantList values;

    // Students whose CATCODE is 0 are left out. The alias is written into the text, and the class
    // and section are bound. For alias "s", class 7 and section "B" this gives " WHERE s.CATCODE
    // <> 0 AND s.CLCODE = ? AND s.SECTION = ?" with 7, "B".
    RollCondition(const QString &alias, int classCode, const QString &section)
    {
        sql = QStringLiteral(" WHERE %1.CATCODE <> 0 AND %1.CLCODE = ?").arg(alias);
        values << classCode;
        if (!section.isEmpty()) {
            sql += QStringLiteral(" AND %1.SECTION = ?").arg(alias);
            values << section;
        }
    }
};

} // namespace

// Padding never cuts. Three exams fill 54 characters and are padded to 70, while four fill 72 and
// stay at 72.
bool examHeading(QSqlDatabase db, QString *heading, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT EXMDESC FROM exmmast WHERE SLCT <> 0 ORDER BY EXMID"))) {
        *error = query.lastError().text();
        return false;
    }
    QString text;
    while (query.next())
        text += query.value(0).toString().leftJustified(18);
    *heading = text.leftJustified(70);
    return true;
}

// The reads run in order and stop at the first failure, leaving that statement's text in *error.
bool fillCards(PageReport &report, QSqlDatabase db, int classCode, const QString &section, QString *error)
{
    const RollCondition roll(QStringLiteral("s"), classCode, section);
    // The class's own subjects: the marks are found through their sheets.
    const QString classSubjects =
        QStringLiteral(" AND m.%1 IN (SELECT SUBJID FROM exsubmast WHERE CLCODE = ?)");
    RowListData students, groups, marks, grades;
    QString heading;
    // The marks and grades statements take the roll values followed by the class code, matching
    // the ? in the roll condition and then the one in the subject subquery. The two tables spell
    // the subject column differently, hence SUBID and subid.
    if (!examHeading(db, &heading, error)
        || !readRows(db,
                     QStringLiteral("SELECT s.NAME AS Name, s.ADMNO AS AdmNo, c.CLCAPTION AS clCaption,"
                                    " s.SECTION AS Section, s.STUDID AS StudId, s.ROLLNO AS RollNo, s.DOB AS DoB"
                                    " FROM studmast s INNER JOIN clmast c ON c.CLCODE = s.CLCODE")
                         + roll.sql + QStringLiteral(" ORDER BY s.SECTION, s.ROLLNO, s.STUDID"),
                     roll.values, &students, error)
        || !readRows(db,
                     QStringLiteral("SELECT s.STUDID AS studid, v.subgrpid, v.subgroup AS SUBGROUP, v.grdmsg"
                                    " FROM studmast s INNER JOIN v_subgrp v ON v.clcode = s.CLCODE")
                         + roll.sql + QStringLiteral(" ORDER BY s.STUDID, v.subgrpid"),
                     roll.values, &groups, error)
        || !readRows(db,
                     QStringLiteral("SELECT m.* FROM studmrks m INNER JOIN studmast s ON s.STUDID = m.STUDID")
                         + roll.sql + classSubjects.arg(QStringLiteral("SUBID")),
                     roll.values + QVariantList{classCode}, &marks, error)
        || !readRows(db,
                     QStringLiteral("SELECT m.* FROM studmrksgrd m INNER JOIN studmast s ON s.STUDID = m.STUDID")
                         + roll.sql + classSubjects.arg(QStringLiteral("subid")),
                     roll.values + QVariantList{classCode}, &grades, error))
        return false;

    // The marks table shows when the first card has marks.
    bool firstHasMarks = false;
    // Only the first student in roll order is checked, against the STUDID column of every marks
    // row. With no students the band stays hidden.
    if (students.rowCount() > 0) {
        const QVariant first = students.value(0, QStringLiteral("StudId"));
        const int field = marks.fieldIndex(QStringLiteral("STUDID"));
        for (int row = 0; row < marks.rowCount() && !firstHasMarks; ++row)
            firstHasMarks = marks.value(row, field) == first;
    }

    // The band is set on the template that has just been loaded. A failure of either step takes
    // its text from the report.
    if (!report.load(QString::fromLatin1(CardTemplate)) || !report.setBandVisible(QStringLiteral("ddAcad"), firstHasMarks)) {
        *error = report.error();
        return false;
    }
    // The row sets are moved in under the names the template reads.
    report.setData(QStringLiteral("frxDBstudlist"), std::move(students));
    report.setData(QStringLiteral("frxDBSubgroup"), std::move(groups));
    report.setData(QStringLiteral("frxDBMarks"), std::move(marks));
    report.setData(QStringLiteral("frxDBMarksGrd"), std::move(grades));
    report.setVariable(QStringLiteral("colhead"), heading);
    return true;
}

// Lines with negative marks are left out but empty ones are kept. The class and section filters
// apply to the student's record, not to the sheet.
bool fillMasterSheet(PageReport &report, QSqlDatabase db, int classCode, const QString &section, QString *error)
{
    QString sql = QStringLiteral(
        "SELECT studmast.NAME AS name, shtdet.RLNO AS rlno, exsubmast.SUBJDESC AS subjdesc, shtdet.MARKS AS marks"
        " FROM sheetdet shtdet"
        " INNER JOIN studmast ON studmast.STUDID = shtdet.STUDID"
        " INNER JOIN sheet sht ON sht.SHEETID = shtdet.SHEETID"
        " INNER JOIN exmmast xmmst ON xmmst.EXMID = sht.EXMID"
        " INNER JOIN exsubmast ON exsubmast.SUBJID = sht.SUBID"
        " WHERE xmmst.SLCT <> 0 AND (shtdet.MARKS >= 0 OR shtdet.MARKS IS NULL) AND studmast.CLCODE = ?");
    QVariantList values{classCode};
    if (!section.isEmpty()) {
        sql += QStringLiteral(" AND studmast.SECTION = ?");
        values << section;
    }
    RowListData rows;
    QString heading;
    if (!examHeading(db, &heading, error) || !readRows(db, sql, values, &rows, error))
        return false;
    if (!report.load(QString::fromLatin1(MasterSheetTemplate))) {
        *error = report.error();
        return false;
    }
    report.setData(QStringLiteral("frxDBMsheet"), std::move(rows));
    report.setVariable(QStringLiteral("colhead"), heading);
    return true;
}

} // namespace edvora::ReportCardPages
