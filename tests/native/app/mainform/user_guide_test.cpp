// The user guide read against the window: every name it sets in bold is a caption that the main
// window or its menus show, written as they show it, or a message the guide quotes.
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "MainFormFixture.h"

namespace mainform_test {
namespace {

// What a caption shows: access-key ampersands dropped, a doubled one shown once, no outer blanks.
std::string Shown(const std::wstring& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
        out += static_cast<char>(caption[i]);
    }
    const size_t first = out.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, out.find_last_not_of(' ') - first + 1);
}

void AddControls(const tk::Control& c, std::set<std::string>& out) {
    out.insert(Shown(c.Caption()));
    for (const tk::Control* child : c.Children()) AddControls(*child, out);
}

void AddMenu(const tk::MenuItem& m, std::set<std::string>& out) {
    out.insert(Shown(m.Caption()));
    for (const tk::MenuItem* item : m.Items()) AddMenu(*item, out);
}

// The names the guide sets in bold: ".B name", ".B "two words"" and \fB...\fP or \fB...\fR.
std::vector<std::string> BoldNames(const std::string& guide) {
    std::vector<std::string> names;
    const std::regex macro(R"re(^\.B +(?:"([^"]*)"|(\S+)))re");
    const std::regex inlineBold(R"(\\fB(.*?)\\f[PR])");
    std::istringstream lines(guide);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, macro)) names.push_back(m[1].matched ? m[1].str() : m[2].str());
        for (std::sregex_iterator it(line.begin(), line.end(), inlineBold), end; it != end; ++it)
            names.push_back((*it)[1].str());
    }
    return names;
}

TEST_F(MainFormTest, TheUserGuideNamesWhatTheWindowShows) {
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream file(std::string(source) + "/docs/corvane_user_guide.ms");
    ASSERT_TRUE(file);
    std::stringstream guide;
    guide << file.rdbuf();

    TformMain& f = Make();
    std::set<std::string> shown;
    AddControls(f, shown);
    AddMenu(f.MainMenu1, shown);
    // Messages and diagnostic findings the guide quotes.
    for (const char* quoted : {"Config.ini path error", "Cannot find path", "Cannot find Stellarium file ... config.ini",
                               "Cannot find Stellarium file ... telescopes.json"})
        shown.insert(quoted);

    const std::vector<std::string> names = BoldNames(guide.str());
    EXPECT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        // A menu path: "Options | Delete INI files".
        std::istringstream parts(std::regex_replace(name, std::regex(" \\| "), "\n"));
        for (std::string part; std::getline(parts, part);)
            EXPECT_TRUE(shown.count(part)) << "the guide names \"" << part << "\", which the window does not show";
    }
}

}  // namespace
}  // namespace mainform_test
