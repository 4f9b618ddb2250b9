#pragma once
// The alternate keys: "AlternateKeysCodes.txt" in Stellarium's user-data folder pairs a
// plain-language description (what the alternate-key lists show) with the key code Stellarium's
// shortcut table expects, one "description=keycode" line each; lines holding "::" are comments.
// Also the arithmetic that lays the main window's key groups out for the management mode.
#include <string>
#include <vector>

#include "common/StringList.h"

// The 19 lines of a fresh code file: 13 comment lines, then six entries.
const std::vector<std::wstring>& DefaultAltKeysLines();

// What loading the code file came to.
enum class TAltKeysLoad {
    Read,            // the file's entries
    DefaultsWritten, // no file: the defaults, now also in a new file
    DefaultsOnly,    // no file and none could be written (no folder, no name): the defaults
    Unreadable,      // a file that cannot be read: the defaults for this run, the file untouched
};

// Fills pStr with the entries of the code file in file order, without its comments, and reports
// what it did; shows nothing. Each other line keeps its place, also a blank one or one without a
// code, since the settings store the chosen entry by its position.
TAltKeysLoad LoadAltKeyOptions(TStringList& pStr, const std::wstring& pFilePathAndName);

// The same, and a file that cannot be read is reported to the user (start-up colours: this runs
// before the settings and colours are read).
void LoadStrWithCommentsRemoved(TStringList& pStr, const std::wstring& pFilePathAndName);

// The key code of the entry at `index` of the list the alternate-key lists were filled from (in
// the same order): the entry chosen is found by its place, as two entries may share a
// description. false when the index names no entry.
bool AltKeyCodeAt(const TStringList* options, int index, std::wstring& code);

// Puts the default lines into pStr and saves them as the file; a failed save is silent.
void LoadDefaultDataAndSave(TStringList& pStr, const std::wstring& pFilePathAndName);

// ---- layout of the key groups inside grpStellariumConfig ----

struct TKeyGroupsLayout {
    int portsLeft = 0, portsWidth = 0;
    int primaryLeft = 0, primaryWidth = 0;
    int altLeft = 0, altWidth = 0;
    bool altVisible = true;
};

// Stellarium manages the alternate keys: their group goes, the other two move 40 pixels right
// of where the ports stand now.
TKeyGroupsLayout StellariumManagedLayout(TKeyGroupsLayout g);
// The program manages them: the three groups side by side from the left, 5 pixels apart.
TKeyGroupsLayout CorvaneManagedLayout(TKeyGroupsLayout g);
// Width of the three main group boxes for the visible key groups.
int MainGroupBoxWidth(const TKeyGroupsLayout& g);
