/*
 * Backs the student profile screen: it holds the shared student register, eight lookup tables and
 * the documents of the student on screen, each built by table() on the same connection with its
 * own sort order. open() pages the register by STUDID, 100 rows at a time, and then opens the
 * datasets in a fixed order; close() walks that order backwards and turns paging off again. The
 * "Look For" choice is kept in the first row of rdbtnval, which storedLookFor reads and
 * storeLookFor writes. resetTerms wraps the register's beforePost so that the change and its audit
 * row share one transaction, and CurrentStudentData gives the duration certificate only the
 * student on screen.
 */
#include "StudentProfile.h"

#include "audit/AuditTrail.h"
#include "db/SaveTransaction.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/ReportData.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// Prefers the database's own text and falls back to Qt's combined error text when the driver gave
// none.
QString serverMessage(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// One student, the one on screen, as report data: a certificate is about
// that student only, however many rows the register holds. Values are read
// when the template asks for them, so the photograph is fetched only by a
// template that prints it.
class CurrentStudentData final : public ReportData {
public:
    // The row is fixed here, so moving the register after the report is set up does not change
    // which student it prints; a null dataset gives row -1.
    explicit CurrentStudentData(Dataset *students)
        : m_students(students), m_row(students ? students->currentRow() : -1)
    {
    }

    // Exactly one row while the dataset lives and a row was current, otherwise zero, so the report
    // prints nothing.
    int rowCount() const override { return m_students && m_row >= 0 ? 1 : 0; }
    int fieldIndex(const QString &name) const override { return m_students ? m_students->fieldIndex(name) : -1; }
    QVariant value(int row, int field) const override
    {
        // Field indices follow the order of fieldNames(); any row other than 0, or an index out of
        // range, gives an invalid QVariant.
        if (!m_students || row != 0 || field < 0 || field >= m_students->fieldNames().size())
            return {};
        return m_students->valueAt(m_row, m_students->fieldNames().at(field));
    }

private:
    // A QPointer becomes null if the Dataset is destroyed while the report still holds this data,
    // so the guards above return nothing instead of touching a deleted object.
    QPointer<Dataset> m_students;
    int m_row;
};

} // namespace

StudentProfile::StudentProfile(QSqlDatabase db, Dataset &students) : m_db(std::move(db)), m_students(students)
{
    m_categories = table(QStringLiteral("catgrmast"), QStringLiteral("CATCODE"));
    m_feeProfiles = table(QStringLiteral("fee_prof"), QStringLiteral("code"));
    m_classes = table(QStringLiteral("clmast"), QStringLiteral("CLCODE"));
    m_docTypes = table(QStringLiteral("doc_type"), QStringLiteral("doc_code"));
    m_companies = table(QStringLiteral("compmast"), QStringLiteral("cmp_id"));
    m_relations = table(QStringLiteral("relmast"), QStringLiteral("relcode"));
    m_handicaps = table(QStringLiteral("edvora_handicap"), QStringLiteral("id"));
    m_tcStatuses = table(QStringLiteral("edvora_tcstatus"), QStringLiteral("id"));

    // The documents follow the student on screen; a document added takes the
    // student's number. Scans are read one at a time, when shown.
    m_documents = table(QStringLiteral("stud_docs"), QStringLiteral("SLNO"));
    // scan_copy is left out of the list query and is read only when a document's scan is asked
    // for.
    m_documents->setDeferredFields({QStringLiteral("scan_copy")});
    // Links stud_docs.studid to the register's STUDID, which keeps the list to the current student
    // and fills the number in on new rows.
    m_documents->setMaster(&m_students, {{QStringLiteral("studid"), QStringLiteral("STUDID")}});
    m_documents->addLookupField(QStringLiteral("doc_descr"), QStringLiteral("doc_code"), QStringLiteral("doc_type"),
                                QStringLiteral("doc_code"), QStringLiteral("doc_descr"));
    m_documents->setDisplayLabel(QStringLiteral("doc_descr"), QStringLiteral("Document"));
}

StudentProfile::~StudentProfile() = default;

std::unique_ptr<Dataset> StudentProfile::table(const QString &name, const QString &order)
{
    auto dataset = std::make_unique<Dataset>(m_db);
    dataset->setTable(name);
    dataset->setOrderBy(order);
    return dataset;
}

// Paging is set before anything opens and stays set after a failure until close() clears it.
bool StudentProfile::open(QString *error)
{
    // The register is read a page at a time while the profile is open;
    // other screens list the whole roll from the same dataset.
    m_students.setPaging({QStringLiteral("STUDID")}, 100);
    // Categories, fee profiles and classes open before the register; the register and the document
    // types open before the documents, which take their master and their doc_descr lookup from
    // those two.
    Dataset *const order[] = {m_categories.get(), m_feeProfiles.get(), m_classes.get(), &m_students,
                              m_docTypes.get(), m_documents.get(), m_companies.get(), m_relations.get(),
                              m_handicaps.get(), m_tcStatuses.get()};
    for (Dataset *dataset : order) {
        if (!dataset->open()) {
            if (error)
                *error = dataset->lastError();
            return false;
        }
    }
    return true;
}

void StudentProfile::close()
{
    // The reverse of the open order, so the documents close before their register and lookup list.
    Dataset *const order[] = {m_tcStatuses.get(), m_handicaps.get(), m_relations.get(), m_companies.get(),
                              m_documents.get(), m_docTypes.get(), &m_students, m_classes.get(),
                              m_feeProfiles.get(), m_categories.get()};
    for (Dataset *dataset : order)
        dataset->close();
    // Clearing the paging puts the register back to reading the whole roll, as the other screens
    // expect.
    m_students.setPaging({});
}

