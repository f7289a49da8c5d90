/*
 * Sets up the datasets behind an admission register of either kind, each kind with its own tables,
 * procedures and Form No. counter. These are the registrations with their lookup and age fields,
 * the reference tables, the documents that follow the current registration, and a selected list
 * whose names come from the loaded register. Hooks on the registrations propose a number from the
 * settings counter on insert and move past numbers taken on the server before saving. The counter
 * advances only after a saved insert. open and close walk the datasets in a fixed order.
 */
#include "AdmissionRegister.h"

#include "rules/RecordRules.h"
#include "settings/AppSettings.h"

#include <QSqlError>
#include <QSqlQuery>

namespace edvora {

namespace {

// The server's own wording is preferred, and the driver's text is used when the server gave none.
QString serverMessage(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// Each kind has its own counter, so the class XI register and the general one number
// independently.
const SettingKeys::Integer &counterKey(RegisterKind kind)
{
    return kind == RegisterKind::ClassXI ? SettingKeys::LastAdmissionXIId : SettingKeys::LastAdmissionId;
}

} // namespace

AdmissionRegister::AdmissionRegister(QSqlDatabase db, RegisterKind kind, QString settingsPath)
    : m_db(std::move(db)), m_kind(kind), m_settingsPath(std::move(settingsPath))
{
    m_categories = table(QStringLiteral("catgrmast"), QStringLiteral("CATCODE"));
    m_feeProfiles = table(QStringLiteral("fee_prof"), QStringLiteral("code"));
    m_classes = table(QStringLiteral("clmast"), QStringLiteral("CLCODE"));
    m_docTypes = table(QStringLiteral("doc_type"), QStringLiteral("doc_code"));
    m_companies = table(QStringLiteral("compmast"), QStringLiteral("cmp_id"));
    m_relations = table(QStringLiteral("relmast"), QStringLiteral("relcode"));
    m_handicaps = table(QStringLiteral("edvora_handicap"), QStringLiteral("id"));
    m_locations = table(QStringLiteral("edvora_locmast"), QStringLiteral("loc_id"));
    m_subjects = table(QStringLiteral("admxi_subj"), QStringLiteral("subcode"));

    const QString registerTable = tableName(kind);
    m_registrations = table(registerTable, QStringLiteral("STUDID"));
    Dataset &ds = *m_registrations;
    // PHOTO, like the scans below, is deferred rather than read with every row.
    ds.setDeferredFields({QStringLiteral("PHOTO")});
    // Each lookup shows column result of table for the row whose tableKey equals the
    // registration's key. For example, catDesc is the DESCR of the catgrmast row with the same
    // CATCODE.
    auto lookup = [&ds](const char *name, const char *key, const char *table, const char *tableKey,
                        const char *result) {
        ds.addLookupField(QString::fromLatin1(name), QString::fromLatin1(key), QString::fromLatin1(table),
                          QString::fromLatin1(tableKey), QString::fromLatin1(result));
    };
    lookup("catDesc", "CATCODE", "catgrmast", "CATCODE", "DESCR");
    lookup("RelDescr", "GREL", "relmast", "relcode", "relinfo");
    lookup("comp", "GCOMP", "compmast", "cmp_id", "cmpname");
    lookup("handicapDescr", "handicap", "edvora_handicap", "id", "descr");
    // The lookups differ by kind: subject and optional subject for class XI, and class, fee
    // profile and location otherwise.
    if (isClassXI()) {
        lookup("adm_subdescr", "adm_subcode", "admxi_subj", "subcode", "subdescr");
        lookup("adm_optsubj", "adm_subcode", "admxi_subj", "subcode", "optsubj");
    } else {
        lookup("stClDesc", "CLCODE", "clmast", "CLCODE", "DESCR");
        lookup("FEE_PROF_DESCR", "FEE_PROF_CODE", "fee_prof", "code", "descr");
        lookup("loc_descr", "loc_id", "edvora_locmast", "loc_id", "location");
        lookup("loc_dist", "loc_id", "edvora_locmast", "loc_id", "dist");
    }
    RecordRules::addAgeFields(ds, false);
    installRules();

    // The documents follow the registration on screen; scans are read one at
    // a time, when shown.
    m_documents = table(isClassXI() ? QStringLiteral("admstud_docsxi") : QStringLiteral("admstud_docs"),
                        QStringLiteral("SLNO"));
    m_documents->setDeferredFields({QStringLiteral("scan_copy")});
    // Documents are tied to the current registration by matching their studid to its STUDID.
    m_documents->setMaster(&ds, {{QStringLiteral("studid"), QStringLiteral("STUDID")}});
    m_documents->addLookupField(QStringLiteral("doc_descr"), QStringLiteral("doc_code"), QStringLiteral("doc_type"),
                                QStringLiteral("doc_code"), QStringLiteral("doc_descr"));
    m_documents->setDisplayLabel(QStringLiteral("doc_descr"), QStringLiteral("Document"));

    m_selected = table(isClassXI() ? QStringLiteral("edvora_admfinalxi") : QStringLiteral("edvora_admfinal"),
                       QStringLiteral("studid"));
    // Names come from the register already in memory (reading the whole
    // register again for two lookup lists would double the opening time of
    // a large register), and follow registrations saved since.
    for (const QString field : {QStringLiteral("NAME"), QStringLiteral("FNAME")}) {
        // field is captured by value, so NAME and FNAME each read their own column of the
        // register.
        m_selected->addCalculatedField(field, [this, field](const Dataset &row) {
            return registeredValue(row.value(QStringLiteral("studid")), field);
        });
    }
    // Any change that can move, add or drop register rows empties the form-to-row cache, and
    // registeredValue rebuilds it on its next call.
    auto forget = [this] { m_rowByForm.clear(); };
    QObject::connect(&ds, &Dataset::opened, &ds, forget);
    QObject::connect(&ds, &Dataset::closed, &ds, forget);
    QObject::connect(&ds, &Dataset::posted, &ds, forget);
    QObject::connect(&ds, &Dataset::removed, &ds, forget);
    QObject::connect(&ds, &QAbstractItemModel::modelReset, &ds, forget);
    QObject::connect(&ds, &QAbstractItemModel::rowsInserted, &ds, forget);
    QObject::connect(&ds, &QAbstractItemModel::rowsRemoved, &ds, forget);
    m_selected->setDisplayLabel(QStringLiteral("studid"), QStringLiteral("Formno"));
    m_selected->setDisplayLabel(QStringLiteral("NAME"), QStringLiteral("Name"));
    m_selected->setDisplayLabel(QStringLiteral("FNAME"), QStringLiteral("Father's name"));
}

AdmissionRegister::~AdmissionRegister() = default;

QString AdmissionRegister::tableName(RegisterKind kind)
{
    return kind == RegisterKind::ClassXI ? QStringLiteral("adm_studmastxi") : QStringLiteral("adm_studmast");
}

std::unique_ptr<Dataset> AdmissionRegister::table(const QString &name, const QString &order)
{
    auto dataset = std::make_unique<Dataset>(m_db);
    dataset->setTable(name);
    dataset->setOrderBy(order);
    return dataset;
}

void AdmissionRegister::installRules()
{
    Dataset &ds = *m_registrations;
    ds.afterInsert = [this](Dataset &row) {
        // The proposal is the stored counter, or 1 when none is stored yet, read afresh from the
        // settings file on each New.
        const int proposed = AppSettings(m_settingsPath).integer(counterKey(m_kind), 1);
        int number = proposed;
        QString error;
        // If the number is taken the user is told which one was given instead: with 57 taken and
        // 58 free, 57 becomes 58.
        if (!nextFreeNumber(proposed, &number, &error))
            number = proposed; // the check runs again when the row is saved
        else if (number != proposed && onNotice)
            onNotice(numberTakenMessage(proposed, number));
        // Kept so that afterPost can move the counter to one past the number actually saved.
        m_pendingNumber = number;
        row.setValue(QStringLiteral("STUDID"), number);
        if (!isClassXI()) {
            // A new general registration starts in the class of the last one saved.
            row.setValue(QStringLiteral("CLCODE"), m_lastClass);
            row.setValue(QStringLiteral("FEE_PROF_CODE"), 0);
        }
        row.setValue(QStringLiteral("CATCODE"), 0);
        row.setValue(QStringLiteral("RELIGION"), QStringLiteral("Hindu"));
    };
    ds.beforePost = [this](Dataset &row, QString *error) {
        // Whether the post about to run writes a new registration.
        m_inserting = row.state() == DatasetState::Insert;
        if (!m_inserting)
            return true;
        // Another computer may have saved this number since it was proposed
        // (or the user typed one that is taken): take the next free one.
        const int wanted = row.value(QStringLiteral("STUDID")).toInt();
        int number = wanted;
        // A failed check refuses the save, with the server's message in error.
        if (!nextFreeNumber(wanted, &number, error))
            return false;
        if (number != wanted) {
            row.setValue(QStringLiteral("STUDID"), number);
            if (onNotice)
                onNotice(numberTakenMessage(wanted, number));
        }
        m_pendingNumber = number;
        if (!isClassXI())
            row.setValue(QStringLiteral("NOTERMS"), -1);
        return true;
    };
    ds.afterPost = [this](Dataset &row) {
        // Posts of edited rows leave the counter alone.
        if (!m_inserting)
            return;
        // Reset first so that a later edit is not taken for an insert; after Form No. 58 is saved
        // the counter becomes 59.
        m_inserting = false;
        // Only a saved registration moves the counter on (a failed or
        // cancelled one leaves it for the next New).
        AppSettings(m_settingsPath).setInteger(counterKey(m_kind), m_pendingNumber + 1);
        if (!isClassXI())
            m_lastClass = row.value(QStringLiteral("CLCODE")).toInt();
    };
    if (!isClassXI())
        RecordRules::installDateOfBirthCheck(ds);
}

QVariant AdmissionRegister::registeredValue(const QVariant &formNumber, const QString &field) const
{
    const Dataset &rows = *m_registrations;
    // An empty form number, or a register that is not open, gives an empty value.
    if (formNumber.isNull() || !rows.isActive())
        return {};
    // The cache maps each STUDID to its row and is built in one pass on first use, so each
    // selected row costs a hash lookup instead of a scan. If two rows share a STUDID, the later
    // row wins.
    if (m_rowByForm.isEmpty()) {
        for (int row = 0; row < rows.recordCount(); ++row)
            m_rowByForm.insert(rows.valueAt(row, QStringLiteral("STUDID")).toLongLong(), row);
    }
    const auto found = m_rowByForm.constFind(formNumber.toLongLong());
    // A selected form number that is missing from the register shows an empty value.
    return found == m_rowByForm.constEnd() ? QVariant() : rows.valueAt(*found, field);
}

QString AdmissionRegister::numberTakenMessage(int taken, int given)
{
    return QStringLiteral("Form No. %1 is already in the register (saved on another computer). "
                          "This registration gets Form No. %2.")
        .arg(taken)
        .arg(given);
}

bool AdmissionRegister::nextFreeNumber(int from, int *number, QString *error) const
{
    const QString registerTable = tableName(m_kind);
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE STUDID = ?").arg(registerTable));
    query.addBindValue(from);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = serverMessage(query);
        return false;
    }
    // When from itself is free it is the answer, and the heavier gap query below is skipped.
    if (query.value(0).toInt() == 0) {
        *number = from;
        return true;
    }
    // The first number after `from` that ends a run of taken numbers.
    query.prepare(QStringLiteral("SELECT MIN(a.STUDID) + 1 FROM %1 a WHERE a.STUDID >= ? "
                                 "AND NOT EXISTS (SELECT 1 FROM %1 b WHERE b.STUDID = a.STUDID + 1)")
                      .arg(registerTable));
    // With 57, 58 and 60 taken and from 57, row 57 is excluded because 58 exists. Rows 58 and 60
    // have no successor, so MIN is 58 and the result is 59.
    query.addBindValue(from);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = serverMessage(query);
        return false;
    }
    *number = query.value(0).toInt();
    return true;
}

