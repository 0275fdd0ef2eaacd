#pragma once
// What the start-up hands to the library's initialisation: where the
// resources are, the product's identity and the folders the library may use.
// It lives for the duration of the start-up only.
#include "GAutoPtr.h"
#include "GPathName.h"

class GPrProductInfo;
class GPrResourceLocation;

class GPrInitializeInfo {
public:
    GPrInitializeInfo();
    GPrInitializeInfo(const GPrInitializeInfo&) = delete;
    GPrInitializeInfo& operator=(const GPrInitializeInfo&) = delete;
    virtual ~GPrInitializeInfo();
    // Each made empty on the first call.
    virtual GPrResourceLocation* GetResourceLocation();
    virtual GPrProductInfo* GetProductInfo();

    // When set, the library's temporary folder is made inside it instead of
    // inside the engine's temporary folder.
    void SetTempBase(const GPathName& folder) { fTempBase = folder; }
    const GPathName& GetTempBase() const { return fTempBase; }
    // The default parent of "Resources" and the network services' folder
    // when no network folder is given.
    void SetApplicationFolder(const GPathName& folder) { fApplicationFolder = folder; }
    const GPathName& GetApplicationFolder() const { return fApplicationFolder; }
    void SetNetworkFolder(const GPathName& folder) { fNetworkFolder = folder; }
    const GPathName& GetNetworkFolder() const { return fNetworkFolder; }

private:
    GPathName fTempBase;
    GAutoPtr<GPrResourceLocation> fResourceLocation;
    GAutoPtr<GPrProductInfo> fProductInfo;
    GPathName fApplicationFolder;
    GPathName fNetworkFolder;
};
