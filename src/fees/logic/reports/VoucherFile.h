#pragma once

#include "settings/AppSettings.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace edvora {

namespace SettingKeys {
// The ledger of the school's bank account in the accounting books, written
// in the bank entry of every voucher: the bank's name, a comma and the
// branch's locality, exactly as the ledger is named there.
inline constexpr Text VoucherBankLedger{"Accounts", "BankLedger", "School Bank, Main Branch"};
} // namespace SettingKeys

// One day's fee receipts as the accounting package's voucher import file:
// an envelope head line, four lines per receipt (the voucher head with the
// student in the narration, one line with a ledger entry per fee head, the
// bank entry, the voucher's end) and the envelope's end.
//
// Every receipt dated that day is written, in receipt-number order,
// cancelled ones and additional collections included, so the day's file
// matches the day's receipt book. Voucher numbers are the date and the
// running number (20151031007). Ampersands in head and bank names are
// written "&amp;".
class VoucherFile {
public:
    // A new bank-allocation reference: a random GUID in upper case with
    // hyphens, followed by "38".
    using ReferenceSource = std::function<QString()>;
    static QString newReference();

    static QString envelopeHead();
    static QString envelopeEnd();

    // The lines of the file for the receipts dated `date`. False with the
    // server's message when the receipts cannot be read.
    static bool build(QSqlDatabase db, const QDate &date, const QString &bankLedger, QStringList *lines,
                      QString *error, const ReferenceSource &reference = newReference);

    // Writes the lines to a file, replacing it: each line ends with CR LF and
    // characters are in the Windows code page the package reads.
    static bool write(const QString &path, const QStringList &lines, QString *error);

    // The bank ledger name of the settings file.
    static QString bankLedger(const AppSettings &settings);
};

} // namespace edvora
