#pragma once

// A small school for the examination suites: class V (code 1) has the exam
// subjects 5 English, 9 Maths and 12 Art, and class VI (code 2) the ids in
// between, so class V's ids are not contiguous. Three examinations, all
// selected. Asha (roll 1, section A) has the worked marks of the cards:
//
//              Unit 1   Half Yrly  Unit 2
//   English    absent   40         50
//   Maths      72.5     72.5       0
//   Art        A        A          A+      (graded: -2, -2, -1)
//
// Ravi (roll 2, section A) sat only Unit 1; Meena is in section B; Old Boy
// (category 0) is in section A but on no roll.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace examfixture {

inline QString load(QSqlDatabase db)
{
    const QStringList statements{
        QStringLiteral("INSERT INTO clmast (CLCODE, CLCAPTION, DESCR) VALUES (1, 'V', 'Class Five'), (2, 'VI', 'Class Six')"),
        QStringLiteral("INSERT INTO exsubgroup (SUBGRPID, SUBGROUP, GRDMSG) VALUES"
                       " (1, 'Scholastic', 'Marks out of full marks'), (2, 'Co-Scholastic', 'A+ Outstanding A Excellent')"),
        QStringLiteral("INSERT INTO exsubmast (SUBJID, CLCODE, SUBJDESC, FMARKS, PMARKS, CONT, SUBGRPID) VALUES"
                       " (5, 1, 'English', 100, 33, 1, 1), (6, 2, 'English', 100, 33, 1, 1),"
                       " (7, 2, 'Hindi', 100, 33, 1, 1), (8, 2, 'Science', 100, 33, 1, 1),"
                       " (9, 1, 'Maths', 50, 17, 1, 1), (10, 2, 'Maths', 100, 33, 1, 1),"
                       " (11, 2, 'Music', NULL, NULL, 1, 2), (12, 1, 'Art', NULL, NULL, 1, 2)"),
        QStringLiteral("INSERT INTO exmmast (EXMID, EXMDESC, EXMDATE, SLCT) VALUES"
                       " (1, 'Unit 1', '2026-07-20', 1), (2, 'Half Yrly', '2026-09-21', 1), (3, 'Unit 2', '2027-01-15', 1)"),
        QStringLiteral("INSERT INTO excldet (EXID, CLID) VALUES (1, 1), (2, 1), (3, 1), (1, 2)"),
        QStringLiteral("INSERT INTO studmast (STUDID, NAME, ADMNO, CLCODE, ROLLNO, SECTION, DOB, CATCODE) VALUES"
                       " (101, 'ASHA RAO', 'A101', 1, 1, 'A', '2015-03-04', 1),"
                       " (102, 'RAVI KUMAR', 'A102', 1, 2, 'A', '2015-06-30', 1),"
                       " (103, 'MEENA DAS', 'A103', 1, 1, 'B', '2015-01-12', 1),"
                       " (104, 'OLD BOY', 'A104', 1, 3, 'A', '2014-01-01', 0)"),
        // One sheet per exam and subject of section A, and Meena's English.
        QStringLiteral("INSERT INTO sheet (SHEETID, CLCODE, EXMID, SUBID, SECTION, locked) VALUES"
                       " (1, 1, 1, 5, 'A', 0), (2, 1, 2, 5, 'A', 0), (3, 1, 3, 5, 'A', 0),"
                       " (4, 1, 1, 9, 'A', 0), (5, 1, 2, 9, 'A', 0), (6, 1, 3, 9, 'A', 0),"
                       " (7, 1, 1, 12, 'A', 0), (8, 1, 2, 12, 'A', 0), (9, 1, 3, 12, 'A', 0),"
                       " (10, 1, 1, 5, 'B', 0)"),
        QStringLiteral("INSERT INTO sheetdet (SHEETID, STUDID, MARKS, ADMNO, RLNO) VALUES"
                       " (1, 101, NULL, 'A101', 1), (2, 101, 40, 'A101', 1), (3, 101, 50, 'A101', 1),"
                       " (4, 101, 72.5, 'A101', 1), (5, 101, 72.5, 'A101', 1), (6, 101, 0, 'A101', 1),"
                       " (7, 101, -2, 'A101', 1), (8, 101, -2, 'A101', 1), (9, 101, -1, 'A101', 1),"
                       " (1, 102, 65, 'A102', 2), (4, 102, 30, 'A102', 2), (7, 102, -3, 'A102', 2),"
                       " (10, 103, 88, 'A103', 1)"),
    };
    QSqlQuery query(db);
    for (const QString &sql : statements)
        if (!query.exec(sql))
            return sql + QStringLiteral(": ") + query.lastError().text();
    return {};
}

// Selects exactly the given exams for the cards.
inline QString select(QSqlDatabase db, const QString &examIds)
{
    QSqlQuery query(db);
    const QString sql = examIds.isEmpty()
                            ? QStringLiteral("UPDATE exmmast SET SLCT = 0")
                            : QStringLiteral("UPDATE exmmast SET SLCT = (EXMID IN (%1))").arg(examIds);
    return query.exec(sql) ? QString() : query.lastError().text();
}

} // namespace examfixture
