/*
 * Builds two datasets over one connection: the class master ordered by class code, and the
 * detained list ordered by admission number, with each student's name and class code looked up
 * from the student master and a calculated Class column. open reads the class master first and
 * copies each code's description into m_classNames, which the calculated column reads, and only
 * then opens the detained list. clear empties the table with one statement and refreshes the list
 * only if it is open.
 */
#include "DetainedStudents.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

DetainedStudents::DetainedStudents(QSqlDatabase db) : m_db(std::move(db))
{
    m_classes = std::make_unique<Dataset>(m_db);
    m_classes->setTable(QStringLiteral("clmast"));
    m_classes->setOrderBy(QStringLiteral("CLCODE"));

    m_detained = std::make_unique<Dataset>(m_db);
    Dataset &ds = *m_detained;
    ds.setTable(QStringLiteral("stud_det"));
    ds.setOrderBy(QStringLiteral("ADMNO"));
    ds.addLookupField(QStringLiteral("NAME"), QStringLiteral("ADMNO"), QStringLiteral("studmast"),
                      QStringLiteral("ADMNO"), QStringLiteral("NAME"));
    ds.addLookupField(QStringLiteral("stud_cl"), QStringLiteral("ADMNO"), QStringLiteral("studmast"),
                      QStringLiteral("ADMNO"), QStringLiteral("CLCODE"));
    // The lambda reads m_classNames when a row is calculated, so descriptions come from the last
    // open. A student with no class code shows null; a code missing from the class master shows an
    // empty string, the QHash::value default.
    ds.addCalculatedField(QStringLiteral("Class"), [this](const Dataset &row) -> QVariant {
        const QVariant code = row.value(QStringLiteral("stud_cl"));
        return code.isNull() ? QVariant() : QVariant(m_classNames.value(code.toInt()));
    });
    ds.setDisplayLabel(QStringLiteral("ADMNO"), QStringLiteral("Adm. No."));
    ds.setDisplayLabel(QStringLiteral("NAME"), QStringLiteral("Name"));
}

DetainedStudents::~DetainedStudents() = default;

bool DetainedStudents::open(QString *error)
{
    if (!m_classes->open()) {
        if (error)
            *error = m_classes->lastError();
        return false;
    }
    // The map is rebuilt on each open, so codes removed from the class master since the last open
    // are dropped.
    m_classNames.clear();
    for (int row = 0; row < m_classes->recordCount(); ++row)
        m_classNames.insert(m_classes->valueAt(row, QStringLiteral("CLCODE")).toInt(),
                            m_classes->valueAt(row, QStringLiteral("DESCR")).toString());
    // The detained list opens only after the map is filled, because its Class column depends on
    // the map.
    if (!m_detained->open()) {
        if (error)
            *error = m_detained->lastError();
        return false;
    }
    return true;
}

void DetainedStudents::close()
{
    m_detained->close();
    m_classes->close();
}

bool DetainedStudents::clear(QString *error)
{
    // An edit in progress is cancelled, not posted, so a pending row is not written back into the
    // table that is being emptied.
    if (m_detained->isEditing())
        m_detained->cancel();
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("TRUNCATE TABLE stud_det"))) {
        if (error)
            *error = query.lastError().databaseText().isEmpty() ? query.lastError().text()
                                                                : query.lastError().databaseText();
        return false;
    }
    // A closed list is not refreshed here; it shows the empty table the next time it opens.
    if (m_detained->isActive() && !m_detained->refresh()) {
        if (error)
            *error = m_detained->lastError();
        return false;
    }
    return true;
}

} // namespace edvora
