/*
 * Edits fee profiles through a code and description form, a grid of amounts per head and a grid of
 * classes, all bound to FeeMatrixTables. The tables exist only between activate() and
 * deactivate(). activate creates them on the module's connection, routes their errors to this
 * screen, binds the widgets through attach(true) and then opens them. deactivate closes, unbinds
 * and destroys them in that order. The destructor runs deactivate when the screen is still active,
 * so no widget keeps a dataset pointer after the tables are freed.
 */
#include "fees/ui/Tfrmfeematrix.h"

#include "fees/logic/FeeMatrixTables.h"
#include "fees/ui/FeeScreenParts.h"
#include "module/TMyData.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/RecordNavigator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using feeui::named;

namespace {

// Lookup lists of the grids, read each time a list opens.
std::function<LookupList()> listOf(TMyData &data, QWidget *screen, const QString &sql)
{
    // The query runs each time the list is asked for, not once here. data is captured by reference
    // and screen as a pointer, so both must outlive the grid that holds this function. A failed
    // query shows its error over the screen, and the list is returned as it stands.
    return [&data, screen, sql] {
        LookupList list;
        QString error;
        if (!LookupList::fromQuery(data.myconn(), sql, &list, &error))
            feeui::showError(screen, error);
        return list;
    };
}

} // namespace

Tfrmfeematrix::Tfrmfeematrix(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmfeematrix"));
    setWindowTitle(QStringLiteral("Fee Matrix"));
    m_binder = new FieldBinder(this);

    auto *code = named(new QLineEdit(this), "edtCode");
    auto *descr = named(new QLineEdit(this), "edtDescr");
    descr->setMaxLength(30);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Code"), code);
    form->addRow(QStringLiteral("Description"), descr);
    m_binder->bind(code, QStringLiteral("code"));
    m_binder->bind(descr, QStringLiteral("descr"));

    m_matrix = named(new DataGrid(this), "grdFeeMatrix");
    m_matrix->setEditable(true);
    m_matrix->setColumns({{QStringLiteral("AC_NO"), QStringLiteral("Code"), 60},
                          {QStringLiteral("AC_NAME"), QStringLiteral("Description"), 220, true},
                          {QStringLiteral("FEE"), QStringLiteral("Amount"), 90}});
    // Amount, as the last column, takes any spare width.
    m_matrix->horizontalHeader()->setStretchLastSection(true);

    m_classes = named(new DataGrid(this), "grdClasses");
    m_classes->setEditable(true);
    m_classes->setColumns({{QStringLiteral("CLCAPTION"), QStringLiteral("Class"), 120}});
    m_classes->horizontalHeader()->setStretchLastSection(true);
    // The class cell is edited through a lookup over clmast, read through listOf, so classes added
    // meanwhile appear the next time the list opens.
    m_classes->setLookupEditor(QStringLiteral("CLCAPTION"), QStringLiteral("clcode"),
                               listOf(m_data, this, QStringLiteral("SELECT CLCODE, CLCAPTION FROM clmast ORDER BY CLCODE")));

    auto *grids = new QHBoxLayout;
    // The amounts grid gets three parts of the width for every one part the classes grid gets.
    grids->addWidget(m_matrix, 3);
    grids->addWidget(m_classes, 1);

    m_navigator = named(new RecordNavigator(RecordNavigator::AllButtons, this), "navFeeProf");
    auto *close = feeui::pushButton(this, "btnClose", QStringLiteral("Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(feeui::banner(this, QStringLiteral("   FEE  MATRIX   ")));
    layout->addLayout(form);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 460);
}

Tfrmfeematrix::~Tfrmfeematrix()
{
    // Unbinds and frees the tables when the screen is destroyed while still open.
    if (m_active)
        deactivate();
}

void Tfrmfeematrix::attach(bool on)
{
    // Each widget gets its dataset or null. Passing null on detach leaves no widget pointing into
    // tables that are about to be destroyed.
    m_binder->setDataset(on ? &m_tables->tbFeeProf() : nullptr);
    m_navigator->setDataset(on ? &m_tables->tbFeeProf() : nullptr);
    m_matrix->setDataset(on ? &m_tables->tbfeematrix1() : nullptr);
    m_classes->setDataset(on ? &m_tables->fee_prof_det() : nullptr);
}

void Tfrmfeematrix::activate()
{
    m_active = true;
    // A fresh set of tables is made on every opening, on the module's connection.
    m_tables = std::make_unique<FeeMatrixTables>(m_data.myconn());
    feeui::showErrorsOver(m_tables->tbFeeProf(), this);
    feeui::showErrorsOver(m_tables->tbfeematrix1(), this);
    feeui::showErrorsOver(m_tables->fee_prof_det(), this);
    // Binding comes before open so that the widgets are in place when the first rows load. A
    // failed open is only reported, and the tables stay bound but closed.
    attach(true);
    QString error;
    if (!m_tables->open(&error))
        feeui::showError(this, error);
}

void Tfrmfeematrix::deactivate()
{
    m_active = false;
    // The steps go close, then unbind, then destroy. Resetting before attach(false) would leave
    // the binder, navigator and grids holding dangling dataset pointers.
    m_tables->close();
    attach(false);
    m_tables.reset();
}

} // namespace edvora
