#pragma once
// Stellarium's telescope list "telescopes.json" and the plug-in's "device_models.json", as plain
// functions over a JSON value. The program serves Stellarium as up to three telescopes (slew,
// sync, cancel), one slot each, named by the command's primary-key digit; every other slot and
// top-level member of the file belongs to the user and is kept as it was read.
#include <nlohmann/json.hpp>

#include <string>

#include "common/Commands.h"

// ---- file names ----

// "<folder>\modules\TelescopeControl\<name>", the folder without a trailing separator.
std::wstring TelescopeControlFileName(const std::wstring& stellariumFolder, const std::wstring& name);

// ---- reading ----

enum class TJsonLoad {
    Loaded,      // the file holds a JSON object
    Missing,     // no such file
    Unreadable,  // the file exists but cannot be read
    NotJson,     // the text is not strict JSON
    NotObject,   // valid JSON, but its top level is not an object
    TooDeep,     // objects and arrays nested more than kMaxJsonNesting levels deep
};
// Stellarium's telescope files are two or three levels deep. A file nested far deeper is of no use
// to its plug-in, and writing it back recurses once per level on the program's stack (a crash at
// a few thousand levels) and indents every line by its depth (400 MB at ten thousand levels).
constexpr int kMaxJsonNesting = 512;
// Reads and parses the file strictly; value is set only when the result is Loaded.
TJsonLoad LoadJsonObject(const std::wstring& fileName, nlohmann::json& value);

// The text of the top-level string member "version" of device_models.json; empty when the file
// cannot be read, is not a JSON object or has no such string.
std::string ReadDeviceModelsVersion(const std::wstring& stellariumFolder);

// ---- building ----

// Stellarium renames a telescopes.json whose "version" differs from its plug-in's away, so the
// entry is written for every Stellarium from 0.13 on. The comparison is by code unit, as text;
// an empty version counts as "Unknown".
bool StellariumWantsJsonVersion(const std::wstring& stellariumVersion);
// Removes "version" and, when the Stellarium version wants it, puts the plug-in's version back.
void SetJsonVersionEntry(nlohmann::json& js, const std::string& pluginVersion, const std::wstring& stellariumVersion);

struct TTelescopeEntry {
    std::wstring host;
    double port = 0;  // truncated when written
    bool jnow = false;
    std::wstring name;
};
// Replaces the slot `key` with the seven members of one telescope served by the program.
void PutTelescopeEntry(nlohmann::json& js, const std::wstring& key, const TTelescopeEntry& entry);

// The file's text: indented, every character outside ASCII as a "\u" escape.
std::string TelescopesJsonText(const nlohmann::json& js);
// Creates the folders "modules" and "TelescopeControl" under Stellarium's folder as needed and
// replaces telescopes.json through a temporary file, so an interrupted write leaves the old file
// whole (Stellarium drops the plug-in's whole configuration when the file is cut). false when a
// folder or the file could not be written.
bool WriteTelescopesJson(const std::wstring& stellariumFolder, const nlohmann::json& js);

// ---- checks of the settings before anything is written ----

// Stellarium 0.22 drops a slot with an empty name, takes a name with ":" as an unknown telescope
// type, and cannot connect to a host that is empty or holds ":" or blanks; control characters and
// half of a UTF-16 pair standing alone cannot be written at all. Each returns an HTML message
// saying what is wrong, or empty when the value can be written.
std::wstring TelescopeLabelError(const std::wstring& label);
std::wstring TelescopeHostError(const std::wstring& host);
// The slot name: one digit 1 to 9, as Stellarium's Ctrl+digit shortcuts address them.
std::wstring TelescopeKeyError(const std::wstring& commandName, const std::wstring& key);

// ---- checks of the file against the settings (configuration diagnostic) ----

// The findings for one command as HTML fragments, each beginning with "<br>"; empty when the slot
// matches. `port` is the command's port setting, `jnow` whether JNow is selected.
std::wstring CheckTelescopeEntry(TCommand command, const std::wstring& fileName, const std::wstring& key,
                                 double port, bool jnow);
