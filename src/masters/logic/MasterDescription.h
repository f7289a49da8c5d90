#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace edvora {

class Dataset;
class TMyData;

namespace masters {

// What one master screen is made of, told as data: the tables it opens, the
// edit fields and grids over them, which record buttons it offers and any
// command of its own. One generic screen is built from each description, so
// a new lookup list is a new description, not a new dialog.

// A column of another table shown by key (the caption of the class a class
// is promoted to, the name of a teacher's subject).
struct MasterLookup {
    QString name;     // the column as the screen knows it
    QString keyField; // the column of this table holding the key
    QString table;
    QString key;
    QString result;
};

struct MasterDataset {
    QString name;  // "ClMast1"
    QString table; // "clmast"
    QString orderBy;
    // A detail shows only the rows of the master's current row (by name, a
    // dataset listed earlier in the same description); each pair is
    // detail column -> master column.
    QString master;
    QList<QPair<QString, QString>> link;
    QList<MasterLookup> lookups;
    // Columns the server fills (auto numbers): shown, not typed into.
    QStringList readOnly;
    // When set, the screen works on this dataset of the data module (with
    // its record rules) instead of one of its own.
    std::function<Dataset &(TMyData &)> shared;
    // A condition in force only while the screen is open; the dataset's own
    // condition is put back when the screen closes.
    QString filterWhileOpen;
    // What one row is called in questions ("Bank"); by default the screen's
    // caption for its main table.
    QString noun;
};

enum class FieldKind {
    Text,   // a one-line edit field
    Memo,   // a multi-line edit field
    Check,  // a flag as a check box (1 / 0)
    Lookup, // a drop-down showing one column of another table, storing its key
    Choice, // one of a few captions, each storing its own value
};

struct MasterField {
    QString caption;
    QString field;
    FieldKind kind = FieldKind::Text;
    // Lookup: the statement giving key and text of the entries.
    QString lookupSql;
    // Choice: caption and stored value of each button.
    QList<QPair<QString, QString>> choices;
};

struct MasterGridColumn {
    QString field;
    QString title; // empty: the column's own name
    bool check = false;
    // A looked-up column edited by choosing from a list that stores its key
    // into lookupKey; the statement gives key and text of the entries.
    QString lookupKey;
    QString lookupSql;
};

struct MasterGrid {
    QString objectName;
    QString dataset; // empty: the screen's main dataset
    QList<MasterGridColumn> columns;
};

// Datasets of an open screen by name (lower case ignored).
class MasterDatasets {
public:
    void insert(const QString &name, Dataset *dataset) { m_byName.insert(name.toLower(), dataset); }
    Dataset *get(const QString &name) const { return m_byName.value(name.toLower()); }

private:
    QHash<QString, Dataset *> m_byName;
};

// A button of the screen's own ("&Calculate"). It works on the screen's
// datasets; it returns false only for a failure whose reason is in the
// lastError() of the main dataset.
struct MasterCommand {
    QString caption;
    QString hint;
    QString objectName;
    std::function<bool(const MasterDatasets &)> run;
    // A command that changes many rows asks first; this gives the question
    // (naming what changes), or an empty text when nothing would change.
    std::function<QString(const MasterDatasets &)> question;
    // Said instead when nothing would change.
    QString nothingToDo;
};

// The record buttons, as the record navigator numbers them.
enum NavButton : unsigned {
    NavFirst = 0x01,
    NavPrior = 0x02,
    NavNext = 0x04,
    NavLast = 0x08,
    NavInsert = 0x10,
    NavDelete = 0x20,
    NavPost = 0x40,
    NavCancel = 0x80,
    NavMoves = NavFirst | NavPrior | NavNext | NavLast,
    NavAll = 0xFF,
};

struct MasterDescription {
    QString menuItem;   // the main menu item that opens it ("mnuClassMaster")
    QString objectName; // the screen's own name ("frmCLMast")
    QString caption;    // window title
    QString heading;    // the banner over the fields; empty for none
    // The first is the screen's main table: its edit fields, its New/Save,
    // its navigator. Masters come before their details.
    QList<MasterDataset> datasets;
    QList<MasterField> fields;
    QList<MasterGrid> grids;
    unsigned navigator = 0; // NavButton flags; 0 for no navigator
    bool newSave = false;   // "&New" / "&Save" buttons
    bool closeButton = false;
    // One navigator for several grids: it works on the grid that last had
    // the focus, and on none before a grid has had it.
    bool navigatorFollowsFocus = false;
    QList<MasterCommand> commands;
};

// Every master screen of the program, in menu order.
const QList<MasterDescription> &masterDescriptions();
// The description of the screen opened by this menu item; null when none.
const MasterDescription *masterDescription(const QString &menuItem);

} // namespace masters
} // namespace edvora
