#pragma once
// The settings of one save, built on the caller's stack. The passwords and
// the security settings are owned copies, absent until set.
#include <cstdint>

#include "GPathName.h"

class GADocSecuritySettings;
class GBuffer;

class GADocSaveParams {
public:
    static constexpr uint32_t kMergeEqualObjects = 1;
    static constexpr uint32_t kIncremental = 2;
    static constexpr uint32_t kLinearized = 4;

    explicit GADocSaveParams(uint32_t flags);
    GADocSaveParams(uint32_t flags, const GPathName& path, int32_t major, int32_t minor);
    GADocSaveParams(const GADocSaveParams& other);
    GADocSaveParams& operator=(const GADocSaveParams& other);
    ~GADocSaveParams();

    const GPathName& GetPath() const { return fPath; }
    void SetPath(const GPathName& path) { fPath = path; }
    uint32_t GetFlags() const { return fFlags; }
    void SetMergeEqualObjects(bool merge);
    void SetIncremental(bool incremental);

    // The PDF version of the saved file; 0.0 for none.
    void GetVersion(int32_t& major, int32_t& minor) const;
    void SetVersion(int32_t major, int32_t minor);

    void SetUserPassword(const GBuffer& password);
    void SetOwnerPassword(const GBuffer& password);
    const GBuffer* GetUserPassword() const { return fUserPassword; }
    const GBuffer* GetOwnerPassword() const { return fOwnerPassword; }
    void SetSecuritySettings(const GADocSecuritySettings& settings);
    const GADocSecuritySettings* GetSecuritySettings() const { return fSecurity; }

    // The document's pending passwords and security are not applied.
    bool GetNoSecurity() const { return fNoSecurity != 0; }
    void SetNoSecurity(bool noSecurity) { fNoSecurity = noSecurity ? 1 : 0; }

    // An incremental update was asked for and the save changes no password
    // and no security.
    bool IsIncremental() const;

private:
    void CopyOwned(const GADocSaveParams& other);
    void FreeOwned();

    GPathName fPath;
    uint32_t fFlags;
    int32_t fMajor;
    int32_t fMinor;
    GBuffer* fOwnerPassword;
    GBuffer* fUserPassword;
    GADocSecuritySettings* fSecurity;
    uint8_t fNoSecurity;
};
