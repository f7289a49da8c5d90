/*
 * Builds the shared pieces of a person's profile: small factories make named fields with their
 * length limits, FieldGrid places label/field pairs in a grid, and the build functions assemble
 * the parents, other-information and documents pages from them. Each build function binds its
 * fields to columns through the FieldBinder it is given, so the binder's dataset decides which
 * record the page shows. Lookup combos and the documents grid keep pointers or references to the
 * datasets passed in, so those datasets must outlive the pages. The pages are created without a
 * parent, and the caller places them, for example in its tabs.
 */
#include "ProfileTabs.h"

#include "dataset/Dataset.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/LookupCombo.h"
#include "widgets/Named.h"
#include "widgets/PictureBox.h"
#include "widgets/RecordNavigator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QVBoxLayout>

namespace edvora::profile {

// A maxLength of zero or less leaves the edit at Qt's default limit.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// NoInsert keeps typed text out of the list itself: the value goes to the field, and the entries
// stay as given.
QComboBox *editableList(QWidget *parent, const char *name, const QStringList &entries, int maxLength)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(entries);
    combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = named(new QDateEdit(parent), name);
    edit->setCalendarPopup(true);
    // The date is stored when the user has finished with it, not at each
    // keystroke (a half-typed year must not trip the date-of-birth rule).
    edit->setKeyboardTracking(false);
    return edit;
}

// Apart from the tab key, the edit is a plain QPlainTextEdit. A maxLength of zero or less adds no
// cutting at all.
QPlainTextEdit *memo(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = named(new QPlainTextEdit(parent), name);
    edit->setTabChangesFocus(true);
    if (maxLength > 0) {
        // Connected before the field is bound, so the cut text is what is stored.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
            const QString text = edit->toPlainText();
            if (text.size() <= maxLength)
                return;
            // setPlainText emits textChanged again, but on that second call the text already fits
            // and the lambda returns, so the cutting never loops. For example, with a limit of
            // 100, pasting 130 characters keeps the first 100.
            edit->setPlainText(text.left(maxLength));
            // setPlainText puts the cursor back at the start, so it is moved to the end, where the
            // user was typing.
            QTextCursor cursor = edit->textCursor();
            cursor.movePosition(QTextCursor::End);
            edit->setTextCursor(cursor);
        });
    }
    return edit;
}

// The ids 0 and 1 are the values the group carries for binding. The group is parented to the box,
// so it is destroyed with it. group must point to a valid pointer, which is overwritten.
QGroupBox *genderChoice(QWidget *parent, QButtonGroup **group)
{
    auto *gender = named(new QGroupBox(QStringLiteral(" Gender "), parent), "grpGender");
    auto *male = named(new QRadioButton(QStringLiteral("&Male"), gender), "rbMale");
    auto *female = named(new QRadioButton(QStringLiteral("&Female"), gender), "rbFemale");
    auto *layout = new QHBoxLayout(gender);
    layout->addWidget(male);
    layout->addWidget(female);
    *group = new QButtonGroup(gender);
    (*group)->addButton(male, 0);
    (*group)->addButton(female, 1);
    return gender;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *pushButton = named(new QPushButton(caption, parent), name);
    // Enter in a field must not press a button (or close the screen).
    pushButton->setAutoDefault(false);
    return pushButton;
}

