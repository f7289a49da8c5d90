#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace edvora {

// Every question or message a screen puts to the user goes through here:
// message boxes, confirmations, input boxes and file dialogs. The program
// uses the Qt dialogs; GUI tests install a ScriptedPrompter that records
// what was shown and answers from a script.
class Prompter {
public:
    enum class Icon { Information, Warning, Error };

    virtual ~Prompter() = default;

    virtual void message(QWidget *parent, Icon icon, const QString &text, const QString &title = {}) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirm(QWidget *parent, const QString &text, const QString &title = {}) = 0;
    // Yes/No/Cancel question ("Save changes to ...?").
    enum class Answer { Yes, No, Cancel };
    virtual Answer ask(QWidget *parent, const QString &text, const QString &title = {}) = 0;
    // Text input; false when cancelled.
    virtual bool input(QWidget *parent, const QString &label, QString *value, bool password = false,
                       const QString &title = {}) = 0;
    // Empty when cancelled. filter as for QFileDialog ("Pictures (*.png *.jpg)").
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                 const QString &filter) = 0;

    void information(QWidget *parent, const QString &text) { message(parent, Icon::Information, text); }
    void warning(QWidget *parent, const QString &text) { message(parent, Icon::Warning, text); }
    void error(QWidget *parent, const QString &text) { message(parent, Icon::Error, text); }

    // The prompter of the program; the Qt dialogs unless a test installed another.
    static Prompter &current();
    // nullptr restores the Qt dialogs; the caller keeps ownership.
    static void setCurrent(Prompter *prompter);
};

// Prompts through the Qt standard dialogs.
class QtPrompter final : public Prompter {
public:
    void message(QWidget *parent, Icon icon, const QString &text, const QString &title) override;
    bool confirm(QWidget *parent, const QString &text, const QString &title) override;
    Answer ask(QWidget *parent, const QString &text, const QString &title) override;
    bool input(QWidget *parent, const QString &label, QString *value, bool password, const QString &title) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter) override;
};

// For tests: records every prompt as "kind: text" and answers from queues
// (confirmations default to Yes, inputs and file names to cancel). Installs
// itself while it lives.
class ScriptedPrompter final : public Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    QStringList shown;            // "information: Saved", "confirm: Delete record?", ...
    QList<bool> confirmAnswers;   // taken from the front
    QList<Answer> askAnswers;     // taken from the front; No when empty
    QStringList inputAnswers;     // taken from the front
    QStringList fileAnswers;      // taken from the front

    QString lastMessage() const { return shown.isEmpty() ? QString() : shown.constLast(); }

    void message(QWidget *parent, Icon icon, const QString &text, const QString &title) override;
    bool confirm(QWidget *parent, const QString &text, const QString &title) override;
    Answer ask(QWidget *parent, const QString &text, const QString &title) override;
    bool input(QWidget *parent, const QString &label, QString *value, bool password, const QString &title) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter) override;
};

} // namespace edvora
