// config.ini as Stellarium 0.22 reads it, on the shapes that users leave when they edit the file
// by hand, and edits that reach what Stellarium reads while every other byte stays. The shapes
// marked "measured" were given to Stellarium 0.22.2 itself, which loaded the telescope plug-in
// or not as the expected value says.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "stellarium_config/StellariumIni.h"

namespace {

using stellarium_config::StellariumIni;

// A null pointer marks a row where Read must return false, so that case can be told apart from any
// text value.
const wchar_t* const kNone = nullptr;

// The rows show the reading rules. Section and key names match with letter case counting. Parts of
// a section with the same name merge, and the last line of a key wins. "#" and ";" start a
// comment, even inside a value, and blanks around the value are trimmed. An empty value is not
// read and leaves an earlier one standing. Quotes stay in the value. A header must fill its line
// apart from a trailing comment. A byte-order mark and CR or CR LF line ends are accepted. Above
// every header, "section/key" names that section's key.
TEST(StellariumIniRead, ValuesAsStellariumReadsThem) {
    const struct {
        const char* name;
        std::string file;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;  // kNone: Stellarium reads no value
    } cases[] = {
        {"Stellarium's own layout", "[plugins_load_at_startup]\nTelescopeControl               = true\n",
         L"plugins_load_at_startup", L"TelescopeControl", L"true"},
        {"the switch only in a section of another letter case (measured)",
         "[Plugins_Load_At_Startup]\nTelescopeControl = true\n", L"plugins_load_at_startup", L"TelescopeControl", kNone},
        {"the key in another letter case", "[plugins_load_at_startup]\ntelescopecontrol = true\n",
         L"plugins_load_at_startup", L"TelescopeControl", kNone},
        {"a second section goes on with the first",
         "[plugins_load_at_startup]\nOculars = true\n[video]\nfullscreen = true\n[plugins_load_at_startup]\n"
         "TelescopeControl = true\n",
         L"plugins_load_at_startup", L"TelescopeControl", L"true"},
        {"the last of two sections wins",
         "[plugins_load_at_startup]\nTelescopeControl = true\n[video]\n[plugins_load_at_startup]\n"
         "TelescopeControl = false\n",
         L"plugins_load_at_startup", L"TelescopeControl", L"false"},
        {"a second shortcuts section",
         "[shortcuts]\nactionMove_Telescope_To_Selection_1 = Ctrl+1 Enter\n\n[video]\n\n[shortcuts]\n"
         "actionMove_Telescope_To_Selection_1 = Ctrl+1 F9\n",
         L"shortcuts", L"actionMove_Telescope_To_Selection_1", L"Ctrl+1 F9"},
        {"the last of two lines in one section",
         "[shortcuts]\nactionMove_Telescope_To_Selection_1 = Ctrl+1 Enter\nactionShow_Help_Window_Global = F1\n"
         "actionMove_Telescope_To_Selection_1 = Ctrl+1 F9\n",
         L"shortcuts", L"actionMove_Telescope_To_Selection_1", L"Ctrl+1 F9"},
        {"a comment after the value", "[plugins_load_at_startup]\nTelescopeControl = true # on\n",
         L"plugins_load_at_startup", L"TelescopeControl", L"true"},
        {"a ';' comment inside the value", "[shortcuts]\nactionAdd_Solar_Hour = Ctrl+1;F8\n", L"shortcuts",
         L"actionAdd_Solar_Hour", L"Ctrl+1"},
        {"a legacy key in a second telescopes section", "[telescopes]\n\n[astro]\n\n[telescopes]\n1 = x\n",
         L"telescopes", L"1", L"x"},
        {"an empty value is ignored", "[main]\nversion =\n", L"main", L"version", kNone},
        {"an empty value leaves the earlier one", "[main]\nversion = 0.22.2\nversion = # by hand\n", L"main",
         L"version", L"0.22.2"},
        {"a commented-out line", "[main]\n# version = 0.22.2\n", L"main", L"version", kNone},
        {"quotes are part of the value", "[main]\nversion = \"0.22.2\"\n", L"main", L"version", L"\"0.22.2\""},
        {"blanks inside the brackets name another section (measured)",
         "[ plugins_load_at_startup ]\nTelescopeControl = true\n", L"plugins_load_at_startup", L"TelescopeControl",
         kNone},
        {"text after the brackets makes no header (measured)",
         "[main]\n[plugins_load_at_startup] x\nTelescopeControl = true\n", L"main", L"TelescopeControl", L"true"},
        {"text after the brackets makes no header, so not the section (measured)",
         "[main]\n[plugins_load_at_startup] x\nTelescopeControl = true\n", L"plugins_load_at_startup",
         L"TelescopeControl", kNone},
        {"a comment after the brackets (measured)", "[plugins_load_at_startup] # c\nTelescopeControl = true\n",
         L"plugins_load_at_startup", L"TelescopeControl", L"true"},
        {"a byte-order mark before the first header (measured)", "\xEF\xBB\xBF[main]\nversion = 0.22.2\n", L"main",
         L"version", L"0.22.2"},
        {"lines that end in CR alone (measured)", "[video]\rx = 1\r[main]\rversion = 0.22.2\r", L"main", L"version",
         L"0.22.2"},
        {"CR LF line ends", "[main]\r\nversion = 0.22.2\r\n", L"main", L"version", L"0.22.2"},
        {"a key above every header belongs to no section", "version = 0.22.2\n[main]\n", L"main", L"version", kNone},
        // Stellarium knows every key as "section/key", and one above every header by its name alone.
        {"a section/key line above every header is that section's key",
         "plugins_load_at_startup/TelescopeControl = true\n[main]\nversion = 0.22.2\n", L"plugins_load_at_startup",
         L"TelescopeControl", L"true"},
        {"a section/key line above every header, then the section's own line wins",
         "plugins_load_at_startup/TelescopeControl = true\n[plugins_load_at_startup]\nTelescopeControl = false\n",
         L"plugins_load_at_startup", L"TelescopeControl", L"false"},
        {"a section/key line inside a section is a key of that section",
         "[main]\nplugins_load_at_startup/TelescopeControl = true\n", L"plugins_load_at_startup", L"TelescopeControl",
         kNone},
        {"a line without '=' sets nothing", "[main]\nversion\n", L"main", L"version", kNone},
        {"'=' in the value", "[main]\nversion = a = b\n", L"main", L"version", L"a = b"},
        {"UTF-8 beyond ASCII", "[init_location]\nlocation = Z\xC3\xBCrich\n", L"init_location", L"location",
         L"Z\u00FCrich"},
    };
    for (const auto& c : cases) {
        const StellariumIni ini(c.file);
        // Seeded so that a value Read should not touch is visible. The value is compared only when
        // one is found.
        std::wstring value = L"unchanged";
        const bool found = ini.Read(c.section, c.key, value);
        EXPECT_EQ(found, c.value != kNone) << c.name;
        // The null check keeps a kNone row from being compared as text when Read finds a value
        // anyway; the check above already reports that case.
        if (found && c.value) {
            EXPECT_EQ(value, c.value) << c.name;
        }
        // Holds must agree with Read on every shape.
        EXPECT_EQ(ini.Holds(c.section, c.key), found) << c.name;
        // Parsing keeps the bytes as given, including comments, the byte-order mark and CR line
        // ends.
        EXPECT_EQ(ini.Bytes(), c.file) << c.name << ": read back as it was";
    }
}

// HoldsAnyKey is true only when some key of the section would be read. A second part counts, and
// so does a "section/key" line above every header. An empty value, a commented line, keys under
// another section and a header in another letter case do not count.
TEST(StellariumIniRead, ASectionHoldsKeysWhenStellariumReadsOne) {
    EXPECT_TRUE(StellariumIni("[telescopes]\n[astro]\n[telescopes]\n1_ocular_1 = 2\n").HoldsAnyKey(L"telescopes"));
    EXPECT_FALSE(StellariumIni("[telescopes]\n1 =\n# 2 = x\n[astro]\n3 = x\n").HoldsAnyKey(L"telescopes"));
    EXPECT_FALSE(StellariumIni("[Telescopes]\n1 = x\n").HoldsAnyKey(L"telescopes"));
    EXPECT_TRUE(StellariumIni("telescopes/1 = x\n[astro]\n").HoldsAnyKey(L"telescopes"));
}

// Runs one edit on a parser built from before. It passes the edit's bool out through result and
// returns the bytes afterwards, so both can be compared even when the edit refuses.
std::string Written(const std::string& before, const std::function<bool(StellariumIni&)>& edit, bool& result) {
    StellariumIni ini(before);
    result = edit(ini);
    return ini.Bytes();
}

TEST(StellariumIniEdit, WritesReachTheLineStellariumReadsAndNothingElse) {
    // Each factory copies the literal pointers into the returned lambda. String literals live for
    // the whole program, so the stored edits stay valid.
    auto write = [](const wchar_t* section, const wchar_t* key, const wchar_t* value) {
        return [=](StellariumIni& ini) { return ini.Write(section, key, value); };
    };
    auto remove = [](const wchar_t* section, const wchar_t* key) {
        return [=](StellariumIni& ini) { return ini.Remove(section, key); };
    };
    auto removeSection = [](const wchar_t* section) {
        return [=](StellariumIni& ini) { return ini.RemoveSection(section); };
    };
    // The write rules, as the rows show them. Every line of the key in every part of the section,
    // an empty-value line too, becomes key=value with the value as given, so " true" keeps its
    // blank. A missing key goes after the first part's last key line, ahead of that part's
    // comments and blank lines. A missing section, with letter case counting, is appended after a
    // blank line using the file's first line end, and an empty file gets CR LF. A last line
    // without an end gets one.
    const struct {
        const char* name;
        std::string before;
        std::function<bool(StellariumIni&)> edit;
        // result is false when Write refuses, and the bytes then stay as they were. Write refuses
        // a value with '#', a value with a line break, '=' in the key, and a key and value that
        // together would read as a header line, such as "[video=x]" or "[==]".
        bool result;
        // Remove drops every line of the key, in its exact letter case, from each part of the
        // section, empty-value lines too. It also drops "section/key" lines for that key above the
        // first header. RemoveSection drops each part's header with its lines and trailing blank
        // lines, plus every "section/" line of that exact section above the first header. Lines
        // that differ in letter case or in name stay. Nothing matched means false.
        std::string after;
    } cases[] = {
        {"the line in Stellarium's layout",
         "[plugins_load_at_startup]\nOculars          = true\nTelescopeControl = false # by hand\n\n[video]\n",
         write(L"plugins_load_at_startup", L"TelescopeControl", L" true"), true,
         "[plugins_load_at_startup]\nOculars          = true\nTelescopeControl= true\n\n[video]\n"},
        {"every line of the key in every part of the section, also one Stellarium ignores",
         "[plugins_load_at_startup]\nTelescopeControl = true\n[video]\nTelescopeControl = false\n"
         "[plugins_load_at_startup]\nTelescopeControl =\nTelescopeControl = false\n",
         write(L"plugins_load_at_startup", L"TelescopeControl", L" true"), true,
         "[plugins_load_at_startup]\nTelescopeControl= true\n[video]\nTelescopeControl = false\n"
         "[plugins_load_at_startup]\nTelescopeControl= true\nTelescopeControl= true\n"},
        {"a key in another letter case stays; the key is added after the section's last key",
         "[plugins_load_at_startup]\ntelescopecontrol = true\n# note\n\n[video]\n",
         write(L"plugins_load_at_startup", L"TelescopeControl", L" true"), true,
         "[plugins_load_at_startup]\ntelescopecontrol = true\nTelescopeControl= true\n# note\n\n[video]\n"},
        {"to the first part of the section",
         "[shortcuts]\nactionShow_Help_Window_Global = F1\n\n[video]\n\n[shortcuts]\nactionX = Y\n",
         write(L"shortcuts", L"actionAdd_Solar_Hour", L"8"), true,
         "[shortcuts]\nactionShow_Help_Window_Global = F1\nactionAdd_Solar_Hour=8\n\n[video]\n\n[shortcuts]\n"
         "actionX = Y\n"},
        {"a section in another letter case is not the section: a new one at the end",
         "[Plugins_Load_At_Startup]\nTelescopeControl = true\n",
         write(L"plugins_load_at_startup", L"TelescopeControl", L" true"), true,
         "[Plugins_Load_At_Startup]\nTelescopeControl = true\n\n[plugins_load_at_startup]\nTelescopeControl= true\n"},
        {"a header with text after it is no header",
         "[main]\nversion = 0.22.2\n[shortcuts] x\nactionAdd_Solar_Hour = 9\n",
         write(L"shortcuts", L"actionAdd_Solar_Hour", L"8"), true,
         "[main]\nversion = 0.22.2\n[shortcuts] x\nactionAdd_Solar_Hour = 9\n\n[shortcuts]\nactionAdd_Solar_Hour=8\n"},
        {"an empty section", "[shortcuts]\n\n[video]\n", write(L"shortcuts", L"actionAdd_Solar_Hour", L"8"), true,
         "[shortcuts]\nactionAdd_Solar_Hour=8\n\n[video]\n"},
        {"the last line without its end", "[main]\nversion = 0.22.2", write(L"main", L"other", L"1"), true,
         "[main]\nversion = 0.22.2\nother=1\n"},
        {"CR alone stays the line end", "[main]\rversion = 0.22.2\r", write(L"video", L"fullscreen", L" true"), true,
         "[main]\rversion = 0.22.2\r\r[video]\rfullscreen= true\r"},
        {"CR LF and a byte-order mark stay", "\xEF\xBB\xBF[main]\r\nversion = 0.22.2\r\n",
         write(L"main", L"version", L"0.22.2"), true, "\xEF\xBB\xBF[main]\r\nversion=0.22.2\r\n"},
        {"an empty file", "", write(L"astro", L"flag_telescopes", L" false"), true, "[astro]\r\nflag_telescopes= false\r\n"},
        {"a value Stellarium would cut is refused", "[shortcuts]\n", write(L"shortcuts", L"a", L"Shift+#"), false,
         "[shortcuts]\n"},
        {"a value with a line break is refused", "[shortcuts]\n", write(L"shortcuts", L"a", L"x\ny"), false,
         "[shortcuts]\n"},
        {"'=' in a key is refused", "[shortcuts]\n", write(L"shortcuts", L"a=b", L"1"), false, "[shortcuts]\n"},
        {"a key and value that would read as a section header are refused", "[shortcuts]\n",
         write(L"shortcuts", L"[video", L"x]"), false, "[shortcuts]\n"},
        {"the key \"[\" with a value ending in ']' is refused", "[shortcuts]\n", write(L"shortcuts", L"[", L"=]"),
         false, "[shortcuts]\n"},
        {"every line of the key goes, from every part of the section",
         "[shortcuts]\nactionAdd_Solar_Hour = 8\nactionAdd_Solar_Hour =\nActionAdd_Solar_Hour = 7\n[video]\n"
         "actionAdd_Solar_Hour = 6\n[shortcuts]\nactionAdd_Solar_Hour = 9\n",
         remove(L"shortcuts", L"actionAdd_Solar_Hour"), true,
         "[shortcuts]\nActionAdd_Solar_Hour = 7\n[video]\nactionAdd_Solar_Hour = 6\n[shortcuts]\n"},
        {"nothing to remove", "[shortcuts]\n# actionAdd_Solar_Hour = 8\n", remove(L"shortcuts", L"actionAdd_Solar_Hour"),
         false, "[shortcuts]\n# actionAdd_Solar_Hour = 8\n"},
        {"every part of a section goes",
         "[telescopes]\n1 = a\n\n[astro]\nx = 1\n\n[telescopes]\n2 = b\n[Telescopes]\n3 = c\n",
         removeSection(L"telescopes"), true, "[astro]\nx = 1\n\n[Telescopes]\n3 = c\n"},
        // Above the first header Stellarium reads "section/key" as the section's key: those lines go too.
        {"the key's section/key lines above the first header go, also one Stellarium ignores",
         "# by hand\nshortcuts/actionAdd_Solar_Hour = 9\nShortcuts/actionAdd_Solar_Hour = 7\n"
         "shortcuts/actionAdd_Solar_Hour =\nshortcuts/actionAdd_Solar_Hours = 6\nactionAdd_Solar_Hour  =  5\n"
         "[video]\nshortcuts/actionAdd_Solar_Hour = 4\n[shortcuts]\nactionAdd_Solar_Hour = 8 # mine\nother  =  x\n",
         remove(L"shortcuts", L"actionAdd_Solar_Hour"), true,
         "# by hand\nShortcuts/actionAdd_Solar_Hour = 7\nshortcuts/actionAdd_Solar_Hours = 6\n"
         "actionAdd_Solar_Hour  =  5\n[video]\nshortcuts/actionAdd_Solar_Hour = 4\n[shortcuts]\nother  =  x\n"},
        {"only a section/key line above the first header",
         "shortcuts/actionMove_Telescope_To_Selection_5 = Ctrl+5 F8\r\n[main]\r\nversion = 0.22.2\r\n",
         remove(L"shortcuts", L"actionMove_Telescope_To_Selection_5"), true, "[main]\r\nversion = 0.22.2\r\n"},
        {"the section's section/key lines above the first header go, also one Stellarium ignores",
         "telescopes/1 = 0\ntelescopes/1_ocular_1 =\nTelescopes/2 = a\ntelescopesx/3 = b\nastro/telescopes/4 = c\n"
         "1 = d\n\n[astro]\ntelescopes/5 = e\n[telescopes]\n6 = f\n",
         removeSection(L"telescopes"), true,
         "Telescopes/2 = a\ntelescopesx/3 = b\nastro/telescopes/4 = c\n1 = d\n\n[astro]\ntelescopes/5 = e\n"},
        {"a file without headers: a section known only from section/key lines",
         "telescopes/1 = 0\nshortcuts/actionAdd_Solar_Hour = 9\ntelescopes/1_ocular_1 = 2",
         removeSection(L"telescopes"), true, "shortcuts/actionAdd_Solar_Hour = 9\n"},
    };
    // result starts as the opposite of the expected value, so an edit that never sets it fails.
    for (const auto& c : cases) {
        bool result = !c.result;
        EXPECT_EQ(Written(c.before, c.edit, result), c.after) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

// CR then LF reads as one line end, so a line ending in CR alone must never come to stand before
// an empty line ending in LF: the two would read back as one line. Every line an edit leaves
// alone keeps its bytes and its end.
TEST(StellariumIniEdit, MixedLineEndsKeepTheirLinesApart) {
    // Traced on the first row: the file's first line end is LF, so the new section's blank
    // separator would put an empty LF line right after a line ending in CR. That empty line ends
    // in CR LF instead, giving "\r\r\n[video]\n". In the third row, removing b would bring a's CR
    // next to the empty LF line, so an empty CR LF line is put between them.
    const struct {
        const char* name;
        std::string before;
        std::function<bool(StellariumIni&)> edit;
        std::string after;
    } cases[] = {
        {"new section after a last line ending in CR alone", "[main]\nversion = 1\r",
         [](StellariumIni& ini) { return ini.Write(L"video", L"fullscreen", L" true"); },
         "[main]\nversion = 1\r\r\n[video]\nfullscreen= true\n"},
        {"new key before an empty line ending in LF, in a file of CR alone", "[main]\rversion = 1\n\n[video]\r",
         [](StellariumIni& ini) { return ini.Write(L"main", L"other", L"1"); },
         "[main]\rversion = 1\nother=1\r\n\n[video]\r"},
        {"removed key between a line ending in CR alone and an empty line", "[shortcuts]\ra = 1\rb = 2\n\n[video]\r",
         [](StellariumIni& ini) { return ini.Remove(L"shortcuts", L"b"); }, "[shortcuts]\ra = 1\r\r\n\n[video]\r"},
        {"removed section after a line ending in CR alone", "[main]\rx = 1\r[telescopes]\n1 = a\n\n[video]\r",
         [](StellariumIni& ini) { return ini.RemoveSection(L"telescopes"); }, "[main]\rx = 1\r[video]\r"},
        {"a section's section/key line removed between a line ending in CR alone and an empty line",
         "# by hand\rtelescopes/1 = a\n\n[video]\r",
         [](StellariumIni& ini) { return ini.RemoveSection(L"telescopes"); }, "# by hand\r\r\n\n[video]\r"},
        {"a key's section/key line removed between a line ending in CR alone and an empty line",
         "# by hand\rshortcuts/b = 2\n\n[video]\r", [](StellariumIni& ini) { return ini.Remove(L"shortcuts", L"b"); },
         "# by hand\r\r\n\n[video]\r"},
    };
    for (const auto& c : cases) {
        bool result = false;
        EXPECT_EQ(Written(c.before, c.edit, result), c.after) << c.name;
        EXPECT_TRUE(result) << c.name;
    }
}

// After a write Stellarium reads the value written, whatever shape the file had.
TEST(StellariumIniEdit, StellariumReadsWhatWasWritten) {
    // Each shape is one the write rules handle apart: two parts, a section or key in another
    // letter case, an empty value with a comment, a header with text after it, and CR line ends
    // with no final end.
    const std::string shapes[] = {
        "[plugins_load_at_startup]\nTelescopeControl = false\n[plugins_load_at_startup]\nTelescopeControl = false\n",
        "[Plugins_Load_At_Startup]\nTelescopeControl = false\n",
        "[plugins_load_at_startup]\ntelescopecontrol = false\n",
        "[plugins_load_at_startup]\nTelescopeControl = # off\n",
        "[plugins_load_at_startup] off\nTelescopeControl = false\n",
        "[plugins_load_at_startup]\rTelescopeControl = false",
    };
    for (const auto& shape : shapes) {
        StellariumIni ini(shape);
        ASSERT_TRUE(ini.Write(L"plugins_load_at_startup", L"TelescopeControl", L" true")) << shape;
        std::wstring value;
        // The written bytes are parsed afresh, so the check goes by the reading rules rather than
        // by the editor's state. Trimming turns " true" into "true".
        EXPECT_TRUE(StellariumIni(ini.Bytes()).Read(L"plugins_load_at_startup", L"TelescopeControl", value)) << shape;
        EXPECT_EQ(value, L"true") << shape;
    }
}

// A crash or a power loss can leave config.ini with a tail of zero bytes. Stellarium reads the
// file only up to its first NUL, so what stands after it counts for nothing, and an edit must land
// before it. The bytes from the NUL on are kept as they were: Stellarium drops them itself when it
// next writes the file.
TEST(StellariumIniNul, StellariumReadsUpToTheFirstNulAndEditsLandBeforeIt) {
    const std::string zeros(8, '\0');
    const std::string on = "[plugins_load_at_startup]\nTelescopeControl = true\n";

    // Everything after the first NUL is ignored, even a whole section on later lines.
    EXPECT_FALSE(StellariumIni("[main]\nversion = 0.22.2\n" + zeros + on).Holds(L"plugins_load_at_startup",
                                                                                L"TelescopeControl"));
    // The header stands on a line after the zeros, so no key of it is read.
    EXPECT_FALSE(StellariumIni("[main]\nversion = 0.22.2" + zeros + "x\n" + on).HoldsAnyKey(L"plugins_load_at_startup"));
    std::wstring value;
    EXPECT_TRUE(StellariumIni("[main]\nversion = 0.22.2" + zeros).Read(L"main", L"version", value));
    EXPECT_EQ(value, L"0.22.2") << "the line the NUL cuts short still counts";

    // Writes land before the first NUL. A missing section goes just before the zeros. A last line
    // the NUL cuts short gets its line end before the new key, or, when it is the key's own line,
    // is rewritten while the zeros and "x\n" stay. With nothing before the NUL, the file counts as
    // empty and gets a CR LF section.
    const struct {
        const char* name;
        std::string before;
        const wchar_t* key;
        std::string after;
    } cases[] = {
        {"the switch after the NUL: a new section before it", "[main]\nversion = 0.22.2\n" + zeros + on,
         L"TelescopeControl",
         "[main]\nversion = 0.22.2\n\n[plugins_load_at_startup]\nTelescopeControl= true\n" + zeros + on},
        {"the NUL inside the last line read: its line gets its end", "[plugins_load_at_startup]\nOculars = true" + zeros,
         L"TelescopeControl",
         "[plugins_load_at_startup]\nOculars = true\nTelescopeControl= true\n" + zeros},
        {"the line the NUL cuts short is rewritten, the tail stays",
         "[plugins_load_at_startup]\nTelescopeControl = false" + zeros + "x\n", L"TelescopeControl",
         "[plugins_load_at_startup]\nTelescopeControl= true" + zeros + "x\n"},
        {"nothing before the NUL", zeros + on, L"TelescopeControl",
         "[plugins_load_at_startup]\r\nTelescopeControl= true\r\n" + zeros + on},
    };
    for (const auto& c : cases) {
        StellariumIni ini(c.before);
        // The parser keeps the NUL and everything after it as bytes.
        EXPECT_EQ(ini.Bytes(), c.before) << c.name << ": read back as it was";
        ASSERT_TRUE(ini.Write(L"plugins_load_at_startup", c.key, L" true")) << c.name;
        EXPECT_EQ(ini.Bytes(), c.after) << c.name;
        // Reading the edited bytes again must find the key, which proves the write did not land
        // after the NUL.
        EXPECT_TRUE(StellariumIni(ini.Bytes()).Holds(L"plugins_load_at_startup", c.key)) << c.name;
    }

    // Both removals touch only the text before the NUL. The part after the zeros keeps its header
    // and "a = 2".
    StellariumIni removed("[shortcuts]\na = 1\n" + zeros + "[shortcuts]\na = 2\n");
    EXPECT_TRUE(removed.Remove(L"shortcuts", L"a"));
    EXPECT_EQ(removed.Bytes(), "[shortcuts]\n" + zeros + "[shortcuts]\na = 2\n");
    StellariumIni erased("[telescopes]\n1 = a\n" + zeros + "[telescopes]\n2 = b\n");
    EXPECT_TRUE(erased.RemoveSection(L"telescopes"));
    // RemoveSection drops the header and its line, so the bytes now start with the zeros.
    EXPECT_EQ(erased.Bytes(), zeros + "[telescopes]\n2 = b\n");
}

}  // namespace
