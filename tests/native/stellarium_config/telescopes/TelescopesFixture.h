#pragma once
// A Stellarium user-data folder of the test's own, and the files of its telescope-control
// plug-in, addressed with the Windows-style paths the program builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/Datamodule.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"

namespace telescopes_test {

// The plug-in files of tests/fixtures/stellarium, as Stellarium 0.22 keeps them.
inline std::string FixtureBytes(const std::string& name) {
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    std::string path = std::string(source ? source : ".") + "/tests/fixtures/stellarium/modules/TelescopeControl/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A telescopes.json whose member "mine" holds arrays nested inside one another, so that `levels`
// objects and arrays (the top object included) lie one inside the next.
inline std::string NestedTelescopesJson(int levels) {
    return "{\"mine\": " + std::string(static_cast<size_t>(levels - 1), '[') +
           std::string(static_cast<size_t>(levels - 1), ']') + "}\n";
}

class StellariumFolder : public support::TempFolder {
public:
    StellariumFolder() : TempFolder("corvane-telescopes"), folder(Path()) {}
    ~StellariumFolder() { tk::fs::SetBeforeReplaceHook(nullptr); }

    // Puts a file into modules/TelescopeControl, creating the folders.
    void PutPluginFile(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(PluginDir());
        std::ofstream(PluginDir() + "/" + name, std::ios::binary) << bytes;
    }
    void PutFixtures() const {
        PutPluginFile("device_models.json", FixtureBytes("device_models.json"));
        PutPluginFile("telescopes.json", FixtureBytes("telescopes.json"));
    }
    // The bytes of a plug-in file; empty when it cannot be read.
    std::string PluginFile(const std::string& name) const {
        std::string bytes;
        tk::fs::ReadFileBytes(PluginPath(name), bytes);
        return bytes;
    }
    bool PluginFileExists(const std::string& name) const {
        return std::filesystem::exists(PluginDir() + "/" + name);
    }
    // Names in modules/TelescopeControl.
    std::vector<std::string> PluginDirEntries() const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(PluginDir())) return names;
        for (const auto& e : std::filesystem::directory_iterator(PluginDir()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::wstring PluginPath(const std::string& name) const {
        return folder + L"\\modules\\TelescopeControl\\" + Utf8ToWide(name);
    }
    std::string PluginDir() const { return Native() + "/modules/TelescopeControl"; }

    std::wstring folder;
};

}  // namespace telescopes_test
