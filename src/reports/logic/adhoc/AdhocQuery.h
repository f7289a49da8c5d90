#pragma once

#include "dataset/Dataset.h"
#include "reports/logic/ReportData.h"

#include <memory>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace edvora {

// A stored ad-hoc report query and its parameters. Each ":_" in the stored
// text is a value asked for when the report runs ("Input parameter 1 :",
// ...). The answers are bound as values, never written into the statement:
// a marker on its own becomes a placeholder, and a marker inside a quoted
// text (written '...:_...' so the stored query reads naturally) makes that
// text the answer with the quoted parts around it. An answer holding quotes
// or ":_" is therefore just text.
struct AdhocQuery {
    static QString marker() { return QStringLiteral(":_"); }
    static QString promptTitle() { return QStringLiteral("Value input"); }
    static QString prompt(int number) { return QStringLiteral("Input parameter %1 :").arg(number); }

    // How many values the stored text asks for.
    static int parameterCount(const QString &storedSql);

    // The statement to prepare and its values; answers missing are empty.
    QString sql;
    QVariantList values;
    static AdhocQuery bind(const QString &storedSql, const QStringList &answers);

    // Runs the query in a read-only transaction (a report never changes the
    // school's data) and collects its rows; statements other than queries are
    // refused. False with the database's message.
    static bool run(QSqlDatabase db, const QString &storedSql, const QStringList &answers, RowListData *rows,
                    QString *error);
    static QString notAQueryMessage() { return QStringLiteral("An ad-hoc report can only read data (SELECT)."); }
};

// The stored reports (edvora_repmast).
namespace adhocreports {
// The report's query text by title (the first with that title) or number.
bool storedSql(QSqlDatabase db, const QString &titleOrNumber, QString *sql, QString *error);
// The stored reports as a table to edit (by repid) or choose from.
std::unique_ptr<Dataset> masterTable(QSqlDatabase db);
} // namespace adhocreports

} // namespace edvora
