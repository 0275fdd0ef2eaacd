#include "GRC4EnDeCrypt.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string.h>

#include "GException.h"

namespace {

// Message: "Invalid data to encode".
constexpr int32_t kInvalidDataToEncode = 2462;

}  // namespace

GRC4EnDeCrypt::GRC4EnDeCrypt(GInStream* source, const GBuffer& key)
    : fSource(source), fOwnsSource(true), fState{} {
    if (key.Length() < 1) {
        delete fSource;
        throw GSimpleException(kInvalidDataToEncode);
    }
    try {
        // An owned copy, whatever the caller's buffer refers to, so that it
        // can be wiped.
        fKey.Assign(key.Data(), key.Length());
    } catch (...) {
        delete fSource;
        throw;
    }
    RC4PrepareKey(fKey.Data(), fKey.Length(), fState);
}

GRC4EnDeCrypt::~GRC4EnDeCrypt() {
    explicit_bzero(fState, sizeof fState);
    if (fKey.Data()) explicit_bzero(fKey.Data(), static_cast<size_t>(fKey.Length()));
    if (fOwnsSource) delete fSource;
}

GInStream* GRC4EnDeCrypt::Clone() {
    std::unique_ptr<GInStream> sourceClone(fSource->Clone());
    if (!sourceClone) return nullptr;
    // The allocation comes before the release, so a failing one still
    // deletes the clone of the source.
    auto* clone = new GRC4EnDeCrypt(sourceClone.release(), fKey);
    std::memcpy(clone->fState, fState, sizeof fState);
    return clone;
}

int32_t GRC4EnDeCrypt::Read(GBuffer& out, int32_t max) {
    out.SetLength(0);
    const int32_t n = fSource->Read(out, max);
    if (n > 0) {
        // A source may hand out a view of its own bytes; those must not be
        // changed, so they are copied first.
        if (!out.IsOwned()) out.Assign(out.Data(), out.Length());
        RC4Crypt(out.Data(), std::min(n, out.Length()), fState);
    }
    return n;
}

void GRC4EnDeCrypt::Rewind() {
    fSource->Rewind();
    RC4PrepareKey(fKey.Data(), fKey.Length(), fState);
}
