#pragma once
// Late-bound automation, as the mount driver and the driver chooser are reached: an object is
// created from its ProgID and every member is looked up by name at each call. The Windows layer
// implements this over COM IDispatch; tests use a scripted fake.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// An automation value: empty, Boolean, 32-bit integer, double or string.
using TVariant = std::variant<std::monostate, bool, int32_t, double, std::wstring>;

// Converts a result to the type a caller expects; raises EVariantInvalidOpError when it cannot.
bool VariantToBool(const TVariant& v);
double VariantToDouble(const TVariant& v);
std::wstring VariantToString(const TVariant& v);

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    // Property read (invoked as method-or-property-get).
    virtual TVariant Get(const std::wstring& name) = 0;
    // Property write (property-put with the named argument).
    virtual void Put(const std::wstring& name, const TVariant& value) = 0;
    // Method call; doubles are passed by reference, as the driver expects.
    virtual TVariant Call(const std::wstring& name, const std::vector<TVariant>& args) = 0;
};

// Errors: EOleException when the object raised an error with its own message (the message is
// the object's text), EOleSysError for every other automation failure (unknown ProgID, unknown
// member, failed call).
class AutomationFactory {
public:
    virtual ~AutomationFactory() = default;
    // Creates the object as an in-process or local server.
    virtual std::shared_ptr<AutomationObject> CreateOleObject(const std::wstring& progId) = 0;
};

// The factory in use. Never null: until one is installed, every creation raises EOleSysError.
AutomationFactory* GetAutomationFactory();
// Installs factory (nullptr restores the default); returns the previous one (nullptr for the default).
AutomationFactory* SetAutomationFactory(AutomationFactory* factory);
