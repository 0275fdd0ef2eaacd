/*
 * Manages the counted reference behind a filter handle and forwards the filter's operations to the
 * shared implementation. Constructors and assignment add a reference and the destructor releases
 * it, so the implementation lives as long as some handle holds it. The static functions need no
 * handle: they translate between filter names and type codes and classify the codes.
 */
#include "GAFilter.h"

#include "GAFilterImp.h"
#include "GAObjectLayerConstants.h"
#include "GBuffer.h"

GAFilter::GAFilter(GAFilterImp* imp) : fImp(imp) {
    if (fImp) fImp->AddRef();
}

GAFilter::GAFilter(const GAFilter& other) : fImp(other.fImp) {
    if (fImp) fImp->AddRef();
}

GAFilter::~GAFilter() {
    if (fImp) fImp->Release();
}

GAFilter& GAFilter::operator=(const GAFilter& other) {
    // The new reference first, so that assigning a handle to itself is harmless.
    GAFilterImp* old = fImp;
    fImp = other.fImp;
    if (fImp) fImp->AddRef();
    if (old) old->Release();
    return *this;
}

// This and the forwarders below dereference fImp untested, so they need a handle for which IsValid
// is true.
int32_t GAFilter::GetType() const { return fImp->GetType(); }

GInStream* GAFilter::MakeEncodeStream(GInStream& source) const { return fImp->MakeEncodeStream(source); }

GInStream* GAFilter::MakeOwningEncodeStream(GInStream* source) const { return fImp->MakeOwningEncodeStream(source); }

GInStream* GAFilter::MakeDecodeStream(GInStream& source) const { return fImp->MakeDecodeStream(source); }

GInStream* GAFilter::MakeOwningDecodeStream(GInStream* source) const { return fImp->MakeOwningDecodeStream(source); }

void GAFilter::WriteDecodeParms(const GADict& dict) const { fImp->WriteDecodeParms(dict); }

void GAFilter::WriteEncodeParms(const GADict& dict) const { fImp->WriteEncodeParms(dict); }

void GAFilter::ReadDecodeParms(const GADict& dict) const { fImp->ReadDecodeParms(dict); }

int32_t GAFilter::GetTypeOfName(const GBuffer& name) {
    const int32_t n = name.Length();
    if (n == 0) return kGAFilterUnknown;
    const uint8_t* s = name.Data();
    switch (s[0]) {
        case 'A':
            if (n > 1 && s[1] == 'H') return kGAFilterASCIIHex;
            if (n > 1 && s[1] == '8') return kGAFilterASCII85;
            // The long names differ at index 5, just after "ASCII": "H" in "ASCIIHexDecode", "8"
            // in "ASCII85Decode". Shorter or other names starting with "A" count as ASCII85.
            return n > 5 && s[5] == 'H' ? kGAFilterASCIIHex : kGAFilterASCII85;
        case 'C':
            return kGAFilterCCITTFax;
        case 'D':
            return kGAFilterDCT;
        case 'F':
            return kGAFilterFlate;
        case 'J':
            // Two kinds share the "J", so the second letter decides; a lone "J" is unknown.
            if (n > 1 && s[1] == 'B') return kGAFilterJBIG2;
            if (n > 1 && s[1] == 'P') return kGAFilterJPX;
            return kGAFilterUnknown;
        case 'L':
            return kGAFilterLZW;
        case 'R':
            return kGAFilterRunLength;
        default:
            return kGAFilterUnknown;
    }
}

const GBuffer& GAFilter::GetNameOfType(int32_t type) {
    static const GBuffer kNone;
    // Keeps codes such as kGAFilterUnknown (255) from indexing past the name table. The static
    // empty buffer gives the returned reference something that outlives the call.
    if (type < 0 || type > kGAFilterJPX) return kNone;
    return kGAFilterNames[type];
}

bool GAFilter::IsModernCompression(int32_t type) { return IsModernFilterKind(type); }

bool IsModernFilterKind(int32_t kind) {
    return kind != kGAFilterASCIIHex && kind != kGAFilterLZW && kind != kGAFilterRunLength;
}
