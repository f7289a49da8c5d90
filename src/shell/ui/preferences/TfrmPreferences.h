#pragma once

#include "settings/Preferences.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace edvora {

// General preferences: the school's name, page header and footer, session
// start, months per term, printer line counts, last day for fees and the age
// cut-off date. Filled from the stored values when created and on every
// activation; "OK" stores and closes, "Close" closes without storing.
// Other screens read the values through Preferences, without this screen.
class TfrmPreferences : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPreferences(QWidget *parent = nullptr, Preferences preferences = Preferences());

    // Fills the fields from the stored values; a header or footer file that
    // cannot be read is reported and shown empty.
    void load();
    // Stores the fields; false (with the message shown) when a file could
    // not be written, and the screen then stays open.
    bool store();

    PreferenceValues fieldValues() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setFieldValues(const PreferenceValues &values);

    Preferences m_preferences;
    QLineEdit *m_schoolName = nullptr;
    QPlainTextEdit *m_header = nullptr;
    QPlainTextEdit *m_footer = nullptr;
    QDateEdit *m_ageCutOff = nullptr;
    QLineEdit *m_session = nullptr;
    QLineEdit *m_monthsPerTerm = nullptr;
    QLineEdit *m_linesPerPage = nullptr;
    QLineEdit *m_linesToSkip = nullptr;
    QSpinBox *m_feeLastDay = nullptr;
    QLineEdit *m_currency = nullptr;
};

} // namespace edvora
