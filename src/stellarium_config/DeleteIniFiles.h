#pragma once
// "Delete INI files": Stellarium's Config.ini and the program's own Corvane.INI, each after its
// own question, and the legacy CorvaneOptions.ini without one, so that the user can start afresh.
#include <functional>
#include <string>

// What the deletion needs of the system; the program passes the real ones, tests their fakes.
struct TIniDeletionOps {
    std::function<bool()> stellariumRunning;
    std::function<bool(const std::wstring& fileName)> fileExists;
    // true when the file is gone afterwards.
    std::function<bool(const std::wstring& fileName)> removeFile;
};

struct TIniDeletion {
    bool stellariumINIdeleted = false;  // Stellarium's Config.ini
    bool corvaneINIdeleted = false;     // Corvane.INI
    bool anINIwasDeleted() const { return stellariumINIdeleted || corvaneINIdeleted; }
};

// Asks, deletes and reports, and ends with the restart message when Config.ini or Corvane.INI
// was deleted. Every question that leads to a deletion waits for the user. Refuses while
// Stellarium runs, at the start and again right before Config.ini goes: a running Stellarium
// writes its settings back when it exits.
TIniDeletion DeleteIniFiles(const std::wstring& stellariumConfigIni, const std::wstring& corvaneIni,
                            const std::wstring& corvaneOptionsIni, const TIniDeletionOps& ops);

// The system's operations: Stellarium's process by its name, the real file system.
TIniDeletionOps SystemIniDeletionOps();
