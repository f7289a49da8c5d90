#pragma once

#include "dataset/Dataset.h"
#include "fees/logic/FeeSession.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <memory>

namespace edvora {

class ReceiptTables;
class ReceiptSave;

// The receipt table (`tbfee`, table fee). Storing a receipt that is being
// entered is the whole save of a new receipt (see ReceiptSave): the student's
// counter, the final number, the ad-hoc marks and the receipt row itself go
// to the database together or not at all. Storing an edited receipt stores
// the row and nothing else.
//
// Its afterInsert and beforePost hooks carry these rules; screens leave them
// alone and use onError to show what went wrong.
class ReceiptTable final : public Dataset {
    Q_OBJECT

public:
    ReceiptTable(ReceiptTables &owner, QSqlDatabase db);

    bool post() override;

    // A receipt from "&New" until it is saved or cancelled.
    bool isNew() const { return state() == DatasetState::Insert; }

private:
    friend class ReceiptSave;
    friend class ReceiptTables;
    friend class ReceiptRemoval;
    // The plain store of the row (insert or update), without the save steps.
    bool storeRow() { return Dataset::post(); }
    void reportError(const QString &message);

    ReceiptTables &m_owner;
    ReceiptSave *m_saving = nullptr;
};

// The receipt and its lines as the fee collection works on them: `tbfee`
// with `tbfeeDetail` (table fee_detail) linked by MR_NO and shown in AC_NO
// order, with the rules that keep them in step:
//  - a new receipt gets a temporary number, today, one term, no ad-hoc kind,
//    paid by cheque, and the carried cheque when a balance is carried;
//  - setting a line's AC_AMT sets its AC_AMTPAID; after every stored or
//    deleted line the receipt's FEE_AMT becomes the sum of AC_AMTPAID over
//    its lines (a stored receipt is updated at once);
//  - the "Additional fee collection" box;
//  - a receipt paid in cash keeps no cheque number, bank, branch or amount.
//
// Lines of a receipt being entered are stored under its temporary number.
// Such lines never belong to a receipt row until the save moves them, and
// lines left behind by a program that crashed or was closed are removed
// when the fee collection opens (ReceiptCleanup).
//
// Every receipt of the school can be browsed, in date order. A school's
// history is hundreds of thousands of receipts, so they are read a page at
// a time as the navigator reaches them; the screen opens on the newest.
class ReceiptTables : public QObject {
    Q_OBJECT

public:
    ReceiptTables(QSqlDatabase db, FeeSession &session, int lateFeeCode, QObject *parent = nullptr);
    ~ReceiptTables() override;

    ReceiptTable &tbfee() { return *m_fee; }
    Dataset &tbfeeDetail() { return *m_detail; }
    QSqlDatabase database() const { return m_db; }
    FeeSession &session() { return m_session; }
    int lateFeeCode() const { return m_lateFeeCode; }

    // Removes lines abandoned under temporary numbers, then opens both tables.
    bool open(QString *error);
    // Cancels a receipt being entered (its lines go too) and closes both.
    void close();

    // Makes the receipt current, wherever it stands in the table; false
    // when there is no such receipt.
    bool showReceipt(const QString &mrNo);

    // The sum of AC_AMTPAID over the current receipt's lines in the database.
    bool linesTotal(double *total, QString *error) const;
    // FEE_AMT = linesTotal(); a stored receipt that is not being edited is
    // put into edit and stored at once.
    bool updateReceiptAmount(QString *error);

    // The "Additional fee collection" box: ticked, ADHOC 1 and paid in cash;
    // cleared, ADHOC 0 and by cheque.
    void setAdditionalCollection(bool ticked);
    bool isAdditionalCollection() const;
    // "&Auto" works on regular receipts only.
    bool autoFillAllowed() const { return !isAdditionalCollection(); }

    // The receipt total FEE_AMT + LATE_FEE of the current receipt (empty amounts count as 0).
    double receiptTotal() const;

    // Reads the current receipt's lines again (after they were changed by statements).
    void reloadLines();

private:
    void newReceipt(Dataset &fee);
    void receiptFieldChanged(const QString &field);
    void lineAmountChanged(const QString &field);
    void lineStoredOrDeleted();

    QSqlDatabase m_db;
    FeeSession &m_session;
    int m_lateFeeCode;
    std::unique_ptr<ReceiptTable> m_fee;
    std::unique_ptr<Dataset> m_detail;
    bool m_updatingAmount = false;
};

} // namespace edvora
