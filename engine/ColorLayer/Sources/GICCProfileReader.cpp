/*
 * Reads an ICC profile from a stream into memory on first need and opens it with Little CMS to
 * answer questions about it. Every query goes through Load, directly or by way of IsValid, and
 * shares the bytes and the engine handle it leaves behind. The two can differ: data that was
 * refused as a profile keeps its bytes, so the queries that need only the header still answer,
 * while the others return zero, false or empty. The end of the file picks output condition texts
 * by index.
 */
#include "GICCProfileReader.h"

#include <lcms2.h>

#include <cstring>
#include <string>

#include "GCColorManipulation.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GInStream.h"
#include "GMD5Context.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// Header fields the profile identifier leaves out of its digest.
constexpr int32_t kGICCFlagsAt = 44;
constexpr int32_t kGICCIntentAt = 64;
constexpr int32_t kGICCIdentifierAt = 84;

// Surrogates and values past U+10FFFF become the replacement character, so the result is
// well-formed UTF-8. U+00E9, for example, takes the two-byte branch and gives C3 A9.
void GICCAppendUTF8(std::string& out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The caller owns the stream. Null stands for an empty path, an absent file or one that will not
// open; memory and abort exceptions are passed on, so that they are not mistaken for a missing
// profile.
GInStream* GICCOpenFile(const GPathName& path) {
    if (path.GetString().IsEmpty() || !GFileSystem::FileExistsNoThrow(path)) return nullptr;
    try {
        return new GFileInStream(path);
    } catch (const GMemoryException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        // Gone or locked since it was seen: no profile.
        return nullptr;
    }
}

}  // namespace

GICCProfileReader::GICCProfileReader(GInStream* stream, bool owned)
    : fStream(stream), fOwned(owned), fLoaded(false), fProfile(nullptr) {}

// A file that cannot be opened leaves a null stream, which Load accepts; the reader then simply
// reports itself invalid.
GICCProfileReader::GICCProfileReader(const GPathName& path)
    : fStream(GICCOpenFile(path)), fOwned(true), fLoaded(false), fProfile(nullptr) {}

GICCProfileReader::~GICCProfileReader() {
    if (fProfile) cmsCloseProfile(static_cast<cmsHPROFILE>(fProfile));
    if (fOwned) delete fStream;
}

void GICCProfileReader::Load() {
    if (fLoaded) return;
    // Marked before the work starts, so a load that fails is not tried again.
    fLoaded = true;
    if (!fStream) return;
    fStream->Rewind();
    GBuffer chunk;
    // One byte past the limit tells a profile that is too large from one
    // that fits exactly.
    while (fData.Length() <= kMaxProfileSize) {
        // At exactly the limit this is 1: one more byte read pushes the length over and the
        // profile is refused below, while an end of data there accepts it.
        const int32_t left = kMaxProfileSize + 1 - fData.Length();
        const int32_t got = fStream->Read(chunk, left < 65536 ? left : 65536);
        if (got <= 0) break;
        fData.Append(chunk);
    }
    if (fData.Length() > kMaxProfileSize || fData.Length() < kHeaderSize) return;
    // The colour engine reads what a cut-off profile still holds; a profile
    // shorter than its header says is damaged, and is no profile here.
    const uint32_t declared = HeaderWord(0);
    // Bytes after the declared size are tolerated; only a declared size beyond what was read is
    // refused. If Little CMS rejects the data, the handle stays null and the profile is invalid.
    if (declared < static_cast<uint32_t>(kHeaderSize) || declared > static_cast<uint32_t>(fData.Length())) return;
    fProfile = cmsOpenProfileFromMem(fData.Data(), static_cast<cmsUInt32Number>(fData.Length()));
}

