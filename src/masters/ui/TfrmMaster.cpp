/*
 * Turns one MasterDescription into a working dialog in two stages: build() makes the widgets at
 * construction, and makeDatasets() makes or borrows the datasets on the first showing, then binds
 * the edit fields, grids and navigator to them. activate() and deactivate() open and close those
 * datasets around each showing, swapping the temporary filters in and back out. New and Save
 * follow the main dataset's state through updateNewSave(), and a focus-following navigator moves
 * to the grid that last took the focus.
 */
#include "TfrmMaster.h"

#include "dataset/Dataset.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/DatasetErrors.h"
#include "widgets/FieldBinder.h"
#include "widgets/LookupCombo.h"
#include "widgets/LookupList.h"
#include "widgets/Prompter.h"
#include "widgets/RecordNavigator.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace edvora {

using namespace masters;

namespace {

// Copies the description's NavButton bits one by one into the navigator's own set; NavMoves (0x0F)
// becomes First, Prior, Next and Last, and bits outside the eight listed are ignored.
RecordNavigator::Buttons navigatorButtons(unsigned flags)
{
    static const QList<QPair<unsigned, RecordNavigator::Button>> map{
        {NavFirst, RecordNavigator::First},   {NavPrior, RecordNavigator::Prior},
        {NavNext, RecordNavigator::Next},     {NavLast, RecordNavigator::Last},
        {NavInsert, RecordNavigator::Insert}, {NavDelete, RecordNavigator::Delete},
        {NavPost, RecordNavigator::Post},     {NavCancel, RecordNavigator::Cancel},
    };
    RecordNavigator::Buttons buttons;
    for (const auto &entry : map)
        if (flags & entry.first)
            buttons |= entry.second;
    return buttons;
}

} // namespace

TfrmMaster::TfrmMaster(MasterDescription description, TMyData &data, QWidget *parent)
    : ScreenDialog(parent), m_description(std::move(description)), m_data(data)
{
    setObjectName(m_description.objectName);
    setWindowTitle(m_description.caption);
    // Only widgets are made here; dataset() returns null until the first activate() makes the
    // datasets.
    build();
}

TfrmMaster::~TfrmMaster()
{
    // Shared datasets outlive the screen: leave them closed, as they were.
    disconnect(m_mainState);
    // The state link is cut just above, so closing the datasets here does not call updateNewSave()
    // on a screen being destroyed; a screen never opened, or already closed, closes nothing.
    if (m_open)
        deactivate();
}

