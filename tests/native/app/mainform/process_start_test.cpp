// The names the process start derives from the program file.
#include <gtest/gtest.h>

#include "app/ProcessStart.h"

namespace {

TEST(DefaultApplicationTitle, FileNameCutAtTheFirstDotWithTheRestLowerCased) {
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"C:\\Program Files\\Corvane\\Corvane.exe", L"Corvane"},
        {L"C:\\PROGRA~1\\CORVANE.EXE", L"Corvane"},
        {L"D:\\tools\\my.corvane.build.exe", L"my"},
        {L"Z:\\x\\corVANE", L"corvane"},
        {L"C:\\x.y\\Prog", L"Prog"},
        {L"", L""},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(DefaultApplicationTitle(path), title);
    EXPECT_EQ(SingleInstanceMutexName(L"Corvane"), L"PREVINST:Corvane");
}

}  // namespace
