/*
 * Works out the monthly fee each class shows and writes it into the classes. compulsoryTermFee()
 * first builds a table of which heads count, then sums the matching fee-matrix amounts.
 * calculateMonthlyFees() writes that one amount into every class row, and calculateQuestion()
 * compares it with the stored fees to word the question asked first.
 */
#include "MonthlyFee.h"

#include "dataset/Dataset.h"

#include <QHash>
#include <QtMath>

namespace edvora::masters {

namespace {

// Flags come back as 0/1 numbers; older rows may hold "true".
bool isSet(const QVariant &flag)
{
    // A null flag is unset and "TRUE" in any case is set; anything else counts when it reads as a
    // nonzero number, so "1" is set and a text that is no number reads as 0.
    if (flag.isNull())
        return false;
    if (flag.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return flag.toDouble() != 0;
}

} // namespace

double compulsoryTermFee(const Dataset &feeMatrix, const Dataset &heads)
{
    // Heads counted, by AC_NO.
    QHash<QString, bool> counted;
    for (int row = 0; row < heads.recordCount(); ++row) {
        const QVariant number = heads.valueAt(row, QStringLiteral("AC_NO"));
        if (number.isNull())
            continue;
        const bool termFee = heads.valueAt(row, QStringLiteral("AC_MODE")).toString() == QLatin1String("T");
        // A head listed twice keeps the answer of its last row, and a head without AC_NO never
        // counts.
        counted.insert(number.toString(), termFee && isSet(heads.valueAt(row, QStringLiteral("AC_MANDATORY"))));
    }

    double sum = 0;
    for (int row = 0; row < feeMatrix.recordCount(); ++row) {
        const QVariant head = feeMatrix.valueAt(row, QStringLiteral("AC_NO"));
        // A fee-matrix head absent from the table reads as false and is skipped.
        if (!head.isNull() && counted.value(head.toString(), false))
            sum += feeMatrix.valueAt(row, QStringLiteral("FEE")).toDouble();
    }
    // Amounts are rupees and paise.
    return qRound64(sum * 100) / 100.0;
}

bool calculateMonthlyFees(Dataset &classes, const Dataset &feeMatrix, const Dataset &heads)
{
    // The same amount for every class (see above), so it is summed once.
    const double fee = compulsoryTermFee(feeMatrix, heads);
    for (int row = 0; row < classes.recordCount(); ++row) {
        // Each row is made current, given the fee and posted before the next; an empty classes
        // dataset returns true having posted nothing.
        if (!classes.setCurrentRow(row))
            return false;
        if (!classes.setValue(QStringLiteral("MFEE"), fee) || !classes.post())
            return false;
    }
    return true;
}

int classesChanging(const Dataset &classes, double fee)
{
    int changing = 0;
    for (int row = 0; row < classes.recordCount(); ++row) {
        const QVariant stored = classes.valueAt(row, QStringLiteral("MFEE"));
        // Compared in whole paise: 850.5 stored against a fee of 850.499999 gives 85050 on both
        // sides and does not count. A null MFEE always counts.
        if (stored.isNull() || qRound64(stored.toDouble() * 100) != qRound64(fee * 100))
            ++changing;
    }
    return changing;
}

QString calculateQuestion(const Dataset &classes, const Dataset &feeMatrix, const Dataset &heads)
{
    const double fee = compulsoryTermFee(feeMatrix, heads);
    const int changing = classesChanging(classes, fee);
    // Three changing classes at 850.5 give "Set the monthly fee of 3 classes to 850.50?".
    if (changing == 0)
        return {};
    return QStringLiteral("Set the monthly fee of %1 %2 to %3?")
        .arg(changing)
        .arg(changing == 1 ? QStringLiteral("class") : QStringLiteral("classes"))
        .arg(QString::number(fee, 'f', 2));
}

} // namespace edvora::masters
