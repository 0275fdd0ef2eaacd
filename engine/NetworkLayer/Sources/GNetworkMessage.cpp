/*
 * Holds a message whose body and sender are owned arrays, each ending in a zero byte that its
 * length leaves out. The setters replace an array with a fresh copy from CopyWithZero, and GetBody
 * and GetSender hand out further copies, so a caller may change or keep what it gets.
 */
#include "GNetworkMessage.h"

#include <cstring>

namespace {

// The length must not be negative. With length 0 nothing is read, so `bytes` may be null; a length
// of 3 allocates 4 bytes, the last one 0.
std::unique_ptr<char[]> CopyWithZero(const char* bytes, int32_t length) {
    std::unique_ptr<char[]> copy(new char[static_cast<size_t>(length) + 1]);
    if (length > 0) std::memcpy(copy.get(), bytes, static_cast<size_t>(length));
    copy[length] = 0;
    return copy;
}

}  // namespace

GNetworkMessage::GNetworkMessage(int32_t id, int32_t subId)
    : fId(id), fSubId(subId), fBody(CopyWithZero(nullptr, 0)), fBodyLength(0), fSender(CopyWithZero(nullptr, 0)),
      fSenderLength(0) {}

GNetworkMessage::GNetworkMessage(const char* text, int32_t id, int32_t subId) : GNetworkMessage(id, subId) {
    SetBody(text);
}

GNetworkMessage::GNetworkMessage(const GNetworkMessage& other) : GNetworkMessage(other.GetId(), other.GetSubId()) {
    int32_t length = 0;
    std::unique_ptr<char[]> body = other.GetBody(length);
    // The body goes by length and keeps inner zero bytes, while the sender is set as text and ends
    // at its first zero.
    SetBodyBytes(body.get(), length);
    std::unique_ptr<char[]> sender = other.GetSender(length);
    SetSender(sender.get());
}

GNetworkMessage& GNetworkMessage::operator=(const GNetworkMessage& other) {
    if (this != &other) {
        // The copy is complete before anything here changes, so a failed allocation leaves this
        // message as it was.
        GNetworkMessage copy(other);
        fId = copy.fId;
        fSubId = copy.fSubId;
        fBody = std::move(copy.fBody);
        fBodyLength = copy.fBodyLength;
        fSender = std::move(copy.fSender);
        fSenderLength = copy.fSenderLength;
    }
    return *this;
}

GNetworkMessage::~GNetworkMessage() = default;

void GNetworkMessage::SetIds(int32_t id, int32_t subId) {
    fId = id;
    fSubId = subId;
}

void GNetworkMessage::SetSender(const char* text) {
    const int32_t length = text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
    fSender = CopyWithZero(text, length);
    fSenderLength = length;
}

std::unique_ptr<char[]> GNetworkMessage::GetSender(int32_t& length) const {
    length = fSenderLength;
    return CopyWithZero(fSender.get(), fSenderLength);
}

void GNetworkMessage::SetBody(const char* text) {
    SetBodyBytes(text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0);
}

void GNetworkMessage::SetBodyBytes(const char* bytes, int32_t length) {
    if (bytes == nullptr || length < 0) length = 0;
    // The new copy is made before the old array is freed, so `bytes` may point into this message's
    // own body.
    fBody = CopyWithZero(bytes, length);
    fBodyLength = length;
}

std::unique_ptr<char[]> GNetworkMessage::GetBody(int32_t& length) const {
    length = fBodyLength;
    return CopyWithZero(fBody.get(), fBodyLength);
}
