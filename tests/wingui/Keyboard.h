#pragma once
// Keys as a user presses them (header only): through the system's input queue to whichever
// window has the keyboard, so that they take the road a real key press takes (key state,
// translation to characters, the modal loop that runs).
#include <windows.h>

#include <initializer_list>
#include <iterator>
#include <vector>

namespace wingui {

// Presses the keys in order and releases them in reverse: {VK_MENU, 'Y'} is Alt+Y.
inline void PressKeys(std::initializer_list<WORD> keys) {
    auto input = [](WORD key, DWORD flags) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        in.ki.dwFlags = flags;
        return in;
    };
    std::vector<INPUT> all;
    for (WORD key : keys) all.push_back(input(key, 0));
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) all.push_back(input(*it, KEYEVENTF_KEYUP));
    SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT));
}

}  // namespace wingui
