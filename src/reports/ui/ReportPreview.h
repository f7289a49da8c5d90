#pragma once

#include "reports/logic/PreparedReport.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace edvora {

class PageReport;

// The page-report preview: one page at a time with page navigation and
// zoom, printing through the system print dialog and saving as a PDF file.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    explicit ReportPreview(std::shared_ptr<const PreparedReport> report, QWidget *parent = nullptr);

    const PreparedReport &report() const { return *m_report; }
    int currentPage() const { return m_page; } // from 0
    double zoom() const { return m_zoom; }     // 1.0 is the paper's own size
    QImage pageImage() const;                  // the page as shown

    static QList<double> zoomSteps();

public Q_SLOTS:
    void showPage(int index);
    void firstPage() { showPage(0); }
    void priorPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(m_report->pageCount() - 1); }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // Asks for a file name and saves the report there; false when cancelled or failed.
    bool exportPdf();
    // The system print dialog, then the chosen pages on the chosen printer.
    bool print();

private:
    void refresh();

    std::shared_ptr<const PreparedReport> m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_image = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_prior = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
};

// Prepares the report and shows it in the preview, modally. When the report
// cannot be prepared (a missing template, a text object it lacks) its
// message is shown as an error and no preview opens; returns false then.
bool showPageReport(QWidget *parent, PageReport &report);

// Prepares the report and prints it through the system print dialog,
// without a preview. Errors as for showPageReport.
bool printPageReport(QWidget *parent, PageReport &report);

// Sends a prepared report to a set-up printer (pages as chosen on it).
bool printPreparedReport(const PreparedReport &report, QPrinter &printer, QString *error);

} // namespace edvora
