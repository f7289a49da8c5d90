/*
 * Builds a titled group box of radio buttons whose QButtonGroup ids equal the caption indexes, and
 * hands the group back through the out parameter so callers can read checkedId or connect to
 * idClicked.
 */
#include "ScreenParts.h"

#include "widgets/Prompter.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace edvora::reportsui {

QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title, const QStringList &captions,
                      QButtonGroup **buttons, bool vertical)
{
    auto *box = named(new QGroupBox(title, parent), name);
    auto *group = new QButtonGroup(box);
    // The casts give both branches of the conditional one pointer type.
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(box))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(box));
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i], box);
        button->setObjectName(QString::fromLatin1(name) + QString::number(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    // With no captions there is no button 0, so nothing is checked and the group stays empty.
    if (!captions.isEmpty())
        group->button(0)->setChecked(true);
    *buttons = group;
    return box;
}

} // namespace edvora::reportsui