bool StudentProfile::readHouseList(const QString &path, QStringList *houses, QString *error)
{
    // Cleared first, so a file that cannot be opened leaves an empty list.
    houses->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(),
                                                                       file.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Splitting on LF and then dropping a trailing CR reads both LF and CRLF files. For example
    // "Red\r\n\r\n Blue" gives "Red" and " Blue": inner and leading spaces stay as typed, and only
    // blank lines are dropped.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            houses->append(line);
    }
    return true;
}

QString StudentProfile::findStatement()
{
    // The caller puts a column name in place of {column}. The CAST lets LIKE match numeric columns
    // such as StudId, and because UPPER is applied, the :find pattern is compared against
    // upper-cased text.
    return QStringLiteral("SELECT StudId,Name FROM studmast WHERE UPPER(CAST({column} AS CHAR(40))) LIKE :find "
                          "ORDER BY StudId");
}

bool StudentProfile::locateStudent(const QVariant &studentId)
{
    return m_students.locate(QStringLiteral("STUDID"), studentId);
}

QString StudentProfile::storedLookFor(QString *error) const
{
    QSqlQuery query(m_db);
    // The alphabetically first row is the one taken. An empty table and a failed read both return
    // an empty string; only error, when given, tells them apart.
    if (!query.exec(QStringLiteral("SELECT FIELDNAME FROM rdbtnval ORDER BY FIELDNAME LIMIT 1"))) {
        if (error)
            *error = serverMessage(query);
        return {};
    }
    return query.next() ? query.value(0).toString() : QString();
}

bool StudentProfile::storeLookFor(const QString &column, QString *error)
{
    // The read uses its own error string, so a failed read stops here instead of looking like an
    // empty table and leading to an INSERT.
    QString readError;
    const QString stored = storedLookFor(&readError);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    if (stored == column)
        return true;
    QSqlQuery query(m_db);
    // With no row yet the value is inserted; otherwise the row holding the old value is rewritten.
    if (stored.isEmpty()) {
        query.prepare(QStringLiteral("INSERT INTO rdbtnval (FIELDNAME) VALUES (?)"));
        query.addBindValue(column);
    } else {
        query.prepare(QStringLiteral("UPDATE rdbtnval SET FIELDNAME = ? WHERE FIELDNAME = ?"));
        query.addBindValue(column);
        query.addBindValue(stored);
    }
    if (!query.exec()) {
        if (error)
            *error = serverMessage(query);
        return false;
    }
    return true;
}

bool StudentProfile::resetTerms(int terms)
{
    if (!m_students.edit() || !m_students.setValue(QStringLiteral("NOTERMS"), terms))
        return false;
    // The count of paid terms decides what the student is charged, so a
    // change by hand goes on the audit trail, in the transaction of the save.
    SaveTransaction transaction(m_db);
    // The rules are copied so that they are put back below whether or not the post succeeds. The
    // lambda holds this call's transaction by reference and must not outlive it.
    const auto rules = m_students.beforePost;
    m_students.beforePost = [&](Dataset &ds, QString *error) {
        if (rules && !rules(ds, error))
            return false;
        if (!transaction.begin(error))
            return false;
        const QVariant studentId = ds.value(QStringLiteral("STUDID"));
        bool read = false;
        // FOR UPDATE locks the row until the commit. A failed read leaves read false, and the post
        // is refused.
        const QJsonObject before = AuditTrail::rowAsJson(
            m_db, QStringLiteral("SELECT NOTERMS FROM studmast WHERE STUDID = ? FOR UPDATE"), {studentId}, error,
            &read);
        const QJsonObject after{{QStringLiteral("NOTERMS"), terms}};
        return read && AuditTrail::record(m_db, {auditkind::StudentTerms, studentId.toString(), before, after, {}}, error);
    };
    // The wrapped rules run during post(), which writes the row with the transaction already
    // begun.
    const bool posted = m_students.post();
    m_students.beforePost = rules;
    if (!posted)
        return false;
    QString error;
    // Here post() has succeeded but the commit failed. The refresh drops the shown value, and
    // onError reports the failure, since the register has raised nothing for it.
    if (!transaction.commit(&error)) {
        m_students.refresh(); // shows what is stored
        if (m_students.onError)
            m_students.onError(error);
        return false;
    }
    return true;
}

bool StudentProfile::isNso() const
{
    // There is no student without an active register and a current row; any non-zero NSO counts as
    // set.
    if (!m_students.isActive() || m_students.currentRow() < 0)
        return false;
    return m_students.value(QStringLiteral("NSO")).toInt() != 0;
}

QString StudentProfile::formPath() const
{
    if (!m_students.isActive() || m_students.currentRow() < 0)
        return {};
    return m_students.value(QStringLiteral("PATH")).toString().trimmed();
}

bool StudentProfile::setUpDurationCertificate(PageReport &report) const
{
    // If the template fails to load, no data is attached.
    if (!report.load(durationCertificateTemplate()))
        return false;
    // The const_cast only serves the constructor's signature; CurrentStudentData reads the
    // register and never writes it.
    report.setData(durationCertificateData(),
                   std::make_shared<CurrentStudentData>(const_cast<Dataset *>(&m_students)));
    return true;
}

bool StudentProfile::reportCardRequest(ReportCardRequest *request) const
{
    // The request keeps its default caller; only the class and student number are filled, as text.
    if (!m_students.isActive() || m_students.currentRow() < 0)
        return false;
    request->classText = m_students.value(QStringLiteral("CLCODE")).toString();
    request->studentText = m_students.value(QStringLiteral("STUDID")).toString();
    return true;
}

} // namespace edvora
