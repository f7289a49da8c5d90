#pragma once

#include "reports/logic/ReportData.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

namespace edvora {

class AppSettings;
class PageReport;

// What the class-list dialog (and "edvora-admin class-list") asks for.
struct ClassListRequest {
    enum class Form { General, Teachers, Extended, Nso, IdCard };
    enum class Printer { DotMatrix, InkJet };

    int classCode = 0;        // 0: no class chosen
    QString classCaption;     // shown in the headings
    QString section;          // empty: no section chosen
    QString gender;           // "ALL", "MALE", "FEMALE"
    QString caste;            // "ALL" or the caste
    QString category;         // "ALL" or a catgrmast.DESCR
    Form form = Form::General;
    Printer printer = Printer::DotMatrix;
    bool allocateRollNumbers = false;

    bool hasClass() const { return classCode > 0; }
    bool hasSection() const { return !section.trimmed().isEmpty(); }

    static QStringList genders() { return {QStringLiteral("ALL"), QStringLiteral("MALE"), QStringLiteral("FEMALE")}; }
    static QStringList castes()
    {
        return {QStringLiteral("ALL"), QStringLiteral("General"), QStringLiteral("SC"), QStringLiteral("ST"),
                QStringLiteral("BC"),  QStringLiteral("OBC"),     QStringLiteral("Others")};
    }
    static QStringList sections() { return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}; }
};

// The statement of a class list: fixed text written by the program, every
// choice of the dialog (class, section, gender, caste, category) bound as a
// value.
struct ClassListQuery {
    QString sql;
    QVariantList values;

    // orderByName: the order of roll-number allocation (name, then student
    // number for equal names); otherwise by roll number.
    static ClassListQuery build(const ClassListRequest &request, bool orderByName);
};

// Class lists and roll-number allocation.
class ClassList {
public:
    static QString dataName() { return QStringLiteral("frxDBqrycllist"); }
    static QString extendedTemplate() { return QStringLiteral("frxClassList.fr3"); }
    static QString idCardTemplate() { return QStringLiteral("frxIdcard.fr3"); }
    static QString allocationRefusedMessage()
    {
        return QStringLiteral("Can not Allocate Roll Nos. while\r Class or Section not specified.");
    }
    static QString templateNeedsClassMessage()
    {
        return QStringLiteral("Choose a class and a section for this list.");
    }

    // Checks what the request can do before anything is changed; false and
    // the message to show.
    static bool check(const ClassListRequest &request, QString *error);

    // Gives the students the list will show the roll numbers 1, 2, 3, ...
    // in the order of their names, in one transaction. *numbered: how many.
    static bool allocateRollNumbers(QSqlDatabase db, const ClassListRequest &request, int *numbered, QString *error);

    // The rows of the list, in roll-number order.
    static bool read(QSqlDatabase db, const ClassListRequest &request, RowListData *rows, QString *error);

    // The dot-matrix text list; the wide form for "General".
    static QStringList textLines(const ClassListRequest &request, const RowListData &rows,
                                 const AppSettings &settings, const QString &pageHeader);
    static bool isWideText(const ClassListRequest &request)
    {
        return request.form == ClassListRequest::Form::General;
    }

    // Loads the layout of the request's form into the report and gives it
    // the rows (the working folder of the report must be set).
    static bool setUpReport(PageReport &report, const ClassListRequest &request, std::shared_ptr<RowListData> rows,
                            const QString &schoolName, QString *error);

    // "Class list " + caption + " " + section.
    static QString heading(const ClassListRequest &request);
};

} // namespace edvora
