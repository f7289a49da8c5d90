#pragma once

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace edvora {

// The year-end class upgradation: every current student of a range of
// classes moves to the class the class master names as his class's
// successor (UPCLASS), except those listed in stud_det, who stay. A
// successor of class code 1 records the student as admitted; a successor
// that names no class means the student has passed out (he keeps the code).
//
// Each student touched gets a dated line in his remarks (entries separated
// by a lone carriage return), the year mark UPGRDYR, and his count of paid
// terms restarted (0, unless he still holds the -1 of a new admission).
//
// Students are written in batches, each batch in one transaction with its
// rows of the audit trail, and the year mark keeps a student out of a second
// run in the same year, so a run that stopped part-way is finished by
// running it again.
class ClassUpgrade {
public:
    explicit ClassUpgrade(QSqlDatabase db);

    // One class of the range, for the messages.
    struct Range {
        int from = 0;
        int to = 0;
        QString fromCaption;
        QString toCaption;
    };

    static QString confirmQuestion()
    {
        return QStringLiteral("This operation is irreversible.Do you really want to upgrade the class");
    }
    static QString successMessage() { return QStringLiteral("Classes Upgraded Successfully..."); }
    // The message of a run that found nobody to upgrade.
    static QString upgradedEarlierMessage(const Range &range);

    // The year mark: the last two characters of the date as the computer
    // writes it in its short date format.
    static QString yearMark(const QDate &today);

    // Admission numbers that more than one current student carries, where
    // one of them is in the range: "ADMNO: student no. 12, 40". The run
    // matches students by admission number, so these must be resolved first.
    bool duplicateAdmissionNumbers(int from, int to, QStringList *duplicates, QString *error) const;
    static QString duplicatesMessage(const QStringList &duplicates);

    struct Result {
        bool ok = false;
        int candidates = 0;
        int upgraded = 0;
        QString error;   // the database's message when the run stopped
        QString message; // the end message (success or "had been upgraded earlier.")
    };

    // Called with each log line as the student is written, and the count
    // of candidates handled so far out of all.
    using Progress = std::function<void(const QString &logLine, int done, int total)>;

    // Runs the upgradation for today's year mark. Refuses (ok false, nothing
    // changed) when the year mark is not a number.
    Result run(const Range &range, const QDate &today, const Progress &progress = {});

    static QString remarkEntry(const QString &yearMark, const QString &outcome, const QString &classDescription);

private:
    // One candidate of a batch; studId -1 when no current student carries
    // his admission number (he is only logged).
    struct PlannedMove {
        qint64 studId = -1;
        QString admissionNumber;
        QVariant newClass;
        QString outcome;
        QString description;
        bool dots = false; // his class is in the class master
        int done = 0;      // his place among the candidates
    };
    struct BatchOutcome {
        int moved = 0;
        QHash<int, QString> lines; // log lines of the students moved, by place
    };
    bool moveBatch(const QVector<PlannedMove> &batch, const QString &mark, BatchOutcome *outcome,
                   QString *error) const;

    QSqlDatabase m_db;
};

} // namespace edvora