// ICC numbers are big-endian: bytes 00 00 0C 48 give 3144. The caller must make sure that four
// bytes from the offset on are loaded.
uint32_t GICCProfileReader::HeaderWord(int32_t at) const {
    const uint8_t* p = fData.Data() + at;
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Copies the four-character data colour space field of the header, even when the profile as a
// whole was refused.
GBuffer GICCProfileReader::GetColorSpaceSignature() {
    Load();
    if (fData.Length() < kHeaderSize) return GBuffer();
    GBuffer out;
    out.Assign(fData.Data() + 16, 4);
    return out;
}

bool GICCProfileReader::IsValid() {
    Load();
    return fProfile != nullptr;
}

// The numbers are the family numbers that the settings use for gray, RGB, CMYK and Lab. XYZ gives
// 15, which has no place in the settings slots; 0 covers both an invalid profile and any other
// space.
int32_t GICCProfileReader::GetColorSpaceKind() {
    if (!IsValid()) return 0;
    switch (cmsGetColorSpace(static_cast<cmsHPROFILE>(fProfile))) {
        case cmsSigGrayData: return 2;
        case cmsSigRgbData: return 3;
        case cmsSigCmykData: return 4;
        case cmsSigLabData: return 8;
        case cmsSigXYZData: return 15;
        default: return 0;
    }
}

uint32_t GICCProfileReader::GetDeviceClass() {
    if (!IsValid()) return 0;
    const uint32_t kind = static_cast<uint32_t>(cmsGetDeviceClass(static_cast<cmsHPROFILE>(fProfile)));
    switch (kind) {
        case Signature("scnr"):
        case Signature("mntr"):
        case Signature("prtr"):
        case Signature("link"):
        case Signature("spac"):
        case Signature("abst"):
        case Signature("nmcl"): return kind;
        default: return 0;
    }
}

uint32_t GICCProfileReader::GetVersion() {
    if (!IsValid()) return 0;
    return HeaderWord(8);
}

// The top version byte is read as two decimal digits: 0x04 gives 4 and 0x12 gives 12. An invalid
// profile gives 0.
int32_t GICCProfileReader::GetMajorVersion() {
    const uint32_t first = GetVersion() >> 24;
    return static_cast<int32_t>((first >> 4) * 10 + (first & 0x0F));
}

bool GICCProfileReader::HasTag(uint32_t signature) {
    if (!IsValid()) return false;
    return cmsIsTag(static_cast<cmsHPROFILE>(fProfile), static_cast<cmsTagSignature>(signature)) != 0;
}

bool GICCProfileReader::GetDescription(GString& out) {
    out = GString();
    if (!IsValid()) return false;
    cmsHPROFILE profile = static_cast<cmsHPROFILE>(fProfile);
    // The first call only asks for the size, which is in bytes, not characters; the second fills a
    // buffer of that size.
    const cmsUInt32Number size = cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", nullptr, 0);
    if (size < sizeof(wchar_t)) return false;
    GBuffer wide;
    wide.SetLength(static_cast<int32_t>(size));
    cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", reinterpret_cast<wchar_t*>(wide.Data()), size);
    const int32_t units = static_cast<int32_t>(size / sizeof(wchar_t));
    std::string text;
    for (int32_t i = 0; i < units; ++i) {
        wchar_t c;
        std::memcpy(&c, wide.Data() + i * sizeof(wchar_t), sizeof(wchar_t));
        if (c == 0) break;
        GICCAppendUTF8(text, static_cast<uint32_t>(c));
    }
    if (text.empty()) return false;
    out = GString(text, GUTF8Encoding::Instance());
    return true;
}

// An identifier stored in the header is returned as it stands. Otherwise it is the MD5 of the
// profile with flags, intent and identifier zeroed, so profiles differing only in those fields get
// the same computed value. The zeroing is done on a copy because the loaded bytes also serve the
// digest and the comparisons.
void GICCProfileReader::GetProfileID(uint8_t id[16]) {
    std::memset(id, 0, 16);
    if (!IsValid()) return;
    std::memcpy(id, fData.Data() + kGICCIdentifierAt, 16);
    for (int32_t i = 0; i < 16; ++i)
        if (id[i] != 0) return;
    GBuffer copy(fData);
    std::memset(copy.Data() + kGICCFlagsAt, 0, 4);
    std::memset(copy.Data() + kGICCIntentAt, 0, 4);
    std::memset(copy.Data() + kGICCIdentifierAt, 0, 16);
    GMD5Context md5;
    md5.UpdateBuffer(copy);
    md5.Final(id);
}

// Unlike the identifier, this covers the bytes exactly as loaded, so a changed flag or intent
// gives another digest. An invalid profile gives sixteen zero bytes.
void GICCProfileReader::GetDigest(uint8_t digest[16]) {
    std::memset(digest, 0, 16);
    if (!IsValid()) return;
    // Conversions key their cached transforms by the digest: it is
    // computed once, the bytes do not change after loading.
    if (!fDigestKnown) {
        GMD5Context md5;
        md5.UpdateBuffer(fData);
        md5.Final(fDigest);
        fDigestKnown = true;
    }
    std::memcpy(digest, fDigest, 16);
}

// The reference points into this reader and must not outlive it, except for the shared empty
// buffer given for an invalid profile.
const GBuffer& GICCProfileReader::GetData() {
    static const GBuffer kNone;
    return IsValid() ? fData : kNone;
}

// Only the header is hashed, so equal hashes do not prove equal profiles; IsSameProfile settles
// that.
uint32_t GICCProfileReader::GetHeaderHash() {
    Load();
    if (fData.Length() < kHeaderSize) return 0;
    // FNV-1a: cheap, and only used to tell profiles apart before their bytes
    // are compared.
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < kHeaderSize; ++i) {
        hash ^= fData.Data()[i];
        hash *= 16777619u;
    }
    return hash;
}

