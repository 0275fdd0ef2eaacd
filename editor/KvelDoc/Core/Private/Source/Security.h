#pragma once
// A document's security settings: its passwords, the kind of encryption to
// write and the permission word its actions are checked against.
#include <cstdint>

#include "Flags.h"
#include "Uni16String.h"

namespace KvelDoc {

class Security {
public:
    enum Permission : uint32_t {
        kTrackChanges = 0x4,
        kWrite = 0x10,
        kOwnerRights = 0x2000,
        kAllPermissions = 0xFFFFFFFF
    };
    using Permissions = KvelSys::Core::Flags<Permission>;
    enum : int32_t { kOwnerPassword = 0, kUserPassword = 1 };

    // The process-wide default permission word (initially 0x3f5e).
    static Permissions GetDefaultPermissions();
    static void SetDefaultPermissions(Permissions permissions);

    Security() : fPermissions(GetDefaultPermissions()) {}

    // Empty for any index but the two.
    KvelSys::Core::uni16string GetPassword(int32_t index) const;
    // Any other index changes nothing.
    void SetPassword(int32_t index, const KvelSys::Core::uni16string& password);

    KvelSys::Core::uni16string fUserPassword;
    int32_t fEncryption = 0;
    KvelSys::Core::uni16string fOwnerPassword;
    Permissions fPermissions;
};

}  // namespace KvelDoc
