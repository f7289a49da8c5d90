/*
 * Builds each described master screen as a TfrmMaster paired with its menu item's name, then adds
 * the about box last under "mnuAbout".
 */
#include "MasterScreens.h"

#include "TfrmAbout.h"
#include "TfrmMaster.h"

namespace edvora {

QList<QPair<QString, QDialog *>> createMasterScreens(TMyData &data, QWidget *parent)
{
    QList<QPair<QString, QDialog *>> screens;
    for (const masters::MasterDescription &description : masters::masterDescriptions())
        screens.append({description.menuItem, new TfrmMaster(description, data, parent)});
    screens.append({QStringLiteral("mnuAbout"), new TfrmAbout(parent)});
    return screens;
}

} // namespace edvora
