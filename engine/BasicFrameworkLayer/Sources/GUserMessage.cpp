#include "GUserMessage.h"

#include <atomic>
#include <mutex>

namespace {

// Engine operations on any thread may ask, so the first-use creation is
// locked; replacing the instance is the host's business at start-up and
// shut-down, while nothing is asking.
std::atomic<GUserMessage*> gUserMessage{nullptr};
std::mutex gInstanceLock;

}  // namespace

bool GUserMessage::AskOkCancel(const GString& title, const GString& text) { return true; }

void GUserMessage::ShowAlert(const GString& title, const GString& text) {}

void GUserMessage::ShowMessage(const GString& title, const GString& text) {}

bool GUserMessage::AskOkCancelAlert(const GString& title, const GString& text) { return true; }

bool GUserMessage::AskYesNo(const GString& title, const GString& text) { return true; }

GUserMessage::~GUserMessage() = default;

GUserMessage* GUserMessage::Instance() {
    GUserMessage* instance = gUserMessage.load(std::memory_order_acquire);
    if (instance) return instance;
    std::lock_guard<std::mutex> guard(gInstanceLock);
    instance = gUserMessage.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new GUserMessage();
        gUserMessage.store(instance, std::memory_order_release);
    }
    return instance;
}

void GUserMessage::SetInstance(GUserMessage* message) {
    GUserMessage* old;
    {
        std::lock_guard<std::mutex> guard(gInstanceLock);
        old = gUserMessage.exchange(message, std::memory_order_acq_rel);
    }
    if (old != message) delete old;
}
