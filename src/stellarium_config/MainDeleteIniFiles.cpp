#include "app/Datamodule.h"
#include "app/Main.h"
#include "stellarium_config/DeleteIniFiles.h"

void TformMain::mnuDeleteINIfilesClick() {
    const TIniDeletion done =
        DeleteIniFiles(Globals.uPathFilenameStellariumConfigFileIni, Globals.uPathFileNameCvaneIni,
                       Globals.uPathFileNameCvaneIniOptions, SystemIniDeletionOps());
    // The confirmed close must not write the settings file back.
    if (done.corvaneINIdeleted) Globals.uCorvaneINIfileHasBeenDeleted = true;
    if (done.anINIwasDeleted()) ForceExit();
}