void TfrmMaster::build()
{
    auto *root = new QVBoxLayout(this);

    // Shown only when the description has a heading: bold, 1.3 times the default size, in a raised
    // panel.
    if (!m_description.heading.isEmpty()) {
        auto *heading = new QLabel(m_description.heading, this);
        heading->setObjectName(QStringLiteral("lblHeading"));
        QFont font = heading->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        heading->setFont(font);
        heading->setAlignment(Qt::AlignCenter);
        heading->setFrameShape(QFrame::Panel);
        heading->setFrameShadow(QFrame::Raised);
        root->addWidget(heading);
    }

    m_binder = new FieldBinder(this);
    // Each field becomes an editor named by a prefix for its kind plus the column, bound to that
    // column through the binder, which gets its dataset later in makeDatasets().
    if (!m_description.fields.isEmpty()) {
        auto *form = new QFormLayout;
        for (const MasterField &field : std::as_const(m_description.fields)) {
            switch (field.kind) {
            case FieldKind::Text: {
                auto *edit = new QLineEdit(this);
                edit->setObjectName(QStringLiteral("edt") + field.field);
                form->addRow(field.caption, edit);
                m_binder->bind(edit, field.field);
                break;
            }
            case FieldKind::Memo: {
                auto *edit = new QPlainTextEdit(this);
                edit->setObjectName(QStringLiteral("edt") + field.field);
                // Tab moves on instead of typing a tab, and the height fits four lines plus 12
                // pixels.
                edit->setTabChangesFocus(true);
                edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 12);
                form->addRow(field.caption, edit);
                m_binder->bind(edit, field.field);
                break;
            }
            case FieldKind::Check: {
                auto *box = new QCheckBox(field.caption, this);
                box->setObjectName(QStringLiteral("chk") + field.field);
                form->addRow(QString(), box);
                m_binder->bind(box, field.field);
                break;
            }
            case FieldKind::Lookup: {
                auto *combo = new LookupCombo(this);
                combo->setObjectName(QStringLiteral("cmb") + field.field);
                form->addRow(field.caption, combo);
                m_binder->bind(combo, field.field);
                // The drop-down's entries are read in activate(), not here, so it lists the rows
                // as they stand at each opening.
                m_lookups.append({combo, field.lookupSql});
                break;
            }
            case FieldKind::Choice: {
                auto *box = new QGroupBox(field.caption, this);
                box->setObjectName(QStringLiteral("rg") + field.field);
                auto *row = new QHBoxLayout(box);
                auto *group = new QButtonGroup(box);
                QStringList values;
                for (const auto &choice : field.choices) {
                    auto *button = new QRadioButton(choice.first, box);
                    button->setObjectName(QStringLiteral("rb%1_%2").arg(field.field, choice.second));
                    // A button's id is its index in values, the list the binder is given: choices
                    // Boys/B and Girls/G give ids 0 and 1 over values B and G.
                    group->addButton(button, int(values.size()));
                    values << choice.second;
                    row->addWidget(button);
                }
                form->addRow(box);
                m_binder->bind(group, field.field, values);
                break;
            }
            }
        }
        root->addLayout(form);
    }

    auto *grids = new QHBoxLayout;
    for (const MasterGrid &spec : std::as_const(m_description.grids)) {
        auto *grid = new DataGrid(this);
        grid->setObjectName(spec.objectName);
        grid->setEditable(true);
        grid->horizontalHeader()->setStretchLastSection(true);
        QList<DataGrid::Column> columns;
        for (const MasterGridColumn &column : spec.columns) {
            DataGrid::Column shown;
            shown.field = column.field;
            shown.title = column.title;
            shown.check = column.check;
            columns << shown;
            // The statement is copied into the slot and run each time the editor asks for its
            // entries; a failing statement shows its error and gives an empty list.
            if (!column.lookupKey.isEmpty()) {
                const QString sql = column.lookupSql;
                grid->setLookupEditor(column.field, column.lookupKey, [this, sql] {
                    LookupList list;
                    QString error;
                    if (!LookupList::fromQuery(m_data.myconn(), sql, &list, &error))
                        Prompter::current().error(this, error);
                    return list;
                });
            }
        }
        grid->setColumns(columns);
        grids->addWidget(grid);
        m_grids << grid;
    }
    root->addLayout(grids, 1);

    auto *buttons = new QHBoxLayout;
    if (m_description.navigator != 0) {
        m_navigator = new RecordNavigator(navigatorButtons(m_description.navigator), this);
        m_navigator->setObjectName(QStringLiteral("navMaster"));
        buttons->addWidget(m_navigator);
    }
    buttons->addStretch(1);
    for (const MasterCommand &command : std::as_const(m_description.commands)) {
        auto *button = new QPushButton(command.caption, this);
        button->setObjectName(command.objectName);
        button->setToolTip(command.hint);
        const auto run = command.run;
        const auto question = command.question;
        const QString nothingToDo = command.nothingToDo;
        connect(button, &QPushButton::clicked, this, [this, run, question, nothingToDo] {
            // Does nothing until the screen has opened its main dataset.
            if (!m_main || !m_main->isActive())
                return;
            if (question) {
                // Changes to many rows are asked for, naming what changes.
                const QString asked = question(m_datasets);
                if (asked.isEmpty()) {
                    Prompter::current().information(this, nothingToDo);
                    return;
                }
                if (!Prompter::current().confirm(this, asked))
                    return;
            }
            // A false result is reported through runReported() with the main dataset, whose
            // lastError() holds the reason.
            runReported(m_main, this, [this, run] { return run(m_datasets); });
        });
        buttons->addWidget(button);
    }
    if (m_description.newSave) {
        m_new = new QPushButton(QStringLiteral("&New"), this);
        m_new->setObjectName(QStringLiteral("btnNew"));
        m_new->setToolTip(QStringLiteral("Insert"));
        m_save = new QPushButton(QStringLiteral("&Save"), this);
        m_save->setObjectName(QStringLiteral("btnSave"));
        m_save->setToolTip(QStringLiteral("Post"));
        // The buttons are set again after each click, so a refused post leaves Save enabled while
        // the row stays in edit.
        connect(m_new, &QPushButton::clicked, this, [this] {
            if (m_main)
                runReported(m_main, this, [this] { return m_main->insert(); });
            updateNewSave();
        });
        connect(m_save, &QPushButton::clicked, this, [this] {
            if (m_main)
                runReported(m_main, this, [this] { return m_main->post(); });
            updateNewSave();
        });
        buttons->addWidget(m_new);
        buttons->addWidget(m_save);
    }
    if (m_description.closeButton) {
        auto *close = new QPushButton(QStringLiteral("Close"), this);
        close->setObjectName(QStringLiteral("btnClose"));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(close);
    }
    root->addLayout(buttons);

    // focusChanged is application-wide; the slot has this screen as context, so it goes with the
    // screen.
    if (m_description.navigatorFollowsFocus && m_navigator)
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });

    updateNewSave();
    // Width 720 with more than one grid or a grid of over five columns, else 560; height 420
    // without edit fields, 520 with. One grid of six columns and no fields gives 720 by 420.
    int widest = 0;
    for (const MasterGrid &spec : std::as_const(m_description.grids))
        widest = qMax(widest, int(spec.columns.size()));
    resize(m_grids.size() > 1 || widest > 5 ? 720 : 560, m_description.fields.isEmpty() ? 420 : 520);
}

