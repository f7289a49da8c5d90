/*
 * Wraps the tcdata register in a dataset whose hooks carry a save from start to finish.
 * afterInsert proposes the next numbers and remembers them. beforePost opens a transaction in
 * m_saving, locks the register and checks both numbers. When the record is checked out it also
 * closes the student's enrolment and writes an audit entry. afterPost commits, and the dataset's
 * onError drops the transaction, so m_saving lives only between beforePost and one of those two
 * hooks. Batch filtering and print data sit on the same dataset.
 */
#include "TransferCertificates.h"

#include "audit/AuditTrail.h"
#include "core/Clock.h"
#include "core/LocaleFormats.h"
#include "reports/logic/PageReport.h"

#include <QSqlQuery>

namespace edvora {

QString TransferCertificates::templateFor(Kind kind)
{
    // Tc breaks out to the default below, as would any value not listed.
    switch (kind) {
    case Kind::Duration:
        return QStringLiteral(".\\frxDuration.fr3");
    case Kind::Character:
        return QStringLiteral(".\\frxcharc.fr3");
    case Kind::Tc:
        break;
    }
    return QStringLiteral(".\\frxTc.fr3");
}

TransferCertificates::TransferCertificates(QSqlDatabase db) : m_db(std::move(db))
{
    m_certificates = std::make_unique<Dataset>(m_db);
    m_certificates->setTable(QStringLiteral("tcdata"));
    m_certificates->setPrimaryKey({QStringLiteral("SLNO")});
    m_certificates->setOrderBy(QStringLiteral("SLNO"));
    m_certificates->afterInsert = [this](Dataset &ds) {
        int slno = 0, tcno = 0;
        QString error;
        // If numbering fails, the new row keeps no numbers and the proposals stay as they were;
        // the message goes to onError.
        if (!nextNumbers(&slno, &tcno, &error)) {
            if (onError)
                onError(error);
            return;
        }
        // The proposals are remembered so that beforePost can tell an untouched number from a
        // typed one.
        m_proposedSlno = slno;
        m_proposedTcno = tcno;
        ds.setValue(QStringLiteral("SLNO"), slno);
        ds.setValue(QStringLiteral("TCNO"), tcno);
        // A new record starts not checked out.
        ds.setValue(QStringLiteral("tcflag"), 0);
    };
    m_certificates->beforePost = [this](Dataset &ds, QString *error) { return beforePost(ds, error); };
    m_certificates->afterPost = [this](Dataset &) { finishPost(); };
    m_certificates->onError = [this](const QString &message) { failPost(message); };

    m_students = std::make_unique<Dataset>(m_db);
    m_students->setQuery(QStringLiteral("SELECT CAST(STUDID AS CHAR) STUDID, NAME FROM studmast ORDER BY NAME, STUDID"));
}

TransferCertificates::~TransferCertificates() = default;

bool TransferCertificates::open(QString *error)
{
    // Students open first, and the first failure stops.
    for (Dataset *ds : {m_students.get(), m_certificates.get()}) {
        if (!ds->open()) {
            if (error)
                *error = ds->lastError();
            return false;
        }
    }
    return true;
}

void TransferCertificates::close()
{
    // Pending changes are cancelled before the dataset closes.
    m_certificates->cancel();
    m_certificates->close();
    m_students->close();
}

bool TransferCertificates::nextNumbers(int *slno, int *tcno, QString *error) const
{
    QSqlQuery query(m_db);
    // Both maxima are taken independently, and IFNULL gives 0 on an empty table. Maxima of 40 and
    // 112 give 41 and 113; an empty table gives 1 and 1.
    if (!reportsql::run(query,
                        QStringLiteral("SELECT IFNULL(MAX(slno), 0) mxsl, IFNULL(MAX(tcno), 0) mxtc FROM tcdata"), {},
                        error)
        || !query.next())
        return false;
    *slno = query.value(0).toInt() + 1;
    *tcno = query.value(1).toInt() + 1;
    return true;
}

QString TransferCertificates::closingNote(const QVariant &remark, const QDate &issued, const QVariant &tcno)
{
    // The separator depends only on the remark being null, so an empty non-null remark still gets
    // a leading "\r". A remark of "Left" with TC number 7 gives "Left\rTC taken on <date>\rTC No.
    // : 7\r".
    QString note = remark.isNull() ? QString() : QStringLiteral("\r");
    note += QStringLiteral("TC taken on ") + LocaleFormats::formatDate(issued) + QStringLiteral("\r") + QStringLiteral("TC No. : ")
        + tcno.toString() + QStringLiteral("\r");
    return remark.toString() + note;
}

bool TransferCertificates::checkNumber(Dataset &ds, const QString &field, const QString &label, bool renumber,
                                       QString *error)
{
    const QVariant value = ds.value(field);
    // A null value or one made only of spaces is refused before any query runs.
    if (value.isNull() || value.toString().trimmed().isEmpty()) {
        *error = label + QStringLiteral(" is required.");
        return false;
    }
    // Another row holding the number (the row itself keeps its own).
    QSqlQuery query(m_db);
    // The field name is put into the text; here it is only ever SLNO or TCNO.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM tcdata WHERE %1 = ?").arg(field);
    QVariantList values{value};
    // While editing, the row identified by the SLNO valueAt reads at its current row is excluded,
    // so re-saving a record with its own numbers is not a clash.
    if (ds.state() == DatasetState::Edit) {
        sql += QStringLiteral(" AND SLNO <> ?");
        values << ds.valueAt(ds.currentRow(), QStringLiteral("SLNO"));
    }
    if (!reportsql::run(query, sql, values, error) || !query.next())
        return false;
    if (query.value(0).toInt() == 0)
        return true;
    // Renumbering runs under the register lock taken in beforePost. For example, a proposed 41
    // that another office has saved meanwhile becomes 42, the new maximum plus one.
    if (renumber) {
        int slno = 0, tcno = 0;
        if (!nextNumbers(&slno, &tcno, error))
            return false;
        // Only the clashing field is changed; the other number keeps its value.
        ds.setValue(field, field == QLatin1String("SLNO") ? slno : tcno);
        return true;
    }
    *error = QStringLiteral("%1 %2 is already used by another certificate.").arg(label, value.toString());
    return false;
}

bool TransferCertificates::beforePost(Dataset &ds, QString *error)
{
    // Every failure path below resets m_saving before returning false, the same step failPost
    // takes to undo a save.
    m_saving = std::make_unique<reportsql::Transaction>(m_db);
    if (!m_saving->begin(error))
        return false;
    // The register is locked until the commit, so two offices cannot both
    // take the same next number.
    QSqlQuery lock(m_db);
    if (!reportsql::run(lock, QStringLiteral("SELECT SLNO FROM tcdata FOR UPDATE"), {}, error)) {
        m_saving.reset();
        return false;
    }
    // Only an insert whose number still equals the proposal may be moved on. A typed number, or
    // any clash while editing, is refused with a message.
    const bool inserting = ds.state() == DatasetState::Insert;
    const bool ok = checkNumber(ds, QStringLiteral("SLNO"), QStringLiteral("Sl. No."),
                                inserting && ds.value(QStringLiteral("SLNO")).toInt() == m_proposedSlno, error)
        && checkNumber(ds, QStringLiteral("TCNO"), QStringLiteral("T.C. No."),
                       inserting && ds.value(QStringLiteral("TCNO")).toInt() == m_proposedTcno, error);
    if (!ok) {
        m_saving.reset();
        return false;
    }

    // A nonzero tcflag means checked out. The student is locked, his remark extended and his
    // category set to 0, all inside the same transaction as the certificate row.
    if (ds.value(QStringLiteral("tcflag")).toInt() != 0) {
        const QVariant student = ds.value(QStringLiteral("ADMNO"));
        QSqlQuery read(m_db);
        if (!reportsql::run(read, QStringLiteral("SELECT REMARK, CATCODE FROM studmast WHERE STUDID = ? FOR UPDATE"),
                            {student}, error)) {
            m_saving.reset();
            return false;
        }
        // A certificate for a student number that does not exist is refused and the whole save is
        // dropped.
        if (!read.next()) {
            *error = QStringLiteral("There is no student with the number %1.").arg(student.toString());
            m_saving.reset();
            return false;
        }
        const QDate issued = ds.value(QStringLiteral("TCDATE")).toDate();
        const QString remark = closingNote(read.value(0), issued, ds.value(QStringLiteral("TCNO")));
        QSqlQuery update(m_db);
        if (!reportsql::run(update, QStringLiteral("UPDATE studmast SET REMARK = ?, CATCODE = 0 WHERE STUDID = ?"),
                            {remark, student}, error)) {
            m_saving.reset();
            return false;
        }
        // The check-out goes on the trail; saving the certificate again
        // for a student already off the roll is not a new one.
        if (read.value(1).toInt() != 0) {
            const QJsonObject before{{QStringLiteral("CATCODE"), read.value(1).toInt()},
                                     {QStringLiteral("REMARK"), read.value(0).toString()}};
            const QJsonObject after{{QStringLiteral("CATCODE"), 0},
                                    {QStringLiteral("REMARK"), remark},
                                    {QStringLiteral("TCNO"), ds.value(QStringLiteral("TCNO")).toInt()},
                                    {QStringLiteral("TCDATE"), issued.toString(Qt::ISODate)}};
            // The audit row is written through the same connection during the save, so failing to
            // record it drops the certificate and the student update too.
            if (!AuditTrail::record(m_db, {auditkind::TcCheckout, student.toString(), before, after, {}}, error)) {
                m_saving.reset();
                return false;
            }
        }
    }
    return true;
}

void TransferCertificates::finishPost()
{
    // With no open transaction, for example when beforePost never ran, there is nothing to commit.
    if (!m_saving)
        return;
    QString error;
    const bool committed = m_saving->commit(&error);
    // The transaction is released whether or not the commit worked, and only a failed commit is
    // reported.
    m_saving.reset();
    if (!committed && onError)
        onError(error);
}

void TransferCertificates::failPost(const QString &message)
{
    m_saving.reset(); // rolls back the student's closing with the row
    if (onError)
        onError(message);
}

bool TransferCertificates::setBatch(const std::optional<SerialRange> &range, QString *error)
{
    // The filter uses named values. An inactive dataset just keeps it for its next open; an active
    // one is reopened to apply it now.
    m_batch = range;
    if (range) {
        m_certificates->setFilter(QStringLiteral("SLNO BETWEEN :batch_from AND :batch_to"));
        m_certificates->bindValue(QStringLiteral(":batch_from"), range->from);
        m_certificates->bindValue(QStringLiteral(":batch_to"), range->to);
    } else {
        m_certificates->setFilter({});
    }
    if (!m_certificates->isActive())
        return true;
    if (!m_certificates->open()) {
        if (error)
            *error = m_certificates->lastError();
        return false;
    }
    return true;
}

bool TransferCertificates::printData(RowListData *rows, QString *error) const
{
    // A set batch takes precedence over the current record.
    if (m_batch)
        return CertificateData::forRange(m_db, *m_batch, rows, error);
    const QVariant slno = m_certificates->isEmpty()
        ? QVariant()
        : m_certificates->valueAt(m_certificates->currentRow(), QStringLiteral("SLNO"));
    // A row being inserted, or an empty register, prints nothing and is not an error.
    if (m_certificates->state() == DatasetState::Insert || slno.isNull()) {
        *rows = RowListData();
        return true;
    }
    return CertificateData::forSerial(m_db, slno.toInt(), rows, error);
}

bool TransferCertificates::setUpReport(PageReport &report, Kind kind, std::shared_ptr<RowListData> rows,
                                       QString *error)
{
    if (!report.load(templateFor(kind))) {
        *error = report.error();
        return false;
    }
    report.setData(CertificateData::tcDataName(), std::move(rows));
    return true;
}

QString TransferCertificates::findStatement()
{
    // {column} and :find are left in the text for the caller to fill in.
    return QStringLiteral("SELECT tcdata.admno, tcno, name FROM tcdata INNER JOIN studmast ON tcdata.admno = "
                          "studmast.studid WHERE UPPER(CAST({column} AS CHAR(40))) LIKE :find");
}

bool TransferCertificates::locateStudent(const QVariant &admno)
{
    // ADMNO is matched as text, the same way the student list shows STUDID.
    return m_certificates->locate(QStringLiteral("ADMNO"), admno.toString());
}

} // namespace edvora
