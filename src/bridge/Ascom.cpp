#include "bridge/Ascom.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

bool IsAssigned(const TVariant& Value) {
    return !std::holds_alternative<std::monostate>(Value);
}

TAscomTelescope::TAscomTelescope(const std::wstring& ID, bool Connect) : FTelescopeID(ID) {
    if (!Connect) return;
    try {
        ConnectToScopeDriver(ID);
    } catch (...) {
        // A half-built object never reaches its destructor: let go of a driver that was
        // created but failed to connect before the error moves on.
        try {
            DisconnectFromScopeDriver();
        } catch (...) {
        }
        throw;
    }
}

TAscomTelescope::~TAscomTelescope() {
    try {
        DisconnectFromScopeDriver();
    } catch (...) {
        // The object goes away regardless; a driver that fails to disconnect is released anyway.
    }
}

void TAscomTelescope::ConnectToScopeDriver(const std::wstring& ID) {
    DisconnectFromScopeDriver();
    FTelescopeID = ID;
    if (ID.empty()) return;
    try {
        FScopeDriver = GetAutomationFactory()->CreateOleObject(ID);
        FScopeDriver->Put(L"Connected", true);
    } catch (const EOleException& e) {
        // The message box runs a nested message loop whose timer and socket events may replace
        // the driver; only the refusing one is let go afterwards.
        std::shared_ptr<AutomationObject> refused = FScopeDriver;
        tk::GetPlatform().ShowMessage(e.Message());
        if (refused && FScopeDriver == refused) DisconnectFromScopeDriver();
    }
}

void TAscomTelescope::DisconnectFromScopeDriver() {
    if (!FScopeDriver) return;
    // The driver is released even when it fails to disconnect, so that a broken driver can be
    // replaced by a new connect; the failure still reaches the caller.
    std::shared_ptr<AutomationObject> driver = std::move(FScopeDriver);
    driver->Put(L"Connected", false);
}

// The guarded operations make their calls on the object that passed the guard, holding their
// own reference: a modal box elsewhere may release FScopeDriver from a nested message loop
// while a call is under way.
std::shared_ptr<AutomationObject> TAscomTelescope::GuardedDriver() {
    if (!FScopeDriver) throw EVariantInvalidOpError(L"Invalid variant operation");
    std::shared_ptr<AutomationObject> driver = FScopeDriver;
    return VariantToBool(driver->Get(L"Connected")) ? driver : nullptr;
}

bool TAscomTelescope::GetConnected() {
    if (!FScopeDriver) return false;
    std::shared_ptr<AutomationObject> driver = FScopeDriver;
    return VariantToBool(driver->Get(L"Connected"));
}

void TAscomTelescope::SetConnected(bool Value) {
    DisconnectFromScopeDriver();
    if (Value) ConnectToScopeDriver(FTelescopeID);
}

double TAscomTelescope::GetDeclination() {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return 0.0;
    return VariantToDouble(driver->Get(L"Declination"));
}

double TAscomTelescope::GetRightAscension() {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return 0.0;
    return VariantToDouble(driver->Get(L"RightAscension"));
}

bool TAscomTelescope::GetTrackingEnabled() {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return false;
    return VariantToBool(driver->Get(L"Tracking"));
}

void TAscomTelescope::SetTrackingEnabled(bool Value) {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return;
    if (VariantToBool(driver->Get(L"CanSetTracking"))) driver->Put(L"Tracking", Value);
}

void TAscomTelescope::ChooseTelescopeDialog(bool Connect) {
    {
        // Leaving this block releases the chooser, also when it failed.
        std::shared_ptr<AutomationObject> chooser = GetAutomationFactory()->CreateOleObject(L"DriverHelper.Chooser");
        chooser->Put(L"DeviceType", std::wstring(L"Telescope"));
        FTelescopeID = VariantToString(chooser->Call(L"Choose", {}));
    }
    if (FTelescopeID.empty()) {
        tk::GetPlatform().MessageDlg(L"No telescope selected!", tk::MsgDlgType::Warning, tk::mbOK, tk::mbOK);
        DisconnectFromScopeDriver();
    } else if (Connect) {
        ConnectToScopeDriver(FTelescopeID);
    }
}

bool TAscomTelescope::CanSlewAsync() {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return false;
    return VariantToBool(driver->Get(L"CanSlewAsync"));
}

bool TAscomTelescope::CanSync() {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return false;
    return VariantToBool(driver->Get(L"CanSync"));
}

bool TAscomTelescope::SlewTo(double RA, double Dec) {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return false;
    driver->Call(L"SlewToCoordinatesAsync", {RA, Dec});
    return true;
}

bool TAscomTelescope::SyncTo(double RA, double Dec) {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return false;
    driver->Call(L"SyncToCoordinates", {RA, Dec});
    return true;
}

bool TAscomTelescope::IsSlewing() {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return false;
    return VariantToBool(driver->Get(L"Slewing"));
}

void TAscomTelescope::AbortSlew() {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return;
    driver->Call(L"AbortSlew", {});
}

void TAscomTelescope::UnPark() {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return;
    driver->Call(L"unpark", {});
}

bool TAscomTelescope::AtPark() {
    std::shared_ptr<AutomationObject> driver = GuardedDriver();
    if (!driver) return false;
    return VariantToBool(driver->Get(L"atPark"));
}
