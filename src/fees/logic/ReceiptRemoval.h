#pragma once

#include <QString>

namespace edvora {

class ReceiptTables;
class SaveTransaction;

// Abandoning a receipt being entered and deleting a stored one.
class ReceiptRemoval {
public:
    explicit ReceiptRemoval(ReceiptTables &tables) : m_tables(tables) {}

    // The navigator's Cancel. A receipt being entered loses the lines stored
    // under its temporary number, then the insert is abandoned (the number is
    // never used again); a receipt being edited goes back to what is stored.
    void cancelNew();

    // The navigator's Delete, after its question. In one transaction: the
    // receipt's lines go; a regular receipt (ADHOC 0) takes its NOTERM back
    // off the student's counter; the ad-hoc charges it collected are open
    // again (the money they stood for is no longer on any receipt); the
    // receipt goes. On failure nothing is changed and error says why.
    bool deleteReceipt(QString *error);

    // What the audit trail keeps of a receipt: its columns and what its lines
    // collected, for one bound MR_NO.
    static QString receiptAuditColumns();

private:
    bool removeInTransaction(SaveTransaction &transaction, const QString &number, QString *error);

    ReceiptTables &m_tables;
};

} // namespace edvora
