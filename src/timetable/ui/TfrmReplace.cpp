/*
 * Replacement-search dialog: the user types a period and a class number, and search parses both
 * and asks ReplacementFinder about today's weekday, then writes the returned lines into the report
 * pane. A ReplacementFinder is created for each search on the module's connection, so the dialog
 * keeps no state beyond its two fields and the pane.
 */
#include "timetable/ui/TfrmReplace.h"

#include "core/Clock.h"
#include "module/TMyData.h"
#include "timetable/logic/NumberInput.h"
#include "timetable/logic/ReplacementFinder.h"
#include "timetable/ui/TimetableScreenParts.h"
#include "widgets/ReportPane.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edvora {

using ttui::named;

TfrmReplace::TfrmReplace(TMyData &data, QWidget *parent) : ScreenDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmReplace"));
    setWindowTitle(QStringLiteral("Replacement"));

    m_period = named(new QLineEdit(this), "edtPeriod");
    m_class = named(new QLineEdit(this), "edtClass");
    for (QLineEdit *edit : {m_period, m_class})
        edit->setMaximumWidth(70);
    auto *searchButton = ttui::pushButton(this, "btnSearch", QStringLiteral("&Search"));
    auto *printButton = ttui::pushButton(this, "btnPrint", QStringLiteral("&Print"));
    auto *closeButton = ttui::pushButton(this, "btnClose", QStringLiteral("&Close"));

    auto *resultBox = new QGroupBox(QStringLiteral("Search Result"), this);
    m_result = named(new ReportPane(resultBox), "memResult");
    (new QVBoxLayout(resultBox))->addWidget(m_result);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Period"), this));
    top->addWidget(m_period);
    top->addWidget(new QLabel(QStringLiteral("Class"), this));
    top->addWidget(m_class);
    top->addStretch();
    top->addWidget(searchButton);
    top->addWidget(printButton);
    top->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ttui::banner(this, QStringLiteral(" Find Replacement ")));
    layout->addLayout(top);
    layout->addWidget(resultBox, 1);

    connect(searchButton, &QPushButton::clicked, this, &TfrmReplace::search);
    connect(printButton, &QPushButton::clicked, this, &TfrmReplace::print);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 480);
}

void TfrmReplace::activate()
{
    // The fields are cleared on each activation and focus goes to the period, but the pane keeps
    // the previous result.
    m_period->clear();
    m_class->clear();
    m_period->setFocus();
}

void TfrmReplace::search()
{
    QString error;
    const std::optional<int> period = NumberInput::parse(m_period->text(), &error);
    // The class is parsed only if the period parsed, so error holds the message from whichever
    // parse failed first.
    const std::optional<int> classCode = period ? NumberInput::parse(m_class->text(), &error) : std::nullopt;
    if (!period || !classCode) {
        ttui::showError(this, error);
        return;
    }
    QStringList lines;
    // The finder is a temporary that lives only for this call. The pane is changed only if the
    // search succeeds.
    if (!ReplacementFinder(m_data.myconn())
             .search(Clock::current().today().dayOfWeek(), *period, *classCode, &lines, &error)) {
        ttui::showError(this, error);
        return;
    }
    m_result->setLines(lines);
}

void TfrmReplace::print()
{
    // Prints the pane as it stands, which may still hold an earlier search's result.
    m_result->print(false);
}

} // namespace edvora
