#pragma once
// Scripted late-bound automation: a factory that creates objects from the ProgIDs a test registers,
// and objects that answer from a property table, log each member access, run scripted method
// behaviours and raise scripted errors. Member names and ProgIDs are matched without regard to
// case, as automation matches them. The journal gets "CREATE <progid>", "GET <name>",
// "PUT <name> <value>", "CALL <name> <args...>" and "RELEASE <progid>", in order.
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bridge/Automation.h"
#include "support/Journal.h"
#include "support/Scoped.h"
#include "toolkit/Exceptions.h"

namespace support {

struct NoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const wint_t x = std::towlower(a[i]), y = std::towlower(b[i]);
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

// A value as the journal writes it: true/false, integers, strings as they are, and doubles in
// the fewest digits that still read back as the same number (12, 12.5, 0.1).
inline std::wstring VariantText(const TVariant& v) {
    if (std::holds_alternative<bool>(v)) return std::get<bool>(v) ? L"true" : L"false";
    if (std::holds_alternative<double>(v)) {
        const double d = std::get<double>(v);
        wchar_t buf[64];
        for (int digits = 1; digits <= 17; ++digits) {
            std::swprintf(buf, 64, L"%.*g", digits, d);
            if (std::wcstod(buf, nullptr) == d) break;
        }
        return buf;
    }
    return VariantToString(v);
}

class FakeAutomationObject : public AutomationObject {
public:
    using Method = std::function<TVariant(FakeAutomationObject& self, const std::vector<TVariant>& args)>;

    FakeAutomationObject(JournalPtr journal, std::wstring progId)
        : journal_(std::move(journal)), progId_(std::move(progId)) {}
    ~FakeAutomationObject() override { Note(journal_, L"RELEASE " + progId_); }
    FakeAutomationObject(const FakeAutomationObject&) = delete;
    FakeAutomationObject& operator=(const FakeAutomationObject&) = delete;

    // Reads answer from here (an absent name raises EOleSysError "Unknown name"); writes store here.
    std::map<std::wstring, TVariant, NoCaseLess> props;
    // Writes to these are accepted but change nothing (a driver that stays disconnected).
    std::set<std::wstring, NoCaseLess> readOnly;
    // A method's behaviour; without one, it answers from `results`, else empty.
    std::map<std::wstring, Method, NoCaseLess> methods;
    std::map<std::wstring, TVariant, NoCaseLess> results;
    // Scripted errors, by the whole journal line ("PUT Connected true", "CALL Choose") or by its
    // verb and name alone ("PUT Tracking"): the function runs after the access is logged and
    // before it has any effect, and throws.
    std::map<std::wstring, std::function<void()>, NoCaseLess> failOn;
    // Runs after an access has been logged and before it answers.
    std::function<void(const std::wstring& line)> onCall;
    // This object's own accesses (the journal lines without CREATE and RELEASE).
    Journal log;

    template <class E>
    void Fail(const std::wstring& line, E error) {
        failOn[line] = [error] { throw error; };
    }
    bool Bool(const std::wstring& name) const { return VariantToBool(props.at(name)); }
    double Double(const std::wstring& name) const { return VariantToDouble(props.at(name)); }
    const std::wstring& ProgId() const { return progId_; }

    TVariant Get(const std::wstring& name) override {
        Record(L"GET " + name);
        auto it = props.find(name);
        if (it == props.end()) throw EOleSysError(L"Unknown name");
        return it->second;
    }
    void Put(const std::wstring& name, const TVariant& value) override {
        Record(L"PUT " + name + L" " + VariantText(value));
        if (!readOnly.count(name)) props[name] = value;
    }
    TVariant Call(const std::wstring& name, const std::vector<TVariant>& args) override {
        std::wstring line = L"CALL " + name;
        for (const TVariant& a : args) line += L" " + VariantText(a);
        Record(line);
        auto m = methods.find(name);
        if (m != methods.end()) return m->second(*this, args);
        auto r = results.find(name);
        return r == results.end() ? TVariant{} : r->second;
    }

private:
    void Record(const std::wstring& line) {
        Note(journal_, line);
        log.push_back(line);
        if (onCall) onCall(line);
        auto it = failOn.find(line);
        if (it == failOn.end()) {
            const size_t verbEnd = line.find(L' ');
            const size_t nameEnd = line.find(L' ', verbEnd + 1);
            if (nameEnd != std::wstring::npos) it = failOn.find(line.substr(0, nameEnd));
        }
        if (it != failOn.end()) it->second();
    }

    JournalPtr journal_;
    std::wstring progId_;
};

class FakeAutomation : public AutomationFactory {
public:
    explicit FakeAutomation(JournalPtr journal = std::make_shared<Journal>()) : journal(std::move(journal)) {}
    FakeAutomation(const FakeAutomation&) = delete;
    FakeAutomation& operator=(const FakeAutomation&) = delete;

    // Adds a ProgID that hands out the same object at every creation, so its state outlives a
    // disconnect; returns the object for the test to script.
    FakeAutomationObject& Add(const std::wstring& progId) {
        auto obj = std::make_shared<FakeAutomationObject>(journal, progId);
        instances[progId] = obj;
        return *obj;
    }
    template <class E>
    void FailCreate(const std::wstring& progId, E error) {
        failCreate[progId] = [error] { throw error; };
    }

    std::shared_ptr<AutomationObject> CreateOleObject(const std::wstring& progId) override {
        Note(journal, L"CREATE " + progId);
        auto f = failCreate.find(progId);
        if (f != failCreate.end()) f->second();
        auto i = instances.find(progId);
        if (i != instances.end()) {
            last = i->second;
            return i->second;
        }
        auto c = classes.find(progId);
        if (c == classes.end()) throw EOleSysError(L"Invalid class string");
        auto obj = std::make_shared<FakeAutomationObject>(journal, progId);
        c->second(*obj);
        last = obj;
        return obj;
    }

    JournalPtr journal;
    // ProgIDs that create a fresh object each time, set up by the function (released when the
    // program lets go of it).
    std::map<std::wstring, std::function<void(FakeAutomationObject&)>, NoCaseLess> classes;
    // ProgIDs that always hand out the same object (see Add).
    std::map<std::wstring, std::shared_ptr<FakeAutomationObject>, NoCaseLess> instances;
    // Creation errors by ProgID, ahead of everything else (a registered server that fails to start).
    std::map<std::wstring, std::function<void()>, NoCaseLess> failCreate;
    // The object handed out last.
    std::weak_ptr<FakeAutomationObject> last;
};

using ScopedAutomation = ScopedInstall<AutomationFactory, &SetAutomationFactory>;

}  // namespace support
