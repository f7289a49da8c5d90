#include "MonthlyFee.h"

#include "dataset/Dataset.h"

#include <QHash>
#include <QtMath>

namespace edvora::masters {

namespace {

// Flags come back as 0/1 numbers; older rows may hold "true".
bool isSet(const QVariant &flag)
{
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
        counted.insert(number.toString(), termFee && isSet(heads.valueAt(row, QStringLiteral("AC_MANDATORY"))));
    }

    double sum = 0;
    for (int row = 0; row < feeMatrix.recordCount(); ++row) {
        const QVariant head = feeMatrix.valueAt(row, QStringLiteral("AC_NO"));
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
        if (!classes.setCurrentRow(row))
            return false;
        if (!classes.setValue(QStringLiteral("MFEE"), fee) || !classes.post())
            return false;
    }
    return true;
}

} // namespace edvora::masters
