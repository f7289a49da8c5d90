/*
 * Shared base of the two marks-sheet screens. Each time the screen is activated it builds a fresh
 * Texmdata, opens the exam, sheet, class and subject datasets, and binds the fact labels and the
 * lines grid to them. After that the subclass hooks bindControls() and unbindControls() run.
 * Deactivation reverses these steps and drops the module, so the screen holds no open data while
 * hidden. The search dialog and the report-card handler persist across activations.
 */
#include "exams/ui/SheetScreen.h"

#include "dataset/Dataset.h"
#include "exams/logic/Texmdata.h"
#include "exams/ui/ExamScreenParts.h"
#include "exams/ui/TfrmSearch.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace edvora {

using examui::named;

SheetScreen::SheetScreen(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    m_binder = new FieldBinder(this);
    m_lines = named(new DataGrid(this), "grdLines");
    m_lines->setColumns({{QStringLiteral("ADMNO"), QStringLiteral("Adm. No."), 80},
                         {QStringLiteral("RLNO"), QStringLiteral("Roll No"), 60},
                         {QStringLiteral("STUDNAME"), QStringLiteral("Name"), 200},
                         {QStringLiteral("MARKS"), QStringLiteral("Marks"), 70}});
    m_lines->horizontalHeader()->setStretchLastSection(true);
    m_lines->setToolTip(QStringLiteral("Marks: 0 to 100; empty for absent; -1 to -14 for the grades A+ to H. "
                                       "Double-click a student for his report card."));
    // The double-click does nothing when no module is open, no handler is set, or the sheet has no
    // lines.
    connect(m_lines, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_exams || !m_reportCard || m_exams->sheetdet().isEmpty())
            return;
        // A mark still being edited is posted first; if it is rejected, the report card does not
        // open.
        if (m_exams->sheetdet().isEditing() && !m_exams->sheetdet().post())
            return;
        // The class comes from the sheet and the student from the current line, because a sheet
        // covers a single class.
        m_reportCard(m_exams->sheet().value(QStringLiteral("CLCODE")).toInt(),
                     m_exams->sheetdet().value(QStringLiteral("STUDID")).toInt());
    });

    m_save = examui::button(this, "btnSave", QStringLiteral("&Save"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_exams)
            return;
        // The lines first: a typed mark is not lost when the sheet is saved too.
        if (m_exams->sheetdet().isEditing() && !m_exams->sheetdet().post())
            return;
        // The result of posting the sheet is ignored here; any failure reaches the user through
        // the onError hook that activate() installs.
        if (m_exams->sheet().isEditing())
            m_exams->sheet().post();
    });
    m_search = examui::button(this, "btnSearch", QStringLiteral("&Search"));
    m_search->setToolTip(QStringLiteral("Search for existing sheet"));
    connect(m_search, &QPushButton::clicked, this, [this] { searchSheet(); });

    m_sheetNo = named(new QLabel(this), "lblSheetNo");
    m_class = named(new QLabel(this), "lblClass");
    m_subject = named(new QLabel(this), "lblSubject");
    m_section = named(new QLabel(this), "lblSection");
}

SheetScreen::~SheetScreen() = default;

QWidget *SheetScreen::sheetFacts()
{
    auto *strip = new QWidget(this);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each fact is shown as a caption followed by a bold, framed value label at least 60 pixels
    // wide.
    const auto add = [&](const QString &caption, QLabel *value) {
        layout->addWidget(new QLabel(caption, strip));
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(60);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        layout->addWidget(value);
    };
    add(QStringLiteral("Sheet No"), m_sheetNo);
    add(QStringLiteral("Class"), m_class);
    add(QStringLiteral("Subject"), m_subject);
    add(QStringLiteral("Section"), m_section);
    layout->addStretch(1);
    return strip;
}

void SheetScreen::activate()
{
    // Each activation builds a fresh module, so no rows or filters remain from the previous visit.
    m_exams = std::make_unique<Texmdata>(m_data.myconn());
    // Roll order is set before open(), so the lines are read sorted by RLNO from the start.
    m_exams->setLinesInRollOrder(true);
    for (Dataset *dataset : {&m_exams->sheet(), &m_exams->sheetdet(), &m_exams->exmmast()})
        examui::showErrorsOver(*dataset, this);
    QString error;
    // Masters open before their details: exmmast before excldet, sheet before sheetdet, clmast
    // before exsubmast. When opening fails, the error is shown and binding still continues on
    // whatever did open.
    if (!m_exams->open({&m_exams->exmmast(), &m_exams->excldet(), &m_exams->sheet(), &m_exams->clmast(),
                        &m_exams->exsubmast(), &m_exams->sheetdet()},
                       &error))
        examui::showError(this, error);
    m_binder->setDataset(&m_exams->sheet());
    m_binder->bind(m_sheetNo, QStringLiteral("SHEETID"));
    m_binder->bind(m_class, QStringLiteral("CLDES"));
    m_binder->bind(m_subject, QStringLiteral("SUBDES"));
    m_binder->bind(m_section, QStringLiteral("SECTION"));
    m_lines->setDataset(&m_exams->sheetdet());
    // The class list is moved to the opening sheet's class before the subclass binds its controls.
    followSheetClass();
    bindControls();
}

void SheetScreen::deactivate()
{
    if (!m_exams)
        return;
    // The subclass unbinds first, then the grid and binder let go, and the module is destroyed
    // last so that no widget points at a deleted dataset.
    unbindControls();
    m_lines->setDataset(nullptr);
    m_binder->setDataset(nullptr);
    // The next module reads the lines in student order again.
    m_exams->setLinesInRollOrder(false);
    m_exams.reset();
}

bool SheetScreen::searchSheet()
{
    if (!m_exams)
        return false;
    // The search dialog is built on the first search and reused afterwards.
    if (!m_searchDialog)
        m_searchDialog = std::make_unique<TfrmSearch>(m_data.myconn(), this);
    const std::optional<int> sheet = m_searchDialog->chooseSheet();
    // Returns false when the user picks nothing or the chosen sheet id is not among the loaded
    // sheets.
    if (!sheet || !m_exams->sheet().locate(QStringLiteral("SHEETID"), *sheet))
        return false;
    followSheetClass();
    return true;
}

void SheetScreen::followSheetClass()
{
    // An empty sheet list leaves the class list where it is.
    if (m_exams && !m_exams->sheet().isEmpty())
        m_exams->locateClass(m_exams->sheet().value(QStringLiteral("CLCODE")));
}

} // namespace edvora
