#pragma once
// Windows special folders and small helpers shared across the program.
#include <string>

#include "toolkit/Types.h"

enum class TStandardFolder {
    sfProgramFiles = 0,
    sfUserDocuments = 1,
    sfCommonDocuments = 2,
    sfUserAppData = 3,
    sfCommonAppData = 4,
    sfApplicationData = 5,
};

// The folder's full path without a trailing backslash, or empty when the lookup fails.
// A value outside the enumeration raises ERangeError("TStandardFolder range error").
std::wstring GetStandardFolder(TStandardFolder Folder);
// The whole part of v; a value outside int's range raises ERangeError("Range check error").
int TruncToInt(double v);
