#pragma once
// Follows a document's signature events, so that the session manager knows
// after a save whether a signature is still pending, and which field's
// still-empty value the stamp of the saved session must leave out.
#include <memory>

#include "GADict.h"
#include "GADoc.h"
#include "GADocDigSignatureMessage.h"
#include "GNonCopyable.h"
#include "GOCachedFieldDict.h"
#include "GReceiver.h"

class GcwSignatureTracker : public GNonCopyable, public GReceiver<GADocDigSignatureMessage> {
public:
    explicit GcwSignatureTracker(const GADoc& document);
    ~GcwSignatureTracker() override;

    // A signature was prepared and its outcome has not arrived.
    bool IsPending() const { return fPending; }
    // The pending field when its value is still empty; else empty.
    GADict GetUnsignedPendingField();

    void Receive(int32_t id, const GADocDigSignatureMessage& message) override;

private:
    GADoc fDocument;
    bool fPending = false;
    std::unique_ptr<GOCachedFieldDict> fField;
};
