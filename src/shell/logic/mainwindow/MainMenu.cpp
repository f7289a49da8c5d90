/*
 * Holds the main window's menu bar as data: thirteen menus with their items, built once on first
 * use and handed out by reference. It also holds the list of object names that only super users
 * may use. item and menu only turn UTF-8 C strings into the structs. superUserCommands refers to
 * the object names used here, so renaming one here means changing it there too.
 */
#include "MainMenu.h"

namespace edvora {

namespace {

// Caption first, then the object name, both read as UTF-8.
MainMenuItem item(const char *caption, const char *objectName)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(objectName)};
}

// Menus are shown unless hidden is passed as true; the items are moved into the entry.
MainMenuEntry menu(const char *caption, const char *objectName, QList<MainMenuItem> items,
                   bool hidden = false)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(objectName), hidden, std::move(items)};
}

// Pay Roll and Misc are the only menus passed as hidden. Where captions repeat, the object name
// gets the menu's name added. For example, "&Subject Master" is mnuSubjectMaster under General but
// mnuExamSubjectMaster under Report Card, and "&General" is mnuPreferenceGeneral under Preference.
QList<MainMenuEntry> buildLayout()
{
    // Captions are shown exactly as the office knows them, odd spellings
    // and trailing blanks included.
    return {
        menu("&General", "menuGeneral",
             {item("Ca&tegory Master", "mnuCategoryMaster"),
              item("&Student Master", "mnuStudentMaster"),
              item("Staff &Profile", "mnuStaffProfile"),
              item("Subject G&roups", "mnuSubjectGroups"),
              item("Desi&gnation Master", "mnuDesignationMaster"),
              item("&Department Master", "mnuDepartmentMaster"),
              item("Ad-hoc Report master ", "mnuAdhocReportMaster"),
              item("Document &types", "mnuDocumentTypes"),
              item("Handica&p types", "mnuHandicapTypes"),
              item("&Class Master", "mnuClassMaster"),
              item("&Item Master", "mnuItemMaster"),
              item("S&ubject Master", "mnuSubjectMaster"),
              item("&Fee Matrix ", "mnuFeeMatrix"),
              item("&Bank and Branch", "mnuBankAndBranch"),
              item("Relations", "mnuRelations"),
              item("Company", "mnuCompany"),
              item("E&xit", "mnuExit")}),
        menu("&Transacation", "menuTransacation",
             {item("&Fees Collection", "mnuFeesCollection"),
              item("Class Upgradation", "mnuClassUpgradation"),
              item("Bounced &Cheque", "mnuBouncedCheque"),
              item("&Student attendance", "mnuStudentAttendance"),
              item("Send S&MS", "mnuSendSMS"),
              item("Ad-&Hoc charge", "mnuAdHocCharge")}),
        menu("&Admission", "menuAdmission",
             {item("Location master", "mnuLocationMaster"),
              item("Category master", "mnuAdmissionCategoryMaster"),
              item("&Registration Form", "mnuRegistrationForm"),
              item("Admit card", "mnuAdmitCard"),
              item("Interview Wizard", "mnuInterviewWizard"),
              item("Slot &Adjustment", "mnuSlotAdjustment"),
              item("Total Registration", "mnuTotalRegistration"),
              item("&Selection", "mnuSelection"),
              item("Registration for XI", "mnuRegistrationForXI"),
              item("Admit card for XI", "mnuAdmitCardForXI"),
              item("Attendance Register", "mnuAttendanceRegister")}),
        menu("Time Table", "menuTimeTable",
             {item("&Class Rooms Master", "mnuClassRoomsMaster"),
              item("T&eachers Master", "mnuTeachersMaster"),
              item("&Attendence", "mnuAttendence"),
              item("&Time Table Wizard", "mnuTimeTableWizard"),
              item("&Weekly Periods", "mnuWeeklyPeriods"),
              item("&Edit Time Table", "mnuEditTimeTable"),
              item("&Teacher's Time Table", "mnuTeachersTimeTable"),
              item("Class Time Table", "mnuClassTimeTable"),
              item("&Find Replacement", "mnuFindReplacement")}),
        menu("Rep&ort Card", "menuReportCard",
             {item("&Exam master", "mnuExamMaster"),
              item("&Subject Master", "mnuExamSubjectMaster"),
              item("&Sheet preperation", "mnuSheetPreperation"),
              item("Marks entry", "mnuMarksEntry"),
              item("Report card", "mnuReportCard")}),
        menu("Pay Roll", "menuPayRoll",
             {item("&Employee Master", "mnuEmployeeMaster"),
              item("&Allowances and Deductions  Master", "mnuAllowancesAndDeductionsMaster"),
              item("&PayRoll Generation", "mnuPayRollGeneration")},
             true),
        menu("&Misc", "menuMisc",
             {item("&Items Master", "mnuItemsMaster"),
              item("&Form selling", "mnuFormSelling"),
              item("&Report", "mnuMiscReport")},
             true),
        menu("&Certificates", "menuCertificates",
             {item("&Transfer Certificate", "mnuTransferCertificate"),
              item("&Birth Certificateon", "mnuBirthCertificateon")}),
        menu("&Report", "menuReport",
             {item("&Other Reports", "mnuOtherReports"),
              item("&Class List", "mnuClassList"),
              item("&Special Report", "mnuSpecialReport"),
              item("&Total Student", "mnuTotalStudent"),
              item("HouseWise List", "mnuHouseWiseList"),
              item("&Group Report", "mnuGroupReport"),
              item("&Ad-hoc excel report", "mnuAdhocExcelReport")}),
        menu("&Preference", "menuPreference",
             {item("&General", "mnuPreferenceGeneral"),
              item("&Advanced", "mnuAdvanced"),
              item("Due date list", "mnuDueDateList")}),
        menu("&Administrative Tools", "menuAdministrativeTools",
             {item("&User Manager", "mnuUserManager"),
              item("&Audit", "mnuAudit"),
              item("&Backup now", "mnuBackupNow")}),
        menu("&Utility", "menuUtility",
             {item("&File manager", "mnuFileManager"),
              item("&Calculator", "mnuCalculator")}),
        menu("&Help", "menuHelp",
             {item("&About", "mnuAbout"),
              item("&Contents", "mnuContents")}),
    };
}

} // namespace

const QList<MainMenuEntry> &mainMenuLayout()
{
    // The function-local static is built on the first call only, and C++ makes that first build
    // thread-safe. The returned reference stays valid until the program ends.
    static const QList<MainMenuEntry> layout = buildLayout();
    return layout;
}

// The list mixes whole menus ("menu…") with single items ("mnu…"), and every name must match an
// object name in the layout exactly.
const QStringList &superUserCommands()
{
    // Transactions, user management and mark-sheet preparation; the stored
    // ad-hoc queries run against the whole database, so only super users
    // write them.
    static const QStringList names{QStringLiteral("menuTransacation"),
                                   QStringLiteral("menuAdministrativeTools"),
                                   QStringLiteral("mnuSheetPreperation"),
                                   QStringLiteral("mnuAdhocReportMaster")};
    // The list is built once, on the first call, like the layout.
    return names;
}

} // namespace edvora
