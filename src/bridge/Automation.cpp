#include "bridge/Automation.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "toolkit/Exceptions.h"
#include "toolkit/Text.h"

namespace {

const wchar_t kInvalidVariantOp[] = L"Invalid variant operation";

std::wstring Trimmed(const std::wstring& s) {
    return tk::TrimIf(s, [](wchar_t c) { return std::iswspace(c) != 0; });
}

bool SameTextAscii(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return i == a.size() && b[i] == 0;
}

// Parses the whole text as a number ('.' as decimal point); false when anything is left over.
bool ParseNumber(const std::wstring& text, double& out) {
    std::wstring t = Trimmed(text);
    if (t.empty()) return false;
    wchar_t* end = nullptr;
    errno = 0;
    double d = std::wcstod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE) return false;
    out = d;
    return true;
}

// Without an installed factory (native builds, tests that install none) every creation fails
// as COM does for a ProgID it does not know.
class NoAutomationFactory : public AutomationFactory {
public:
    std::shared_ptr<AutomationObject> CreateOleObject(const std::wstring&) override {
        throw EOleSysError(L"Invalid class string");
    }
};

NoAutomationFactory gNoFactory;
AutomationFactory* gFactory = &gNoFactory;

}  // namespace

// Empty converts to false / 0 / "" as automation variants do; only texts that are neither a
// Boolean word nor a number cannot be converted.
bool VariantToBool(const TVariant& v) {
    switch (v.index()) {
        case 0: return false;
        case 1: return std::get<bool>(v);
        case 2: return std::get<int32_t>(v) != 0;
        case 3: return std::get<double>(v) != 0.0;
        default: {
            const std::wstring t = Trimmed(std::get<std::wstring>(v));
            if (SameTextAscii(t, L"true")) return true;
            if (SameTextAscii(t, L"false")) return false;
            double d = 0;
            if (ParseNumber(t, d)) return d != 0.0;
            throw EVariantInvalidOpError(kInvalidVariantOp);
        }
    }
}

double VariantToDouble(const TVariant& v) {
    switch (v.index()) {
        case 0: return 0.0;
        case 1: return std::get<bool>(v) ? -1.0 : 0.0;  // automation's true is all bits set
        case 2: return static_cast<double>(std::get<int32_t>(v));
        case 3: return std::get<double>(v);
        default: {
            double d = 0;
            if (ParseNumber(std::get<std::wstring>(v), d)) return d;
            throw EVariantInvalidOpError(kInvalidVariantOp);
        }
    }
}

std::wstring VariantToString(const TVariant& v) {
    switch (v.index()) {
        case 0: return L"";
        case 1: return std::get<bool>(v) ? L"True" : L"False";
        case 2: return std::to_wstring(std::get<int32_t>(v));
        case 3: {
            wchar_t buf[64];
            std::swprintf(buf, sizeof buf / sizeof buf[0], L"%.15g", std::get<double>(v));
            return buf;
        }
        default: return std::get<std::wstring>(v);
    }
}

AutomationFactory* GetAutomationFactory() {
    return gFactory;
}

AutomationFactory* SetAutomationFactory(AutomationFactory* factory) {
    AutomationFactory* old = gFactory;
    gFactory = factory ? factory : &gNoFactory;
    return old == &gNoFactory ? nullptr : old;
}
