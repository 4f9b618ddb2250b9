/*
 * Provides the automation interface through COM. The factory turns a ProgID into a CLSID, creates
 * the object as an in-process or local server and wraps its IDispatch. Get, Put and Call build
 * DISPPARAMS and share one Invoke helper, which looks the member's DISPID up by name on every
 * call. ToVariant turns TVariant values into VARIANTs, and FromVariant turns them back, coercing
 * unmapped types to int32, double or string. Failures raise EOleSysError with ComErrorText, or
 * EOleException when the server gave a description. InstallComAutomation must run before any
 * object is created, and UninstallComAutomation undoes it.
 */
#include "bridge/win32/ComAutomation.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <vector>

#include "toolkit/Exceptions.h"
#include "toolkit/win32/SystemErrorText.h"

namespace {

// Wine has no system texts for COM codes; named here, they also read the same on every system.
const tk::SystemErrorName kHrNames[] = {
    {CO_E_CLASSSTRING, L"Invalid class string"},
    {REGDB_E_CLASSNOTREG, L"Class not registered"},
    {REGDB_E_READREGDB, L"Could not read key from registry"},
    {CLASS_E_CLASSNOTAVAILABLE, L"ClassFactory cannot supply requested class"},
    {CO_E_NOTINITIALIZED, L"CoInitialize has not been called"},
    {CO_E_SERVER_EXEC_FAILURE, L"Server execution failed"},
    {CO_E_APPNOTFOUND, L"Application not found"},
    {CO_E_DLLNOTFOUND, L"DLL for class not found"},
    {CO_E_ERRORINDLL, L"Error in the DLL"},
    {DISP_E_UNKNOWNNAME, L"Unknown name"},
    {DISP_E_MEMBERNOTFOUND, L"Member not found"},
    {DISP_E_TYPEMISMATCH, L"Type mismatch"},
    {DISP_E_BADPARAMCOUNT, L"Invalid number of parameters"},
    {DISP_E_PARAMNOTFOUND, L"Parameter not found"},
    {DISP_E_PARAMNOTOPTIONAL, L"Parameter not optional"},
    {DISP_E_NONAMEDARGS, L"Does not support named arguments"},
    {DISP_E_BADVARTYPE, L"Bad variable type"},
    {DISP_E_OVERFLOW, L"Out of present range"},
    {DISP_E_BADINDEX, L"Invalid index"},
    {DISP_E_UNKNOWNINTERFACE, L"Unknown interface"},
    {DISP_E_EXCEPTION, L"Exception occurred"},
    {RPC_E_DISCONNECTED, L"The object invoked has disconnected from its clients"},
    {RPC_E_SERVERFAULT, L"The server threw an exception"},
    {RPC_E_WRONG_THREAD, L"The application called an interface that was marshalled for a different thread"},
    {RPC_E_CALL_REJECTED, L"Call was rejected by callee"},
    {E_NOINTERFACE, L"No such interface supported"},
    {E_NOTIMPL, L"Not implemented"},
    {E_OUTOFMEMORY, L"Out of memory"},
    {E_INVALIDARG, L"Invalid argument"},
    {E_POINTER, L"Invalid pointer"},
    {E_ACCESSDENIED, L"Access is denied"},
    {E_UNEXPECTED, L"Catastrophic failure"},
    {E_FAIL, L"Unspecified error"},
};

// Every failing HRESULT in this file goes through here, so each message has the text-plus-hex form
// built by ComErrorText.
[[noreturn]] void RaiseSys(HRESULT hr) {
    throw EOleSysError(ComErrorText(hr));
}

// Copies by the stored length, so embedded nulls survive, then frees the BSTR and nulls the
// caller's handle so it cannot be freed twice. A null BSTR yields an empty string.
std::wstring TakeBstr(BSTR& b) {
    std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    b = nullptr;
    return s;
}

// A VARIANT that clears itself.
struct Var {
    // Initialised on construction and cleared on destruction, so any BSTR it ends up holding is
    // freed on every exit path, including a throw. Copying is deleted because two copies would
    // clear the same contents.
    VARIANT v;
    Var() { VariantInit(&v); }
    ~Var() { VariantClear(&v); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
};

// The case numbers follow TVariant's alternative order: 0 leaves out as VT_EMPTY from VariantInit,
// 1 bool, 2 int32, 3 double, and the remaining index is read as std::wstring.
void ToVariant(const TVariant& in, VARIANT& out) {
    VariantInit(&out);
    switch (in.index()) {
        case 0: break;
        case 1:
            out.vt = VT_BOOL;
            // COM booleans are VARIANT_TRUE (-1) or VARIANT_FALSE (0), not 1 and 0.
            out.boolVal = std::get<bool>(in) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case 2:
            out.vt = VT_I4;
            out.lVal = std::get<int32_t>(in);
            break;
        case 3:
            out.vt = VT_R8;
            out.dblVal = std::get<double>(in);
            break;
        default: {
            const std::wstring& s = std::get<std::wstring>(in);
            // The length-counted allocation keeps embedded nulls. out only receives the BSTR after
            // allocation succeeds, so on failure it stays VT_EMPTY with nothing to free.
            BSTR b = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
            if (!b) RaiseSys(E_OUTOFMEMORY);
            out.vt = VT_BSTR;
            out.bstrVal = b;
        }
    }
}

// A by-reference VARIANT is followed one level first. The five directly mapped types are copied
// out; any other type is coerced, and a type mismatch is raised when no coercion works. The input
// is not cleared: its owner still clears it.
TVariant FromVariant(VARIANT& in) {
    VARIANT* v = &in;
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    switch (v->vt) {
        case VT_EMPTY:
        case VT_NULL: return TVariant{};
        case VT_BOOL: return TVariant{v->boolVal != VARIANT_FALSE};
        case VT_I4: return TVariant{static_cast<int32_t>(v->lVal)};
        case VT_R8: return TVariant{v->dblVal};
        case VT_BSTR: return TVariant{v->bstrVal ? std::wstring(v->bstrVal, SysStringLen(v->bstrVal)) : std::wstring()};
        default: break;
    }
    Var conv;
    // Only integer types that fit in 32 bits are narrowed to int32. VT_UI4, for example, falls
    // through to the double conversion.
    if (v->vt == VT_I1 || v->vt == VT_I2 || v->vt == VT_UI1 || v->vt == VT_UI2 || v->vt == VT_INT) {
        if (SUCCEEDED(VariantChangeType(&conv.v, v, 0, VT_I4))) return TVariant{static_cast<int32_t>(conv.v.lVal)};
    }
    if (SUCCEEDED(VariantChangeType(&conv.v, v, 0, VT_R8))) return TVariant{conv.v.dblVal};
    // conv is cleared before it becomes the destination of the string conversion.
    VariantClear(&conv.v);
    if (SUCCEEDED(VariantChangeType(&conv.v, v, 0, VT_BSTR)))
        return TVariant{conv.v.bstrVal ? std::wstring(conv.v.bstrVal, SysStringLen(conv.v.bstrVal)) : std::wstring()};
    RaiseSys(DISP_E_TYPEMISMATCH);
}

// Owns the single IDispatch reference handed over by the factory and releases it on destruction.
// Copying is deleted so that reference is released exactly once.
class ComAutomationObject : public AutomationObject {
public:
    explicit ComAutomationObject(IDispatch* disp) : disp_(disp) {}
    ~ComAutomationObject() override { disp_->Release(); }
    ComAutomationObject(const ComAutomationObject&) = delete;
    ComAutomationObject& operator=(const ComAutomationObject&) = delete;

