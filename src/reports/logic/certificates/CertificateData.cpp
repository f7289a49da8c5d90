/*
 * Builds certificate print rows from one fixed select list of 36 columns. The caller chooses the
 * joined source and the condition. read copies each result row in order and appends three columns
 * computed from that row's own values: class in words, fee concession and date of birth in words.
 * forSerial, forRange and forStudent differ only in the source, condition and bound values. Range
 * text parsing and the word helpers are used by the screens and by read.
 */
#include "CertificateData.h"

#include "format/TextFormat.h"
#include "reports/logic/common/SqlWork.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora {

std::optional<SerialRange> SerialRange::parse(const QString &text)
{
    // At most nine digits per side keeps toInt within int, since 999999999 is below 2^31. No sign
    // is accepted, so a negative number fails to match.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,9})\\s*-\\s*(\\d{1,9})\\s*$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    SerialRange range{match.captured(1).toInt(), match.captured(2).toInt()};
    // "7-3" is refused; "5-5" is accepted as a single serial.
    if (range.from > range.to)
        return std::nullopt;
    return range;
}

namespace certificatewords {

QString yearInWords(int year)
{
    // Zero or a negative year gives an empty string.
    if (year <= 0)
        return {};
    const int lastTwo = year % 100;
    // Before 2000 the year is read as two pairs: 1998 becomes the words for 19 followed by those
    // for 98.
    if (year < 2000)
        return AmountInWords(year / 100, false) + AmountInWords(lastTwo, false);
    // Otherwise it is the thousands followed by the last two digits: 2005 becomes words for 2, "
    // Thousand ", then words for 5.
    return AmountInWords(year / 1000, false) + QStringLiteral(" Thousand ") + AmountInWords(lastTwo, false);
}

QString dobInWords(const QDate &date)
{
    if (!date.isValid())
        return {};
    // The day is an ordinal, then the month name, then the year words, all inside brackets.
    return QStringLiteral("(") + OrdinalInWords(date.day(), false) + QLatin1Char(' ') + MonthNames(date.month())
        + QLatin1Char(' ') + yearInWords(date.year()) + QStringLiteral(")");
}

QString feeConcession(const QString &feeProfile)
{
    const QString text = feeProfile.toLower();
    // The check ignores case, and "bpl" is tested first, so a profile like "BPL free" gives FULL
    // FREE.
    if (text.contains(QLatin1String("bpl")))
        return QStringLiteral("FULL FREE");
    if (text.contains(QLatin1String("free")))
        return QStringLiteral("TUITION FEE EXMPTION ");
    return QStringLiteral("NO");
}

QString classWord(const QString &classText) { return ClassInWords(classText); }

} // namespace certificatewords

namespace {

// Template names of the columns, in the order of the statement below.
const QStringList &columnNames()
{
    // These names must stay in the same order and count as the columns of selectList, because read
    // copies them by position.
    static const QStringList names{
        QStringLiteral("sAdmno"),   QStringLiteral("SNAME"),     QStringLiteral("SFNAME"),
        QStringLiteral("SDOB"),     QStringLiteral("SDOA"),      QStringLiteral("sClass"),
        QStringLiteral("saclass"),  QStringLiteral("SSCHOOL"),   QStringLiteral("scaste"),
        QStringLiteral("SLNO"),     QStringLiteral("TCNO"),      QStringLiteral("DTLEFT"),
        QStringLiteral("CHARACTR"), QStringLiteral("YRFROM"),    QStringLiteral("YRTO"),
        QStringLiteral("TCDATE"),   QStringLiteral("PROMOTION"), QStringLiteral("OINFO"),
        QStringLiteral("reason"),   QStringLiteral("schboard"),  QStringLiteral("failed"),
        QStringLiteral("subject"),  QStringLiteral("prom"),      QStringLiteral("promo_for"),
        QStringLiteral("fee_upto"), QStringLiteral("work_days"), QStringLiteral("feeprof"),
        QStringLiteral("present_days"), QStringLiteral("NCC"),   QStringLiteral("games"),
        QStringLiteral("conduct"),  QStringLiteral("doi"),       QStringLiteral("doa"),
        QStringLiteral("mnthyr"),   QStringLiteral("sex"),       QStringLiteral("appexam")};
    return names;
}

// A student without a section still has his class printed (CONCAT would
// give nothing at all for a missing section).
const char *const selectList =
    "SELECT s.admno, s.name, s.fname, s.dob, s.doa, CONCAT(c.clcaption, ' ', IFNULL(s.section, '')),"
    " ca.clcaption, s.schlast, s.caste, t.slno, t.tcno, t.dtleft, t.charactr, t.yrfrom, t.yrto, t.tcdate,"
    " t.promotion, t.oinfo, t.reason, t.schboard, t.failed, t.subject, t.prom, t.promo_for, t.fee_upto,"
    " t.work_days, f.descr, t.present_days, t.ncc, t.games, t.conduct, t.doi, t.doa, t.mnthyr, s.sex,"
    " t.appexam ";

// The inner joins drop a certificate whose student, class or fee profile is missing. The class of
// admission is a left join and may be null.
const char *const certificateSource =
    "FROM tcdata t INNER JOIN studmast s ON t.admno = s.studid"
    " INNER JOIN clmast c ON s.clcode = c.clcode LEFT JOIN clmast ca ON s.adm_cl = ca.clcode"
    " INNER JOIN fee_prof f ON s.fee_prof_code = f.code ";

} // namespace

