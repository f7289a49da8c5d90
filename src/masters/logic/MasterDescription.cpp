/*
 * Describes, as data, every simple master-maintenance screen: the tables each screen opens and how
 * they are linked, its edit fields and grid columns, its navigator buttons and extra commands, and
 * the menu item that opens it. Small builders in the anonymous namespace fill in MasterDataset,
 * MasterField and MasterGridColumn values. Two templates give the common screen shapes, and
 * per-screen functions adjust them. buildDescriptions assembles the list, masterDescriptions keeps
 * it for the life of the program, and masterDescription finds one entry by its menu item name.
 */
#include "MasterDescription.h"

#include "MonthlyFee.h"
#include "module/TMyData.h"

namespace edvora::masters {

namespace {

using Columns = QList<MasterGridColumn>;

// Fills only the dataset's name, table and sort field; links, lookups, filters and read-only
// columns stay at their defaults for the caller to set. The name is the key that grids, master
// links and commands use to find the dataset.
MasterDataset table(const QString &name, const QString &table, const QString &orderBy)
{
    MasterDataset dataset;
    dataset.name = name;
    dataset.table = table;
    dataset.orderBy = orderBy;
    return dataset;
}

// A plain edit field. The last two members, a lookup query and a list of choices, stay empty.
MasterField text(const QString &caption, const QString &field)
{
    return {caption, field, FieldKind::Text, {}, {}};
}

// Like text, but the field is shown as a check box.
MasterField check(const QString &caption, const QString &field)
{
    return {caption, field, FieldKind::Check, {}, {}};
}

// A grid column that is not a check box and has no lookup key or list query. If no title is given,
// the title stays empty.
MasterGridColumn column(const QString &field, const QString &title = {})
{
    return {field, title, false, {}, {}};
}

// Marks the column as a check box; the lookup key and the list query stay empty.
MasterGridColumn checkColumn(const QString &field, const QString &title)
{
    return {field, title, true, {}, {}};
}

// The single-grid templates leave the dataset name empty. Screens with two grids name the dataset
// that each grid shows.
MasterGrid grid(const QString &objectName, const Columns &columns, const QString &dataset = {})
{
    return {objectName, dataset, columns};
}

// Code and caption of every class, ordered by code. The class master's promotion field and
// promotion column both pick from this list, so the value stored in UPCLASS is a class code.
const QString classListSql = QStringLiteral("SELECT CLCODE, CLCAPTION FROM clmast ORDER BY CLCODE");

// The usual small master: code and name fields over a grid, First..Last,
// Delete and Cancel, with New and Save.
MasterDescription codeAndName(const QString &menuItem, const QString &objectName, const QString &caption,
                              MasterDataset dataset, QList<MasterField> fields, Columns columns)
{
    MasterDescription d;
    d.menuItem = menuItem;
    d.objectName = objectName;
    d.caption = caption;
    // The given dataset becomes the only one. classMaster appends more datasets after this
    // returns.
    d.datasets = {std::move(dataset)};
    d.fields = std::move(fields);
    d.grids = {grid(QStringLiteral("grdMaster"), columns)};
    // The navigator has the moves, Delete and Cancel, but not Post. Callers may narrow it further,
    // as the subject master does.
    d.navigator = NavMoves | NavDelete | NavCancel;
    d.newSave = true;
    return d;
}

// A list kept in its grid alone: every record button and "Close".
MasterDescription gridOnly(const QString &menuItem, const QString &objectName, const QString &caption,
                           MasterDataset dataset, Columns columns)
{
    // No fields are set, so the screen edits only in the grid unless the caller adds fields, as
    // the item master does.
    MasterDescription d;
    d.menuItem = menuItem;
    d.objectName = objectName;
    d.caption = caption;
    d.datasets = {std::move(dataset)};
    d.grids = {grid(QStringLiteral("grdMaster"), columns)};
    d.navigator = NavAll;
    d.closeButton = true;
    return d;
}

MasterDescription classMaster()
{
    // The lookup shows, as UpClCaption, the CLCAPTION of the clmast row whose CLCODE equals this
    // row's UPCLASS.
    MasterDataset classes = table(QStringLiteral("ClMast1"), QStringLiteral("clmast"), QStringLiteral("CLCODE"));
    classes.lookups = {{QStringLiteral("UpClCaption"), QStringLiteral("UPCLASS"), QStringLiteral("clmast"),
                        QStringLiteral("CLCODE"), QStringLiteral("CLCAPTION")}};

    // "&Calculate" sums the fee matrix of ONE fee profile: the first (lowest
    // code), on which the profile list opens. Summing every profile's rows
    // would add up amounts meant for different students; and as the fee
    // matrix carries no class, any one profile gives all classes one fee.
    MasterDataset profiles = table(QStringLiteral("tbFeeProf"), QStringLiteral("fee_prof"), QStringLiteral("code"));
    // The matrix is a detail of the profile list: only the rows whose FEE_PROF_CODE equals the
    // current profile's code belong to it.
    MasterDataset matrix = table(QStringLiteral("tbfeematrix1"), QStringLiteral("fee_matrix"), QStringLiteral("AC_NO"));
    matrix.master = QStringLiteral("tbFeeProf");
    matrix.link = {{QStringLiteral("FEE_PROF_CODE"), QStringLiteral("code")}};
    // Fee heads by account number. No field or grid on this screen names this dataset; only the
    // command below uses it.
    MasterDataset heads = table(QStringLiteral("tbAcMaster"), QStringLiteral("ac_master"), QStringLiteral("AC_NO"));

    // A Lookup field: the user picks from classListSql's rows, and the chosen class code is
    // written to UPCLASS.
    MasterField promotedTo{QStringLiteral("Promoted To"), QStringLiteral("UPCLASS"), FieldKind::Lookup, classListSql, {}};
    // The Promotion column shows the UpClCaption lookup and is edited through UPCLASS with the
    // same class list. The age column appears only in the grid and has no edit field.
    MasterDescription d = codeAndName(
        QStringLiteral("mnuClassMaster"), QStringLiteral("frmCLMast"), QStringLiteral("Class Master"), classes,
        {text(QStringLiteral("Code"), QStringLiteral("ClCode")), text(QStringLiteral("Description"), QStringLiteral("DESCR")),
         text(QStringLiteral("Class"), QStringLiteral("Clcaption")), text(QStringLiteral("Monthly Fee"), QStringLiteral("Mfee")),
         text(QStringLiteral("Additional fee"), QStringLiteral("Adfee")), promotedTo},
        {column(QStringLiteral("CLCODE"), QStringLiteral("Code")), column(QStringLiteral("DESCR"), QStringLiteral("Description")),
         column(QStringLiteral("CLCAPTION"), QStringLiteral("Class")),
         {QStringLiteral("UpClCaption"), QStringLiteral("Promotion"), false, QStringLiteral("UPCLASS"), classListSql},
         column(QStringLiteral("age"), QStringLiteral("Max. age"))});
    d.heading = QStringLiteral(" Class Master ");
    // Appended after the class dataset that codeAndName set up. The command below finds each
    // dataset by name.
    d.datasets << profiles << matrix << heads;
    // The command holds a caption, a hint, a button name, an action, a second callback that calls
    // calculateQuestion on the same three datasets, and a message. Both callbacks look up and
    // dereference the datasets by the names given above, so those names must match exactly.
    d.commands = {{QStringLiteral("&Calculate"), QStringLiteral("Calculate Monthly Fee"), QStringLiteral("btnCalculate"),
                   [](const MasterDatasets &open) {
                       // The profile dataset is not passed in; the matrix reaches the current
                       // profile's rows through its master link.
                       return calculateMonthlyFees(*open.get(QStringLiteral("ClMast1")),
                                                   *open.get(QStringLiteral("tbfeematrix1")),
                                                   *open.get(QStringLiteral("tbAcMaster")));
                   },
                   [](const MasterDatasets &open) {
                       return calculateQuestion(*open.get(QStringLiteral("ClMast1")),
                                                *open.get(QStringLiteral("tbfeematrix1")),
                                                *open.get(QStringLiteral("tbAcMaster")));
                   },
                   QStringLiteral("Every class already has this monthly fee")}};
    return d;
}

MasterDescription subjectMaster()
{
    MasterDataset subjects;
    subjects.name = QStringLiteral("tbSubMast");
    subjects.table = QStringLiteral("submast");
    // Subject 0 is kept for the program's own use and never listed here.
    subjects.filterWhileOpen = QStringLiteral("SID<>0");
    // shared gives the screen the module's own tbSubmast dataset. orderBy is left empty here,
    // unlike every other dataset in this file.
    subjects.shared = [](TMyData &data) -> Dataset & { return data.datasets().tbSubmast(); };
    MasterDescription d = codeAndName(
        QStringLiteral("mnuSubjectMaster"), QStringLiteral("frmSubMast"), QStringLiteral("Subject Master"), subjects,
        {text(QStringLiteral("Subject ID"), QStringLiteral("SID")), text(QStringLiteral("Description"), QStringLiteral("Descr"))},
        {column(QStringLiteral("SID"), QStringLiteral("Subject ID")), column(QStringLiteral("Descr"), QStringLiteral("Description"))});
    // Cancel is dropped from the template's buttons.
    d.navigator = NavMoves | NavDelete;
    return d;
}

MasterDescription itemMaster()
{
    // Uses the grid template over the fee heads but, unlike the other grid-only lists, it also
    // gets edit fields, set below.
    MasterDescription d = gridOnly(
        QStringLiteral("mnuItemMaster"), QStringLiteral("frmItemMast"), QStringLiteral("Item Master"),
        table(QStringLiteral("tbAcMaster"), QStringLiteral("ac_master"), QStringLiteral("AC_NO")),
        {column(QStringLiteral("AC_NO"), QStringLiteral("Code")), column(QStringLiteral("AC_CODE"), QStringLiteral("Short name")),
         column(QStringLiteral("AC_NAME"), QStringLiteral("Head")), column(QStringLiteral("AC_MODE"), QStringLiteral("Mode")),
         checkColumn(QStringLiteral("AC_MANDATORY"), QStringLiteral("Compulsory")),
         checkColumn(QStringLiteral("AC_DEF"), QStringLiteral("Show in defaulter"))});
    // The Mode choice pairs each caption with the one-letter code stored in AC_MODE. The grid's
    // Mode column shows the stored value, not the caption.
    d.fields = {text(QStringLiteral("Code"), QStringLiteral("AC_NO")), text(QStringLiteral("Description"), QStringLiteral("AC_NAME")),
                text(QStringLiteral("Short name"), QStringLiteral("AC_CODE")),
                check(QStringLiteral("Compulsory"), QStringLiteral("AC_MANDATORY")),
                check(QStringLiteral("Show in Defaulter list"), QStringLiteral("AC_DEF")),
                {QStringLiteral(" Mode "), QStringLiteral("AC_MODE"), FieldKind::Choice, {},
                 {{QStringLiteral("Term"), QStringLiteral("T")}, {QStringLiteral("Annual"), QStringLiteral("A")},
                  {QStringLiteral("Initial"), QStringLiteral("I")}}}};
    return d;
}

MasterDescription bankAndBranch()
{
    MasterDescription d;
    d.menuItem = QStringLiteral("mnuBankAndBranch");
    d.objectName = QStringLiteral("frmBankBranch");
    d.caption = QStringLiteral("Bank and Branch List");
    MasterDataset banks = table(QStringLiteral("tbBmast"), QStringLiteral("bmast"), QStringLiteral("BCODE"));
    banks.noun = QStringLiteral("Bank");
    // Banks and branches are both keyed and sorted by BCODE, and no master link is set between
    // them.
    MasterDataset branches = table(QStringLiteral("tbBrmast"), QStringLiteral("brmast"), QStringLiteral("BCODE"));
    branches.noun = QStringLiteral("Branch");
    d.datasets = {banks, branches};
    d.grids = {grid(QStringLiteral("grdBanks"),
                    {column(QStringLiteral("BCODE"), QStringLiteral("Bank Code")), column(QStringLiteral("DESCR"), QStringLiteral("Bank Name"))},
                    QStringLiteral("tbBmast")),
               grid(QStringLiteral("grdBranches"),
                    {column(QStringLiteral("BCODE"), QStringLiteral("Branch code")), column(QStringLiteral("DESCR"), QStringLiteral("Branch Name"))},
                    QStringLiteral("tbBrmast"))};
    d.navigator = NavAll;
    // There are two unlinked grids and one navigator, so the navigator is set to follow whichever
    // grid has the focus.
    d.navigatorFollowsFocus = true;
    d.closeButton = true;
    return d;
}

MasterDescription teacherMaster()
{
    MasterDataset teachers = table(QStringLiteral("tbTeacher"), QStringLiteral("teacher"), QStringLiteral("TID"));
    // Subject rows are a detail of the teacher, linked on TID. SLNO cannot be edited and is the
    // key that the class rows below link on.
    MasterDataset subjects = table(QStringLiteral("tbSubdet"), QStringLiteral("subdet"), QStringLiteral("SLNO"));
    subjects.master = QStringLiteral("tbTeacher");
    subjects.link = {{QStringLiteral("TID"), QStringLiteral("TID")}};
    subjects.lookups = {{QStringLiteral("subdesc"), QStringLiteral("SID"), QStringLiteral("submast"), QStringLiteral("SID"), QStringLiteral("DESCR")}};
    subjects.readOnly = {QStringLiteral("SLNO")};
    // Classes are a detail of the current subject row, matched on SLNO. The chain is therefore
    // teacher, then subjects, then classes for each subject.
    MasterDataset classes = table(QStringLiteral("tbClassDet"), QStringLiteral("classdet"), QStringLiteral("CID"));
    classes.master = QStringLiteral("tbSubdet");
    classes.link = {{QStringLiteral("SLNO"), QStringLiteral("SLNO")}};
    classes.lookups = {{QStringLiteral("cldesc"), QStringLiteral("CID"), QStringLiteral("clmast"), QStringLiteral("CLCODE"), QStringLiteral("DESCR")}};

    // Subjects are numbered per class and many share a name, so the list to
    // choose from names the class too.
    const QString subjectList = QStringLiteral(
        "SELECT s.SID, CONCAT(IFNULL(s.DESCR, ''), ' - ', IFNULL(c.CLCAPTION, '')) FROM submast s "
        "LEFT JOIN clmast c ON c.CLCODE = s.CID WHERE s.SID <> 0 ORDER BY s.SID");
    // This list shows DESCR, whereas classListSql shows CLCAPTION. In the subject list above,
    // IFNULL wraps both parts because CONCAT yields NULL when any part is NULL, the LEFT JOIN
    // keeps subjects with no matching class, and SID 0 is left out as in the subject master.
    const QString classList = QStringLiteral("SELECT CLCODE, DESCR FROM clmast ORDER BY CLCODE");

    MasterDescription d;
    d.menuItem = QStringLiteral("mnuTeachersMaster");
    d.objectName = QStringLiteral("frmTeacher");
    d.caption = QStringLiteral("Teacher Master");
    d.datasets = {teachers, subjects, classes};
    d.fields = {text(QStringLiteral("Teacher ID"), QStringLiteral("TID")), text(QStringLiteral("Name"), QStringLiteral("DESCR")),
                text(QStringLiteral("Abbreviation"), QStringLiteral("AbName")),
                text(QStringLiteral("Primary Subject"), QStringLiteral("Sub1"))};
    // Each grid has a single lookup column. It displays subdesc or cldesc and stores the picked
    // code in SID or CID.
    d.grids = {grid(QStringLiteral("grdSubjects"),
                    {{QStringLiteral("subdesc"), QStringLiteral(" Subject "), false, QStringLiteral("SID"), subjectList}},
                    QStringLiteral("tbSubdet")),
               grid(QStringLiteral("grdClasses"),
                    {{QStringLiteral("cldesc"), QStringLiteral(" Class "), false, QStringLiteral("CID"), classList}},
                    QStringLiteral("tbClassDet"))};
    // Unlike the template, this navigator also includes Post.
    d.navigator = NavMoves | NavDelete | NavPost | NavCancel;
    d.newSave = true;
    return d;
}

QList<MasterDescription> buildDescriptions()
{
    // The order here becomes the list order. masterDescription returns the first match, so a
    // repeated menu item would hide any later entry with that name.
    QList<MasterDescription> all;
    all << classMaster();

    // NOPAY is edited as a check box but has no grid column.
    all << codeAndName(QStringLiteral("mnuCategoryMaster"), QStringLiteral("frmCatMast"), QStringLiteral("Category Master"),
                       table(QStringLiteral("tbCatgrmast"), QStringLiteral("catgrmast"), QStringLiteral("CATCODE")),
                       {text(QStringLiteral("SlNo"), QStringLiteral("CatCode")), text(QStringLiteral("Category"), QStringLiteral("DESCR")),
                        check(QStringLiteral("No defaulter"), QStringLiteral("NOPAY"))},
                       {column(QStringLiteral("CATCODE"), QStringLiteral("Sl No.")), column(QStringLiteral("DESCR"), QStringLiteral("Description"))});

    all << codeAndName(QStringLiteral("mnuDepartmentMaster"), QStringLiteral("frmDepMast"), QStringLiteral("Department Master"),
                       table(QStringLiteral("DepMast"), QStringLiteral("depmast"), QStringLiteral("DCODE")),
                       {text(QStringLiteral("SlNo"), QStringLiteral("DCode")), text(QStringLiteral("Department"), QStringLiteral("DESCR"))},
                       {column(QStringLiteral("DCODE"), QStringLiteral("SlNo")), column(QStringLiteral("DESCR"), QStringLiteral("Department"))});

    all << codeAndName(QStringLiteral("mnuDesignationMaster"), QStringLiteral("frmDsgMast"), QStringLiteral("Designation Master"),
                       table(QStringLiteral("tbDsgmast"), QStringLiteral("dsgmast"), QStringLiteral("DCODE")),
                       {text(QStringLiteral("SlNo"), QStringLiteral("DCode")), text(QStringLiteral("Designation"), QStringLiteral("DESCR"))},
                       {column(QStringLiteral("DCODE"), QStringLiteral("SlNo")), column(QStringLiteral("DESCR"), QStringLiteral("Designation"))});

    all << subjectMaster();

    // GRDMSG is edited as a memo field and is also shown as a grid column.
    all << codeAndName(QStringLiteral("mnuSubjectGroups"), QStringLiteral("frmSubGroup"), QStringLiteral(" Subject groups Master "),
                       table(QStringLiteral("tbExSubGroup"), QStringLiteral("exsubgroup"), QStringLiteral("SUBGRPID")),
                       {text(QStringLiteral("SlNo"), QStringLiteral("SUBGRPID")), text(QStringLiteral("Department"), QStringLiteral("SUBGROUP")),
                        {QStringLiteral("Legend"), QStringLiteral("GRDMSG"), FieldKind::Memo, {}, {}}},
                       {column(QStringLiteral("SUBGRPID"), QStringLiteral("SlNo")), column(QStringLiteral("SUBGROUP"), QStringLiteral("Department")),
                        column(QStringLiteral("GRDMSG"), QStringLiteral("Legend"))});

    all << itemMaster();
    all << bankAndBranch();

    MasterDescription documents = gridOnly(
        QStringLiteral("mnuDocumentTypes"), QStringLiteral("frmDocType"), QStringLiteral("Document types"),
        table(QStringLiteral("tbDoc_type"), QStringLiteral("doc_type"), QStringLiteral("doc_code")),
        {column(QStringLiteral("doc_code"), QStringLiteral("Code")), column(QStringLiteral("doc_descr"), QStringLiteral("Document"))});
    // Edited in the grid alone: Insert adds a row, leaving a row saves it.
    documents.navigator = 0;
    // Close is turned off too, so both of gridOnly's defaults are undone and the screen has
    // neither navigator nor Close button.
    documents.closeButton = false;
    all << documents;

    MasterDataset relations = table(QStringLiteral("tbRelmast"), QStringLiteral("relmast"), QStringLiteral("relcode"));
    // The code column cannot be edited in the grid. Relations, companies and handicaps each
    // protect their code column this way.
    relations.readOnly = {QStringLiteral("relcode")};
    all << gridOnly(QStringLiteral("mnuRelations"), QStringLiteral("frmRelMast"), QStringLiteral("Relations"), relations,
                    {column(QStringLiteral("relcode"), QStringLiteral("Code")), column(QStringLiteral("relinfo"), QStringLiteral("Relation"))});

    MasterDataset companies = table(QStringLiteral("tbComp"), QStringLiteral("compmast"), QStringLiteral("cmp_id"));
    companies.readOnly = {QStringLiteral("cmp_id")};
    all << gridOnly(QStringLiteral("mnuCompany"), QStringLiteral("frmComp"), QStringLiteral("Company"), companies,
                    {column(QStringLiteral("cmp_id"), QStringLiteral("code")), column(QStringLiteral("cmpname"), QStringLiteral("Company")),
                     column(QStringLiteral("cmp_group"), QStringLiteral("Company group"))});

    MasterDataset handicaps = table(QStringLiteral("tbHandicap"), QStringLiteral("edvora_handicap"), QStringLiteral("id"));
    handicaps.readOnly = {QStringLiteral("id")};
    all << gridOnly(QStringLiteral("mnuHandicapTypes"), QStringLiteral("frmHandicap"), QStringLiteral(" Handicap types  "),
                    handicaps, {column(QStringLiteral("id"), QStringLiteral("Code")), column(QStringLiteral("descr"), QStringLiteral("Handicap"))});

    MasterDescription locations = gridOnly(
        QStringLiteral("mnuLocationMaster"), QStringLiteral("frmLocMast"), QStringLiteral("Locations"),
        table(QStringLiteral("tbLoc"), QStringLiteral("edvora_locmast"), QStringLiteral("loc_id")),
        {column(QStringLiteral("loc_id"), QStringLiteral("code")), column(QStringLiteral("location"), QStringLiteral("Location")),
         column(QStringLiteral("dist_range"), QStringLiteral("Distance range")), column(QStringLiteral("dist"), QStringLiteral("Order"))});
    locations.heading = QStringLiteral("  Nearby locations  ");
    all << locations;

    // Classrooms come from tbclmast, a different table from the clmast used by the class master,
    // although both are keyed on CLCODE.
    MasterDescription rooms = gridOnly(
        QStringLiteral("mnuClassRoomsMaster"), QStringLiteral("frmClassRooms"), QStringLiteral("Class Rooms Master"),
        table(QStringLiteral("tbClmast"), QStringLiteral("tbclmast"), QStringLiteral("CLCODE")),
        {column(QStringLiteral("CLCODE"), QStringLiteral("Sl No.")), column(QStringLiteral("DESCR"), QStringLiteral("Class Name"))});
    // Rows are added and saved in the grid itself.
    rooms.navigator = NavMoves | NavDelete;
    all << rooms;

    all << teacherMaster();
    return all;
}

} // namespace

// The list is built on the first call only. C++ initialises a function-local static exactly once,
// even with concurrent callers, and the reference and pointers into it stay valid until the
// program ends.
const QList<MasterDescription> &masterDescriptions()
{
    static const QList<MasterDescription> all = buildDescriptions();
    return all;
}

const MasterDescription *masterDescription(const QString &menuItem)
{
    // A linear scan in build order. It returns nullptr when no description has this menu item, so
    // callers must check the result before using it.
    for (const MasterDescription &description : masterDescriptions())
        if (description.menuItem == menuItem)
            return &description;
    return nullptr;
}

} // namespace edvora::masters