// Compares bytes, not validity, so two identical damaged files count as the same. A reader without
// a stream matches only itself.
bool GICCProfileReader::IsSameProfile(GICCProfileReader& other) {
    if (&other == this) return true;
    if (!fStream || !other.fStream) return false;
    Load();
    other.Load();
    if (fData.Length() < kHeaderSize || other.fData.Length() < kHeaderSize) return false;
    if (std::memcmp(fData.Data(), other.fData.Data(), kHeaderSize) != 0) return false;
    // Lengths are compared first, so that memcmp cannot run past the end of the shorter buffer.
    return fData.Length() == other.fData.Length() &&
           std::memcmp(fData.Data(), other.fData.Data(), static_cast<size_t>(fData.Length())) == 0;
}

// The handle stays the reader's, whose destructor closes it, so callers must neither close it nor
// keep it longer. Null means there is no valid profile.
void* GICCProfileReader::GetEngineProfile() {
    Load();
    return fProfile;
}

bool ICCProfileFileInfo::IsEmpty() const { return fPath.GetString().IsEmpty(); }

// Each call opens and loads the file anew, so the answer follows the file's present state at the
// cost of a full read.
bool ICCProfileFileInfo::IsUsable() const {
    if (IsEmpty()) return false;
    GICCProfileReader reader(fPath);
    return reader.IsValid();
}

namespace {

// Index -1 means no reference and gives an empty text. With 5 conditions, 0 to 4 read the chosen
// column, while 5 or -2 gives the custom text.
GString GICCReferenceText(int32_t index, const GString& custom, GString (GCColorManipulation::*column)(int32_t) const) {
    if (index == -1) return GString();
    const GCColorManipulation& cm = GCColorManipulation::Instance();
    if (index >= 0 && index < cm.GetOutputConditionCount()) return (cm.*column)(index);
    return custom;
}

}  // namespace

GString GICCProfileReader::ReferenceIdentifier(int32_t index, const GString& customIdentifier) {
    return GICCReferenceText(index, customIdentifier, &GCColorManipulation::GetOutputConditionIdentifier);
}

GString GICCProfileReader::ReferenceRegistryName(int32_t index, const GString& customRegistryName) {
    return GICCReferenceText(index, customRegistryName, &GCColorManipulation::GetOutputConditionRegistryName);
}