bool CertificateData::read(QSqlDatabase db, const QString &from, const QString &condition,
                           const QVariantList &values, RowListData *rows, QString *error)
{
    // The 36 stored names are followed by the three computed ones. *rows is reset before the
    // query, so a failure leaves an empty list that still has its headings.
    QStringList fields = columnNames();
    fields << QStringLiteral("clword") << QStringLiteral("c_feecat") << QStringLiteral("dobinword");
    *rows = RowListData(fields, {});

    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The condition is appended straight after the source, and the values are bound by position to
    // its `?` marks.
    if (!reportsql::run(query, QString::fromLatin1(selectList) + from + condition, values, error))
        return false;
    // Positions are found by name, so the computed columns follow if the name list and the select
    // list are reordered together.
    const int sClass = int(columnNames().indexOf(QStringLiteral("sClass")));
    const int feeProfile = int(columnNames().indexOf(QStringLiteral("feeprof")));
    const int dob = int(columnNames().indexOf(QStringLiteral("SDOB")));
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < columnNames().size(); ++i)
            row << query.value(i);
        // Each computed value uses the row just read: sClass (class and section), the fee profile
        // description, and SDOB as a date.
        row << certificatewords::classWord(row[sClass].toString())
            << certificatewords::feeConcession(row[feeProfile].toString())
            << certificatewords::dobInWords(row[dob].toDate());
        rows->appendRow(row);
    }
    return true;
}

bool CertificateData::forSerial(QSqlDatabase db, int slno, RowListData *rows, QString *error)
{
    return read(db, QString::fromLatin1(certificateSource), QStringLiteral("WHERE t.slno = ? ORDER BY t.slno"),
                {slno}, rows, error);
}

bool CertificateData::forRange(QSqlDatabase db, const SerialRange &range, RowListData *rows, QString *error)
{
    return read(db, QString::fromLatin1(certificateSource),
                QStringLiteral("WHERE t.slno BETWEEN ? AND ? ORDER BY t.slno"), {range.from, range.to}, rows, error);
}

bool CertificateData::forStudent(QSqlDatabase db, int studentId, RowListData *rows, QString *error)
{
    // The student is left-joined to his highest-serial certificate. With none, every t.* column is
    // null, but the student's columns still fill the row.
    const QString from = QStringLiteral(
        "FROM studmast s LEFT JOIN tcdata t ON t.slno = (SELECT MAX(x.slno) FROM tcdata x WHERE x.admno = s.studid)"
        " INNER JOIN clmast c ON s.clcode = c.clcode LEFT JOIN clmast ca ON s.adm_cl = ca.clcode"
        " INNER JOIN fee_prof f ON s.fee_prof_code = f.code ");
    return read(db, from, QStringLiteral("WHERE s.studid = ?"), {studentId}, rows, error);
}

} // namespace edvora
