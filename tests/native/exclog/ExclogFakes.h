#pragma once
// A platform with a settable clock that records the questions, notes and debugger lines the
// exception handler produces, a symboliser with a fixed table, and a temporary Stellarium folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Datamodule.h"
#include "app/ExceptionLog.h"
#include "toolkit/FileSys.h"
#include "native/mainform/MainFormFakes.h"

namespace exclog_test {

class LogPlatform : public mainform_test::FakePlatform {
public:
    struct Dialog {
        std::wstring text;
        tk::MsgDlgType type;
        unsigned buttons;
        unsigned defaultButton;
    };
    tk::LocalTime now{2016, 12, 26, 21, 7, 42};
    int answer = tk::mrYes;
    std::vector<Dialog> dialogs;
    std::vector<std::wstring> notes;
    std::vector<std::wstring> debug;

    tk::LocalTime Now() override { return now; }
    int MessageDlg(const std::wstring& text, tk::MsgDlgType type, unsigned buttons, unsigned def) override {
        dialogs.push_back({text, type, buttons, def});
        return answer;
    }
    void ShowMessage(const std::wstring& text) override { notes.push_back(text); }
    void DebugOutput(const std::wstring& text) override { debug.push_back(text); }
};

class TableSymboliser : public exclog::Symboliser {
public:
    std::map<const void*, exclog::TCodeLocation> table;
    bool Resolve(const void* address, exclog::TCodeLocation& where) override {
        auto it = table.find(address);
        if (it == table.end()) return false;
        where = it->second;
        return true;
    }
};

// A fresh folder that stands in for Stellarium's user-data folder.
class TempFolder {
public:
    TempFolder() {
        char templ[] = "/tmp/exclog_XXXXXX";
        if (mkdtemp(templ)) path_ = templ;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::wstring Path() const { return Utf8ToWide(path_); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

inline std::string ReadFile(const std::wstring& windowsPath) {
    std::ifstream in(WideToUtf8(tk::fs::NativePath(windowsPath)), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline const void* Address(uintptr_t a) {
    return reinterpret_cast<const void*>(a);
}

// The bracketed address as a log line starts, padded to the width of a pointer.
inline std::string Bracketed(uintptr_t a) {
    char buf[40];
    snprintf(buf, sizeof buf, "[%0*llX]", static_cast<int>(sizeof(void*) * 2), static_cast<unsigned long long>(a));
    return buf;
}

}  // namespace exclog_test
