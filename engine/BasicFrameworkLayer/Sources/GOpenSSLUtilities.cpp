/*
 * Turns the library's queued errors into engine exceptions and copies text out of memory channels.
 * Callers run ClearErrors before a library call, since the oldest entry is the one reported and a
 * leftover would be taken for the cause.
 */
#include "GOpenSSLUtilities.h"

#include <cstring>

#include <openssl/bio.h>
#include <openssl/err.h>

#include "GBuffer.h"
#include "GCryptException.h"

namespace GOpenSSLUtilities {

void BIODeleter::operator()(BIO* bio) const { BIO_free(bio); }

void CopyChannelText(BIO* bio, GBuffer& out) {
    char* data = nullptr;
    // `data` points into the channel's storage and must not be freed.
    const long length = BIO_get_mem_data(bio, &data);
    out.Assign(data, static_cast<int32_t>(length));
}

void ClearErrors() { ERR_clear_error(); }

bool TakeError(GBuffer& text) {
    text.Clear();
    const unsigned long code = ERR_get_error();
    if (code == 0) return false;
    char scratch[256];
    // Cuts the text to fit and ends it with a zero, so strlen is valid.
    ERR_error_string_n(code, scratch, sizeof scratch);
    ERR_clear_error();
    text.Assign(scratch, static_cast<int32_t>(std::strlen(scratch)));
    return true;
}

void ThrowCryptException(int32_t id) {
    GBuffer detail;
    TakeError(detail);
    throw GCryptException(id, detail);
}

}  // namespace GOpenSSLUtilities