    // Asking for both a method and a property get lets a parameterless member of either kind be
    // read with no arguments.
    TVariant Get(const std::wstring& name) override {
        DISPPARAMS params = {nullptr, nullptr, 0, 0};
        return Invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, params);
    }

    // A property put must pass its single argument named DISPID_PROPERTYPUT. arg frees any
    // converted BSTR after the call.
    void Put(const std::wstring& name, const TVariant& value) override {
        Var arg;
        ToVariant(value, arg.v);
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {&arg.v, &named, 1, 1};
        Invoke(name, DISPATCH_PROPERTYPUT, params);
    }

    // The reversal maps args {a, b} to vars[1] = a and vars[0] = b.
    TVariant Call(const std::wstring& name, const std::vector<TVariant>& args) override {
        const size_t n = args.size();
        // Doubles go by reference to storage that outlives the call; IDispatch wants the last
        // argument first.
        std::vector<double> doubles(n);
        // doubles is sized once and never resized, so the pdblVal pointers into it stay valid
        // through Invoke.
        std::vector<VARIANT> vars(n);
        for (auto& v : vars) VariantInit(&v);
        // Clears every slot when the method leaves, even by a throw from ToVariant or Invoke.
        // By-reference double slots only point into doubles, which is declared earlier and so
        // outlives this guard.
        struct Clear {
            std::vector<VARIANT>& vars;
            ~Clear() {
                for (auto& v : vars) VariantClear(&v);
            }
        } clear{vars};
        for (size_t i = 0; i < n; ++i) {
            VARIANT& slot = vars[n - 1 - i];
            if (std::holds_alternative<double>(args[i])) {
                doubles[i] = std::get<double>(args[i]);
                slot.vt = VT_BYREF | VT_R8;
                slot.pdblVal = &doubles[i];
            } else {
                ToVariant(args[i], slot);
            }
        }
        // With no arguments a null array is passed together with a count of 0.
        DISPPARAMS params = {n ? vars.data() : nullptr, nullptr, static_cast<UINT>(n), 0};
        return Invoke(name, DISPATCH_METHOD, params);
    }

private:
    // A put passes no result VARIANT. For other calls the result is converted by FromVariant, and
    // result's destructor then clears the returned contents.
    TVariant Invoke(const std::wstring& name, WORD flags, DISPPARAMS& params) {
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[1] = {const_cast<LPOLESTR>(name.c_str())};
        HRESULT hr = disp_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(hr)) RaiseSys(hr);

