#pragma once

#include "fees/logic/reports/FeeTerm.h"
#include "fees/logic/reports/TextReport.h"
#include "settings/AppSettings.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

namespace edvora {

class PageReport;

namespace SettingKeys {
// The school's savings account that cheques are paid into, named in the
// covering text of the bank statement.
inline constexpr Text SchoolBankAccount{"Accounts", "BankAccountNo", ""};
} // namespace SettingKeys

// What the other-reports dialog (and "edvora-admin page-report") asks.
struct OtherReportOptions {
    enum class DefaulterOption { None, ShowAll, Greater };

    DateRange range;
    QDate today;
    FeeTermRule termRule;              // with the last-date step
    int defaulterMonths = 0;           // "Show defaulter for", 0 to 12
    DefaulterOption defaulterOption = DefaulterOption::None;
    std::optional<int> category;       // CATCODE of the advance list, none: every category
    QString fromClass;                 // class captions of "Fee Heads For Group of Classes"
    QString toClass;
    QString schoolName;                // "Name of the School"
    QString bankAccount;               // the school's account for the bank statement
};

// The page reports of the other-reports tree: for each entry its template,
// its title and the data it is filled from, under the names the templates
// read; and the defaulter summary of the fee reports screen.
class OtherReports {
public:
    struct Entry {
        int number;        // decides what the entry does
        QString text;      // as the tree shows it
        QString file;      // template in the working folder
        QString name;      // for "edvora-admin page-report"
    };

    // The tree's entries in the order shown.
    static const QVector<Entry> &entries();
    // An entry by its number or its command-line name; nullptr when none.
    static const Entry *find(const QString &numberOrName);

    // Default class captions of the group-of-classes entry.
    static constexpr char DefaultFromClass[] = "LKG";
    static constexpr char DefaultToClass[] = "STD";

    // Loads the entry's template from the report's working folder, fills it
    // and sets the school name and the title; `title` receives the title
    // (the dialog's caption). False with the message on failure (a missing
    // template, an unknown class caption, a bad preference, the server).
    static bool fill(QSqlDatabase db, const Entry &entry, const OtherReportOptions &options, PageReport &report,
                     QString *title, QString *error);

    // The defaulter summary "frxdefaulterSumm.fr3": every defaulter of the
    // current term (no last-date step); with a class description (as the
    // registers print it), only that class's students.
    static bool fillDefaulterSummary(QSqlDatabase db, const QDate &today, const FeeTermRule &rule,
                                     const QString &classDescr, PageReport &report, QString *error);
    static constexpr char DefaulterSummaryFile[] = "frxdefaulterSumm.fr3";

    // "We are enclosing 2 Nos. Cheque of Rs.8000/-. Please credit in our SB A/c No. 1234."
    static QString bankCoveringText(int cheques, double amount, const QString &account);
};

} // namespace edvora
