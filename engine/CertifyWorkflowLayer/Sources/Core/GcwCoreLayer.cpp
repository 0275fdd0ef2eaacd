#include "GcwCoreLayer.h"

#include <memory>

#include "GPlatformEncoding.h"
#include "GStringTable.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwSharedEditingInterface.h"
#include "GcwStrings.h"
#include "GflFlavorData.h"
#include "GmProfile.h"
#include "GUTF8Encoding.h"
#include "VP2HistoryXMP.h"
#include "VP2LangAlt.h"
#include "VP2Root.h"

namespace {
int32_t gcwCoreLayerStarts = 0;
int32_t gcwSharedCount = 0;
std::unique_ptr<GcwCoreLayer> gcwCoreLayer;
}  // namespace

bool GcwContactInfo::operator==(const GcwContactInfo& other) const {
    return name == other.name && company == other.company && street == other.street && city == other.city &&
           state == other.state && country == other.country && phone == other.phone && fax == other.fax &&
           email == other.email && message == other.message && postalCode == other.postalCode;
}

GcwApplicationInfo GcwOwnApplicationInfo() {
    GcwApplicationInfo info;
    info.name = GStringTable::GetString(2000000);
    info.product = GStringTable::GetString(2000002);
    if (const GflFlavorData* flavor = GflFlavorData::GetFlavorData()) {
        info.identifier = GString(flavor->GetIdentifierName(), GPlatformEncoding::Default());
        info.version = GString(flavor->GetMajorVersion());
        if (flavor->GetUpdateNumber() > 0) {
            info.version += GString(".");
            info.version += GString(flavor->GetUpdateNumber());
        }
        info.longVersion = flavor->GetVersionText();
    }
    return info;
}

GcwCoreLayer::GcwCoreLayer() : fMachine(GcwMachineInfo::Get()), fApplication(GcwOwnApplicationInfo()) {
    VP2::Toolkit::Start();
    // The version-2 history's sessions name the workflow's own application.
    const GEncoding* utf8 = GUTF8Encoding::Instance();
    VP2::Root::SetApplicationId(fApplication.identifier.ToStdString(utf8));
    VP2::Root::SetApplicationVersion(fApplication.version.ToStdString(utf8));
    VP2::Root::ApplicationDescription() = VP2::LangAlt();
    VP2::Root::ApplicationDescription().SetDefaultText(fApplication.GetDisplayText().ToStdString(utf8));
}

GcwCoreLayer::~GcwCoreLayer() {
    VP2::Root::ClearApplicationIdentity();
    VP2::Toolkit::Stop();
}

void GcwCoreLayer::SetMachineIdentity(const GString& userName, const GString& hostName, const GString& address) {
    fMachine.userName = userName;
    fMachine.hostName = hostName;
    fMachine.address = address;
    Notify(kMachineIdentityChanged);
}

void GcwCoreLayer::SetContact(const GcwContactInfo& contact) {
    fContact = contact;
    Notify(kContactChanged);
}

GcwCoreLayer* GetCoreLayer() { return gcwCoreLayer.get(); }

bool GcwCoreLayerStart() {
    if (gcwCoreLayerStarts > 0) {
        ++gcwCoreLayerStarts;
        return true;
    }
    GcwRaiseSharedCount();
    if (!GmInitializeMutatorLayer()) {
        GcwLowerSharedCount();
        return false;
    }
    gcwCoreLayer.reset(new GcwCoreLayer());
    GcwRegisterStrings();
    ++gcwCoreLayerStarts;
    return true;
}

void GcwCoreLayerStop() {
    if (gcwCoreLayerStarts == 0) return;
    if (--gcwCoreLayerStarts > 0) return;
    gcwCoreLayer.reset();
    GmTerminateMutatorLayer();
    GcwLowerSharedCount();
}

void GcwRaiseSharedCount() { ++gcwSharedCount; }

void GcwLowerSharedCount() {
    if (gcwSharedCount == 0 || --gcwSharedCount > 0) return;
    SetSharedEditing(nullptr);
    SetCertifyWorkflow(nullptr);
    GcwMachineInfo::Forget();
}
