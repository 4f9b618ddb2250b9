#pragma once
// The three commands Stellarium sends, each to a port of its own, and everything the program
// shows, writes or checks that differs between them: one row per command. The window's controls
// for a command are in its TCommandRow (MainControls.h); what they say is here.

// Slew, sync and cancel; also the order of the rows everywhere.
enum class TCommand { Slew, Sync, Cancel };

struct TCommandDescription {
    TCommand command;
    // The name messages and checks spell: "The Sync Primary Key ...", "The primary Sync key ...",
    // "Telescope (Sync): "; also what the sync and cancel slots of telescopes.json are named.
    const wchar_t* name;

    // ---- the row's controls in the working view, as the window is built (the settings file
    // then puts the user's values in) ----
    int rowTop;  // of the port edit, the key lists and the "Use" boxes in their groups
    const wchar_t* portCaption;
    double designPort;
    const wchar_t* designPrimaryKey;

    // ---- the status line of the command's port ----
    const wchar_t* listeningText;
    const wchar_t* disabledText;
    const wchar_t* acceptPiece;  // between "Ctrl <key>" and the client's address
    const wchar_t* waitingText;
    // What a goto tells when the mount lacks the command's feature (none for cancel).
    const wchar_t* unableText;
    const wchar_t* unableCaption;

    // ---- the slot in telescopes.json, named by the primary key's digit ----
    // The slew slot carries the user's telescope label as its name; the others carry `name`.
    bool slotNamedByLabel;
    // The diagnostic's finding when the file cannot be read.
    const wchar_t* notConfigured;

    // ---- how the command's values read in a conflict message ----
    const wchar_t* portLine;
    const wchar_t* primaryKeyLine;
    const wchar_t* altKeyLine;
};

const TCommandDescription& Describe(TCommand command);
