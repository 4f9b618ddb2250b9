/*
 * Walks the user through deleting up to three settings files and returns which of the first two
 * were deleted. DeleteIniFiles reaches the system only through the TIniDeletionOps callbacks,
 * which SystemIniDeletionOps fills with the real process check and file calls. The steps run in a
 * fixed order: refuse while Stellarium runs, stop when none of the files exists, ask one general
 * confirmation, handle Config.ini, Corvane.INI and the legacy options file in turn, and end with a
 * restart message.
 */
#include "stellarium_config/DeleteIniFiles.h"

#include "dialogs/MessageDialog.h"
#include "stellarium_process/MainProcess.h"
#include "toolkit/FileSys.h"

namespace {

// Caption for the messages that concern the deletion as a whole rather than one file.
const std::wstring kDeletionCaption = L"Ini File Deletion";

// True when Stellarium runs; then the user has been told to close it.
bool RefusedWhileStellariumRuns(const TIniDeletionOps& ops) {
    // When Stellarium is not running this returns false without a message, so the caller goes on.
    if (!ops.stellariumRunning()) return false;
    MsgInformation(L"Close down Stellarium first.", L"Stellarium must be stopped", 320);
    return true;
}

}  // namespace

// Both flags start false, so every early return reports that nothing was deleted.
TIniDeletion DeleteIniFiles(const std::wstring& stellariumConfigIni, const std::wstring& corvaneIni,
                            const std::wstring& corvaneOptionsIni, const TIniDeletionOps& ops) {
    TIniDeletion done;
    if (RefusedWhileStellariumRuns(ops)) return done;
    // The flow stops only when all three files are absent. If any one exists it goes on, and each
    // file is checked again before its own step.
    if (!ops.fileExists(stellariumConfigIni) && !ops.fileExists(corvaneIni) && !ops.fileExists(corvaneOptionsIni)) {
        MsgInformation(L"No .INI files found.", kDeletionCaption, 400);
        return done;
    }
    // Any answer other than Yes, including closing the dialog, ends here with nothing deleted.
    if (MsgQuestionNoTimer(std::wstring(L"You should check the displayed file names before you agree to delete them. ") +
                               L"If you delete the Stellarium config.ini file, you will have to reset options such as "
                               L"location. " +
                               L"After deletion, start and stop Stellarium at least once.  Continue?",
                           kDeletionCaption, 400) != dlBUTTON_YES)
        return done;

    // The && short-circuits, so no question is asked for a file that does not exist.
    if (ops.fileExists(stellariumConfigIni) &&
        MsgQuestionNoTimer(L"Delete this file?<br> " + stellariumConfigIni, L"Stellarium Ini File Deletion", 600) ==
            dlBUTTON_YES) {
        // Stellarium may have been started while the questions were open.
        if (RefusedWhileStellariumRuns(ops)) return done;
        // On failure the flag stays false, so a failed removal does not by itself lead to the
        // restart message.
        if (ops.removeFile(stellariumConfigIni))
            done.stellariumINIdeleted = true;
        else
            MsgInformation(L"Failed to delete file: " + stellariumConfigIni +
                               L"<br>This would happen if Stellarium has not been started and stopped at least once.",
                           L"Stellarium config.ini deletion error", 320);
    }

    // Unlike Config.ini, this removal has no second check for a running Stellarium.
    if (ops.fileExists(corvaneIni) &&
        MsgQuestionNoTimer(L"Delete this file?<br>" + corvaneIni, L"Corvane Ini File Deletion", 600) == dlBUTTON_YES) {
        if (ops.removeFile(corvaneIni))
            done.corvaneINIdeleted = true;
        else
            MsgInformation(L"Failed to delete file: " + corvaneIni + L"<br>" +
                               L"It may not exist if you have not run and exited Corvane " +
                               L"at least once after deleting the .ini files",
                           L"Corvane .ini deletion error", 500);
    }

    // The legacy file gets no question and no flag, so removing it alone never triggers the
    // restart message or ForceExit in the caller.
    if (ops.fileExists(corvaneOptionsIni) && !ops.removeFile(corvaneOptionsIni))
        MsgInformation(L"Failed to delete file: " + corvaneOptionsIni + L"<br>" +
                           L"This is a legacy file that is not needed. If it still exists that should not be problem. ",
                       L"CorvaneOptions .ini deletion error", 500);

    // When Config.ini went, the message adds a warning about the slower Stellarium start.
    if (done.anINIwasDeleted())
        MsgInformation(done.stellariumINIdeleted
                           ? std::wstring(L"Stop and restart Corvane.<br>") +
                                 L"Be prepared for a delayed startup of Stellarium as it recreates the INI file. During " +
                                 L"that time, Stellarium may appear unresponsive."
                           : std::wstring(L"Stop and restart Corvane."),
                       L"Stellarium Stop/Start", 320);
    return done;
}

TIniDeletionOps SystemIniDeletionOps() {
    // Each callback forwards to the matching system function, and the lambdas are stored in the
    // struct's std::function members.
    return {[] { return IsStellariumRunning(); }, [](const std::wstring& f) { return tk::fs::FileExists(f); },
            [](const std::wstring& f) { return tk::fs::RemoveFile(f); }};
}
