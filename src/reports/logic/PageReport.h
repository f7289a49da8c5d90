#pragma once

#include "PageReportTemplate.h"
#include "PreparedReport.h"
#include "ReportData.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

namespace edvora {

class Dataset;

// One printing of a page report: a template, the data it reads under their
// names, the texts and variables the program sets, the bands it hides.
//
//     PageReport report;
//     report.load(".\\frxFeeRec.fr3");                 // from the working folder
//     report.setData("frxDBtbfee", &receipt);
//     report.setData("frxDBtbfeeDetailS", &lines);
//     report.setText("mmInfo", "Payment for the month of April");
//     showPageReport(parent, report);                   // preview (reports/ui)
//
// Every step that fails (a missing template file, a text object the
// template does not have, data it reads but nobody provided) records a
// message naming the file and the object; prepare() then refuses to lay
// out anything, so nothing half-filled is ever shown or printed.
//
// Besides the program's variables, every template can use:
//   {{school_name}}  the "Name of the School" preference,
//   {{page_header}}, {{page_footer}}  the page header and footer texts,
// all read from the working folder when the report is prepared.
class PageReport {
public:
    PageReport();
    ~PageReport();
    PageReport(const PageReport &) = delete;
    PageReport &operator=(const PageReport &) = delete;

    // Folder that templates, picture files and the school's settings are read
    // from; the current folder unless set.
    void setWorkingFolder(const QString &folder);
    QString workingFolder() const;

    // The template named by a screen (".\frxTc.fr3"), from the working folder.
    bool load(const QString &name);
    // One of the layouts compiled into the program (BuiltinReports).
    bool loadBuiltin(const QString &name);
    void setTemplate(std::shared_ptr<const PageReportTemplate> reportTemplate);
    const PageReportTemplate *reportTemplate() const { return m_template.get(); }

    void setData(const QString &name, std::shared_ptr<ReportData> data);
    void setData(const QString &name, Dataset *dataset);
    void setData(const QString &name, RowListData rows);

    // Replaces the text of a named text object (taken literally).
    bool setText(const QString &objectName, const QString &text);
    // A variable the template reads as {{name}}.
    void setVariable(const QString &name, const QVariant &value);
    bool setBandVisible(const QString &bandName, bool visible);

    bool hasError() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // Lays the report out on pages; nullptr (and error()) when anything
    // above failed or the template cannot be filled from the data given.
    std::shared_ptr<PreparedReport> prepare();
    // prepare() and save the pages as a PDF file.
    bool exportPdf(const QString &path);

private:
    bool fail(const QString &message);

    std::shared_ptr<const PageReportTemplate> m_template;
    QString m_folder;
    QString m_error;
    QHash<QString, std::shared_ptr<ReportData>> m_data; // lower-case name
    QHash<QString, QString> m_texts;                    // lower-case object name
    QHash<QString, QVariant> m_variables;               // lower-case name
    QHash<int, bool> m_bandVisible;                     // band index

    friend class ReportLayout;
};

// How wide a line of text is printed in a template's font, in millimetres.
double reportTextWidthMm(const ReportFont &font, const QString &text);

} // namespace edvora
