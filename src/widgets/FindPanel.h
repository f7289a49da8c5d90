#pragma once

#include "FindQuery.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace edvora {

// The search strip of the profile screens: " &Look For : " with one choice
// button per column, the comparison "=" or "Like", the search text and
// "&Find". Each Find moves the screen to the next match through the locate
// action; "Enter search string!", "Not found" and "No more matches" are
// shown through the Prompter, database errors with the server's message.
// The logic lives in FindQuery (see there for the statement's form).
class FindPanel : public QWidget {
    Q_OBJECT

public:
    explicit FindPanel(QWidget *parent = nullptr);

    // Search the database (see FindQuery::setStatement).
    void setStatement(QSqlDatabase db, const QString &statement, const QList<FindQuery::Choice> &choices,
                      const QString &keyColumn = {});
    // Search the rows of an open dataset.
    void setDataset(const Dataset *dataset, const QList<FindQuery::Choice> &choices, const QString &keyField);
    // Moves the screen to the match's key.
    void setLocate(std::function<bool(const QVariant &key)> locate);

    FindQuery &query() { return m_query; }

    void setChoice(int index);
    bool setChoiceByColumn(const QString &column);
    int choice() const { return m_query.choice(); }
    QString column() const { return m_query.column(); }

    void setOperator(FindQuery::Operator op);
    void setText(const QString &text);
    QString text() const;

    // What a screen does when it closes: clears the text, ends the search.
    void reset();

    QLineEdit *searchEdit() const { return m_edit; }
    QPushButton *findButton() const { return m_button; }
    QComboBox *operatorBox() const { return m_operatorBox; }

public Q_SLOTS:
    // As the "&Find" button; returns what happened.
    FindQuery::Outcome find();

Q_SIGNALS:
    // The user (or setChoice) chose another column to look in.
    void choiceChanged(const QString &column);
    void found(const QVariant &key);

private:
    void buildChoices();
    void showText();

    FindQuery m_query;
    QGroupBox *m_lookFor;
    QHBoxLayout *m_choiceLayout;
    QButtonGroup *m_choiceButtons;
    QComboBox *m_operatorBox;
    QLineEdit *m_edit;
    QPushButton *m_button;
    bool m_updating = false;
};

} // namespace edvora
