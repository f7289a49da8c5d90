/*
 * Builds the class-list dialog and runs the chosen list from it. The dialog offers a class lookup,
 * a section of up to two characters, an option to allocate roll numbers, a list form, a printer
 * choice and a gender, category and caste filter. Each time the screen opens, activate fills the
 * class lookup and the category list from the database, and deactivate empties the class lookup
 * again. run turns the controls into a ClassListRequest through request() and checks it,
 * allocating roll numbers first if asked, then reads the rows. Dot-matrix output goes as text
 * lines to showText and ink-jet output as a PageReport to showReport, and the rows then go to the
 * spreadsheet export screen when "Excel export" is ticked.
 */
#include "TfrmClList.h"

#include "module/TMyData.h"
#include "reports/logic/PageReport.h"
#include "reports/logic/common/SqlWork.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ScreenParts.h"
#include "reports/ui/adhoc/ExportGrid.h"
#include "reports/ui/adhoc/TfrmXlreport.h"
#include "settings/AppSettings.h"
#include "widgets/LookupCombo.h"
#include "widgets/Prompter.h"
#include "widgets/TfrmPreview.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace edvora {

namespace {

// Creates a combo box with the given object name and fills it with the entries; adding to an empty
// QComboBox makes the first entry current.
QComboBox *choiceList(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->addItems(entries);
    return combo;
}

// Reads the page header for the dot-matrix text from edvoraHeader.txt in the working folder, or
// returns an empty string when the file cannot be opened.
QString pageHeaderText()
{
    QFile file(QStringLiteral("edvoraHeader.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first line counts: section 0 of 0 keeps the text before the first newline, without
    // its surrounding blanks.
    return QString::fromUtf8(file.readAll()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The shared text preview, widened for the wide list, centred, and put
// back to its usual size when it closes.
void showInTextPreview(const QStringList &lines, bool wide)
{
    TfrmPreview &preview = TfrmPreview::shared();
    const QSize usual = preview.size();
    // Only the width changes, 704 for the wide list and 500 otherwise; the height stays as it was.
    preview.resize(wide ? 704 : 500, usual.height());
    // The preview is centred only when it has a screen to centre on.
    if (const QScreen *screen = preview.screen())
        preview.move(screen->availableGeometry().center() - preview.rect().center());
    TfrmPreview::showLines(lines);
    preview.resize(usual);
}

} // namespace

TfrmClList::TfrmClList(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmClList"));
    setWindowTitle(QStringLiteral("Class List"));

    m_class = named(new LookupCombo(this), "cmbClass");
    m_section = choiceList(this, "cmbSection", ClassListRequest::sections());
    // The section starts empty and may be typed; request() trims what is typed and upper-cases it.
    m_section->setEditable(true);
    m_section->lineEdit()->setMaxLength(2);
    m_section->setCurrentIndex(-1);

    m_allocate = named(new QCheckBox(QStringLiteral("Allocate Roll Nos."), this), "chkAllocate");
    QFont bold = m_allocate->font();
    bold.setBold(true);
    m_allocate->setFont(bold);
    auto *warning = named(new QLabel(QStringLiteral("This will reset all your roll nos."), this), "lblWarning");
    warning->setStyleSheet(QStringLiteral("color: #c00000;"));

    // The group comes back through m_form. request() casts its checked id straight to
    // ClassListRequest::Form, so the ids of these buttons must match that enum.
    auto *forms = reportsui::radioGroup(this, "rgListFor", QStringLiteral("List For : "),
                                        {QStringLiteral("General"), QStringLiteral("Teachers"),
                                         QStringLiteral("Extended"), QStringLiteral("NSO"), QStringLiteral("ID Card")},
                                        &m_form, true);
    auto *printers = reportsui::radioGroup(this, "rgPrinter", QStringLiteral("Printer : "),
                                           {QStringLiteral("Dot Matrix"), QStringLiteral("Ink Jet")}, &m_printer, true);

    auto *filter = named(new QGroupBox(QStringLiteral(" | Filter| "), this), "grpFilter");
    m_gender = choiceList(filter, "cmbGender", ClassListRequest::genders());
    // Only "ALL" at first; activate adds the categories from the database.
    m_category = choiceList(filter, "cmbCategory", {QStringLiteral("ALL")});
    m_caste = choiceList(filter, "cmbCaste", ClassListRequest::castes());
    auto *filterLayout = new QFormLayout(filter);
    filterLayout->addRow(QStringLiteral("Gender"), m_gender);
    filterLayout->addRow(QStringLiteral("Category"), m_category);
    filterLayout->addRow(QStringLiteral("Caste"), m_caste);

    m_excel = named(new QCheckBox(QStringLiteral("Excel export"), this), "chkExcel");
    m_allStudents = named(new QCheckBox(QStringLiteral("All student"), this), "chkAllStudent");
    auto *ok = reportsui::pushButton(this, "btnOk", QStringLiteral("&Ok"));
    ok->setDefault(true);
    auto *cancel = reportsui::pushButton(this, "btnCancel", QStringLiteral("&Cancel"));

    auto *choice = new QFormLayout;
    choice->addRow(QStringLiteral("Class"), m_class);
    choice->addRow(QStringLiteral("Section"), m_section);
    auto *allocation = new QVBoxLayout;
    allocation->setSpacing(0);
    allocation->addWidget(m_allocate);
    allocation->addWidget(warning);

    auto *left = new QVBoxLayout;
    left->addLayout(choice);
    left->addLayout(allocation);
    left->addWidget(filter);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(forms);
    right->addWidget(printers);
    right->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(right);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_excel);
    buttons->addWidget(m_allStudents);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(reportsui::banner(this, QStringLiteral(" Class List ")));
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // One export screen is made here and reused by every export.
    m_export = new TfrmXlclasslist(this);
    // These are the default destinations; tests may assign their own after construction.
    showText = showInTextPreview;
    showReport = [this](PageReport &report) { showPageReport(this, report); };
    // The bool that run returns is dropped by this connection.
    connect(ok, &QPushButton::clicked, this, &TfrmClList::run);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 380);
}

void TfrmClList::activate()
{
    QString error;
    // The class lookup is reloaded on every activation and offers only class codes above zero.
    if (!m_class->setQuery(m_data.myconn(),
                           QStringLiteral("SELECT CLCODE, CLCAPTION FROM clmast WHERE CLCODE > 0 ORDER BY CLCODE"),
                           &error))
        reportsui::showError(this, error);
    // No class is selected after activation, so the user must pick one again.
    m_class->setKey({});
    // Roll-number allocation and the list form are reset on every opening. The printer, section
    // and filters keep their last values.
    m_allocate->setChecked(false);
    m_form->button(0)->setChecked(true);

    // The category list is rebuilt rather than added to, so that opening the screen again does not
    // repeat entries.
    m_category->clear();
    m_category->addItem(QStringLiteral("ALL"));
    QSqlQuery categories(m_data.myconn());
    // If the query fails, only "ALL" is left and the error is shown.
    if (reportsql::run(categories, QStringLiteral("SELECT DESCR FROM catgrmast ORDER BY CATCODE"), {}, &error)) {
        while (categories.next())
            m_category->addItem(categories.value(0).toString());
    } else {
        reportsui::showError(this, error);
    }
}

void TfrmClList::deactivate() { m_class->setItems({}); }

ClassListRequest TfrmClList::request() const
{
    ClassListRequest request;
    // An empty key gives 0, and the caption is then left empty.
    request.classCode = m_class->key().toInt();
    request.classCaption = request.classCode > 0 ? m_class->currentText() : QString();
    // Example: " b" becomes "B".
    request.section = m_section->currentText().trimmed().toUpper();
    request.gender = m_gender->currentText();
    request.caste = m_caste->currentText();
    request.category = m_category->currentText();
    request.form = ClassListRequest::Form(m_form->checkedId());
    request.printer = ClassListRequest::Printer(m_printer->checkedId());
    request.allocateRollNumbers = m_allocate->isChecked();
    return request;
}

bool TfrmClList::run()
{
    const ClassListRequest request = this->request();
    QString error;
    // The request is checked before anything is written, so a bad request changes no roll numbers.
    if (!ClassList::check(request, &error)) {
        reportsui::showError(this, error);
        return false;
    }
    QSqlDatabase db = m_data.myconn();
    // Allocation runs before the read so the list shows the new numbers. If the read fails
    // afterwards, the numbers stay reset.
    if (request.allocateRollNumbers && !ClassList::allocateRollNumbers(db, request, nullptr, &error)) {
        reportsui::showError(this, error);
        return false;
    }
    // The rows are shared because the page report and the export grid may both hold them.
    auto rows = std::make_shared<RowListData>();
    if (!ClassList::read(db, request, rows.get(), &error)) {
        reportsui::showError(this, error);
        return false;
    }

    // Every printer value other than DotMatrix takes the page-report path.
    if (request.printer == ClassListRequest::Printer::DotMatrix) {
        showText(ClassList::textLines(request, *rows, m_data.mfile(), pageHeaderText()),
                 ClassList::isWideText(request));
    } else {
        PageReport report;
        // The school name from the settings goes into the report.
        if (!ClassList::setUpReport(report, request, rows, m_data.mfile().text(SettingKeys::SchoolName), &error)) {
            reportsui::showError(this, error);
            return false;
        }
        showReport(report);
    }
    // Export happens only after the list was shown, and its result becomes run's result.
    if (m_excel->isChecked())
        return exportRows(request, rows);
    return true;
}

bool TfrmClList::exportRows(const ClassListRequest &request, std::shared_ptr<RowListData> rows)
{
    // With "All student" ticked, the exported rows come from sp_cllist instead. Only the class and
    // section of the request are used there, not its gender, caste or category filter.
    if (m_allStudents->isChecked()) {
        // Every student of the class and section, whatever his status.
        QSqlQuery all(m_data.myconn());
        QString error;
        // A class or section that was not given is passed as a null QVariant, which is SQL NULL.
        if (!reportsql::run(all, QStringLiteral("CALL sp_cllist(?, ?)"),
                            {request.hasClass() ? QVariant(request.classCode) : QVariant(),
                             request.hasSection() ? QVariant(request.section) : QVariant()},
                            &error)) {
            reportsui::showError(this, error);
            return false;
        }
        // The column names are taken from the result of the procedure, so the grid follows
        // whatever columns it returns.
        QStringList fields;
        for (int i = 0; i < all.record().count(); ++i)
            fields << all.record().fieldName(i);
        // Only the local pointer is replaced; the rows passed in are not changed.
        rows = std::make_shared<RowListData>(fields, QVector<QVariantList>{});
        while (all.next()) {
            QVariantList row;
            for (int i = 0; i < fields.size(); ++i)
                row << all.value(i);
            rows->appendRow(row);
        }
    }
    m_export->grid()->setRows(rows);
    // The export screen runs modally, and its outcome does not affect the true returned below.
    m_export->exec();
    return true;
}

} // namespace edvora
