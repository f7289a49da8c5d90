/*
 * Builds the search strip and passes every user edit straight into its FindQuery, whose setters
 * end a running search whenever a setting really changes. Enter in the text box or the Find button
 * calls find(). find() steps the query, writes the query's text back into the box, and then either
 * emits found or shows the outcome's message through the Prompter. m_updating marks changes made
 * by the panel itself, so they are not fed back into the query. setStatement or setDataset must
 * run before any choice buttons exist, because both rebuild the buttons from the query's checked
 * choices.
 */
#include "FindPanel.h"

#include "Prompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace edvora {

FindPanel::FindPanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_lookFor = new QGroupBox(QStringLiteral(" &Look For : "), this);
    m_lookFor->setObjectName(QStringLiteral("grpLookFor"));
    m_choiceLayout = new QHBoxLayout(m_lookFor);
    m_choiceButtons = new QButtonGroup(this);
    layout->addWidget(m_lookFor);

    m_operatorBox = new QComboBox(this);
    m_operatorBox->setObjectName(QStringLiteral("cmbOperator"));
    m_operatorBox->addItem(QStringLiteral("="));
    m_operatorBox->addItem(QStringLiteral("Like"));
    layout->addWidget(m_operatorBox);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtSearch"));
    layout->addWidget(m_edit, 1);

    m_button = new QPushButton(QStringLiteral("&Find"), this);
    m_button->setObjectName(QStringLiteral("btnSearch"));
    m_button->setToolTip(QStringLiteral("Search"));
    layout->addWidget(m_button);

    // idToggled fires for the button being unchecked as well as the one being checked, so only the
    // checked one counts. The initial check made inside buildChoices is skipped, so a rebuild
    // emits no choiceChanged.
    connect(m_choiceButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked || m_updating)
            return;
        m_query.setChoice(id);
        Q_EMIT choiceChanged(m_query.column());
    });
    // Index 1 is "Like", and any other index, such as 0 for "=", means Equal.
    connect(m_operatorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_query.setOperator(index == 1 ? FindQuery::Operator::Like : FindQuery::Operator::Equal);
    });
    // setText() and reset() reach the query through this handler; only showText() is kept out.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_updating)
            m_query.setText(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { find(); });
    connect(m_button, &QPushButton::clicked, this, [this] { find(); });
}

void FindPanel::setStatement(QSqlDatabase db, const QString &statement, const QList<FindQuery::Choice> &choices,
                             const QString &keyColumn)
{
    m_query.setStatement(db, statement, keyColumn);
    m_query.setChoices(choices);
    buildChoices();
}

void FindPanel::setDataset(const Dataset *dataset, const QList<FindQuery::Choice> &choices, const QString &keyField)
{
    m_query.setDataset(dataset, keyField);
    m_query.setChoices(choices);
    buildChoices();
}

void FindPanel::setLocate(std::function<bool(const QVariant &key)> locate)
{
    m_query.locate = std::move(locate);
}

void FindPanel::buildChoices()
{
    // Each old button is taken out of the group before it is deleted, so the group holds no
    // pointer to a deleted button.
    const auto old = m_choiceButtons->buttons();
    for (QAbstractButton *button : old) {
        m_choiceButtons->removeButton(button);
        delete button;
    }
    m_updating = true;
    const auto &choices = m_query.choices();
    for (int i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices[i].label, m_lookFor);
        // Object names count from 1: choice 0 gets "rbLookFor1".
        button->setObjectName(QStringLiteral("rbLookFor%1").arg(i + 1));
        button->setProperty("column", choices[i].column);
        m_choiceButtons->addButton(button, i);
        m_choiceLayout->addWidget(button);
    }
    // With no choices m_query.choice() is -1, button(-1) returns null, and nothing is checked.
    if (QAbstractButton *chosen = m_choiceButtons->button(m_query.choice()))
        chosen->setChecked(true);
    m_updating = false;
}

void FindPanel::setChoice(int index)
{
    // An unknown index does nothing. Checking a button runs the idToggled handler, which updates
    // the query and emits choiceChanged.
    if (QAbstractButton *button = m_choiceButtons->button(index))
        button->setChecked(true);
}

bool FindPanel::setChoiceByColumn(const QString &column)
{
    const auto &choices = m_query.choices();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].column.compare(column, Qt::CaseInsensitive) == 0) {
            setChoice(i);
            return true;
        }
    }
    return false;
}

void FindPanel::setOperator(FindQuery::Operator op)
{
    m_operatorBox->setCurrentIndex(op == FindQuery::Operator::Like ? 1 : 0);
}

void FindPanel::setText(const QString &text)
{
    m_edit->setText(text);
}

QString FindPanel::text() const
{
    return m_edit->text();
}

void FindPanel::reset()
{
    m_edit->clear();
    // clear() only ends the search through textChanged when the box held text, so close() is
    // called for the empty case too.
    m_query.close();
}

void FindPanel::showText()
{
    // After NotFound or NoMoreMatches the query has cleared its text, and this empties the box to
    // match.
    m_updating = true;
    m_edit->setText(m_query.text());
    m_updating = false;
}

FindQuery::Outcome FindPanel::find()
{
    // findNext has already called the locate action for a Found result; the signal only tells
    // listeners the key.
    const FindQuery::Outcome outcome = m_query.findNext();
    showText();
    switch (outcome) {
    case FindQuery::Outcome::Found:
        Q_EMIT found(m_query.foundKey());
        break;
    case FindQuery::Outcome::Failed:
        Prompter::current().error(this, m_query.message(outcome));
        break;
    default:
        Prompter::current().information(this, m_query.message(outcome));
        break;
    }
    return outcome;
}

} // namespace edvora
