#pragma once
// Helpers shared by the sources that call the cryptographic library: its
// error queue and the exceptions made from it.
#include <cstdint>
#include <memory>

#include <openssl/types.h>

class GBuffer;

namespace GOpenSSLUtilities {

struct BIODeleter {
    void operator()(BIO* bio) const;
};
// A channel of the library, freed with its owner.
using BIOPtr = std::unique_ptr<BIO, BIODeleter>;

// Copies what a memory channel holds into `out`.
void CopyChannelText(BIO* bio, GBuffer& out);

// Empties the calling thread's error queue.
void ClearErrors();
// Puts the text of the oldest error of the calling thread's queue into
// `text` and empties the queue; false (and `text` empty) when none is queued.
bool TakeError(GBuffer& text);
// Throws GCryptException `id`, with the oldest queued error's text as its
// detail when there is one; the queue is emptied.
[[noreturn]] void ThrowCryptException(int32_t id);

}  // namespace GOpenSSLUtilities
