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

GOVCheckNChannel::GOVCheckNChannel() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
}

GOVCheckNChannel::GOVCheckNChannel(const GOVCheckNChannel& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVCheckNChannel::Register() { GOVRegistry::RegisterPrototype(new GOVCheckNChannel()); }

GOVisitorBase* GOVCheckNChannel::Clone() const { return new GOVCheckNChannel(*this); }

void GOVCheckNChannel::GetName(GString& out) const { GStringTable::GetString(kGOVNChannelName, out); }

void GOVCheckNChannel::SetUpMessages() { SetMessage(kGOVNChannelMessage); }

void GOVCheckNChannel::CheckColorSpace(GOColorSpaceResource* space) {
    GODeviceNSpace* deviceN = GOVDeviceNSupport::DeviceNBehind(space, false);
    if (!deviceN || !deviceN->HasNonTrivialProcess()) return;
    LogHit();
    SetFailed();
}

void GOVCheckNChannel::LogPath(GOPath* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVDeviceNSupport::SpacesOf(object);
    for (int32_t i = 0; i < spaces.Count(); ++i) CheckColorSpace(spaces[i]);
}

void GOVCheckNChannel::LogText(GOText* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVDeviceNSupport::SpacesOf(object);
    for (int32_t i = 0; i < spaces.Count(); ++i) CheckColorSpace(spaces[i]);
}

void GOVCheckNChannel::LogImageInterface(GOImageInterface* object) {
    CheckColorSpace(GOVDeviceNSupport::SpaceOf(object));
}

void GOVCheckNChannel::LogShading(GOShading* object) { CheckColorSpace(GOVDeviceNSupport::SpaceOf(object)); }
