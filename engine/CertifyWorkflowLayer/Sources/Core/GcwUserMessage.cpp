#include "GcwUserMessage.h"

#include <memory>

namespace {

class GcwUserMessageDefault : public GcwUserMessage {
public:
    void Show(const GString&, const GString&) override {}
};

std::unique_ptr<GcwUserMessage>& GcwInstalledMessage() {
    static std::unique_ptr<GcwUserMessage> message;
    return message;
}

}  // namespace

GcwUserMessage& GetUserMessage() {
    std::unique_ptr<GcwUserMessage>& message = GcwInstalledMessage();
    if (!message) message.reset(new GcwUserMessageDefault());
    return *message;
}

void SetUserMessage(GcwUserMessage* message) { GcwInstalledMessage().reset(message); }
