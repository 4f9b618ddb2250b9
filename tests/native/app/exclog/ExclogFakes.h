#pragma once
// A symboliser with a fixed table, the kit's temporary folder as Stellarium's, and reading the log back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ExceptionLog.h"
#include "common/Datamodule.h"
#include "toolkit/FileSys.h"
#include "support/FakePlatform.h"
#include "support/Scoped.h"
#include "support/TempFolder.h"

namespace exclog_test {

// The shared recording platform, its clock at 2016-12-26 21:07:42.
inline support::FakePlatform& AtLogTime(support::FakePlatform& p) {
    p.now = tk::LocalTime{2016, 12, 26, 21, 7, 42};
    return p;
}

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
using ScopedSymboliser = support::ScopedInstall<exclog::Symboliser, &exclog::SetSymboliser>;

// A fresh folder that stands in for Stellarium's user-data folder.
using support::TempFolder;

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
