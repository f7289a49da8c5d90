/*
 * Edits the stored ad-hoc report queries one record at a time. The id, title and SQL editors are
 * tied to the repid, rep_head and rep_sql fields through a FieldBinder. The navigator and the Save
 * and New buttons act on the same master-table dataset. That dataset exists only between activate
 * and deactivate, and before activate the buttons do nothing.
 */
#include "TfrmRepMast.h"

#include "SqlHighlighter.h"
#include "module/TMyData.h"
#include "reports/logic/adhoc/AdhocQuery.h"
#include "reports/ui/ScreenParts.h"
#include "widgets/DatasetErrors.h"
#include "widgets/FieldBinder.h"
#include "widgets/Named.h"
#include "widgets/RecordNavigator.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

TfrmRepMast::TfrmRepMast(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmRepMast"));
    setWindowTitle(QStringLiteral("Ad-hoc Report Master"));

    auto *id = named(new QLineEdit(this), "edtRepId");
    // Accepts only whole numbers from 0 to 999999.
    id->setValidator(new QIntValidator(0, 999999, id));
    auto *title = named(new QLineEdit(this), "edtRepHead");
    title->setMaxLength(25);
    m_sql = named(new QPlainTextEdit(this), "memSql");
    m_sql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_sql->setPlaceholderText(QStringLiteral("SELECT ... WHERE CLCODE = :_ AND SECTION = ':_'"));
    // The highlighter is parented to the editor's document, which owns and deletes it.
    new SqlHighlighter(m_sql->document());

    // The navigator gets moves, delete and cancel only; inserting and posting go through the New
    // and Save buttons.
    m_navigator = named(new RecordNavigator(RecordNavigator::Moves | RecordNavigator::Delete | RecordNavigator::Cancel,
                                            this),
                        "navRepMast");
    auto *save = reportsui::pushButton(this, "btnSave", QStringLiteral("&Save"));
    save->setToolTip(QStringLiteral("Post"));
    auto *add = reportsui::pushButton(this, "btnNew", QStringLiteral("&New"));
    add->setToolTip(QStringLiteral("Insert"));
    auto *close = reportsui::pushButton(this, "btnClose", QStringLiteral("&Close"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("SlNo"), this), 0, 0);
    fields->addWidget(id, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Report title"), this), 0, 2);
    fields->addWidget(title, 0, 3);
    fields->setColumnStretch(3, 1);
    auto *hint = new QLabel(QStringLiteral("Each :_ in the query is a value asked for when the report is opened."),
                            this);
    hint->setStyleSheet(QStringLiteral("color: #555;"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(reportsui::banner(this, QStringLiteral(" Report Master ")));
    layout->addLayout(fields);
    layout->addWidget(m_sql, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    m_binder = new FieldBinder(this);
    m_binder->bind(id, QStringLiteral("repid"));
    m_binder->bind(title, QStringLiteral("rep_head"));
    m_binder->bind(m_sql, QStringLiteral("rep_sql"));

    connect(save, &QPushButton::clicked, this, [this] {
        // m_reports is null until activate and after deactivate, so a click at those times does
        // nothing.
        if (m_reports)
            runReported(m_reports.get(), this, [this] { return m_reports->post(); });
    });
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_reports)
            runReported(m_reports.get(), this, [this] { return m_reports->insert(); });
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 460);
}

TfrmRepMast::~TfrmRepMast() = default;

void TfrmRepMast::activate()
{
    // Each activation builds a fresh master table on the current connection and binds the widgets
    // to it. A failed open is reported, but the dataset stays bound.
    m_reports = adhocreports::masterTable(m_data.myconn());
    m_binder->setDataset(m_reports.get());
    m_navigator->setDataset(m_reports.get());
    if (!m_reports->open())
        reportsui::showError(this, m_reports->lastError());
}

void TfrmRepMast::deactivate()
{
    // The navigator and binder hold raw pointers into m_reports, so they are detached before reset
    // frees it.
    m_navigator->setDataset(nullptr);
    m_binder->setDataset(nullptr);
    if (m_reports) {
        // Unsaved edits are cancelled before closing, so leaving the screen discards them.
        m_reports->cancel();
        m_reports->close();
    }
    m_reports.reset();
}

} // namespace edvora
