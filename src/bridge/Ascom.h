#pragma once
// The program's only link to the mount: one ASCOM telescope driver held as a late-bound
// automation object, created from the driver's ProgID.
#include <memory>
#include <string>

#include "bridge/Automation.h"

class TAscomTelescope {
public:
    TAscomTelescope(const std::wstring& ID, bool Connect);
    ~TAscomTelescope();  // disconnects the driver
    TAscomTelescope(const TAscomTelescope&) = delete;
    TAscomTelescope& operator=(const TAscomTelescope&) = delete;

    void ConnectToScopeDriver(const std::wstring& ID);
    void DisconnectFromScopeDriver();

    bool GetConnected();
    void SetConnected(bool Value);
    double GetDeclination();     // degrees
    double GetRightAscension();  // hours
    bool GetTrackingEnabled();
    void SetTrackingEnabled(bool Value);
    const std::wstring& TelescopeID() const { return FTelescopeID; }

    void ChooseTelescopeDialog(bool Connect);
    bool CanSlewAsync();
    bool CanSync();
    bool SlewTo(double RA, double Dec);
    bool SyncTo(double RA, double Dec);
    bool IsSlewing();
    void AbortSlew();
    void UnPark();
    bool AtPark();

    // Whether a driver object is held.
    bool HasDriver() const { return FScopeDriver != nullptr; }

private:
    // The driver object when it reports Connected, else null; raises EVariantInvalidOpError when
    // no driver object is held.
    std::shared_ptr<AutomationObject> GuardedDriver();
    std::shared_ptr<AutomationObject> FScopeDriver;
    std::wstring FTelescopeID;
};

// True when Value holds anything (an empty variant is the only unassigned one).
bool IsAssigned(const TVariant& Value);
