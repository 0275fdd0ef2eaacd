#include "GRC4EnDeCrypt.h"

#include <algorithm>
#include <cstring>
#include <string.h>

#include "GException.h"

namespace {

// Message: "Invalid data to encode".
constexpr int32_t kRC4InvalidDataToEncode = 2462;

}  // namespace

GRC4EnDeCrypt::GRC4EnDeCrypt(GInStream* source, const GBuffer& key) : GFilterInStream(source), fState{} {
    if (key.Length() < 1) throw GSimpleException(kRC4InvalidDataToEncode);
    // An owned copy, whatever the caller's buffer refers to, so that it can
    // be wiped.
    fKey.Assign(key.Data(), key.Length());
    RC4PrepareKey(fKey.Data(), fKey.Length(), fState);
}

GRC4EnDeCrypt::~GRC4EnDeCrypt() {
    explicit_bzero(fState, sizeof fState);
    if (fKey.Data()) explicit_bzero(fKey.Data(), static_cast<size_t>(fKey.Length()));
}

GInStream* GRC4EnDeCrypt::Clone() {
    GRC4EnDeCrypt* clone = NewOverSourceClone<GRC4EnDeCrypt>(fKey);
    if (clone) std::memcpy(clone->fState, fState, sizeof fState);
    return clone;
}

int32_t GRC4EnDeCrypt::Read(GBuffer& out, int32_t max) {
    out.SetLength(0);
    const int32_t n = Source().Read(out, max);
    if (n > 0) {
        // A source may hand out a view of its own bytes; those must not be
        // changed, so they are copied first.
        if (!out.IsOwned()) out.Assign(out.Data(), out.Length());
        RC4Crypt(out.Data(), std::min(n, out.Length()), fState);
    }
    return n;
}

void GRC4EnDeCrypt::Rewind() {
    Source().Rewind();
    RC4PrepareKey(fKey.Data(), fKey.Length(), fState);
}
