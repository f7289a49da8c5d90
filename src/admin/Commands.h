#pragma once

#include <memory>

namespace edvora {

class AdminCommand;

std::unique_ptr<AdminCommand> makeServerCommand();
std::unique_ptr<AdminCommand> makeInitCommand();
std::unique_ptr<AdminCommand> makeSeedDemoCommand();
std::unique_ptr<AdminCommand> makeTemplatesCommand();
std::unique_ptr<AdminCommand> makeReceiptCommand();
std::unique_ptr<AdminCommand> makeReportCardsCommand();

} // namespace edvora
