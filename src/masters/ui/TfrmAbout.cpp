#include "TfrmAbout.h"

#include "masters/logic/AboutInfo.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace edvora {

TfrmAbout::TfrmAbout(QWidget *parent) : ScreenDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));

    auto *layout = new QGridLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    // The icon spans the three text rows and sits at their top.
    layout->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);

    auto *product = new QLabel(QStringLiteral("Edvora"), this);
    QFont font = product->font();
    font.setBold(true);
    // Half again the label's default point size.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    product->setFont(font);
    layout->addWidget(product, 0, 1, 1, 2);

    layout->addWidget(new QLabel(QStringLiteral("Version  :"), this), 1, 1);
    auto *version = new QLabel(masters::programVersion(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    layout->addWidget(version, 1, 2);

    layout->addWidget(new QLabel(QStringLiteral("Copyright"), this), 2, 1);
    auto *copyright = new QLabel(masters::copyrightNotice(), this);
    copyright->setObjectName(QStringLiteral("lblCopyright"));
    layout->addWidget(copyright, 2, 2);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // The default button, so Enter closes the box as OK does.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 3, 0, 1, 3, Qt::AlignCenter);
}

} // namespace edvora
