#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

namespace edvora {

// The parents' mobile numbers of a class, for one message to all of them:
// the numbers of the students on the roll (category not 0) that have one,
// in student-number order, 80 to a line (the gateway takes a batch of 80
// numbers at a time), each line the numbers joined by commas.
class ParentNumbers {
public:
    static constexpr int BatchSize = 80;
    static constexpr char NoClassMessage[] = "Choose a class first.";

    // No class (a null code) is refused with NoClassMessage. A class without
    // a single number gives no lines.
    static bool batches(QSqlDatabase db, const QVariant &classCode, QStringList *lines, QString *error);

    // The code of the class with this caption, for choosing a class by name
    // outside the screen.
    static bool classCode(QSqlDatabase db, const QString &caption, QVariant *code, QString *error);
};

} // namespace edvora