        Var result;
        EXCEPINFO ex = {};
        UINT argErr = 0;
        hr = disp_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                           flags == DISPATCH_PROPERTYPUT ? nullptr : &result.v, &ex, &argErr);
        // The deferred fill-in runs first because the fields may still be empty. All three BSTRs
        // are freed. A non-empty description wins; otherwise the scode is raised if it is a
        // failure code, else DISP_E_EXCEPTION itself.
        if (hr == DISP_E_EXCEPTION) {
            if (ex.pfnDeferredFillIn) ex.pfnDeferredFillIn(&ex);
            std::wstring description = TakeBstr(ex.bstrDescription);
            TakeBstr(ex.bstrSource);
            TakeBstr(ex.bstrHelpFile);
            if (!description.empty()) throw EOleException(description);
            RaiseSys(FAILED(ex.scode) ? ex.scode : DISP_E_EXCEPTION);
        }
        if (FAILED(hr)) RaiseSys(hr);
        return FromVariant(result.v);
    }

    IDispatch* disp_;
};

class ComAutomationFactory : public AutomationFactory {
public:
    // Each failed step raises its own HRESULT text, and a success with no pointer is reported as
    // E_NOINTERFACE. The returned wrapper takes over the reference from CoCreateInstance.
    std::shared_ptr<AutomationObject> CreateOleObject(const std::wstring& progId) override {
        CLSID clsid;
        HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
        if (FAILED(hr)) RaiseSys(hr);
        IDispatch* disp = nullptr;
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&disp));
        if (FAILED(hr)) RaiseSys(hr);
        if (!disp) RaiseSys(E_NOINTERFACE);
        return std::make_shared<ComAutomationObject>(disp);
    }
};

// The single factory given to SetAutomationFactory. gPrevious keeps the factory it replaced so
// uninstalling can put it back, and gInstalled makes repeated install or uninstall calls do
// nothing.
ComAutomationFactory gComFactory;
AutomationFactory* gPrevious = nullptr;
bool gInstalled = false;
// True only when CoInitializeEx returned S_OK or S_FALSE. A failure such as RPC_E_CHANGED_MODE
// leaves it false, so no unbalanced CoUninitialize follows.
bool gComInitialized = false;

}  // namespace

// Tries the names table before the system's message text, and falls back to "Automation error"
// when neither has text. For example, E_FAIL gives "Unspecified error (0x80004005)".
std::wstring ComErrorText(long code) {
    const HRESULT hr = static_cast<HRESULT>(code);
    std::wstring text = tk::SystemErrorText(hr, kHrNames, tk::SystemErrorTextOrder::TableFirst);
    if (text.empty()) text = L"Automation error";
    wchar_t hex[32];
    // The cast through DWORD prints the HRESULT's 32-bit pattern, so a negative code shows as
    // 0x8... and not with a minus sign.
    std::swprintf(hex, sizeof hex / sizeof hex[0], L" (0x%08lX)", static_cast<unsigned long>(static_cast<DWORD>(hr)));
    return text + hex;
}

// A second call returns at once, so COM is initialised and the factory replaced at most once until
// uninstalled.
void InstallComAutomation() {
    if (gInstalled) return;
    // S_FALSE (already initialised on this thread) still has to be balanced by CoUninitialize.
    gComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    gPrevious = SetAutomationFactory(&gComFactory);
    gInstalled = true;
}

// The factory is restored before COM is uninitialised on this thread.
void UninstallComAutomation() {
    if (!gInstalled) return;
    SetAutomationFactory(gPrevious);
    gPrevious = nullptr;
    gInstalled = false;
    if (gComInitialized) CoUninitialize();
    gComInitialized = false;
}
