#include "PWin32AccessRights.h"

#include <cerrno>
#include <string>

#include "GException.h"
#include "GPathName.h"
#include "PWin32FileImp.h"
#include "PWin32SystemException.h"
#include "platform/PlatformAccess.h"

namespace {

constexpr int32_t kCopyingPermissionsContext = 40077;
constexpr int32_t kAllTrusteeBits = 1 | 2 | 4;

void CheckAccessCall(int error) { PWin32FileImp::ThrowIfError(error); }

uint32_t RightsOf(bool read, bool write, bool execute) {
    return (read ? ovplatform::kAccessRead : 0u) | (write ? ovplatform::kAccessWrite : 0u) |
           (execute ? ovplatform::kAccessExecute : 0u);
}

}  // namespace

void PWin32SetAccessRights(const GPathName& path, int32_t trustees, bool read, bool write, bool execute) {
    GExceptionContextScope context(path);
    const std::string text = PWin32FileImp::PlatformText(path);
    const uint32_t rights = RightsOf(read, write, execute);
    if (trustees & kAccessTrusteeOwner) CheckAccessCall(ovplatform::SetAccessRights(text, ovplatform::AccessTrustee::Owner, rights));
    if (trustees & kAccessTrusteeCurrentUser)
        CheckAccessCall(ovplatform::SetAccessRights(text, ovplatform::AccessTrustee::CurrentUser, rights));
    // All three: the owner was given the rights above, and the current user
    // is one of everyone, so an entry of its own would change nothing.
    if ((trustees & kAllTrusteeBits) == kAllTrusteeBits)
        CheckAccessCall(ovplatform::SetAccessRights(text, ovplatform::AccessTrustee::Everyone, rights));
}

void PWin32GetAccessRights(const GPathName& path, int32_t trustee, bool* read, bool* write, bool* execute) {
    GExceptionContextScope context(path);
    ovplatform::AccessTrustee which;
    switch (trustee) {
        case kAccessTrusteeOwner:
            which = ovplatform::AccessTrustee::Owner;
            break;
        case kAccessTrusteeEveryone:
            which = ovplatform::AccessTrustee::Everyone;
            break;
        case kAccessTrusteeCurrentUser:
            which = ovplatform::AccessTrustee::CurrentUser;
            break;
        default:
            throw PWin32SystemException(EINVAL);
    }
    uint32_t rights = 0;
    CheckAccessCall(ovplatform::GetAccessRights(PWin32FileImp::PlatformText(path), which, rights));
    if (read) *read = (rights & ovplatform::kAccessRead) != 0;
    if (write) *write = (rights & ovplatform::kAccessWrite) != 0;
    if (execute) *execute = (rights & ovplatform::kAccessExecute) != 0;
}

void PWin32CopyAccessRights(const GPathName& source, const GPathName& target) {
    GExceptionContextScope context(kCopyingPermissionsContext, source, target);
    CheckAccessCall(ovplatform::CopyAccessRights(PWin32FileImp::PlatformText(source), PWin32FileImp::PlatformText(target)));
}
