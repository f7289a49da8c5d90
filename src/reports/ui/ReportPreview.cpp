/*
 * Shows a prepared report one page at a time in a modal dialog, and prints it or saves it as PDF.
 * The dialog holds the PreparedReport through a shared pointer and keeps only the current page and
 * zoom. Navigation and zoom slots change one of these and call refresh, which redraws the page
 * image and resets the label, button states and zoom box from them. The free functions prepare a
 * PageReport and either open the preview or go straight to the print dialog; both print through
 * printPreparedReport.
 */
#include "ReportPreview.h"

#include "reports/logic/PageReport.h"
#include "widgets/Prompter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace edvora {

namespace {

QString percent(double zoom)
{
    // 0.75 shows as "75%"; the combo box stores the factor itself as item data.
    return QStringLiteral("%1%").arg(qRound(zoom * 100));
}

// Pages printed from the paper's corner, on the report's paper.
void setUpPrinter(QPrinter &printer, const PreparedReport &report)
{
    printer.setFullPage(true);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.title);
}

} // namespace

ReportPreview::ReportPreview(std::shared_ptr<const PreparedReport> report, QWidget *parent)
    : QDialog(parent), m_report(std::move(report))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_report->title.isEmpty() ? QStringLiteral("Preview")
                                             : QStringLiteral("Preview - %1").arg(m_report->title));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto makeButton = [this](const QString &name, const QString &text, const QString &tip) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setToolTip(tip);
        // Without auto-default, Enter does not press whichever button has focus.
        button->setAutoDefault(false);
        return button;
    };
    m_first = makeButton(QStringLiteral("btnFirst"), QStringLiteral("|<"), QStringLiteral("First page"));
    m_prior = makeButton(QStringLiteral("btnPrior"), QStringLiteral("<"), QStringLiteral("Previous page"));
    m_next = makeButton(QStringLiteral("btnNext"), QStringLiteral(">"), QStringLiteral("Next page"));
    m_last = makeButton(QStringLiteral("btnLast"), QStringLiteral(">|"), QStringLiteral("Last page"));
    auto *zoomOutButton = makeButton(QStringLiteral("btnZoomOut"), QStringLiteral("-"), QStringLiteral("Zoom out"));
    auto *zoomInButton = makeButton(QStringLiteral("btnZoomIn"), QStringLiteral("+"), QStringLiteral("Zoom in"));
    auto *printButton = makeButton(QStringLiteral("btnPrint"), QStringLiteral("&Print"), QStringLiteral("Print"));
    auto *pdfButton =
        makeButton(QStringLiteral("btnExportPdf"), QStringLiteral("&Export to PDF"), QStringLiteral("Save as a PDF file"));
    auto *closeButton = makeButton(QStringLiteral("btnClose"), QStringLiteral("&Close"), QStringLiteral("Close"));

    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cbZoom"));
    for (double step : zoomSteps())
        m_zoomBox->addItem(percent(step), step);

    auto *bar = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_prior),
                       static_cast<QWidget *>(m_pageLabel), static_cast<QWidget *>(m_next),
                       static_cast<QWidget *>(m_last)})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(zoomOutButton);
    bar->addWidget(m_zoomBox);
    bar->addWidget(zoomInButton);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);

    // Created without a parent; setWidget below reparents it into the scroll area.
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("lblPageImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPage"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_image);
    // With widgetResizable false, the label keeps the size refresh gives it, so pages larger than
    // the view scroll.
    m_scroll->setWidgetResizable(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, &ReportPreview::firstPage);
    connect(m_prior, &QPushButton::clicked, this, &ReportPreview::priorPage);
    connect(m_next, &QPushButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QPushButton::clicked, this, &ReportPreview::lastPage);
    connect(zoomInButton, &QPushButton::clicked, this, &ReportPreview::zoomIn);
    connect(zoomOutButton, &QPushButton::clicked, this, &ReportPreview::zoomOut);
    // activated fires only on a user choice, so setCurrentIndex in refresh does not call back into
    // setZoom.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) { setZoom(m_zoomBox->itemData(index).toDouble()); });
    connect(printButton, &QPushButton::clicked, this, &ReportPreview::print);
    connect(pdfButton, &QPushButton::clicked, this, &ReportPreview::exportPdf);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, this, &ReportPreview::nextPage);
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, this, &ReportPreview::priorPage);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this, this, &ReportPreview::firstPage);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this, this, &ReportPreview::lastPage);
    new QShortcut(QKeySequence::ZoomIn, this, this, &ReportPreview::zoomIn);
    new QShortcut(QKeySequence::ZoomOut, this, this, &ReportPreview::zoomOut);

    // Ninety percent of the available area, with the width capped at 1000: an available 1920x1040
    // gives 1000x936.
    if (const QScreen *screen = this->screen()) {
        const QSize available = screen->availableSize();
        resize(qMin(available.width() * 9 / 10, 1000), available.height() * 9 / 10);
    } else {
        resize(900, 700);
    }
    refresh();
}

