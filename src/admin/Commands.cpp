/*
 * Gathers every admin command into one owned list, one fresh instance from each factory in
 * Commands.h, in a fixed order.
 */
#include "AdminCommand.h"
#include "Commands.h"

namespace edvora {

// Each call builds new instances; the caller owns the returned vector and every command in it.
std::vector<std::unique_ptr<AdminCommand>> allAdminCommands()
{
    std::vector<std::unique_ptr<AdminCommand>> commands;
    commands.push_back(makeServerCommand());
    commands.push_back(makeInitCommand());
    commands.push_back(makeSeedDemoCommand());
    commands.push_back(makeTemplatesCommand());
    commands.push_back(makeReceiptCommand());
    commands.push_back(makeBackupCommand());
    commands.push_back(makeRestoreCommand());
    commands.push_back(makeSmsCommand());
    commands.push_back(makeTimetableCommand());
    commands.push_back(makeClassListCommand());
    commands.push_back(makeAdhocCommand());
    commands.push_back(makeCertificateCommand());
    commands.push_back(makeUpgradeCommand());
    commands.push_back(makeAdmitCardsCommand());
    commands.push_back(makeAccountsCommand());
    commands.push_back(makeFeeReportCommand());
    commands.push_back(makeVouchersCommand());
    commands.push_back(makePageReportCommand());
    commands.push_back(makeReportCardsCommand());
    commands.push_back(makeAuditCommand());
    return commands;
}

} // namespace edvora
