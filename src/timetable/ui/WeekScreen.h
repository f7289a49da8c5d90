#pragma once

#include "widgets/ScreenDialog.h"

#include <QStringList>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace edvora {

class LookupCombo;
class ReportPane;
class TMyData;

// The class and the teacher timetable: a choice at the top, a generate
// button that lays the week out as text in the pane, "&Print" and close.
class WeekScreen : public ScreenDialog {
    Q_OBJECT

public:
    ReportPane *pane() const { return m_pane; }

public Q_SLOTS:
    void generate();
    void print();

protected:
    WeekScreen(TMyData &data, const QString &caption, const QString &heading, QWidget *parent);

    // Where a screen puts its own choice controls.
    QHBoxLayout *choiceRow() const { return m_choices; }
    // The week's lines for the current choice; false with a message.
    virtual bool buildWeek(int days, int periods, QStringList *lines, QString *error) = 0;

    TMyData &m_data;

private:
    QHBoxLayout *m_choices;
    ReportPane *m_pane;
};

// "Class Time Table": the week of the class chosen by its description.
class TfrmClTable final : public WeekScreen {
    Q_OBJECT

public:
    explicit TfrmClTable(TMyData &data, QWidget *parent = nullptr);

protected:
    void activate() override;
    void deactivate() override;
    bool buildWeek(int days, int periods, QStringList *lines, QString *error) override;

private:
    LookupCombo *m_class;
};

// "Teacher's Time Table": the week of the teacher whose id is typed.
class TfrmTchTable final : public WeekScreen {
    Q_OBJECT

public:
    explicit TfrmTchTable(TMyData &data, QWidget *parent = nullptr);

protected:
    bool buildWeek(int days, int periods, QStringList *lines, QString *error) override;

private:
    QLineEdit *m_teacher;
    QLabel *m_name;
};

} // namespace edvora