QList<double> ReportPreview::zoomSteps()
{
    return {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
}

QImage ReportPreview::pageImage() const
{
    // The rendering resolution is the screen's logical DPI times the zoom: 96 DPI at 1.25 renders
    // at 120.
    return m_report->pageImage(m_page, logicalDpiX() * m_zoom);
}

void ReportPreview::showPage(int index)
{
    // Clamped to the page range; with no pages the upper bound is 0. An unchanged page skips the
    // redraw.
    const int page = qBound(0, index, qMax(0, m_report->pageCount() - 1));
    if (page == m_page)
        return;
    m_page = page;
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    const QList<double> steps = zoomSteps();
    // Any factor is clamped to 0.5-2.0, even when it is not one of the steps.
    m_zoom = qBound(steps.first(), zoom, steps.last());
    refresh();
}

void ReportPreview::zoomIn()
{
    for (double step : zoomSteps()) {
        // The 0.001 margin absorbs floating-point error. At 1.0 the next step is 1.25; at 2.0
        // nothing is larger, so the zoom stays.
        if (step > m_zoom + 0.001) {
            setZoom(step);
            return;
        }
    }
}

void ReportPreview::zoomOut()
{
    const QList<double> steps = zoomSteps();
    for (auto it = steps.crbegin(); it != steps.crend(); ++it) {
        if (*it < m_zoom - 0.001) {
            setZoom(*it);
            return;
        }
    }
}

void ReportPreview::refresh()
{
    const int count = m_report->pageCount();
    // With no pages the label reads "Page 0 of 0" and all four navigation buttons are disabled.
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(count ? m_page + 1 : 0).arg(count));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < count - 1);
    m_last->setEnabled(m_page < count - 1);
    // findData matches the exact factor, so a zoom between steps leaves the box on its last index.
    const int zoomIndex = m_zoomBox->findData(m_zoom);
    if (zoomIndex >= 0)
        m_zoomBox->setCurrentIndex(zoomIndex);
    const QImage image = pageImage();
    m_image->setPixmap(QPixmap::fromImage(image));
    m_image->resize(image.size());
}

bool ReportPreview::exportPdf()
{
    Prompter &prompter = Prompter::current();
    // The suggested name is the title plus .pdf, or "report.pdf" when there is no title.
    const QString suggested = (m_report->title.isEmpty() ? QStringLiteral("report") : m_report->title)
                              + QStringLiteral(".pdf");
    QString path = prompter.saveFileName(this, QStringLiteral("Export to PDF"), suggested,
                                         QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return false;
    // A suffix is added only when the name has none: "list" becomes "list.pdf", while "list.old"
    // is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QString error;
    if (!m_report->writePdf(path, &error)) {
        prompter.error(this, error);
        return false;
    }
    return true;
}

bool ReportPreview::print()
{
    // High resolution makes the painter use the printer's own resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, *m_report);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_report->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString error;
    if (!printPreparedReport(*m_report, printer, &error)) {
        Prompter::current().error(this, error);
        return false;
    }
    return true;
}

bool printPreparedReport(const PreparedReport &report, QPrinter &printer, QString *error)
{
    printer.setFullPage(true);
    int from = printer.fromPage();
    int to = printer.toPage();
    // Unless a page range was chosen, 0 and 0 go to report.print in place of the dialog's numbers.
    if (printer.printRange() != QPrinter::PageRange)
        from = to = 0;
    return report.print(printer, from, to, error);
}

bool showPageReport(QWidget *parent, PageReport &report)
{
    const auto prepared = report.prepare();
    if (!prepared) {
        Prompter::current().error(parent, report.error());
        return false;
    }
    // The preview shares the prepared pages and runs modally; the result of exec is not used.
    ReportPreview preview(prepared, parent);
    preview.exec();
    return true;
}

bool printPageReport(QWidget *parent, PageReport &report)
{
    const auto prepared = report.prepare();
    if (!prepared) {
        Prompter::current().error(parent, report.error());
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Uses the same printer setup as the preview's print button, so both paths print on the
    // report's paper with the full page.
    setUpPrinter(printer, *prepared);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, prepared->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString error;
    if (!printPreparedReport(*prepared, printer, &error)) {
        Prompter::current().error(parent, error);
        return false;
    }
    return true;
}

} // namespace edvora
