#pragma once
// A stored action list or profile: its descriptive properties, its format
// version and the user's lock.
#include <cstdint>

#include "GfmFileProperties.h"

class GBuffer;

class GmMutator : public GfmFileProperties {
public:
    static constexpr int32_t kKindActionList = 1;
    static constexpr int32_t kKindProfile = 2;

    virtual int32_t GetKind() const = 0;
    virtual void SetAuthor(const GString& author) = 0;
    virtual void SetCompany(const GString& company) = 0;
    virtual void SetVersion(int32_t major, int32_t minor) = 0;
    // (-1, -1) for an invalid object.
    virtual void GetVersion(int32_t& major, int32_t& minor) const = 0;
    virtual bool IsLocked() const = 0;
    virtual int32_t GetLockMode() const = 0;
    virtual void SetLockMode(int32_t mode) = 0;
    // An empty password keeps the one in force.
    virtual void SetPassword(const GBuffer& password) = 0;
    // True when not locked.
    virtual bool CheckPassword(const GBuffer& password) const = 0;
};
