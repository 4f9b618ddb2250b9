#pragma once
// Bare late-bound calls into a telescope driver, as the floors make them: the member's name looked
// up with GetIDsOfNames at every call, reads as method-or-property-get, writes as property-put
// with the named argument, method arguments last first with doubles by reference. No wrapper
// objects, variants of our own or exceptions: what any program that drives the mount must do.
#include <windows.h>
#include <oleauto.h>

namespace bench {

inline HRESULT LateBoundInvoke(IDispatch* d, const wchar_t* name, WORD flags, DISPPARAMS& params, VARIANT* result) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    EXCEPINFO exception{};
    UINT argError = 0;
    hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &argError);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
}

// A property read as a VARIANT of type vt; false when the call or the conversion fails.
inline bool ReadProperty(IDispatch* d, const wchar_t* name, VARTYPE vt, VARIANT& value) {
    DISPPARAMS none{};
    VariantInit(&value);
    if (FAILED(LateBoundInvoke(d, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, &value))) return false;
    if (value.vt == vt) return true;
    return SUCCEEDED(VariantChangeType(&value, &value, 0, vt));
}

// A Boolean property; false also when it cannot be read.
inline bool ReadBool(IDispatch* d, const wchar_t* name) {
    VARIANT v;
    const bool known = ReadProperty(d, name, VT_BOOL, v) && v.boolVal != VARIANT_FALSE;
    VariantClear(&v);
    return known;
}

inline double ReadDouble(IDispatch* d, const wchar_t* name) {
    VARIANT v;
    const double value = ReadProperty(d, name, VT_R8, v) ? v.dblVal : 0.0;
    VariantClear(&v);
    return value;
}

inline HRESULT WriteBool(IDispatch* d, const wchar_t* name, bool value) {
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BOOL;
    arg.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&arg, &named, 1, 1};
    return LateBoundInvoke(d, name, DISPATCH_PROPERTYPUT, params, nullptr);
}

// A method of two doubles (right ascension and declination), both passed by reference.
inline HRESULT CallWithCoordinates(IDispatch* d, const wchar_t* name, double first, double second) {
    VARIANT args[2];
    args[0].vt = VT_BYREF | VT_R8;
    args[0].pdblVal = &second;
    args[1].vt = VT_BYREF | VT_R8;
    args[1].pdblVal = &first;
    DISPPARAMS params{args, nullptr, 2, 0};
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = LateBoundInvoke(d, name, DISPATCH_METHOD, params, &result);
    VariantClear(&result);
    return hr;
}

// Creates the driver from its ProgID (in-process or local server) and connects it; null when it
// cannot. COM must be started on the calling thread.
inline IDispatch* ConnectDriver(const wchar_t* progId) {
    CLSID clsid;
    IDispatch* d = nullptr;
    if (FAILED(CLSIDFromProgID(progId, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&d))) ||
        !d)
        return nullptr;
    if (FAILED(WriteBool(d, L"Connected", true))) {
        d->Release();
        return nullptr;
    }
    return d;
}

}  // namespace bench