void TfrmMaster::makeDatasets()
{
    // Runs once; later showings reuse the same datasets.
    if (m_made)
        return;
    m_made = true;
    for (const MasterDataset &spec : std::as_const(m_description.datasets)) {
        Dataset *ds = nullptr;
        // A shared dataset is used as the data module has it: of its spec only the name is
        // applied, not the table, order, lookups, read-only columns or master link.
        if (spec.shared) {
            ds = &spec.shared(m_data);
        } else {
            ds = new Dataset(m_data.myconn(), this);
            ds->setTable(spec.table);
            if (!spec.orderBy.isEmpty())
                ds->setOrderBy(spec.orderBy);
            for (const MasterLookup &lookup : spec.lookups)
                ds->addLookupField(lookup.name, lookup.keyField, lookup.table, lookup.key, lookup.result);
            if (!spec.readOnly.isEmpty())
                ds->setReadOnlyFields(spec.readOnly);
            // The master is looked up among datasets made earlier in this loop, so a detail must
            // follow its master; a name not found gives no master link.
            if (Dataset *master = m_datasets.get(spec.master))
                ds->setMaster(master, spec.link);
        }
        ds->setObjectName(spec.name);
        m_datasets.insert(spec.name, ds);
        m_ordered << ds;
    }
    // The first dataset is the main one; with none, m_main stays null.
    m_main = m_ordered.value(0);
    nameFields();

    m_binder->setDataset(m_main);
    for (int i = 0; i < m_grids.size(); ++i) {
        const QString name = m_description.grids[i].dataset;
        m_grids[i]->setDataset(name.isEmpty() ? m_main : m_datasets.get(name));
    }
    // Kept so the destructor can cut it before closing shared datasets.
    if (m_main)
        m_mainState = connect(m_main, &Dataset::stateChanged, this, &TfrmMaster::updateNewSave);
}

