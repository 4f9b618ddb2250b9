#pragma once
// Finding the mount driver's top-level window by one or two words of its title, and minimising
// or showing it without activating it.
#include <cstdint>
#include <string>

// The first top-level window (in Z order) whose upper-cased title contains every non-empty word;
// 0 when none matches.
std::uintptr_t FindWindowExtd(const std::wstring& pWordOne, const std::wstring& pWordTwo);
// Minimises the found window without activating it; false when no window matched.
bool utlMinimizeWindow(const std::wstring& pWordOne, const std::wstring& pWordTwo);
// Shows the found window in its last size and place without activating it; false when none matched.
bool utlShowWindow(const std::wstring& pWordOne, const std::wstring& pWordTwo);
