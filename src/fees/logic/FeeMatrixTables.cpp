/*
 * Builds the fee matrix screen's three linked datasets over one connection: the fee profiles as
 * master and, for the current profile, its amounts per account head and the classes it applies to.
 * Both detail datasets are tied to the profile's code through setMaster. Lookup fields add the
 * head's name from ac_master and the class caption from clmast. open() registers the login with
 * the audit trail before opening anything, and close() and the destructor undo the links and opens
 * in reverse.
 */
#include "fees/logic/FeeMatrixTables.h"

#include "audit/AuditTrail.h"

namespace edvora {

FeeMatrixTables::FeeMatrixTables(QSqlDatabase db)
    : m_profiles(std::make_unique<Dataset>(db)), m_matrix(std::make_unique<Dataset>(db)),
      m_classes(std::make_unique<Dataset>(db))
{
    Dataset &profiles = *m_profiles;
    profiles.setTable(QStringLiteral("fee_prof"));
    profiles.setPrimaryKey({QStringLiteral("code")});
    profiles.setOrderBy(QStringLiteral("code"));
    profiles.setDisplayLabel(QStringLiteral("code"), QStringLiteral("Code"));
    profiles.setDisplayLabel(QStringLiteral("descr"), QStringLiteral("Description"));

    Dataset &matrix = *m_matrix;
    matrix.setTable(QStringLiteral("fee_matrix"));
    // A matrix row is identified by head and profile together.
    matrix.setPrimaryKey({QStringLiteral("AC_NO"), QStringLiteral("FEE_PROF_CODE")});
    matrix.setMaster(&profiles, {{QStringLiteral("FEE_PROF_CODE"), QStringLiteral("code")}});
    matrix.setOrderBy(QStringLiteral("AC_NO"));
    matrix.addLookupField(QStringLiteral("AC_NAME"), QStringLiteral("AC_NO"), QStringLiteral("ac_master"),
                          QStringLiteral("AC_NO"), QStringLiteral("AC_NAME"));
    matrix.setDisplayLabel(QStringLiteral("AC_NO"), QStringLiteral("Code"));
    matrix.setDisplayLabel(QStringLiteral("AC_NAME"), QStringLiteral("Description"));
    matrix.setDisplayLabel(QStringLiteral("FEE"), QStringLiteral("Amount"));

    Dataset &classes = *m_classes;
    classes.setTable(QStringLiteral("fee_prof_det"));
    classes.setPrimaryKey({QStringLiteral("fee_prof_code"), QStringLiteral("clcode")});
    classes.setMaster(&profiles, {{QStringLiteral("fee_prof_code"), QStringLiteral("code")}});
    classes.setOrderBy(QStringLiteral("clcode"));
    classes.addLookupField(QStringLiteral("CLCAPTION"), QStringLiteral("clcode"), QStringLiteral("clmast"),
                           QStringLiteral("CLCODE"), QStringLiteral("CLCAPTION"));
    classes.setDisplayLabel(QStringLiteral("CLCAPTION"), QStringLiteral("Class"));
}

FeeMatrixTables::~FeeMatrixTables()
{
    // Both details are detached from the profile dataset before the members are destroyed.
    m_matrix->setMaster(nullptr, {});
    m_classes->setMaster(nullptr, {});
}

bool FeeMatrixTables::open(QString *error)
{
    // Changes of the amounts go on the audit trail under this login.
    if (!AuditTrail::identify(m_profiles->database(), error))
        return false;
    // Opened in master-then-detail order; the first failure stops the loop.
    for (Dataset *ds : {m_profiles.get(), m_matrix.get(), m_classes.get()}) {
        if (!ds->open()) {
            if (error)
                *error = ds->lastError();
            // On any failure all three are closed again and error holds the failing dataset's own
            // message, so open() leaves either all open or all closed.
            close();
            return false;
        }
    }
    return true;
}

void FeeMatrixTables::close()
{
    // Details close first and the master last, the reverse of open().
    m_classes->close();
    m_matrix->close();
    m_profiles->close();
}

} // namespace edvora
