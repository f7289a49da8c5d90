/*
 * Holds the datasets that several screens share on one connection, each created on first access
 * and configured once with its table or query, extra fields and rules. Later calls return the same
 * object, so changes made by one screen are seen by the others, and each dataset lives until this
 * object is destroyed. No dataset is opened here; each getter only builds and configures one.
 */
#include "SharedDatasets.h"

#include "dataset/Dataset.h"
#include "rules/RecordRules.h"

namespace edvora {

SharedDatasets::SharedDatasets(QSqlDatabase db, const AppSettings &settings)
    : m_db(std::move(db)), m_settings(settings)
{
}

// Defined here, where Dataset is a complete type, so the unique_ptr members can delete it.
SharedDatasets::~SharedDatasets() = default;

Dataset &SharedDatasets::studmast()
{
    // The setup below runs only on the first call; later calls return the same dataset.
    if (!m_studmast) {
        m_studmast = std::make_unique<Dataset>(m_db);
        Dataset &ds = *m_studmast;
        ds.setTable(QStringLiteral("studmast"));
        // PHOTO is named as a deferred field; how it is fetched is left to Dataset.
        ds.setDeferredFields({QStringLiteral("PHOTO")});
        // Each lookup adds a display field: its name, the key column in studmast, the master
        // table, that table's key column and the column to show. For example, cl_caption shows
        // clmast.CLCAPTION for the row's CLCODE.
        ds.addLookupField(QStringLiteral("cl_caption"), QStringLiteral("CLCODE"), QStringLiteral("clmast"), QStringLiteral("CLCODE"), QStringLiteral("CLCAPTION"));
        ds.addLookupField(QStringLiteral("stClDesc"), QStringLiteral("CLCODE"), QStringLiteral("clmast"), QStringLiteral("CLCODE"), QStringLiteral("DESCR"));
        // ADM_CL reads the same class master as CLCODE, through its own column, and gives the
        // description of the admission class.
        ds.addLookupField(QStringLiteral("Amd_cl_desc"), QStringLiteral("ADM_CL"), QStringLiteral("clmast"), QStringLiteral("CLCODE"), QStringLiteral("DESCR"));
        ds.addLookupField(QStringLiteral("catDesc"), QStringLiteral("CATCODE"), QStringLiteral("catgrmast"), QStringLiteral("CATCODE"), QStringLiteral("DESCR"));
        // The CLCODE lookup is used three times here, for the caption, the description and MFEE,
        // each as a separate field.
        ds.addLookupField(QStringLiteral("stMfee"), QStringLiteral("CLCODE"), QStringLiteral("clmast"), QStringLiteral("CLCODE"), QStringLiteral("MFEE"));
        ds.addLookupField(QStringLiteral("FEE_PROF_DESCR"), QStringLiteral("FEE_PROF_CODE"), QStringLiteral("fee_prof"), QStringLiteral("code"), QStringLiteral("descr"));
        ds.addLookupField(QStringLiteral("RelDescr"), QStringLiteral("GREL"), QStringLiteral("relmast"), QStringLiteral("relcode"), QStringLiteral("relinfo"));
        ds.addLookupField(QStringLiteral("comp"), QStringLiteral("GCOMP"), QStringLiteral("compmast"), QStringLiteral("cmp_id"), QStringLiteral("cmpname"));
        ds.addLookupField(QStringLiteral("handicapDescr"), QStringLiteral("handicap"), QStringLiteral("edvora_handicap"), QStringLiteral("id"), QStringLiteral("descr"));
        ds.addLookupField(QStringLiteral("tcStatDescr"), QStringLiteral("tc_status"), QStringLiteral("edvora_tcstatus"), QStringLiteral("id"), QStringLiteral("tcstatus"));
        // The student rules are installed after the table and every lookup field are set.
        RecordRules::installStudentRules(ds, m_settings);
    }
    return *m_studmast;
}

Dataset &SharedDatasets::tbSubmast()
{
    if (!m_submast) {
        m_submast = std::make_unique<Dataset>(m_db);
        m_submast->setTable(QStringLiteral("submast"));
        // The subject table gets its own rule set, with the same settings.
        RecordRules::installSubjectRules(*m_submast, m_settings);
    }
    return *m_submast;
}

Dataset &SharedDatasets::qryCurrentStud()
{
    if (!m_currentStud) {
        m_currentStud = std::make_unique<Dataset>(m_db);
        // Built on SQL from RecordRules rather than a table, with the age fields added on top and
        // the flag true.
        m_currentStud->setQuery(RecordRules::currentStudentsSql());
        RecordRules::addAgeFields(*m_currentStud, true);
    }
    return *m_currentStud;
}

Dataset &SharedDatasets::tbttable()
{
    if (!m_ttable) {
        m_ttable = std::make_unique<Dataset>(m_db);
        m_ttable->setTable(QStringLiteral("ttable"));
        // Adds a day-name field on top of the timetable table.
        RecordRules::addDayNameField(*m_ttable);
    }
    return *m_ttable;
}

Dataset &SharedDatasets::qryYrly()
{
    if (!m_yearly) {
        m_yearly = std::make_unique<Dataset>(m_db);
        // The yearly pay query also comes from RecordRules, with its pay fields added after the
        // query is set.
        m_yearly->setQuery(RecordRules::yearlyPaySql());
        RecordRules::addPayFields(*m_yearly);
    }
    return *m_yearly;
}

} // namespace edvora