QLabel *screenTitle(QWidget *parent, const QString &text)
{
    auto *title = named(new QLabel(text, parent), "lblTitle");
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // The font is scaled from the label's own point size: a 10-point font becomes 15 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

// The label is created without a parent and gets one when the caller adds it to a layout. Because
// it is bound to NAME, it changes with the current record.
QLabel *nameHeading(FieldBinder *binder, const char *objectName)
{
    auto *heading = named(new QLabel, objectName);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    binder->bind(heading, QStringLiteral("NAME"));
    return heading;
}

// Logical column c occupies grid columns 2c (label) and 2c+1 (field). A span of 3 at column 0
// covers grid columns 1 to 3, where column 1's label and field would go. The buddy lets the
// label's mnemonic move focus to the field.
void FieldGrid::add(int row, int column, const QString &text, QWidget *field, int span)
{
    auto *label = new QLabel(text, m_grid->parentWidget());
    label->setBuddy(field);
    m_grid->addWidget(label, row, column * 2);
    m_grid->addWidget(field, row, column * 2 + 1, 1, span);
}

// A layout cannot take focus, so this label gets no buddy.
void FieldGrid::add(int row, int column, const QString &text, QLayout *fields, int span)
{
    m_grid->addWidget(new QLabel(text, m_grid->parentWidget()), row, column * 2);
    m_grid->addLayout(fields, row, column * 2 + 1, 1, span);
}

QWidget *buildParentsTab(FieldBinder *binder, Dataset &relations, Dataset &companies)
{
    auto *page = named(new QWidget, "tabParents");
    auto *grid = new QGridLayout;
    FieldGrid fields(grid);

    struct Person {
        const char *title;
        const char *nameField;
        const char *qualField;
        const char *occpField;
        const char *nameEdit;
        const char *qualEdit;
        const char *occpEdit;
        int qualLength;
        int occpLength;
    };
    // Each person takes two rows: the name across the full width, then qualification and
    // occupation side by side. The mother's qualification and occupation allow 20 characters,
    // against 40 for the others.
    const Person people[] = {
        {"Father's Name", "FNAME", "F_QUAL", "F_OCCP", "edtFname", "edtFQual", "edtFOccp", 40, 40},
        {"Mother's Name", "MNAME", "M_QUAL", "M_OCCP", "edtMname", "edtMQual", "edtMOccp", 20, 20},
        {"Guardians Name", "GNAME", "G_QUAL", "G_OCCP", "edtGname", "edtGQual", "edtGOccp", 40, 40},
    };
    int row = 0;
    for (const Person &person : people) {
        auto *nameEdit = lineEdit(page, person.nameEdit, 40);
        auto *qual = lineEdit(page, person.qualEdit, person.qualLength);
        auto *occp = lineEdit(page, person.occpEdit, person.occpLength);
        // row++ here moves the next pair to a new row. The qualification then shares that row with
        // the occupation, whose row++ ends the person. As a result, the father uses rows 0 and 1,
        // the mother 2 and 3, and the guardian 4 and 5.
        fields.add(row++, 0, QString::fromLatin1(person.title), nameEdit, 3);
        fields.add(row, 0, QStringLiteral("Qualification"), qual);
        fields.add(row++, 1, QStringLiteral("Occupation"), occp);
        binder->bind(nameEdit, QString::fromLatin1(person.nameField));
        binder->bind(qual, QString::fromLatin1(person.qualField));
        binder->bind(occp, QString::fromLatin1(person.occpField));
    }

    // The guardian's relation and employer have their own grid inside the group box, with its own
    // columns.
    auto *guardian = named(new QGroupBox(QStringLiteral("Guardian's  information"), page), "grpGuardian");
    auto *guardianGrid = new QGridLayout(guardian);
    FieldGrid guardianFields(guardianGrid);
    auto *relation = named(new LookupCombo(guardian), "cmbRelation");
    relation->setSource(&relations, QStringLiteral("relcode"), QStringLiteral("relinfo"));
    auto *company = named(new LookupCombo(guardian), "cmbCompany");
    company->setSource(&companies, QStringLiteral("cmp_id"), QStringLiteral("cmpname"));
    auto *persNo = lineEdit(guardian, "edtCmpPno", 20);
    auto *dept = lineEdit(guardian, "edtCmpDept", 25);
    guardianFields.add(0, 0, QStringLiteral("Relation"), relation);
    guardianFields.add(0, 1, QStringLiteral("Company"), company);
    guardianFields.add(1, 0, QStringLiteral("Pers. No."), persNo);
    guardianFields.add(1, 1, QStringLiteral("Dept."), dept);
    binder->bind(relation, QStringLiteral("GREL"));
    binder->bind(company, QStringLiteral("GCOMP"));
    binder->bind(persNo, QStringLiteral("CMP_PNO"));
    binder->bind(dept, QStringLiteral("CMP_DEPT"));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(nameHeading(binder, "lblNameParents"));
    layout->addLayout(grid);
    layout->addWidget(guardian);
    layout->addStretch();
    return page;
}

// Unlike the other builders, this one returns a struct, so the caller can reach the terms button
// and spin box and connect them. When options.resetTerms is false, both stay null.
OtherTab buildOtherTab(FieldBinder *binder, Dataset &handicaps, const OtherTabOptions &options)
{
    OtherTab tab;
    auto *page = named(new QWidget, "tabOther");
    tab.page = page;
    auto *grid = new QGridLayout;
    FieldGrid fields(grid);

    auto *schoolLast = lineEdit(page, "edtSchLast", 30);
    auto *bloodGroup = lineEdit(page, "edtBloodGroup", 15);
    auto *handicap = named(new LookupCombo(page), "cmbHandicap");
    handicap->setSource(&handicaps, QStringLiteral("id"), QStringLiteral("descr"));
    auto *idMark = lineEdit(page, "edtIdMark", options.idMarkLength);
    auto *disease = lineEdit(page, "edtDisease", 25);
    auto *siblings = memo(page, "memNofsb", options.siblingsLength);
    siblings->setMaximumHeight(50);

    int row = 0;
    fields.add(row++, 0, QStringLiteral("Name of the School Last attended"), schoolLast, 3);
    fields.add(row, 0, QStringLiteral("Blood Group of the Student"), bloodGroup);
    // The terms controls take the place of column 1's pair on the blood-group row, in grid columns
    // 2 and 3.
    if (options.resetTerms) {
        tab.resetTerms = button(page, "btnResetTerms", QStringLiteral("Reset No Of terms"));
        tab.terms = named(new QSpinBox(page), "spnTerms");
        tab.terms->setRange(-1, 12);
        tab.terms->setValue(0);
        auto *termsRow = new QHBoxLayout;
        termsRow->addWidget(tab.resetTerms);
        termsRow->addWidget(tab.terms);
        termsRow->addStretch();
        grid->addLayout(termsRow, row, 2, 1, 2);
    }
    // The row advances whether or not the terms controls were added, so the rows below sit in the
    // same place either way.
    ++row;
    fields.add(row++, 0, QStringLiteral("Handicap status"), handicap);
    fields.add(row, 0, QStringLiteral("Identification mark"), idMark);
    fields.add(row++, 1, QStringLiteral("Disease"), disease);
    fields.add(row++, 0, QStringLiteral("Brother/Sister studying in this school"), siblings, 3);

    auto *contact = named(new QGroupBox(QStringLiteral(" Contact Information "), page), "grpContact");
    auto *contactGrid = new QGridLayout(contact);
    FieldGrid contactFields(contactGrid);
    auto *phone = lineEdit(contact, "edtPhone", 20);
    auto *mobile = lineEdit(contact, "edtMobile", 20);
    auto *email = lineEdit(contact, "edtEmail", 35);
    // These address memos get no maxLength, so their text is never cut.
    auto *residence = memo(contact, "memLaddr");
    auto *permanent = memo(contact, "memPaddr");
    residence->setMaximumHeight(60);
    permanent->setMaximumHeight(60);
    auto *mobiles = new QHBoxLayout;
    mobiles->addWidget(mobile);
    // The second mobile is created and bound only with the option. Without it, this tab never
    // touches M_PHONE1.
    if (options.secondMobile) {
        auto *mobile2 = lineEdit(contact, "edtMobile1", 10);
        mobiles->addWidget(mobile2);
        binder->bind(mobile2, QStringLiteral("M_PHONE1"));
    }
    contactFields.add(0, 0, QStringLiteral("Off./Res. Phone"), phone);
    // The two mobile edits sit in one layout, so the layout overload of add is used, and this
    // label has no buddy.
    contactFields.add(0, 1, QStringLiteral("Mobile"), mobiles);
    contactFields.add(1, 0, QStringLiteral("E-mail"), email, 3);
    contactFields.add(2, 0, QStringLiteral("Residential Address"), residence, 3);
    contactFields.add(3, 0, QStringLiteral("Permanent Address"), permanent, 3);

    // The memos were built, with their length-cutting connections, before these bindings, as
    // memo's note requires.
    binder->bind(schoolLast, QStringLiteral("SCHLAST"));
    binder->bind(bloodGroup, QStringLiteral("BLOODGROUP"));
    binder->bind(handicap, QStringLiteral("handicap"));
    binder->bind(idMark, QStringLiteral("idmark"));
    binder->bind(disease, QStringLiteral("disease"));
    binder->bind(siblings, QStringLiteral("NOFSB"));
    binder->bind(phone, QStringLiteral("PHONE"));
    binder->bind(mobile, QStringLiteral("M_PHONE"));
    binder->bind(email, QStringLiteral("EML"));
    binder->bind(residence, QStringLiteral("LADDR"));
    binder->bind(permanent, QStringLiteral("PADDR"));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(nameHeading(binder, "lblNameOther"));
    layout->addLayout(grid);
    layout->addWidget(contact);
    layout->addStretch();
    return tab;
}

// The binder is used here only for the name heading. The grid, the navigator and the picture all
// work directly on the documents dataset, and the scan shown is the scan_copy of the documents row
// that is current.
DocumentsTab buildDocumentsTab(FieldBinder *binder, Dataset &documents, Dataset &documentTypes)
{
    DocumentsTab tab;
    auto *page = named(new QWidget, "tabDocuments");
    tab.page = page;

    tab.grid = named(new DataGrid(page), "grdDocuments");
    tab.grid->setDataset(&documents);
    tab.grid->setColumns({{QStringLiteral("doc_descr"), QStringLiteral("Document"), 220}});
    tab.grid->setEditable(true);
    // The lambda captures documentTypes by reference and builds the list from it whenever the grid
    // calls it, so the list reflects that dataset at the time of the call.
    tab.grid->setLookupEditor(QStringLiteral("doc_descr"), QStringLiteral("doc_code"), [&documentTypes] {
        return LookupList::fromDataset(documentTypes, QStringLiteral("doc_code"), QStringLiteral("doc_descr"));
    });
    // Adding, removing and saving a document row; the register's own
    // buttons act on the person.
    tab.navigator = named(new RecordNavigator(RecordNavigator::Insert | RecordNavigator::Delete
                                                  | RecordNavigator::Post | RecordNavigator::Cancel,
                                              page),
                          "navDocuments");
    tab.navigator->setDataset(&documents);

    tab.scan = named(new PictureBox(page), "imgScanCopy");
    tab.scan->setField(&documents, QStringLiteral("scan_copy"));
    tab.scan->setMinimumSize(240, 300);

    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("Documents submitted"), page));
    listColumn->addWidget(tab.grid, 1);
    listColumn->addWidget(tab.navigator);
    auto *scanColumn = new QVBoxLayout;
    scanColumn->addWidget(new QLabel(QStringLiteral("Scanned copy"), page));
    scanColumn->addWidget(tab.scan, 1);
    scanColumn->addWidget(tab.scan->makeButtons(page));

    auto *body = new QHBoxLayout;
    // The stretch factors 1 and 2 give the scan column twice the width of the document list.
    body->addLayout(listColumn, 1);
    body->addLayout(scanColumn, 2);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(nameHeading(binder, "lblNameDocuments"));
    layout->addLayout(body, 1);
    return tab;
}

} // namespace edvora::profile
