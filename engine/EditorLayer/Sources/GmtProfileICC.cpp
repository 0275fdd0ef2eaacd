/*
 * Keeps a whole ICC profile under a pair of profile settings, a text and a stream, and reads it
 * back. LoadProfileICC and ExtractICCProfile both go through ProfileICCBytes, which finds the
 * stream with GetICCProfileStream and checks its length, so neither passes on a partial profile.
 * SetICCProfile writes through StoreProfileICC or clears both settings.
 */
#include "GmtProfileICC.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFileOutStream.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GPathName.h"
#include "GString.h"
#include "GmProfile.h"

namespace {

// Reads `count` bytes (fewer only at the end of the stream) onto `out`.
void ProfileICCReadUpTo(GInStream& in, int32_t count, GBuffer& out) {
    GBuffer chunk;
    // The count is a total for `out`, not an amount to add, so a second call with a larger count
    // carries on after the bytes already there. For 150000 bytes into an empty buffer the reads
    // ask for 65536, 65536 and 18928.
    while (out.Length() < count) {
        const int32_t left = count - out.Length();
        if (in.Read(chunk, left < 65536 ? left : 65536) <= 0) break;
        out.Append(chunk);
    }
}

// The attached bytes of a whole ICC profile: the header's declared size
// bounds what is read, so a stream that inflates without end costs no more
// than the profile it claims to be.
bool ProfileICCBytes(const GmProfile& profile, int32_t key, GBuffer& out) {
    // After a false return `out` may still hold a partial read, so callers must test the result
    // first.
    out = GBuffer();
    GAStream stream;
    if (!GetICCProfileStream(profile, key, stream)) return false;
    try {
        std::unique_ptr<GInStream> in(stream.GetInStream(true));
        if (!in) return false;
        const int32_t header = GICCProfileReader::kHeaderSize;
        ProfileICCReadUpTo(*in, header, out);
        if (out.Length() < header) return false;
        const uint8_t* p = out.Data();
        // The size is big-endian: the bytes 00 00 0C 48 give 3144.
        const uint32_t declared = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                                  (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
        if (declared < static_cast<uint32_t>(header) ||
            declared > static_cast<uint32_t>(GICCProfileReader::kMaxProfileSize))
            return false;
        ProfileICCReadUpTo(*in, static_cast<int32_t>(declared), out);
        return out.Length() == static_cast<int32_t>(declared);
    } catch (const GException&) {
        // A stream whose filters fail holds no profile.
        out = GBuffer();
        return false;
    }
}

}  // namespace

GString GetICCProfileName(const GmProfile& profile, int32_t key) { return profile.GetSetting(key); }

bool GetICCProfileStream(const GmProfile& profile, int32_t key, GAStream& out) {
    GString text;
    if (!profile.GetSettingText(key, text) || text.IsEmpty()) return false;
    GAObject object;
    if (!profile.GetSettingObject(key + kGmtAttachedDataOffset, object) || object.GetType() != kGAStream) return false;
    out = GAStream(object);
    return true;
}

std::unique_ptr<GICCProfileReader> LoadProfileICC(GmProfile& profile, int32_t key) {
    std::unique_ptr<GBuffer> bytes(new GBuffer());
    if (!ProfileICCBytes(profile, key, *bytes)) return nullptr;
    return std::unique_ptr<GICCProfileReader>(new GICCProfileReader(new GMemoryInStream(bytes.release()), true));
}

bool ExtractICCProfile(const GmProfile& profile, int32_t key, const GPathName& path) {
    GBuffer bytes;
    if (!ProfileICCBytes(profile, key, bytes)) return false;
    // Opened only once the bytes are known to be whole; opened earlier, a failed read would leave
    // a file behind.
    GFileOutStream out(path, true);
    out.Write(bytes);
    return true;
}

void StoreProfileICC(GmProfile& profile, int32_t key, GICCProfileReader& icc) {
    // Returns with the key's present text and stream untouched, while SetICCProfile clears them
    // for such a reader.
    if (!icc.IsValid()) return;
    GString description;
    icc.GetDescription(description);
    const GADoc doc = profile.GetRoot().GetDoc();
    // PDF streams must be indirect objects, and this one is made in the document that holds the
    // profile's root.
    const GAStream stream(doc, GADict(doc, kGADirect), icc.GetData(), GTable<GAFilter>(), kGAIndirect);
    profile.SetSettingText(key, description);
    profile.PutSettingObject(key + kGmtAttachedDataOffset, stream);
}

void SetICCProfile(GmProfile& profile, int32_t key, GICCProfileReader* icc) {
    if (icc && icc->IsValid()) {
        StoreProfileICC(profile, key, *icc);
        return;
    }
    profile.SetSettingText(key, GString());
    profile.RemoveSetting(key + kGmtAttachedDataOffset);
}