bool AdmissionRegister::open(QString *error)
{
    // The register opens before the documents and the selected list, which read from it. The first
    // dataset that fails stops the walk with its error, and those opened before it stay open.
    Dataset *const order[] = {m_categories.get(), m_feeProfiles.get(), m_classes.get(), m_locations.get(),
                              m_subjects.get(), m_registrations.get(), m_docTypes.get(), m_documents.get(),
                              m_companies.get(), m_relations.get(), m_handicaps.get(), m_selected.get()};
    for (Dataset *dataset : order) {
        if (!dataset->open()) {
            if (error)
                *error = dataset->lastError();
            return false;
        }
    }
    return true;
}

void AdmissionRegister::close()
{
    // Closes in the reverse of open's order.
    Dataset *const order[] = {m_selected.get(), m_handicaps.get(), m_relations.get(), m_companies.get(),
                              m_documents.get(), m_docTypes.get(), m_registrations.get(), m_subjects.get(),
                              m_locations.get(), m_classes.get(), m_feeProfiles.get(), m_categories.get()};
    for (Dataset *dataset : order)
        dataset->close();
    // Any insert in progress is forgotten along with the data.
    m_inserting = false;
}

QString AdmissionRegister::findStatement() const
{
    // {column} is left in the text as a placeholder. The column is cast to CHAR(40) and
    // upper-cased so that LIKE :find can match numbers and names alike.
    return QStringLiteral("SELECT StudId,Name FROM %1 WHERE UPPER(CAST({column} AS CHAR(40))) LIKE :find "
                          "ORDER BY StudId")
        .arg(tableName(m_kind));
}

