#pragma once

#include <QString>
#include <QStringList>

namespace edvora {

// Splits an SQL script into statements the way the mysql command-line client
// does: statements end with the current delimiter (";" at first), a line
// "DELIMITER xx" changes it (for routine bodies), and delimiters inside
// quotes, backticks and comments do not count. Comments outside statements
// are dropped; those inside a statement (e.g. in a routine body) are kept.
QStringList splitSqlScript(const QString &script);

} // namespace edvora
