/*
 * Sends a model's change, update and destruction messages to its listeners, and orders typed text
 * against models through a formatter.
 */
#include "KvelUIModel.h"

namespace KvelUI {

// The subclass part is already destroyed here, so listeners may drop their pointer but must not
// read the model's content.
KvelUIModel::~KvelUIModel() { BroadcastMessage(kModelDestroyed); }

bool KvelUIModel::Changed() {
    // Update comes first so that listeners see the refreshed state.
    Update();
    return BroadcastMessage(kModelChanged);
}

bool KvelUIModel::BroadcastBeginUpdate() { return BroadcastMessage(kModelBeginUpdate); }

bool KvelUIModel::BroadcastEndUpdate() { return BroadcastMessage(kModelEndUpdate); }

KvelUIDefaultModelMatcher::KvelUIDefaultModelMatcher(KvelUIModelFormatter* formatter, uint32_t flags)
    : fFormatter(formatter), fFlags(flags) {}

KvelUIDefaultModelMatcher::~KvelUIDefaultModelMatcher() { delete fFormatter; }

// Mirrors ModelLess with the arguments swapped; when both return false, text and row count as
// equal.
bool KvelUIDefaultModelMatcher::TextLess(const KvelSys::Core::uni16string& text, KvelUIModel* model) {
    if (!fFormatter) return false;
    const KvelSys::Core::uni16string formatted = fFormatter->Format(model);
    return KvelSys::Core::CompareUni16(text.c_str(), formatted.c_str(), fFlags) == 1;
}

bool KvelUIDefaultModelMatcher::ModelLess(KvelUIModel* model, const KvelSys::Core::uni16string& text) {
    if (!fFormatter) return false;
    const KvelSys::Core::uni16string formatted = fFormatter->Format(model);
    return KvelSys::Core::CompareUni16(formatted.c_str(), text.c_str(), fFlags) == 1;
}

}  // namespace KvelUI
