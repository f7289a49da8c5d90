/*
 * Builds the dataset graph behind the examination screens: exams with the classes that sit them,
 * classes with their exam subjects, and marks sheets with their student lines. The constructor
 * only configures each dataset (table, key, master link, sort, lookups, labels and row hooks) and
 * reads nothing. open() then reads a chosen subset, and close() shuts all seven. The remaining
 * methods adjust sorting, filtering or position on datasets the screens already share through the
 * module.
 */
#include "exams/logic/Texmdata.h"

#include "dataset/Dataset.h"
#include "exams/logic/MarkCode.h"
#include "exams/logic/MarkSheets.h"

namespace edvora {

namespace {

// Every name passed here is a plain ASCII table or field name, so Latin-1 conversion is enough.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

Texmdata::Texmdata(QSqlDatabase db)
    : m_db(db), m_exmmast(std::make_unique<Dataset>(db)), m_excldet(std::make_unique<Dataset>(db)),
      m_clmast(std::make_unique<Dataset>(db)), m_exsubgroup(std::make_unique<Dataset>(db)),
      m_exsubmast(std::make_unique<Dataset>(db)), m_sheet(std::make_unique<Dataset>(db)),
      m_sheetdet(std::make_unique<Dataset>(db))
{
    // Exam ids are kept read-only in the dataset, so no grid or binder can change a key that
    // excldet rows point at through EXID.
    Dataset &exams = *m_exmmast;
    exams.setTable(s("exmmast"));
    exams.setPrimaryKey({s("EXMID")});
    exams.setOrderBy(s("EXMID"));
    exams.setDisplayLabel(s("EXMID"), s("Exam Id"));
    exams.setDisplayLabel(s("EXMDESC"), s("Description"));
    exams.setDisplayLabel(s("EXMDATE"), s("Date"));
    exams.setDisplayLabel(s("OINFO"), s("Other info"));
    exams.setReadOnlyFields({s("EXMID")});

    Dataset &examClasses = *m_excldet;
    examClasses.setTable(s("excldet"));
    examClasses.setPrimaryKey({s("EXID"), s("CLID")});
    // EXID of each class row is tied to the current exam's EXMID, so only the classes of that exam
    // are read, and the link can fill EXID on a new row.
    examClasses.setMaster(&exams, {{s("EXID"), s("EXMID")}});
    examClasses.setOrderBy(s("CLID"));
    examClasses.addLookupField(s("Class"), s("CLID"), s("clmast"), s("CLCODE"), s("CLCAPTION"));

    Dataset &classes = *m_clmast;
    classes.setTable(s("clmast"));
    classes.setPrimaryKey({s("CLCODE")});
    classes.setOrderBy(s("CLCODE"));

    Dataset &groups = *m_exsubgroup;
    groups.setTable(s("exsubgroup"));
    groups.setPrimaryKey({s("SUBGRPID")});
    groups.setOrderBy(s("SUBGRPID"));

    Dataset &subjects = *m_exsubmast;
    subjects.setTable(s("exsubmast"));
    subjects.setPrimaryKey({s("SUBJID")});
    // Subjects follow the class that clmast is on; locateClass() moves that class so the subjects
    // below it change.
    subjects.setMaster(&classes, {{s("CLCODE"), s("CLCODE")}});
    subjects.setOrderBy(s("SUBJID"));
    subjects.addLookupField(s("SUBGROUP"), s("SUBGRPID"), s("exsubgroup"), s("SUBGRPID"), s("SUBGROUP"));
    subjects.setDisplayLabel(s("SUBJDESC"), s("Subject"));
    subjects.setDisplayLabel(s("FMARKS"), s("Full Marks"));
    subjects.setDisplayLabel(s("PMARKS"), s("Pass Marks"));
    subjects.setDisplayLabel(s("CONT"), s("Still Valid"));
    // A subject inserted through this dataset starts with CONT set to 1, so it is ticked as still
    // valid unless the user clears it.
    subjects.afterInsert = [](Dataset &row) { row.setValue(s("CONT"), 1); };

    Dataset &sheets = *m_sheet;
    sheets.setTable(s("sheet"));
    sheets.setPrimaryKey({s("SHEETID")});
    sheets.setOrderBy(s("SHEETID"));
    sheets.addLookupField(s("EXMDESC"), s("EXMID"), s("exmmast"), s("EXMID"), s("EXMDESC"));
    sheets.addLookupField(s("CLDES"), s("CLCODE"), s("clmast"), s("CLCODE"), s("CLCAPTION"));
    sheets.addLookupField(s("SUBDES"), s("SUBID"), s("exsubmast"), s("SUBJID"), s("SUBJDESC"));
    // A password typed for a sheet is stored only as its hash.
    sheets.beforePost = [](Dataset &row, QString *) {
        // The hash is applied only when passwd was changed in this edit, so a stored hash is not
        // hashed a second time when a sheet is posted for some other change.
        if (row.isModified(s("passwd")))
            row.setValue(s("passwd"), MarkSheets::storedPassword(row.value(s("passwd")).toString()));
        // Sections are saved upper-cased, so "a" and "A" end up as the same section.
        if (row.isModified(s("SECTION")))
            row.setValue(s("SECTION"), row.value(s("SECTION")).toString().toUpper());
        return true;
    };

    Dataset &lines = *m_sheetdet;
    lines.setTable(s("sheetdet"));
    lines.setPrimaryKey({s("SHEETID"), s("STUDID")});
    lines.setMaster(&sheets, {{s("SHEETID"), s("SHEETID")}});
    lines.setOrderBy(s("SHEETID, STUDID"));
    lines.addLookupField(s("STUDNAME"), s("STUDID"), s("studmast"), s("STUDID"), s("NAME"));
    lines.setDisplayLabel(s("RLNO"), s("Roll No"));
    lines.setDisplayLabel(s("STUDNAME"), s("Name"));
    // Only the MARKS field is checked; every other field passes unchanged.
    lines.validate = [](Dataset &, const QString &field, QVariant &value, QString *error) {
        if (field.compare(s("MARKS"), Qt::CaseInsensitive) != 0)
            return true;
        // MarkCode::parse receives the typed text, with a null cell passed as an empty string. It
        // may rewrite value in place with the value to store. A false result with *error rejects
        // the entry.
        return MarkCode::parse(value.isNull() ? QString() : value.toString(), &value, error);
    };
}

Texmdata::~Texmdata()
{
    // Every dataset is closed and each detail is unlinked from its master before the datasets
    // themselves are destroyed.
    close();
    m_sheetdet->setMaster(nullptr, {});
    m_exsubmast->setMaster(nullptr, {});
    m_excldet->setMaster(nullptr, {});
}

bool Texmdata::open(std::initializer_list<Dataset *> datasets, QString *error)
{
    for (Dataset *dataset : datasets) {
        // A dataset that is already active is skipped, so screens can list one a second time or
        // open further datasets later without reading it again.
        if (!dataset->isActive() && !dataset->open()) {
            if (error)
                *error = dataset->lastError();
            // close() shuts all seven datasets, including any that earlier calls had opened, not
            // only those in this list.
            close();
            return false;
        }
    }
    return true;
}

void Texmdata::close()
{
    // Details come before their masters: sheetdet before sheet, exsubmast before clmast, excldet
    // before exmmast.
    for (Dataset *dataset : {m_sheetdet.get(), m_sheet.get(), m_exsubmast.get(), m_exsubgroup.get(),
                             m_clmast.get(), m_excldet.get(), m_exmmast.get()})
        dataset->close();
}

void Texmdata::setLinesInRollOrder(bool rollOrder)
{
    m_sheetdet->setOrderBy(rollOrder ? s("SHEETID, RLNO") : s("SHEETID, STUDID"));
}

void Texmdata::setSelectedExamsOnly(bool selectedOnly)
{
    m_selectedOnly = selectedOnly;
    Dataset &exams = *m_exmmast;
    // The current exam id is taken before the filter changes, because refresh() can move the
    // cursor. An empty or closed list gives a null id, which skips the locate.
    const QVariant current = exams.isActive() && !exams.isEmpty() ? exams.value(s("EXMID")) : QVariant();
    exams.setFilter(selectedOnly ? s("SLCT <> 0") : QString());
    // While the list is closed, the filter only waits for the next open.
    if (!exams.isActive())
        return;
    exams.refresh();
    // If the filter now hides that exam, locate finds nothing and its result is ignored.
    if (!current.isNull())
        exams.locate(s("EXMID"), current);
}

bool Texmdata::locateClass(const QVariant &classCode)
{
    // False on a null code or a closed class list, with no attempt to search.
    return !classCode.isNull() && m_clmast->isActive() && m_clmast->locate(s("CLCODE"), classCode);
}

} // namespace edvora
