/*
 * Sets up the fee screen's two datasets, receipts and their lines, and keeps them consistent.
 * ReceiptTable sends the post of an inserted row to ReceiptSave::saveNew and every other post to
 * Dataset. The beforePost and beforeStored hooks reach ReceiptSave only while m_saving is set
 * during that save. A new receipt gets a temporary number and a lock on it, and its lines follow
 * it through the master link on MR_NO. Each stored or deleted line recomputes FEE_AMT from the
 * stored lines. Opening first deletes abandoned lines; closing cancels a receipt still being
 * entered.
 */
#include "fees/logic/ReceiptTables.h"

#include "core/Clock.h"
#include "db/SessionKeeper.h"
#include "fees/logic/FeeSql.h"
#include "fees/logic/ReceiptCleanup.h"
#include "fees/logic/ReceiptRemoval.h"
#include "fees/logic/ReceiptSave.h"

namespace edvora {

using feesql::money;

// ---- ReceiptTable -----------------------------------------------------------

ReceiptTable::ReceiptTable(ReceiptTables &owner, QSqlDatabase db) : Dataset(std::move(db)), m_owner(owner) {}

bool ReceiptTable::post()
{
    // Only an insert goes through the save transaction; an edit of a stored receipt is posted as a
    // plain update.
    if (state() != DatasetState::Insert)
        return Dataset::post();
    return ReceiptSave(m_owner).saveNew();
}

void ReceiptTable::reportError(const QString &message)
{
    // An empty message is dropped, so a failure that set no text reports nothing.
    if (onError && !message.isEmpty())
        onError(message);
}

// ---- ReceiptTables ----------------------------------------------------------

ReceiptTables::ReceiptTables(QSqlDatabase db, FeeSession &session, int lateFeeCode, QObject *parent)
    : QObject(parent), m_db(db), m_session(session), m_lateFeeCode(lateFeeCode),
      m_fee(std::make_unique<ReceiptTable>(*this, db)), m_detail(std::make_unique<Dataset>(db))
{
    ReceiptTable &fee = *m_fee;
    fee.setTable(QStringLiteral("fee"));
    fee.setPrimaryKey({QStringLiteral("MR_NO")});
    // Receipts are read 100 at a time in date and number order, starting at the last page.
    fee.setPaging({QStringLiteral("MR_DATE"), QStringLiteral("MR_NO")}, 100, Dataset::PagingStart::Last);
    fee.addLookupField(QStringLiteral("studname"), QStringLiteral("STUDID"), QStringLiteral("studmast"),
                       QStringLiteral("STUDID"), QStringLiteral("NAME"));
    fee.addLookupField(QStringLiteral("BDESC"), QStringLiteral("DRAWN_ON"), QStringLiteral("bmast"),
                       QStringLiteral("BCODE"), QStringLiteral("DESCR"));
    fee.addLookupField(QStringLiteral("BRDESC"), QStringLiteral("BRANCH"), QStringLiteral("brmast"),
                       QStringLiteral("BCODE"), QStringLiteral("DESCR"));
    fee.addCalculatedField(QStringLiteral("tot_amt"), [](const Dataset &ds) {
        return QVariant(money(ds.value(QStringLiteral("FEE_AMT"))) + money(ds.value(QStringLiteral("LATE_FEE"))));
    });
    fee.setRecordName(QStringLiteral("Receipt"), QStringLiteral("studname"));
    fee.afterInsert = [this](Dataset &ds) { newReceipt(ds); };
    connect(&fee, &Dataset::fieldChanged, this, &ReceiptTables::receiptFieldChanged);
    // m_saving is set only inside ReceiptSave::saveNew, so a post at any other time runs neither
    // prepare nor commit.
    fee.beforePost = [this](Dataset &, QString *error) {
        return !m_fee->m_saving || m_fee->m_saving->prepare(error);
    };
    fee.beforeStored = [this](Dataset &, QString *error) {
        return !m_fee->m_saving || m_fee->m_saving->commit(error);
    };

    Dataset &lines = *m_detail;
    lines.setTable(QStringLiteral("fee_detail"));
    lines.setPrimaryKey({QStringLiteral("SLNO")});
    // Lines are filtered by the receipt's MR_NO, which for a new receipt is its temporary number.
    lines.setMaster(&fee, {{QStringLiteral("MR_NO"), QStringLiteral("MR_NO")}});
    lines.setOrderBy(QStringLiteral("AC_NO, SLNO"));
    lines.addLookupField(QStringLiteral("AC_NAME"), QStringLiteral("AC_NO"), QStringLiteral("ac_master"),
                         QStringLiteral("AC_NO"), QStringLiteral("AC_NAME"));
    lines.setRecordName(QStringLiteral("Line"), QStringLiteral("AC_NAME"));
    // AC_AMTPAID follows AC_AMT through lineAmountChanged; the key columns are never typed.
    lines.setReadOnlyFields({QStringLiteral("AC_AMT"), QStringLiteral("SLNO"), QStringLiteral("MR_NO")});
    connect(&lines, &Dataset::fieldChanged, this, &ReceiptTables::lineAmountChanged);
    connect(&lines, &Dataset::posted, this, &ReceiptTables::lineStoredOrDeleted);
    connect(&lines, &Dataset::removed, this, &ReceiptTables::lineStoredOrDeleted);
}

ReceiptTables::~ReceiptTables()
{
    close();
    // The lines follow the receipt; let them go first.
    m_detail->setMaster(nullptr, {});
}

bool ReceiptTables::open(QString *error)
{
    int removed = 0;
    // If the cleanup fails, neither table is opened.
    if (!ReceiptCleanup::removeAbandonedLines(m_db, &removed, error))
        return false;
    if (!m_fee->open()) {
        if (error)
            *error = m_fee->lastError();
        return false;
    }
    if (!m_detail->open()) {
        if (error)
            *error = m_detail->lastError();
        // The receipt table is closed again, so a failed open leaves neither table open.
        m_fee->close();
        return false;
    }
    return true;
}

void ReceiptTables::close()
{
    // Cancelling through ReceiptRemoval deletes the new receipt's lines and releases its temporary
    // number before the tables close.
    if (m_fee->isNew())
        ReceiptRemoval(*this).cancelNew();
    m_detail->close();
    m_fee->close();
}

bool ReceiptTables::showReceipt(const QString &mrNo)
{
    return m_fee->isActive() && m_fee->locate(QStringLiteral("MR_NO"), mrNo);
}

void ReceiptTables::newReceipt(Dataset &fee)
{
    QString error;
    auto number = feesql::scalar(m_db, QStringLiteral("SELECT get_tmp_mrno()"), {}, &error);
    // A connection lost since the last receipt (a server restarted, or a
    // cluster's server gone) is reopened, and the number asked for again.
    if (!number && SessionKeeper::ensureAlive(m_db))
        number = feesql::scalar(m_db, QStringLiteral("SELECT get_tmp_mrno()"), {}, &error);
    // Without a number the error is reported and the receipt stays in insert without an MR_NO; the
    // defaults below are set either way.
    if (number) {
        const QString temporary = number->toString().left(14);
        fee.setValue(QStringLiteral("MR_NO"), temporary);
        ReceiptCleanup::holdTemporaryNumber(m_db, temporary, &error);
    } else {
        m_fee->reportError(error);
    }
    fee.setValue(QStringLiteral("MR_DATE"), Clock::current().today());
    fee.setValue(QStringLiteral("NOTERM"), 1);
    fee.setValue(QStringLiteral("ADHOC"), 0);
    fee.setValue(QStringLiteral("CASH"), 0);
    fee.setValue(QStringLiteral("FEE_AMT"), 0.0);
    fee.setValue(QStringLiteral("LATE_FEE"), 0.0);
    // The previous cheque is offered again when the session still carries it; carryCheque records
    // a cheque only while its balance is above zero.
    if (m_session.carriesCheque()) {
        fee.setValue(QStringLiteral("CHQ_NO"), m_session.lastchqno);
        fee.setValue(QStringLiteral("CHQ_AMT"), m_session.lastchqamt);
        fee.setValue(QStringLiteral("DRAWN_ON"), m_session.lastbank);
        fee.setValue(QStringLiteral("BRANCH"), m_session.lastbranch);
    }
    m_session.adhocfee_arr.clear();
    // The lines were read before the receipt had its number.
    m_detail->refresh();
}

bool ReceiptTables::linesTotal(double *total, QString *error) const
{
    const QVariant number = m_fee->value(QStringLiteral("MR_NO"));
    // A NULL number is bound as an empty string. IFNULL makes a receipt with no lines total 0.
    const auto sum = feesql::scalar(m_db, QStringLiteral("SELECT IFNULL(SUM(AC_AMTPAID), 0) FROM fee_detail WHERE MR_NO = ?"),
                                    {number.isNull() ? QVariant(QString()) : number}, error);
    if (!sum)
        return false;
    *total = feesql::roundMoney(sum->toDouble());
    return true;
}

bool ReceiptTables::updateReceiptAmount(QString *error)
{
    if (!m_fee->isActive() || m_fee->currentRow() < 0)
        return true;
    double total = 0;
    if (!linesTotal(&total, error))
        return false;
    const QVariant stored = m_fee->value(QStringLiteral("FEE_AMT"));
    // A NULL stored amount always counts as changed, so it is replaced by the total even when the
    // total is 0.
    const bool unchanged = !stored.isNull() && feesql::sameMoney(money(stored), total);
    // While the receipt is being edited, the new amount only goes into the edit buffer; otherwise
    // it is posted at once.
    if (m_fee->isEditing()) {
        if (!unchanged)
            m_fee->setValue(QStringLiteral("FEE_AMT"), total);
        return true;
    }
    if (unchanged)
        return true;
    // While this flag is set, lineStoredOrDeleted returns at once, so signals raised during this
    // post start no second update.
    m_updatingAmount = true;
    const bool ok = m_fee->setValue(QStringLiteral("FEE_AMT"), total) && m_fee->post();
    m_updatingAmount = false;
    if (!ok) {
        if (error)
            *error = m_fee->lastError();
        // A failed post is cancelled, so the receipt goes back to its stored amount.
        m_fee->cancel();
    }
    return ok;
}

void ReceiptTables::setAdditionalCollection(bool ticked)
{
    if (!m_fee->isActive() || m_fee->currentRow() < 0)
        return;
    // An additional collection is also marked as cash, which makes receiptFieldChanged clear the
    // cheque fields. Unticking sets both back to 0.
    m_fee->setValue(QStringLiteral("ADHOC"), ticked ? 1 : 0);
    m_fee->setValue(QStringLiteral("CASH"), ticked ? 1 : 0);
}

bool ReceiptTables::isAdditionalCollection() const
{
    return feesql::whole(m_fee->value(QStringLiteral("ADHOC"))) == 1;
}

double ReceiptTables::receiptTotal() const
{
    return feesql::roundMoney(money(m_fee->value(QStringLiteral("FEE_AMT")))
                              + money(m_fee->value(QStringLiteral("LATE_FEE"))));
}

void ReceiptTables::reloadLines()
{
    if (m_detail->isActive())
        m_detail->refresh();
}

void ReceiptTables::receiptFieldChanged(const QString &field)
{
    // A receipt paid in cash names no cheque: a carried or typed cheque
    // would otherwise be stored with it and found under that cheque later.
    if (field.compare(QStringLiteral("CASH"), Qt::CaseInsensitive) != 0 || feesql::whole(m_fee->value(field)) == 0)
        return;
    // Only cheque fields that are not null are cleared, so a cash receipt without a cheque raises
    // no further changes.
    for (const char *cheque : {"CHQ_NO", "CHQ_AMT", "DRAWN_ON", "BRANCH"}) {
        const QString name = QString::fromLatin1(cheque);
        if (!m_fee->value(name).isNull())
            m_fee->setValue(name, QVariant());
    }
}

void ReceiptTables::lineAmountChanged(const QString &field)
{
    // For example, when AC_AMT becomes 1500, AC_AMTPAID is set to 1500 too.
    if (field.compare(QStringLiteral("AC_AMT"), Qt::CaseInsensitive) == 0)
        m_detail->setValue(QStringLiteral("AC_AMTPAID"), m_detail->value(QStringLiteral("AC_AMT")));
}

void ReceiptTables::lineStoredOrDeleted()
{
    if (m_updatingAmount)
        return;
    QString error;
    // This runs from a signal and has no caller to return an error to, so the error goes to the
    // receipt table's onError.
    if (!updateReceiptAmount(&error))
        m_fee->reportError(error);
}

} // namespace edvora
