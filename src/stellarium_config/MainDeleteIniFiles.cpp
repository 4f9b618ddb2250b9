// "Delete INI files": Stellarium's config.ini and the program's own settings files, after the
// user's confirmation; the window is then reduced to closing and help (ForceExit).
#include "common/Datamodule.h"
#include "stellarium_config/ConfigPanel.h"
#include "stellarium_config/DeleteIniFiles.h"

void TConfigPanel::mnuDeleteINIfilesClick() {
    const TIniDeletion done =
        DeleteIniFiles(Globals.uPathFilenameStellariumConfigFileIni, Globals.uPathFileNameCvaneIni,
                       Globals.uPathFileNameCvaneIniOptions, SystemIniDeletionOps());
    // The confirmed close must not write the settings file back.
    if (done.corvaneINIdeleted) Globals.uCorvaneINIfileHasBeenDeleted = true;
    if (done.anINIwasDeleted()) Shell.ForceExit();
}

void TConfigPanel::BindIniDeletionEvents() {
    W.mnuDeleteINIfiles.onClick = [this] { mnuDeleteINIfilesClick(); };
}
