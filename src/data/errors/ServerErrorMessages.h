#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QSqlError;

namespace edvora {

// What the office sees when the database refuses a change: one sentence that
// names the field and the problem ("Category code must be a whole number",
// "Login id CLERK already exists"), and the server's own words kept apart as
// details for whoever looks into it.
struct ServerErrorMessage {
    QString message;
    QString details; // the server's text; empty when it says nothing more

    // The message, with the details on their own lines when there are any.
    QString text() const;
};

// Turns server errors into such messages. The caller says how its columns
// are called on screen and which columns make the table's key (a duplicate
// of the primary key names them).
class ServerErrorMessages {
public:
    using Caption = std::function<QString(const QString &column)>;

    static ServerErrorMessage explain(const QSqlError &error, const Caption &caption = {},
                                      const QStringList &primaryKey = {});
    // The same from the server's error number and text.
    static ServerErrorMessage explain(int serverErrorNumber, const QString &serverText, const Caption &caption = {},
                                      const QStringList &primaryKey = {});
};

} // namespace edvora
