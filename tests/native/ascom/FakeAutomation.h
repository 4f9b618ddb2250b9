#pragma once
// A scripted automation layer for the telescope client: every object creation, member access and
// release lands in one shared journal, so a test can see exactly which calls reached the driver.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/Automation.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

namespace fake {

using Journal = std::vector<std::wstring>;

inline std::wstring Text(const TVariant& v) {
    if (std::holds_alternative<bool>(v)) return std::get<bool>(v) ? L"true" : L"false";
    if (std::holds_alternative<double>(v)) {
        wchar_t buf[64];
        std::swprintf(buf, 64, L"%g", std::get<double>(v));
        return buf;
    }
    return VariantToString(v);
}

// Answers reads from `props`; a write stores into `props` unless `failOn` names it. Members
// named in `failOn` ("GET x", "PUT x true", "CALL x") raise the exception made by its function.
class Object : public AutomationObject {
public:
    Object(std::shared_ptr<Journal> journal, std::wstring progId) : journal_(std::move(journal)), progId_(std::move(progId)) {}
    ~Object() override { journal_->push_back(L"RELEASE " + progId_); }

    TVariant Get(const std::wstring& name) override {
        Record(L"GET " + name);
        auto it = props.find(name);
        if (it == props.end()) throw EOleSysError(L"Unknown name");
        return it->second;
    }
    void Put(const std::wstring& name, const TVariant& value) override {
        Record(L"PUT " + name + L" " + Text(value));
        if (!readOnlyAfterPut.count(name)) props[name] = value;
    }
    TVariant Call(const std::wstring& name, const std::vector<TVariant>& args) override {
        std::wstring line = L"CALL " + name;
        for (const auto& a : args) line += L" " + Text(a);
        Record(line);
        auto it = results.find(name);
        return it == results.end() ? TVariant{} : it->second;
    }

    std::map<std::wstring, TVariant> props;
    std::map<std::wstring, TVariant> results;
    std::map<std::wstring, std::function<void()>> failOn;
    // Writes to these members are accepted but change nothing (a driver that stays disconnected).
    std::map<std::wstring, bool> readOnlyAfterPut;
    // Runs after a call has been journalled and before it answers.
    std::function<void(const std::wstring&)> onCall;

private:
    void Record(const std::wstring& line) {
        journal_->push_back(line);
        if (onCall) onCall(line);
        auto it = failOn.find(line);
        if (it != failOn.end()) it->second();
    }
    std::shared_ptr<Journal> journal_;
    std::wstring progId_;
};

// Creates objects from ProgIDs that a test registered with a set-up function.
class Factory : public AutomationFactory {
public:
    explicit Factory(std::shared_ptr<Journal> journal) : journal(std::move(journal)) { previous_ = SetAutomationFactory(this); }
    ~Factory() override { SetAutomationFactory(previous_); }
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    std::shared_ptr<AutomationObject> CreateOleObject(const std::wstring& progId) override {
        journal->push_back(L"CREATE " + progId);
        auto it = classes.find(progId);
        if (it == classes.end()) throw EOleSysError(L"Invalid class string");
        auto obj = std::make_shared<Object>(journal, progId);
        it->second(*obj);
        last = obj;
        return obj;
    }

    std::shared_ptr<Journal> journal;
    std::map<std::wstring, std::function<void(Object&)>> classes;
    std::weak_ptr<Object> last;

private:
    AutomationFactory* previous_;
};

// Records the plain message boxes and message dialogs.
class Platform : public tk::Platform {
public:
    Platform() { previous_ = tk::SetPlatform(this); }
    ~Platform() override { tk::SetPlatform(previous_); }
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    struct Dlg {
        std::wstring text;
        tk::MsgDlgType type;
        unsigned buttons, defaultButton;
    };
    std::vector<std::wstring> messages;
    std::vector<Dlg> dialogs;
    // Runs while a message is "open", as a nested message loop would run other events.
    std::function<void()> whileOpen;

    void MessageBeep(unsigned) override {}
    void DebugOutput(const std::wstring&) override {}
    int SysMessageBox(const std::wstring&, const std::wstring&, unsigned) override { return 1; }
    void ShowMessage(const std::wstring& text) override {
        messages.push_back(text);
        if (whileOpen) whileOpen();
    }
    int MessageDlg(const std::wstring& text, tk::MsgDlgType type, unsigned buttons, unsigned defaultButton) override {
        dialogs.push_back({text, type, buttons, defaultButton});
        return tk::mrOk;
    }
    tk::LocalTime Now() override { return {}; }
    std::wstring LocalHostName() override { return L"localhost"; }
    int ScreenWidth() override { return 1920; }
    int ScreenHeight() override { return 1080; }
    bool GetSpecialFolder(int, std::wstring&) override { return false; }
    void BringApplicationToFront() override {}
    std::wstring ProductVersion() override { return L"1.0.0.0"; }
    std::wstring ProgramFolder() override { return L""; }

private:
    tk::Platform* previous_;
};

}  // namespace fake
