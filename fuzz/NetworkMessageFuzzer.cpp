// Network messages as they come off the network: the input is one datagram
// from anyone, read as a message and, when it is one, written back in its
// wire form and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GNNetworkBroadcast.h"

namespace {

// The listener receives at most this much of a datagram.
constexpr size_t kNetworkMessageFuzzMaxBytes = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kNetworkMessageFuzzMaxBytes) return 0;
    // A copy of exactly the received length, so that reading past it is caught.
    char* exact = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
    if (exact == nullptr) return 0;
    if (size > 0) std::memcpy(exact, data, size);
    GNetworkMessage message(-1, 0);
    if (GNParseNetworkMessage(exact, static_cast<int32_t>(size), "10.0.0.1", message)) {
        if (message.BodyLength() < 0 || static_cast<size_t>(message.BodyLength()) > size) std::abort();
        const std::string wire = GNNetworkMessageWireForm(message);
        GNetworkMessage again(-1, 0);
        if (!GNParseNetworkMessage(wire.data(), static_cast<int32_t>(wire.size()), "10.0.0.1", again)) std::abort();
        if (again.GetId() != message.GetId() || again.GetSubId() != message.GetSubId() ||
            again.BodyLength() != message.BodyLength())
            std::abort();
    }
    std::free(exact);
    return 0;
}