bool AdmissionRegister::locateRegistration(const QVariant &formNumber)
{
    return m_registrations->locate(QStringLiteral("STUDID"), formNumber);
}

QString AdmissionRegister::subjectOptionText() const
{
    // Empty for the general register or when no row is current.
    if (!isClassXI() || !m_registrations->isActive() || m_registrations->currentRow() < 0)
        return {};
    const QString description = m_registrations->value(QStringLiteral("adm_subdescr")).toString().trimmed();
    const QString optional = m_registrations->value(QStringLiteral("adm_optsubj")).toString().trimmed();
    if (optional.isEmpty())
        return description;
    // For example, "Science" with optional "Biology" gives "Science (optional: Biology)".
    return description + QStringLiteral(" (optional: %1)").arg(optional);
}

bool AdmissionRegister::finalNumber(const QString &text, int *number, QString *error)
{
    bool ok = false;
    *number = text.trimmed().toInt(&ok);
    // Surrounding spaces are ignored, so " 12 " gives 12, while "12a" or an empty text fails with
    // the message.
    if (!ok && error)
        *error = QStringLiteral("'%1' is not a valid integer value").arg(text);
    return ok;
}

bool AdmissionRegister::transfer(const QString &finalRegistration, QString *error)
{
    int number = 0;
    // The text must be an integer before either procedure is called, and the kind picks
    // sp_transferxi or sp_transfer.
    if (!finalNumber(finalRegistration, &number, error))
        return false;
    QSqlQuery query(m_db);
    query.prepare(isClassXI() ? QStringLiteral("CALL sp_transferxi(?)") : QStringLiteral("CALL sp_transfer(?)"));
    query.addBindValue(number);
    if (!query.exec()) {
        if (error)
            *error = serverMessage(query);
        return false;
    }
    return true;
}

bool AdmissionRegister::ageCheck(const QDate &cutOff, QString *error)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("CALL sp_age_filter(?)"));
    // An invalid cut-off date is passed as a typed SQL NULL rather than as an invalid date.
    query.addBindValue(cutOff.isValid() ? QVariant(cutOff) : QVariant(QMetaType(QMetaType::QDate)));
    if (!query.exec()) {
        if (error)
            *error = serverMessage(query);
        return false;
    }
    // The procedure's result is released before the register is re-read on the same connection.
    query.finish();
    // The register is re-read only when open, so its rows show what the procedure did.
    if (m_registrations->isActive() && !m_registrations->refresh()) {
        if (error)
            *error = m_registrations->lastError();
        return false;
    }
    return true;
}

} // namespace edvora
