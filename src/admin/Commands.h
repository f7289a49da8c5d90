/*
 * Declares one factory per admin command, each returning a new instance owned by the caller. This
 * lets every command class stay in an anonymous namespace of its own source file. AdminCommand is
 * only forward-declared here, so code that destroys the pointers must see the full type.
 */
#pragma once

#include <memory>

namespace edvora {

class AdminCommand;

std::unique_ptr<AdminCommand> makeServerCommand();
std::unique_ptr<AdminCommand> makeInitCommand();
std::unique_ptr<AdminCommand> makeSeedDemoCommand();
std::unique_ptr<AdminCommand> makeTemplatesCommand();
std::unique_ptr<AdminCommand> makeReceiptCommand();
std::unique_ptr<AdminCommand> makeBackupCommand();
std::unique_ptr<AdminCommand> makeRestoreCommand();
std::unique_ptr<AdminCommand> makeSmsCommand();
std::unique_ptr<AdminCommand> makeTimetableCommand();
std::unique_ptr<AdminCommand> makeClassListCommand();
std::unique_ptr<AdminCommand> makeAdhocCommand();
std::unique_ptr<AdminCommand> makeCertificateCommand();
std::unique_ptr<AdminCommand> makeUpgradeCommand();
std::unique_ptr<AdminCommand> makeAdmitCardsCommand();
std::unique_ptr<AdminCommand> makeAccountsCommand();
std::unique_ptr<AdminCommand> makeFeeReportCommand();
std::unique_ptr<AdminCommand> makeVouchersCommand();
std::unique_ptr<AdminCommand> makePageReportCommand();
std::unique_ptr<AdminCommand> makeReportCardsCommand();
std::unique_ptr<AdminCommand> makeAuditCommand();

} // namespace edvora