// Messages about a field use its caption on this screen ("Code is
// required"), and questions name the record ("Delete Class 5?").
void TfrmMaster::nameFields()
{
    for (const MasterField &field : std::as_const(m_description.fields))
        if (!field.caption.trimmed().isEmpty())
            m_main->setDisplayLabel(field.field, field.caption.trimmed());
    for (const MasterGrid &grid : std::as_const(m_description.grids)) {
        Dataset *ds = grid.dataset.isEmpty() ? m_main : m_datasets.get(grid.dataset);
        // A grid title labels a column only while its caption is still the column's own name, so
        // an edit-field caption set above wins.
        for (const MasterGridColumn &column : grid.columns)
            if (ds && !column.title.trimmed().isEmpty() && ds->caption(column.field) == column.field)
                ds->setDisplayLabel(column.field, column.title.trimmed());
    }
    for (const MasterDataset &spec : std::as_const(m_description.datasets)) {
        QString noun = spec.noun;
        // Without a noun, the main dataset takes the screen caption with a trailing "Master"
        // removed: "Class Master" becomes "Class". Other datasets without a noun get none here.
        if (noun.isEmpty() && m_datasets.get(spec.name) == m_main) {
            noun = m_description.caption.trimmed();
            noun.remove(QRegularExpression(QStringLiteral("\\s*Master$")));
        }
        if (!noun.isEmpty())
            m_datasets.get(spec.name)->setRecordName(noun);
    }
}

void TfrmMaster::activate()
{
    makeDatasets();
    // Marked open before anything can fail, so the destructor's deactivate() still closes whatever
    // did open.
    m_open = true;

    for (const MasterDataset &spec : std::as_const(m_description.datasets)) {
        if (spec.filterWhileOpen.isEmpty())
            continue;
        Dataset *ds = m_datasets.get(spec.name);
        // The dataset's own filter is saved before the temporary one replaces it.
        m_savedFilters.append({ds, ds->filter()});
        ds->setFilter(spec.filterWhileOpen);
    }
    // Opened in description order, masters before details; the first failure shows its error and
    // leaves the rest closed.
    for (Dataset *ds : std::as_const(m_ordered)) {
        if (!ds->open()) {
            Prompter::current().error(this, ds->lastError());
            break;
        }
    }
    // A failing statement is shown, and the remaining drop-downs still load.
    for (const auto &lookup : std::as_const(m_lookups)) {
        QString error;
        if (!lookup.first->setQuery(m_data.myconn(), lookup.second, &error))
            Prompter::current().error(this, error);
    }
    if (m_navigator)
        m_navigator->setDataset(m_description.navigatorFollowsFocus ? nullptr : m_main);
    updateNewSave();
}

void TfrmMaster::deactivate()
{
    m_open = false;
    // Details first, so none reads again for a master that is going.
    for (auto it = m_ordered.crbegin(); it != m_ordered.crend(); ++it)
        (*it)->close();
    // Filters go back only after every dataset is closed; the list is emptied so the next
    // activate() saves them afresh.
    for (const auto &saved : std::as_const(m_savedFilters))
        saved.first->setFilter(saved.second);
    m_savedFilters.clear();
    if (m_navigator && m_description.navigatorFollowsFocus)
        m_navigator->setDataset(nullptr);
    updateNewSave();
}

void TfrmMaster::updateNewSave()
{
    // Screens without New and Save have nothing to set. New needs the main dataset open and not
    // editing; Save needs it editing.
    if (!m_new)
        return;
    const bool active = m_main && m_main->isActive();
    const bool editing = active && m_main->isEditing();
    m_new->setEnabled(active && !editing);
    m_save->setEnabled(editing);
}

void TfrmMaster::followFocus(QWidget *now)
{
    // Focus leaving for nothing, arriving while the screen is hidden, or landing outside every
    // grid leaves the navigator where it was.
    if (!now || !isVisible())
        return;
    for (DataGrid *grid : std::as_const(m_grids)) {
        // isAncestorOf also matches an editor open inside a grid cell.
        if (now == grid || grid->isAncestorOf(now)) {
            m_navigator->setDataset(grid->dataset());
            return;
        }
    }
}

} // namespace edvora
