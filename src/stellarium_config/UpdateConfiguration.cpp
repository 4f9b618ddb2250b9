/*
 * Holds the version test, the port and key checks and the message texts of the configuration
 * update. Every function here is pure: it reads its arguments and returns a flag, an index or a
 * new string, so callers may use them in any order. Each message begins with the caller's font tag
 * and ends with a font end tag in some letter case, so the tag passed in must open a font element.
 * Versions, ports, keys and file names are placed into the HTML as they are given, and nothing
 * here escapes them.
 */
#include "stellarium_config/UpdateConfiguration.h"

// The whole string must equal one of the three. " 0.15.1" with a leading blank, "0.15" or "0.15.2"
// is not supported, because nothing is trimmed or matched by prefix.
bool IsSupportedStellariumVersion(const std::wstring& version) {
    return version == L"0.14.3" || version == L"0.15.0" || version == L"0.15.1";
}

// It takes no version, since none could be read. The text asks the user to let Stellarium and the
// program write their ini files again, and it ends in a question.
std::wstring UnknownVersionMessage(const std::wstring& fontColour) {
    return fontColour + L"This version of Corvane is designed to work with Stellarium version " +
           L"14.3, 0.15.0, 0.15.1 (and possibly later versions).<br>" + L"Your version appears to be unknown." +
           L"<br>" + L" - have you started and stopped Stellarium at least once? <br>" +
           L" - have you then restarted Corvane? <br>" +
           L" - try deleting the ini files and repeating the above steps. " +
           L"<br>Continue anyway <b>(not recommended)</br>?" + L"</font>";
}

std::wstring UnsupportedVersionMessage(const std::wstring& fontColour, const std::wstring& version) {
    return fontColour + L"This version of Corvane is designed to work with Stellarium version " +
           L"&nbsp;&nbsp;&nbsp;0.14.3, 0.15.0, 0.15.1&nbsp;&nbsp;&nbsp;(and possibly later versions). " +
           L"It may work with other versions of Stellarium but this cannot be confirmed.<br>" +
           L"Your version appears to be: " + version + L"<br>" +
           L"If this does not match your installed version of Stellarium " + L"you may want to try: <br> " +
           L" - [Options | Delete INI files] option to delete the ini files.<br> " +
           L" - start and stop Stellarium at least once. <br>" + L" - restart Corvane. <br><br>" +
           L"On the other hand, you may want to just try continuing?" + L"</font>";
}

// The size check keeps substr from reading at or beyond the end. For port "10004" with key "4",
// substr(4, 1) is "4", so they match. Port "1004" is four characters and fails at once. Port
// "100045" with key "4" still matches, since only the fifth character is read. An empty key never
// matches, because substr yields one character.
bool PortMatchesKey(const TPortAndKey& command) {
    return command.port.size() >= 5 && command.key == command.port.substr(4, 1);
}

// It stops at the first mismatch, so any later mismatch is not reported. The index is at most 2,
// which makes the int cast exact.
int FirstPortKeyMismatch(const TPortsAndKeys& commands) {
    for (size_t i = 0; i < commands.size(); ++i)
        if (!PortMatchesKey(commands[i])) return static_cast<int>(i);
    return -1;
}

// It reads elements 0, 1 and 2 by position and lists all three pairs, whichever one differs.
std::wstring PortKeyConsistencyMessage(const std::wstring& fontColour, const TPortsAndKeys& commands) {
    const TPortAndKey& slew = commands[0];
    const TPortAndKey& sync = commands[1];
    const TPortAndKey& cancel = commands[2];
    return fontColour + L"It is recommended that the ports match the key<br> (e.g. port 10004  with key 4) <br><br>" +
           L"Currently you have set:  <br>" + L"   Slew Port to:    " + slew.port + L"  Slew Key to:     " + slew.key +
           L"<br>" + L"   Sync Port to:    " + sync.port + L"  Sync Key to:    " + sync.key + L"<br>" +
           L"   Cancel Port to: " + cancel.port + L"  Cancel Key to: " + cancel.key + L"<br>" +
           L"<br> Do you want to continue updating the configuration anyway?" + L"</font>";
}

// configFile is shown on its own indented line so that the user can note which file will be
// changed.
std::wstring UpdateConfirmationMessage(const std::wstring& fontColour, const std::wstring& configFile) {
    return fontColour + L"This will automatically update the settings in the Stellarium configuration file " +
           L"to enable telescope control. Stellarium must already be installed and run at " +
           L"least once for this to work. You may want to create a backup of Stellarium's " +
           L"Config.ini & telescopes.json files before proceeding.<br><br>" +
           L"If you have previously installed other versions of Stellarium, there may be an issue " +
           L"in determining the correct config file." + L"<br><br>" +
           L"If this is a new installation of Stellarium, it is a good idea to delete the existing Stellarium" +
           L"config.ini file and then run Stellarium once and exit.  This will create a fresh config.ini file." +
           L"You will then have to reset any options such as location etc. See the menu item <br>" +
           L" &nbsp&nbsp&nbsp&nbsp Options | Delete INI files<br>" + L"before you proceed.<br><br>" +
           L"Please take note of the config file used by this procedure." + L"<br>" + L" &nbsp&nbsp&nbsp&nbsp " +
           configFile + L"<br><br>" + L"If you do not proceed, there may be a discrepancy between " +
           L"the Stellariun ini file and the Corvane ini file." + L"<br><br>Do you want to proceed?" + L"</font>";
}

std::wstring ClearTelescopesJsonQuestion(const std::wstring& fontColour) {
    return fontColour + L"Do you want to clear the Stellarium telescope.json file of any extraneous settings? " +
           L"(recommended unless you have customized other settings in this file)?" + L"</Font>";
}

std::wstring RestartStellariumWarning(const std::wstring& fontColour) {
    return fontColour + L"You must restart Stellarium for changes to take effect.<br>" +
           L"<B>Warning: Failure to restart Stellarium may cause " + L"unpredictable events.</B>." + L"</FONT>";
}

std::wstring TelescopesJsonNotWrittenMessage(const std::wstring& fontColour, const std::wstring& fileName) {
    return fontColour + L"Corvane could not write the Stellarium file<br>&nbsp;&nbsp;&nbsp;" + fileName +
           L"<br><br>Stellarium's config.ini has been updated, but Stellarium will not find the telescopes "
           L"until this file is written, and Corvane's own settings have not been saved.<br><br>"
           L"Make sure the file and its folder can be written, then update the Stellarium configuration again." +
           L"</font>";
}
