/*
 * Keeps two datasets on one connection: the birth register, keyed and ordered by SLNO, and a
 * read-only student list. The chosen layout name is stored between calls; open resets it to the
 * birth layout. Printing reads the current register row's ADMNO and fetches that student through
 * CertificateData::forStudent. The same rows are handed to the report under both data names.
 */
#include "BirthRegister.h"

#include "CertificateData.h"
#include "reports/logic/PageReport.h"

namespace edvora {

namespace {
const QString birthTemplate = QStringLiteral("frxbirth.fr3");
const QString characterTemplate = QStringLiteral("frxcharc.fr3");
} // namespace

BirthRegister::BirthRegister(QSqlDatabase db) : m_db(std::move(db)), m_template(birthTemplate)
{
    m_register = std::make_unique<Dataset>(m_db);
    m_register->setTable(QStringLiteral("birth"));
    m_register->setPrimaryKey({QStringLiteral("SLNO")});
    m_register->setOrderBy(QStringLiteral("SLNO"));
    m_students = std::make_unique<Dataset>(m_db);
    m_students->setQuery(QStringLiteral("SELECT STUDID, NAME, FNAME, DOB, DOA FROM studmast ORDER BY NAME, STUDID"));
}

BirthRegister::~BirthRegister() = default;

bool BirthRegister::open(QString *error)
{
    m_template = birthTemplate;
    // Students open first, and the first failure stops, leaving the register unopened.
    for (Dataset *ds : {m_students.get(), m_register.get()}) {
        if (!ds->open()) {
            if (error)
                *error = ds->lastError();
            return false;
        }
    }
    return true;
}

void BirthRegister::close()
{
    // Cancelling before closing drops any pending insert or edit.
    m_register->cancel();
    m_register->close();
    m_students->close();
}

void BirthRegister::choose(Kind kind)
{
    if (kind == Kind::Birth)
        m_template = birthTemplate;
    else if (kind == Kind::Character)
        m_template = characterTemplate;
}

bool BirthRegister::printData(RowListData *rows, QString *error) const
{
    // An empty register or a row being inserted yields no student, so an unsaved ADMNO is never
    // printed.
    const QVariant student = m_register->isEmpty() || m_register->state() == DatasetState::Insert
        ? QVariant()
        : m_register->valueAt(m_register->currentRow(), QStringLiteral("ADMNO"));
    if (student.isNull()) {
        *rows = RowListData();
        return true;
    }
    return CertificateData::forStudent(m_db, student.toInt(), rows, error);
}

bool BirthRegister::setUpReport(PageReport &report, QString *error, int *count) const
{
    auto rows = std::make_shared<RowListData>();
    if (!printData(rows.get(), error))
        return false;
    // The count is set before the layout loads, so it still reports the rows found if loading then
    // fails.
    if (count)
        *count = rows->rowCount();
    if (!report.load(m_template)) {
        *error = report.error();
        return false;
    }
    // The character certificate reads either name.
    report.setData(CertificateData::birthDataName(), rows);
    // Both names point at the same shared rows.
    report.setData(CertificateData::tcDataName(), rows);
    return true;
}

} // namespace edvora
