#pragma once
// A platform that records every sound, debugger line and message box the program asks for,
// answers boxes from a script, and gives a settable clock, host, number format, screens, folders
// and version.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/Journal.h"
#include "support/Scoped.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

namespace support {

class FakePlatform : public tk::Platform {
public:
    struct Box {
        std::wstring text, caption;
        unsigned flags;
    };
    struct Dlg {
        std::wstring text;
        tk::MsgDlgType type;
        unsigned buttons, defaultButton;
    };

    FakePlatform() = default;
    // Also writes "BEEP <type>", "SYSMESSAGEBOX <caption>", "SHOWMESSAGE" and "MESSAGEDLG <text>"
    // into the journal.
    explicit FakePlatform(JournalPtr journal) : journal(std::move(journal)) {}

    // What was asked for, in order.
    std::vector<unsigned> beeps;
    std::vector<std::wstring> debugLines;
    std::vector<Box> boxes;                   // SysMessageBox
    std::vector<std::wstring> shownMessages;  // ShowMessage
    std::vector<Dlg> dialogs;                 // MessageDlg
    std::vector<int> specialFoldersAsked;     // CSIDL numbers
    int broughtToFront = 0;

    // How it answers.
    int boxAnswer = 1;  // IDOK
    // MessageDlg answers, used one per call; once used up, every call answers dialogAnswer.
    std::deque<int> dialogAnswers;
    int dialogAnswer = tk::mrOk;
    // Runs while a ShowMessage box is open, as the nested message loop runs other events.
    std::function<void()> whileShowMessage;
    // Runs while a MessageDlg box is open, before it answers.
    std::function<void()> whileMessageDlg;
    tk::LocalTime now{};
    std::wstring hostName = L"localhost";
    tk::NumberFormat numberFormat;
    int screenWidth = 1920, screenHeight = 1080;
    // The monitors' work areas; empty: one monitor whose work area is the whole screen.
    std::vector<TRect> workAreas;
    std::map<int, std::wstring> specialFolders;  // CSIDL -> path; absent: the lookup fails
    std::wstring version = L"2016.12.26.351";
    std::optional<std::wstring> versionError;  // when set, ProductVersion raises Exception with it
    std::wstring programFolder;
    JournalPtr journal;

    void MessageBeep(unsigned type) override {
        beeps.push_back(type);
        Note(journal, L"BEEP " + std::to_wstring(type));
    }
    void DebugOutput(const std::wstring& text) override { debugLines.push_back(text); }
    int SysMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) override {
        boxes.push_back({text, caption, flags});
        Note(journal, L"SYSMESSAGEBOX " + caption);
        return boxAnswer;
    }
    void ShowMessage(const std::wstring& text) override {
        shownMessages.push_back(text);
        Note(journal, L"SHOWMESSAGE");
        if (whileShowMessage) whileShowMessage();
    }
    int MessageDlg(const std::wstring& text, tk::MsgDlgType type, unsigned buttons, unsigned defaultButton) override {
        dialogs.push_back({text, type, buttons, defaultButton});
        Note(journal, L"MESSAGEDLG " + text);
        if (whileMessageDlg) whileMessageDlg();
        if (dialogAnswers.empty()) return dialogAnswer;
        const int answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }
    tk::LocalTime Now() override { return now; }
    std::wstring LocalHostName() override { return hostName; }
    tk::NumberFormat UserNumberFormat() override { return numberFormat; }
    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return screenHeight; }
    // The work area sharing the most with the window, else the one nearest to it.
    TRect WorkAreaOf(const TRect& window) override {
        if (workAreas.empty()) return Platform::WorkAreaOf(window);
        const auto gap = [](int lo, int hi, int areaLo, int areaHi) {
            return std::max({0, areaLo - hi, lo - areaHi});
        };
        const auto overlap = [](int lo, int hi, int areaLo, int areaHi) {
            return std::max(0, std::min(hi, areaHi) - std::max(lo, areaLo));
        };
        const TRect* best = &workAreas.front();
        long long most = -1, nearest = -1;
        for (const TRect& a : workAreas) {
            const long long shared = 1LL * overlap(window.left, window.right, a.left, a.right) *
                                     overlap(window.top, window.bottom, a.top, a.bottom);
            const long long distance = std::max(gap(window.left, window.right, a.left, a.right),
                                                gap(window.top, window.bottom, a.top, a.bottom));
            if (shared > most || (shared == 0 && most == 0 && distance < nearest)) {
                best = &a;
                nearest = distance;
            }
            most = std::max(most, shared);
        }
        return *best;
    }
    bool GetSpecialFolder(int csidl, std::wstring& path) override {
        specialFoldersAsked.push_back(csidl);
        auto it = specialFolders.find(csidl);
        if (it == specialFolders.end()) return false;
        path = it->second;
        return true;
    }
    void BringApplicationToFront() override { ++broughtToFront; }
    std::wstring ProductVersion() override {
        if (versionError) throw Exception(*versionError);
        return version;
    }
    std::wstring ProgramFolder() override { return programFolder; }
};

// Any platform, fake or real, in use for a scope.
using ScopedPlatform = ScopedInstall<tk::Platform, &tk::SetPlatform>;

}  // namespace support
