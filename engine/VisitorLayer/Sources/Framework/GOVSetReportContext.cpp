/*
 * Sets or ends the context message in the configuration store of the current report database. Both
 * steps do their work in PrepareConfiguration, through one shared helper, and differ only in the
 * number they store.
 */
#include "GOVSetReportContext.h"

#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GrReportDatabase.h"

namespace {

constexpr int32_t kGOVSetReportContextName = 433165;
constexpr int32_t kGOVResetReportContextName = 433170;

void GOVReportContextRegister() {
    GOVRegistry::RegisterPrototype(new GOVSetReportContext(GOVSetReportContext::kPlainContext));
    GOVRegistry::RegisterPrototype(new GOVResetReportContext());
}

// With no current database the call does nothing, and the message is not kept for a later one.
void GOVReportContextStore(int32_t message) {
    if (GrReportDatabase* database = GrReportDatabase::GetCurrent())
        database->GetConfigurationStore().SetExtensionID(message);
}

}  // namespace

GOVReportContextStep::GOVReportContextStep() : fHandler(this) { SetGroupingClass(kGroupAnywhere); }

// The handler is built for this object instead of being copied, because a copied one would still
// refer to the source step, which may be destroyed before its clone.
GOVReportContextStep::GOVReportContextStep(const GOVReportContextStep& other)
    : GOVisitorBase(other), fStrategy(other.fStrategy), fHandler(this) {}

GOVReportContextStep::~GOVReportContextStep() = default;

GOVSetReportContext::GOVSetReportContext(int32_t contextMessage) : fContextMessage(contextMessage) {
    SetIdentityNumber(kIdentity);
}

void GOVSetReportContext::GetName(GString& out) const { GStringTable::GetString(kGOVSetReportContextName, out); }

// Key 0 must stay the same here and in LoadParameters.
void GOVSetReportContext::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fContextMessage); }

void GOVSetReportContext::LoadParameters(const GOValueDict& stored) { stored.GetLong(0, fContextMessage); }

void GOVSetReportContext::PrepareConfiguration() { GOVReportContextStore(fContextMessage); }

GOVRegistrationBlock* GOVSetReportContext::MakeRegistration() {
    return new GOVRegistrationBlock(GOVReportContextRegister, nullptr);
}

GOVResetReportContext::GOVResetReportContext() { SetIdentityNumber(kIdentity); }

void GOVResetReportContext::GetName(GString& out) const { GStringTable::GetString(kGOVResetReportContextName, out); }

// The value -1 stands for no context and replaces whichever message was set before.
void GOVResetReportContext::PrepareConfiguration() { GOVReportContextStore(-1); }
