/*
 * Fills the page-report templates of the other-reports tree and the defaulter summary. fill
 * chooses its data by the entry's number: current students, receipt lines bound to the date range,
 * rows of the advance_fee, defaulter or defaulter_filter routines for the current fee term,
 * bounced cheques, or bank cheques with a covering text. It then loads the template, attaches the
 * rows under the dataset name the template reads, and sets the school name and heading. Every
 * result is copied into RowListData under the statement's own column names.
 */
#include "fees/logic/reports/OtherReports.h"

#include "core/LocaleFormats.h"
#include "fees/logic/FeeSql.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/ReportData.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace edvora {

namespace {

// The rows of a statement as report data, under the statement's column names.
bool rowsOf(QSqlDatabase db, const QString &sql, const QVariantList &values, RowListData *rows, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // With no values, the statement runs as it is and the message is taken from lastError here.
    // With values, feesql::exec receives the error pointer itself, so the message is written here
    // only on the first path.
    const bool ok = values.isEmpty() ? query.exec(sql) : feesql::exec(query, sql, values, error);
    if (!ok) {
        if (error && values.isEmpty())
            *error = feesql::serverMessage(query.lastError());
        return false;
    }
    // The field names are read from the record before any row, so an empty result still carries
    // its columns.
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QVector<QVariantList> list;
    while (query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << query.value(i);
        list << row;
    }
    *rows = RowListData(fields, list);
    return true;
}

QString dayMonthYear(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Only students with a category other than 0, nso and tc_status of 0, and a class code below 90
// are read. The date range plays no part.
const QString CurrentStudents = QStringLiteral(
    "select studmast.*,catgrmast.descr catdesc from studmast inner join catgrmast on "
    "studmast.catcode=catgrmast.catcode  where studmast.catcode<>0 and nso=0 and tc_status=0 and clcode<90");

const QString AllHeads = QStringLiteral(
    "select edvora_fee.mr_no,mr_date,mr_date paiddate,ac_name,ac_amtpaid ac_amt  from fee_detail edvora_fee_detail  "
    "inner join fee edvora_fee on edvora_fee.mr_no =edvora_fee_detail.mr_no and studid is not null  inner join "
    "ac_master edvora_ac_master on edvora_ac_master.ac_no=edvora_fee_detail.ac_no where mr_date between ? and ? "
    "and AC_AMTPAID is not null");

// The receipt lines with their students; %1 is the class condition of the
// group-of-classes entry (blank otherwise).
const QString FullDetail = QStringLiteral(
    "select edvora_fee.mr_no,edvora_fee.StudId,Name,edvora_studmast.clcode,clcaption, edvora_studmast.section,"
    "edvora_fee.mr_date,edvora_fee.mr_date paiddate,ac_name,ac_amtpaid ac_amt,'' Student_Detail from studmast "
    "edvora_studmast, ac_master edvora_ac_master,fee edvora_fee,fee_detail edvora_fee_detail ,clmast edvora_clmast "
    "where edvora_fee.mr_no =edvora_fee_detail.mr_no  and edvora_studmast.clcode=edvora_clmast.clcode and "
    "edvora_ac_master.ac_no=edvora_fee_detail.ac_no   and edvora_fee.StudId = edvora_studmast.StudId and "
    "edvora_fee.studid is not null and mr_date between ? and ? and AC_AMTPAID is not null%1");

// Gives one row per drawn-on bank, cheque number and amount, with every student paid by that
// cheque joined into one text as id, name and a line break each. The inner join on bmast drops
// cheques whose bank code is not found.
const QString BankCheques = QStringLiteral(
    "select DRAWN_ON,b.DESCR,CHQ_NO,CHQ_AMT,GROUP_CONCAT(concat(f.STUDID,' ',s.name,'\\n'))  ids from fee f    "
    "inner join bmast b on f.DRAWN_ON=b.BCODE     inner join studmast s on f.studid=s.studid  WHERE  f.CHQ_NO <> '' "
    "and f.chq_amt is not null and MR_DATE between ? and ? group by DRAWN_ON,CHQ_NO,CHQ_AMT");

// Counts each distinct pair of cheque number and amount once, so a cheque that settles several
// receipts adds to the count and the sum only once.
const QString BankTotals = QStringLiteral(
    "select count(CHQ_NO),sum(CHQ_AMT) from (select distinct CHQ_NO,CHQ_AMT from fee f WHERE  f.chq_amt is not "
    "null and MR_DATE between ? and ?) t");

const QString Bounced = QStringLiteral(
    "select f.studid,noterm,fee_amt,drawn_on,chq_no,CHQ_AMT,f.mr_no,MR_DATE,am.AC_CODE,am.AC_NAME , "
    "fd.AC_AMTPAID,s.NAME,b.DESCR bank,br.DESCR branch,c.CLCAPTION class,s.SECTION from fee f  inner join "
    "fee_detail fd on f.MR_NO=fd.MR_NO inner join ac_master am on fd.AC_NO=am.AC_NO  left join bmast b on "
    "f.DRAWN_ON=b.BCODE left join brmast br on f.BRANCH=br.BCODE inner join studmast s on f.STUDID=s.STUDID inner "
    "join clmast c on s.CLCODE=c.CLCODE where mr_date between ? and ? and adhoc=2  order by drawn_on,chq_no");

QString number(const std::optional<int> &value)
{
    // A missing argument becomes the SQL word NULL in the call text.
    return value ? QString::number(*value) : QStringLiteral("NULL");
}

// The rows of a defaulter routine. Its arguments are numbers the program
// worked out, never typed text.
bool callRows(QSqlDatabase db, const QString &routine, const QList<std::optional<int>> &arguments, RowListData *rows,
              QString *error)
{
    QStringList list;
    for (const auto &argument : arguments)
        list << number(argument);
    // The numbers are written into the CALL text rather than bound. For example, term 3 with two
    // missing arguments gives "CALL defaulter_filter(3, NULL, NULL)".
    return rowsOf(db, QStringLiteral("CALL %1(%2)").arg(routine, list.join(QStringLiteral(", "))), {}, rows, error);
}

// The code of a class caption typed for the group-of-classes entry.
std::optional<int> classCode(QSqlDatabase db, const QString &caption, QString *error)
{
    const std::optional<QVariant> code =
        feesql::scalar(db, QStringLiteral("SELECT CLCODE FROM clmast WHERE CLCAPTION = ?"), {caption.trimmed()}, error);
    // nullopt means the lookup itself failed and its message is already set. A null value is taken
    // to mean there is no class with that caption.
    if (!code)
        return std::nullopt;
    if (code->isNull()) {
        if (error)
            *error = QStringLiteral("There is no class \"%1\".").arg(caption.trimmed());
        return std::nullopt;
    }
    return code->toInt();
}

} // namespace

const QVector<OtherReports::Entry> &OtherReports::entries()
{
    // The list follows the tree's order, not the numbering: 5 comes after 7. Entries 6 and 7 share
    // one template, as do 9 and 10.
    static const QVector<Entry> list{
        {1, QStringLiteral("Cast report"), QStringLiteral(".\\castrep.fr3"), QStringLiteral("caste")},
        {2, QStringLiteral("Religion report"), QStringLiteral(".\\RelRep.fr3"), QStringLiteral("religion")},
        {3, QStringLiteral("Age report"), QStringLiteral(".\\AgeRep.fr3"), QStringLiteral("age")},
        {4, QStringLiteral("Category report"), QStringLiteral(".\\CatRep.fr3"), QStringLiteral("category")},
        {6, QStringLiteral("Defaulter list"), QStringLiteral("frxdefaulter.fr3"), QStringLiteral("defaulters")},
        {7, QStringLiteral("Advance payment"), QStringLiteral("frxdefaulter.fr3"), QStringLiteral("advance")},
        {5, QStringLiteral("Fee All Heads"), QStringLiteral(".\\fee1.fr3"), QStringLiteral("fee-all-heads")},
        {8, QStringLiteral("Fee Head Classwise"), QStringLiteral(".\\feeclasshead.fr3"),
         QStringLiteral("fee-heads-by-class")},
        {9, QStringLiteral("Fee Heads Student Detailwise"), QStringLiteral(".\\feeheadstud.fr3"),
         QStringLiteral("fee-heads-by-student")},
        {10, QStringLiteral("Fee Heads For Group of Classes"), QStringLiteral(".\\feeheadstud.fr3"),
         QStringLiteral("fee-heads-class-group")},
        {11, QStringLiteral("Bank statement"), QStringLiteral(".\\frxFeeBank.fr3"), QStringLiteral("bank-statement")},
        {12, QStringLiteral("Due slip"), QStringLiteral(".\\frxDueSlip.fr3"), QStringLiteral("due-slips")},
        {13, QStringLiteral("Boucned cheque"), QStringLiteral(".\\frxBounced.fr3"), QStringLiteral("bounced-cheques")},
    };
    return list;
}

const OtherReports::Entry *OtherReports::find(const QString &numberOrName)
{
    bool isNumber = false;
    // Text that parses as a whole number is matched only against the numbers, so "5" finds "Fee
    // All Heads". Any other text is compared with the command-line names, ignoring case.
    const int wanted = numberOrName.toInt(&isNumber);
    for (const Entry &entry : entries()) {
        if (isNumber ? entry.number == wanted : entry.name.compare(numberOrName, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QString OtherReports::bankCoveringText(int cheques, double amount, const QString &account)
{
    // With 'g' and 15 significant digits, a whole amount prints without decimals (8000 as "8000")
    // and 8000.5 prints as "8000.5". The account is appended exactly as given.
    return QStringLiteral("We are enclosing %1 Nos. Cheque of Rs.%2/-. Please credit in our SB A/c No.")
               .arg(cheques)
               .arg(QString::number(amount, 'g', 15))
           + account + QLatin1Char('.');
}

bool OtherReports::fill(QSqlDatabase db, const Entry &entry, const OtherReportOptions &options, PageReport &report,
                        QString *title, QString *error)
{
    // The two dates are bound in this order to the "between ? and ?" of every date-bound statement
    // below.
    const QVariantList dates{options.range.from, options.range.to};
    // This is the default heading, kept by entries 5, 8, 9, 10 and 11: the entry's text followed
    // by the range in the locale's short date format.
    QString heading = entry.text + QStringLiteral(" ( ") + LocaleFormats::formatDate(options.range.from)
                      + QLatin1Char('-') + LocaleFormats::formatDate(options.range.to) + QStringLiteral(" )");
    QString dataName;
    RowListData rows;
    QString covering;

    switch (entry.number) {
    case 1:
    case 2:
    case 3:
    case 4:
        // Entries 1 to 4 share the student rows and take their heading by number - 1, so entry 3
        // is titled "Age wise count".
        heading = QStringList{QStringLiteral("Cast wise count"), QStringLiteral("Religion wise count"),
                              QStringLiteral("Age wise count"), QStringLiteral("Category report")}
                      .at(entry.number - 1);
        dataName = QStringLiteral("frxDBDataset1");
        if (!rowsOf(db, CurrentStudents, {}, &rows, error))
            return false;
        break;
    case 5:
        dataName = QStringLiteral("frxDBDataset2");
        if (!rowsOf(db, AllHeads, dates, &rows, error))
            return false;
        break;
    case 8:
    case 9:
    case 10: {
        QString condition;
        // The class codes are appended after the dates because the class condition follows the
        // date condition in the statement. A "from" class whose code is higher than the "to" class
        // matches no rows.
        QVariantList values = dates;
        if (entry.number == 10) {
            const std::optional<int> first = classCode(db, options.fromClass, error);
            if (!first)
                return false;
            const std::optional<int> last = classCode(db, options.toClass, error);
            if (!last)
                return false;
            condition = QStringLiteral(" And edvora_studmast.Clcode between ? and ?");
            values << *first << *last;
        }
        dataName = QStringLiteral("frxDBDataset5");
        // For entries 8 and 9 the condition is blank, so %1 leaves the statement unchanged.
        if (!rowsOf(db, FullDetail.arg(condition), values, &rows, error))
            return false;
        break;
    }
    case 6:
    case 7:
    case 12: {
        // Entries 6, 7 and 12 need the term first, and a bad preference stops the report with its
        // message.
        const std::optional<int> term = currentFeeTerm(options.today, options.termRule, error);
        if (!term)
            return false;
        bool ok = false;
        if (entry.number == 7) {
            heading = QStringLiteral("Advance fees as on ") + dayMonthYear(options.today);
            // When no category is chosen, -1 is passed.
            ok = callRows(db, QStringLiteral("advance_fee"), {*term, options.category.value_or(-1)}, &rows, error);
        } else if (options.defaulterMonths <= 0) {
            heading = QStringLiteral("Defaulter list as on ") + dayMonthYear(options.today);
            ok = callRows(db, QStringLiteral("defaulter"), {*term}, &rows, error);
        } else {
            const int months = options.defaulterMonths;
            const bool showAll = options.defaulterOption == OtherReportOptions::DefaulterOption::ShowAll;
            const bool greater = options.defaulterOption == OtherReportOptions::DefaulterOption::Greater;
            heading = QStringLiteral("Defaulter list for %1 months").arg(months);
            // The months and the option go as two arguments. For 3 months, ShowAll gives (term,
            // -3, 0), Greater gives (term, 3, 1) and None gives (term, 3, 0).
            ok = callRows(db, QStringLiteral("defaulter_filter"), {*term, showAll ? -months : months, greater ? 1 : 0},
                          &rows, error);
        }
        if (!ok)
            return false;
        // The due slip is filled from the same defaulter rows as entry 6; only its heading and
        // template differ.
        if (entry.number == 12)
            heading = QStringLiteral("Due slip");
        dataName = QStringLiteral("frxDBDfeaulter");
        break;
    }
    case 11: {
        QSqlQuery totals(db);
        // The totals for the covering text come from a separate query run before the cheque rows.
        // The count and the sum are read from its single result row.
        if (!feesql::exec(totals, BankTotals, dates, error))
            return false;
        totals.next();
        covering = bankCoveringText(totals.value(0).toInt(), feesql::money(totals.value(1)), options.bankAccount);
        dataName = QStringLiteral("frxDBqryFeeBank");
        if (!rowsOf(db, BankCheques, dates, &rows, error))
            return false;
        break;
    }
    case 13:
        heading = QStringLiteral("Bounced cheque report");
        dataName = QStringLiteral("frxDBqryBoucneChqDet");
        if (!rowsOf(db, Bounced, dates, &rows, error))
            return false;
        break;
    default:
        if (error)
            *error = QStringLiteral("There is no report number %1.").arg(entry.number);
        return false;
    }

    // The title is written before the template is loaded, so the caller has it even when loading
    // or filling fails.
    if (title)
        *title = heading;
    report.load(entry.file);
    report.setData(dataName, std::move(rows));
    report.setText(QStringLiteral("orgnm_memo"), options.schoolName);
    report.setText(QStringLiteral("hdmemo"), heading);
    if (entry.number == 11)
        report.setText(QStringLiteral("mmSummText"), covering);
    // Errors from loading and filling the template are checked only once, after all the setters
    // have run.
    if (report.hasError()) {
        if (error)
            *error = report.error();
        return false;
    }
    return true;
}

bool OtherReports::fillDefaulterSummary(QSqlDatabase db, const QDate &today, const FeeTermRule &rule,
                                        const QString &classDescr, PageReport &report, QString *error)
{
    const std::optional<int> term = currentFeeTerm(today, rule, error);
    if (!term)
        return false;
    // The class is chosen by its description, as the registers print it;
    // the routine's rows name the class by its caption.
    QString wanted;
    // A blank description keeps every defaulter. Otherwise the description is first turned into a
    // caption, and an unknown description fails before the routine runs.
    if (!classDescr.trimmed().isEmpty()) {
        const std::optional<QVariant> caption = feesql::scalar(
            db, QStringLiteral("SELECT CLCAPTION FROM clmast WHERE DESCR = ?"), {classDescr.trimmed()}, error);
        if (!caption)
            return false;
        if (caption->isNull()) {
            if (error)
                *error = QStringLiteral("There is no class \"%1\".").arg(classDescr.trimmed());
            return false;
        }
        wanted = caption->toString();
    }
    RowListData rows;
    // Both further arguments of the routine go as NULL.
    if (!callRows(db, QStringLiteral("defaulter_filter"), {*term, std::nullopt, std::nullopt}, &rows, error))
        return false;
    if (!wanted.isEmpty()) {
        // The kept set starts with the same fields and no rows. Only rows whose clcaption matches
        // the wanted caption, ignoring case, are copied across, in their original order.
        RowListData kept(rows.fields(), {});
        const int caption = rows.fieldIndex(QStringLiteral("clcaption"));
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.value(row, caption).toString().compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            QVariantList values;
            for (int field = 0; field < rows.fields().size(); ++field)
                values << rows.value(row, field);
            kept.appendRow(values);
        }
        rows = kept;
    }
    report.load(QString::fromLatin1(DefaulterSummaryFile));
    report.setData(QStringLiteral("frxDBDataset1"), std::move(rows));
    if (report.hasError()) {
        if (error)
            *error = report.error();
        return false;
    }
    return true;
}

} // namespace edvora
