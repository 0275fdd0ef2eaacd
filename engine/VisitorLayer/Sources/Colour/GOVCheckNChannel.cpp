/*
 * Logs a hit and marks the check failed for a colour space that leads to a DeviceN space with a
 * non-trivial process part. The base class holds the visiting; this class supplies the test, the
 * texts and the prototype that is registered and cloned.
 */
#include "GOVCheckNChannel.h"

#include "GODeviceNSpace.h"
#include "GOTypeSet.h"
#include "GOVDeviceNSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVNChannelName = 433205;
constexpr int32_t kGOVNChannelMessage = 4309585;

}  // namespace

GOVCheckNChannel::GOVCheckNChannel() : GOVDeviceNSpaceCheck(kIdentity) {}

GOVCheckNChannel::GOVCheckNChannel(const GOVCheckNChannel& other) : GOVDeviceNSpaceCheck(other) {}

void GOVCheckNChannel::Register() { GOVRegistry::RegisterPrototype(new GOVCheckNChannel()); }

GOVisitorBase* GOVCheckNChannel::Clone() const { return new GOVCheckNChannel(*this); }

void GOVCheckNChannel::GetName(GString& out) const { GStringTable::GetString(kGOVNChannelName, out); }

void GOVCheckNChannel::SetUpMessages() { SetMessage(kGOVNChannelMessage); }

void GOVCheckNChannel::CheckColorSpace(GOColorSpaceResource* space) {
    GODeviceNSpace* deviceN = GOVDeviceNSupport::DeviceNBehind(space, false);
    // The null test must come first, since a space with no DeviceN behind it ends here.
    if (!deviceN || !deviceN->HasNonTrivialProcess()) return;
    LogHit();
    SetFailed();
}
