#include "ClusterNode.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora::ClusterNode {

QString readySql()
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM information_schema.GLOBAL_VARIABLES v "
                          "WHERE v.VARIABLE_NAME = 'WSREP_ON' AND v.VARIABLE_VALUE = 'ON') "
                          "OR (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                          "WHERE VARIABLE_NAME = 'WSREP_READY') = 'ON'");
}

QString nodeIdSql()
{
    // Through information_schema rather than @@wsrep_on, which a server
    // built without cluster support does not know at all.
    return QStringLiteral("(SELECT s.VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS s "
                          "JOIN information_schema.GLOBAL_VARIABLES v ON v.VARIABLE_NAME = 'WSREP_ON' "
                          "AND v.VARIABLE_VALUE = 'ON' WHERE s.VARIABLE_NAME = 'WSREP_GCOMM_UUID')");
}

std::optional<QString> nodeId(QSqlDatabase db, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT ") + nodeIdSql()) || !query.next()) {
        if (error)
            *error = query.lastError().text().trimmed();
        return std::nullopt;
    }
    return query.value(0).isNull() ? QString() : query.value(0).toString();
}

std::optional<QStringList> memberIds(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT node_uuid FROM mysql.wsrep_cluster_members")))
        return std::nullopt;
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    // A cluster always counts this server among its members; an empty list
    // is a table not kept up (nothing can be concluded from it).
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

} // namespace edvora::ClusterNode
