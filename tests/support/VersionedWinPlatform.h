#pragma once
// The real Windows platform with the version the program file carries: a test program has no
// version resource of its own, and the program's is 2016.12.26.351.
#include <string>

#include "toolkit/win32/WinPlatform.h"

namespace support {

class VersionedWinPlatform : public tk::WinPlatform {
public:
    std::wstring ProductVersion() override { return L"2016.12.26.351"; }
};

}  // namespace support
