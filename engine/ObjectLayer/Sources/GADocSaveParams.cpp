#include "GADocSaveParams.h"

#include "GADocSecuritySettings.h"
#include "GBuffer.h"

GADocSaveParams::GADocSaveParams(uint32_t flags)
    : fFlags(flags),
      fMajor(0),
      fMinor(0),
      fOwnerPassword(nullptr),
      fUserPassword(nullptr),
      fSecurity(nullptr),
      fNoSecurity(0) {}

GADocSaveParams::GADocSaveParams(uint32_t flags, const GPathName& path, int32_t major, int32_t minor)
    : GADocSaveParams(flags) {
    fPath = path;
    fMajor = major;
    fMinor = minor;
}

GADocSaveParams::GADocSaveParams(const GADocSaveParams& other)
    : fPath(other.fPath),
      fFlags(other.fFlags),
      fMajor(other.fMajor),
      fMinor(other.fMinor),
      fOwnerPassword(nullptr),
      fUserPassword(nullptr),
      fSecurity(nullptr),
      fNoSecurity(other.fNoSecurity) {
    try {
        CopyOwned(other);
    } catch (...) {
        FreeOwned();
        throw;
    }
}

GADocSaveParams& GADocSaveParams::operator=(const GADocSaveParams& other) {
    if (this != &other) {
        GADocSaveParams copy(other);
        FreeOwned();
        fPath = copy.fPath;
        fFlags = copy.fFlags;
        fMajor = copy.fMajor;
        fMinor = copy.fMinor;
        fNoSecurity = copy.fNoSecurity;
        fOwnerPassword = copy.fOwnerPassword;
        fUserPassword = copy.fUserPassword;
        fSecurity = copy.fSecurity;
        copy.fOwnerPassword = nullptr;
        copy.fUserPassword = nullptr;
        copy.fSecurity = nullptr;
    }
    return *this;
}

GADocSaveParams::~GADocSaveParams() { FreeOwned(); }

void GADocSaveParams::CopyOwned(const GADocSaveParams& other) {
    if (other.fOwnerPassword) fOwnerPassword = new GBuffer(*other.fOwnerPassword);
    if (other.fUserPassword) fUserPassword = new GBuffer(*other.fUserPassword);
    if (other.fSecurity) fSecurity = new GADocSecuritySettings(*other.fSecurity);
}

void GADocSaveParams::FreeOwned() {
    delete fOwnerPassword;
    delete fUserPassword;
    delete fSecurity;
    fOwnerPassword = nullptr;
    fUserPassword = nullptr;
    fSecurity = nullptr;
}

void GADocSaveParams::SetMergeEqualObjects(bool merge) {
    fFlags = merge ? (fFlags | kMergeEqualObjects) : (fFlags & ~kMergeEqualObjects);
}

void GADocSaveParams::SetIncremental(bool incremental) {
    fFlags = incremental ? (fFlags | kIncremental) : (fFlags & ~kIncremental);
}

void GADocSaveParams::GetVersion(int32_t& major, int32_t& minor) const {
    major = fMajor;
    minor = fMinor;
}

void GADocSaveParams::SetVersion(int32_t major, int32_t minor) {
    fMajor = major;
    fMinor = minor;
}

namespace {

// Passwords are kept as owned copies: a buffer that only references the
// caller's bytes would not outlive them.
void StorePassword(GBuffer*& slot, const GBuffer& password) {
    if (slot)
        slot->Assign(password.Data(), password.Length());
    else
        slot = new GBuffer(password.Data(), password.Length());
}

}  // namespace

void GADocSaveParams::SetUserPassword(const GBuffer& password) { StorePassword(fUserPassword, password); }

void GADocSaveParams::SetOwnerPassword(const GBuffer& password) { StorePassword(fOwnerPassword, password); }

void GADocSaveParams::SetSecuritySettings(const GADocSecuritySettings& settings) {
    if (fSecurity)
        *fSecurity = settings;
    else
        fSecurity = new GADocSecuritySettings(settings);
}

bool GADocSaveParams::IsIncremental() const {
    return (fFlags & kIncremental) != 0 && !fUserPassword && !fOwnerPassword && (!fSecurity || fSecurity->IsEmpty());
}
