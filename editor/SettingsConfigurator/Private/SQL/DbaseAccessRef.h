#pragma once
// The settings connection shared by the SQL configurator and every
// collection, setting and group below it: the last reference deletes the
// connection, after dropping its items cache (which writes nothing then).
#include <cstdint>

#include "DbaseAccess.h"
#include "ItemsCache.h"

namespace SettingsConfigurator {

class CDbaseAccessRef {
public:
    CDbaseAccessRef() = default;
    // Takes ownership of the connection.
    explicit CDbaseAccessRef(KvelDbaseLayer::CDbaseAccess* access)
        : fAccess(access), fCount(access != nullptr ? new int32_t(1) : nullptr) {}
    CDbaseAccessRef(const CDbaseAccessRef& other) : fAccess(other.fAccess), fCount(other.fCount) {
        if (fCount != nullptr) ++*fCount;
    }
    CDbaseAccessRef& operator=(const CDbaseAccessRef& other) {
        if (other.fAccess == fAccess) return *this;
        CDbaseAccessRef copy(other);
        std::swap(fAccess, copy.fAccess);
        std::swap(fCount, copy.fCount);
        return *this;
    }
    ~CDbaseAccessRef() { Release(); }

    void Release() {
        if (fCount != nullptr && --*fCount <= 0) {
            ForgetItemsCache(fAccess);
            delete fAccess;
            delete fCount;
        }
        fAccess = nullptr;
        fCount = nullptr;
    }
    KvelDbaseLayer::CDbaseAccess* Get() const { return fAccess; }
    KvelDbaseLayer::CDbaseAccess* operator->() const { return fAccess; }
    explicit operator bool() const { return fAccess != nullptr; }
    int32_t GetCount() const { return fCount != nullptr ? *fCount : 0; }

private:
    KvelDbaseLayer::CDbaseAccess* fAccess = nullptr;
    int32_t* fCount = nullptr;
};

}  // namespace SettingsConfigurator
