/*
 * Stamps the open-files and post events with their fixed codes and holds the event destructors.
 */
#include "KvelUIEvent.h"

namespace KvelUI {

KvelUIEvent::~KvelUIEvent() = default;

KvelUIKeyboardEvent::~KvelUIKeyboardEvent() = default;

KvelUIOpenFilesEvent::KvelUIOpenFilesEvent(const std::vector<KvelSys::FileSpec>& files)
    : KvelUIEvent(FourCharCode("opnf")), fFiles(files) {}

KvelUIOpenFilesEvent::~KvelUIOpenFilesEvent() = default;

KvelUIPostEvent::KvelUIPostEvent(KvelUIEvent* payload, const KvelUIEventAction& action)
    : KvelUIEvent(FourCharCode("pste")), fPayload(payload), fAction(action) {}

// The payload must come from new and have no other owner; null is harmless.
KvelUIPostEvent::~KvelUIPostEvent() { delete fPayload; }

}  // namespace KvelUI
