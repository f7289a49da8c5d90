#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace edvora {

// Whose cards a run prints: a class, optionally one section of it, or one
// student (handed over by a marks sheet or the student profile together with
// his class, whose subjects the card lists).
struct ReportCardScope {
    int classCode = 0;
    QString section; // empty: every section of the class
    std::optional<int> studentId;
};

// An examination selected for the cards (exmmast.SLCT), in exam id order.
struct CardExam {
    int id = 0;
    QString description;
    QDate date;
};

// An exam subject of the class with its group; subjects whose group does not
// exist are not on the cards.
struct CardSubject {
    int id = 0;
    QString name;
    QVariant fullMarks; // null for graded subjects without full marks
    QString group;
};

// One student of the run with every line he has on the sheets of the
// selected examinations.
struct CardStudent {
    int id = 0;
    QString name;
    QString admNo;
    QString classCaption;
    QString section;
    QVariant rollNo;
    QDate dob;

    // The stored value of each (subject, exam) he has a line for; a null
    // value is an absence.
    QHash<QPair<int, int>, QVariant> marks;

    bool hasLine(int subjectId, int examId) const { return marks.contains({subjectId, examId}); }
    bool hasExam(int examId) const;
    // The subject's stored values over the selected exams (grade codes
    // included, absences left out), rounded half to even.
    qint64 subjectSum(int subjectId) const;
    // The marks of 0 and more in one exam, rounded half to even.
    qint64 examTotal(int examId) const;
};

// Everything one run of the report cards reads from the database.
struct ReportCardRun {
    QList<CardExam> exams;
    QList<CardSubject> subjects; // ascending subject id
    QList<CardStudent> students; // by class, section and roll number
    int academicYear = 0;        // the year the session of the last exam began

    static constexpr char NoExamSelected[] = "No examination is selected for the report cards";

    // Reads a run. sessionStartMonth is the month the school year begins
    // (1 to 12; 0 when not set). False with *error when no exam is selected
    // or a statement fails.
    static bool load(QSqlDatabase db, const ReportCardScope &scope, int sessionStartMonth, ReportCardRun *run,
                     QString *error);
};

} // namespace edvora
