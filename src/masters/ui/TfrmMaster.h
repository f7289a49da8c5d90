#pragma once

#include "masters/logic/MasterDescription.h"
#include "widgets/ScreenDialog.h"

#include <QList>
#include <QPair>

class QPushButton;

namespace edvora {

class DataGrid;
class Dataset;
class FieldBinder;
class LookupCombo;
class RecordNavigator;
class TMyData;

// The master-data screen, built from a description: the main table's edit
// fields, its grids, a record navigator and the screen's buttons. It opens
// its datasets when shown and closes them when closed, so each opening shows
// the tables as they are stored; a row still being edited is then dropped.
// Nothing typed is checked here: a post the database refuses shows the
// database's message and the row stays in edit.
class TfrmMaster : public ScreenDialog {
    Q_OBJECT

public:
    TfrmMaster(masters::MasterDescription description, TMyData &data, QWidget *parent = nullptr);
    ~TfrmMaster() override;

    const masters::MasterDescription &description() const { return m_description; }
    // A dataset of the screen by its name ("ClMast1"); made on first showing.
    Dataset *dataset(const QString &name) const { return m_datasets.get(name); }
    RecordNavigator *navigator() const { return m_navigator; }

protected:
    void activate() override;
    void deactivate() override;

private:
    void build();
    void makeDatasets();
    void nameFields();
    Dataset *mainDataset() const { return m_main; }
    void updateNewSave();
    void followFocus(QWidget *now);

    masters::MasterDescription m_description;
    TMyData &m_data;
    masters::MasterDatasets m_datasets;
    QList<Dataset *> m_ordered; // in the order they are opened
    QList<QPair<Dataset *, QString>> m_savedFilters;
    Dataset *m_main = nullptr;
    bool m_made = false;
    bool m_open = false;

    FieldBinder *m_binder = nullptr;
    QList<QPair<LookupCombo *, QString>> m_lookups; // drop-down and its statement
    QList<DataGrid *> m_grids;
    RecordNavigator *m_navigator = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_save = nullptr;
    QMetaObject::Connection m_mainState;
};

} // namespace edvora
