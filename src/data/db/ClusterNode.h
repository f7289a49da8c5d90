#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace edvora {

// The database server a connection reaches, when it is one server of a
// cluster (several servers holding the same databases, each accepting
// changes, which the cluster replicates to the others).
//
// What the program must know of it: row and named locks hold only on the
// server that took them, and each server has an identity (its node id) that
// is new at every start of it, so a node id that is no longer among the
// cluster's members marks connections that are gone.
namespace ClusterNode {

// The SQL expression of this server's node id: NULL on a single server.
QString nodeIdSql();
// The SQL condition "this server accepts work": always on a single server;
// on a cluster's server, only while it is part of the working cluster.
QString readySql();

// This server's node id; an empty string on a single server, nullopt (with
// error) when the server could not be asked.
std::optional<QString> nodeId(QSqlDatabase db, QString *error = nullptr);

// The node ids of the cluster's current members; nullopt when this account
// may not read them (reading them needs SELECT on mysql.wsrep_cluster_members).
std::optional<QStringList> memberIds(QSqlDatabase db);

} // namespace ClusterNode

} // namespace edvora
