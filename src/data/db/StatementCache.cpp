#include "StatementCache.h"

#include <QHash>
#include <QObject>
#include <QSqlDriver>
#include <QSqlError>

namespace edvora {

namespace {

// The statements kept for one connection. A child of the connection's
// driver, so it goes with the driver; the statements it holds were closed
// with their session by then and only their memory is freed.
class StatementSet final : public QObject {
public:
    explicit StatementSet(QSqlDriver *driver) : QObject(driver) {}
    ~StatementSet() override { clear(); }

    std::unique_ptr<QSqlQuery> take(const QString &sql)
    {
        const auto it = m_kept.find(sql);
        if (it == m_kept.end())
            return nullptr;
        std::unique_ptr<QSqlQuery> query(it->query);
        m_kept.erase(it);
        return query;
    }

    void giveBack(const QString &sql, std::unique_ptr<QSqlQuery> query)
    {
        if (m_kept.contains(sql))
            return; // a second copy from a nested use: the first one stays
        if (m_kept.size() >= StatementCache::Capacity)
            evictLeastRecent();
        m_kept.insert(sql, {query.release(), ++m_uses});
    }

    void clear()
    {
        for (const Kept &kept : std::as_const(m_kept))
            delete kept.query;
        m_kept.clear();
    }

    int size() const { return int(m_kept.size()); }

private:
    struct Kept {
        QSqlQuery *query = nullptr;
        quint64 lastUse = 0;
    };

    void evictLeastRecent()
    {
        auto oldest = m_kept.begin();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        delete oldest->query;
        m_kept.erase(oldest);
    }

    QHash<QString, Kept> m_kept;
    quint64 m_uses = 0;
};

StatementSet *setOf(const QSqlDatabase &db, bool create)
{
    QSqlDriver *driver = db.driver();
    if (!driver)
        return nullptr;
    auto *set = driver->findChild<StatementSet *>(QString(), Qt::FindDirectChildrenOnly);
    if (!set && create)
        set = new StatementSet(driver);
    return set;
}

// The statement belonged to a session that is gone (the connection was
// closed and opened again under it), or the server no longer knows it.
bool isStale(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("2006") || code == QLatin1String("2013") || code == QLatin1String("2055")
           || code == QLatin1String("1243");
}

QString serverText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

CachedStatement::CachedStatement(QSqlDatabase db, const QString &sql) : m_db(std::move(db)), m_sql(sql)
{
    if (StatementSet *set = m_db.isOpen() ? setOf(m_db, false) : nullptr)
        m_query = set->take(m_sql);
    m_reused = m_prepared = m_query != nullptr;
    if (!m_query) {
        m_query = std::make_unique<QSqlQuery>(m_db);
        m_query->setForwardOnly(true);
    }
}

CachedStatement::~CachedStatement()
{
    if (!m_prepared || !m_db.isOpen())
        return;
    // The rows of this use are let go; the statement stays prepared.
    m_query->finish();
    if (StatementSet *set = setOf(m_db, true))
        set->giveBack(m_sql, std::move(m_query));
}

bool CachedStatement::prepareAndRun(const QVariantList &values)
{
    if (!m_prepared) {
        if (!m_query->prepare(m_sql))
            return false;
        m_prepared = true;
    }
    for (const QVariant &value : values)
        m_query->addBindValue(value);
    return m_query->exec();
}

bool CachedStatement::exec(const QVariantList &values, QString *error)
{
    if (prepareAndRun(values))
        return true;
    if (m_reused && isStale(m_query->lastError())) {
        // Kept from an earlier session of the connection: prepared once more
        // on the current one. When that fails too, the first failure is
        // what happened to the statement.
        const QSqlError first = m_query->lastError();
        StatementCache::forget(m_db);
        m_reused = m_prepared = false;
        m_query = std::make_unique<QSqlQuery>(m_db);
        m_query->setForwardOnly(true);
        if (prepareAndRun(values))
            return true;
        if (!m_prepared && error) {
            *error = serverText(first);
            return false;
        }
    }
    if (error)
        *error = serverText(m_query->lastError());
    return false;
}

namespace StatementCache {

void forget(QSqlDatabase db)
{
    if (StatementSet *set = setOf(db, false))
        set->clear();
}

int kept(QSqlDatabase db)
{
    const StatementSet *set = setOf(db, false);
    return set ? set->size() : 0;
}

} // namespace StatementCache

} // namespace edvora
