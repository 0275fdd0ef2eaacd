#include "GcwSignatureTracker.h"

#include "GAObjectImp.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GcwWorkflowSignature.h"

namespace {

typedef GONativeDigitalSignatureSupportImp Sig;
const int32_t kGcwTrackedSignals[] = {Sig::kWillPrepareSignal, Sig::kFieldAddedSignal, Sig::kSignedSignal,
                                      Sig::kSigningFailedSignal, Sig::kFieldRemovedSignal};

}  // namespace

GcwSignatureTracker::GcwSignatureTracker(const GADoc& document) : fDocument(document) {
    for (const int32_t id : kGcwTrackedSignals) Connect(id);
}

GcwSignatureTracker::~GcwSignatureTracker() {
    for (int32_t i = static_cast<int32_t>(sizeof kGcwTrackedSignals / sizeof kGcwTrackedSignals[0]) - 1; i >= 0; --i)
        Disconnect(kGcwTrackedSignals[i]);
    DisconnectAll();
}

GADict GcwSignatureTracker::GetUnsignedPendingField() {
    if (!fPending || !fField) return GADict();
    const GADict field = fField->Get();
    return field.IsValid() && GcwWorkflowSignature::IsSignatureValueEmpty(field) ? field : GADict();
}

void GcwSignatureTracker::Receive(int32_t id, const GADocDigSignatureMessage& message) {
    if (message.GetDoc().GetObjectImp() != fDocument.GetObjectImp()) return;
    const GADict& field = message.GetField();
    const bool isDict = field.IsValid() && field.GetType() == kGADict;
    switch (id) {
        case Sig::kWillPrepareSignal:
            fPending = true;
            fField.reset(isDict ? new GOCachedFieldDict(field) : nullptr);
            break;
        case Sig::kFieldAddedSignal:
            if (fPending && !fField && isDict) fField.reset(new GOCachedFieldDict(field));
            break;
        case Sig::kFieldRemovedSignal:
            if (fField && isDict && fField->Get().IsSameObject(field)) fField.reset();
            break;
        case Sig::kSignedSignal:
        case Sig::kSigningFailedSignal:
            fPending = false;
            fField.reset();
            break;
        default:
            break;
    }
}
