#include "AdminCommand.h"
#include "Commands.h"

namespace edvora {

std::vector<std::unique_ptr<AdminCommand>> allAdminCommands()
{
    std::vector<std::unique_ptr<AdminCommand>> commands;
    commands.push_back(makeServerCommand());
    commands.push_back(makeInitCommand());
    commands.push_back(makeSeedDemoCommand());
    commands.push_back(makeTemplatesCommand());
    commands.push_back(makeReceiptCommand());
    commands.push_back(makeReportCardsCommand());
    return commands;
}

} // namespace edvora
