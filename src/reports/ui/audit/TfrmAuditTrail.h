#pragma once

#include "widgets/ScreenDialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace edvora {

class ExportGrid;
class TMyData;

// "Audit trail" (super users): the trail of money operations for a span of
// days, optionally of one login id and one kind, with the spreadsheet export
// of the rows shown.
class TfrmAuditTrail : public ScreenDialog {
    Q_OBJECT

public:
    explicit TfrmAuditTrail(TMyData &data, QWidget *parent = nullptr);

    ExportGrid *grid() const { return m_grid; }

public Q_SLOTS:
    // "Show": false when the trail could not be read (the grid is then empty).
    bool showTrail();

protected:
    void activate() override;
    void deactivate() override;

private:
    TMyData &m_data;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLineEdit *m_login;
    QComboBox *m_kind;
    ExportGrid *m_grid;
};

} // namespace edvora
