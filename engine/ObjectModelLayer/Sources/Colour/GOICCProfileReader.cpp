/*
 * Reads the whole stream into one buffer on the first question and answers everything from that
 * buffer afterwards. The colour space questions need only Load and the fixed header; the white and
 * black points go through FindXYZ, which has ReadTags list the tag table first. Load and ReadTags
 * set their flags before they start, so each does its work once, even when the profile turns out
 * empty or damaged. Word does no bounds check of its own, so its callers compare the position with
 * the buffer length first.
 */
#include "GOICCProfileReader.h"

#include "GADoc.h"
#include "GInStream.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceRGBSpace.h"
#include "GOLabSpace.h"
#include "GOObjectFactory.h"

namespace {

// Packs the first letter into the highest byte, the order Word uses, so "GRAY" becomes 0x47524159
// and can serve as a case label. The array reference of five accepts four-letter literals only,
// and the casts to uint8_t keep a negative char from spreading its sign into the other bytes.
constexpr uint32_t ICCReaderSignature(const char (&s)[5]) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(s[3]));
}

}  // namespace

GOICCProfileReader::GOICCProfileReader(GInStream& stream) : fStream(stream), fLoaded(false), fTagsRead(false) {}

void GOICCProfileReader::Load() {
    if (fLoaded) return;
    fLoaded = true;
    fStream.Rewind();
    GBuffer chunk;
    while (fData.Length() < kMaxProfileSize) {
        const int32_t left = kMaxProfileSize - fData.Length();
        // A short read is not the end, only a result of zero or less is. The request shrinks near
        // the limit so that the buffer cannot be asked to grow past kMaxProfileSize.
        const int32_t got = fStream.Read(chunk, left < 65536 ? left : 65536);
        if (got <= 0) break;
        fData.Append(chunk);
    }
}

// The caller must have checked that at + 4 is within the buffer.
uint32_t GOICCProfileReader::Word(int64_t at) const {
    const uint8_t* p = fData.Data() + at;
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

GBuffer GOICCProfileReader::GetColorSpaceSignature() {
    Load();
    if (fData.Length() < kHeaderSize) return GBuffer();
    GBuffer out;
    out.Assign(fData.Data() + 16, 4);
    return out;
}

int32_t GOICCProfileReader::GetColorSpaceClass() {
    Load();
    if (fData.Length() < kHeaderSize) return kOther;
    switch (Word(16)) {
        case ICCReaderSignature("GRAY"): return kGray;
        case ICCReaderSignature("RGB "): return kRGB;
        case ICCReaderSignature("CMYK"): return kCMYK;
        case ICCReaderSignature("Lab "): return kLab;
        default: return kOther;
    }
}

void GOICCProfileReader::ReadTags() {
    if (fTagsRead) return;
    fTagsRead = true;
    Load();
    const int64_t length = fData.Length();
    if (length < kHeaderSize + 4) return;
    const int64_t count = Word(kHeaderSize);
    // Only as many entries as the profile holds.
    const int64_t room = (length - kHeaderSize - 4) / 12;
    // A profile of 160 bytes has room for (160 - 128 - 4) / 12 = 2 entries, so a count of 1000
    // there is cut to 2.
    const int64_t usable = count < room ? count : room;
    for (int64_t i = 0; i < usable; ++i) {
        const int64_t at = kHeaderSize + 4 + 12 * i;
        fTags.Append(Tag{Word(at), Word(at + 4), Word(at + 8)});
    }
}

bool GOICCProfileReader::FindXYZ(uint32_t signature, double& x, double& y, double& z) {
    ReadTags();
    // Walks backwards so that the last of several equal tags wins. If that one is malformed the
    // search ends with false; earlier duplicates are not tried.
    for (int32_t i = fTags.Count() - 1; i >= 0; --i) {
        if (fTags[i].signature != signature) continue;
        // Held in 64 bits so that the sums in the check below cannot wrap around, even for an
        // offset of 0xFFFFFFFF.
        const int64_t offset = fTags[i].offset;
        const int64_t size = fTags[i].size;
        // An XYZ tag: type, reserved word, then three s15Fixed16 numbers.
        if (size < 20 || offset + 20 > fData.Length() || offset + size > fData.Length()) return false;
        // The cast to a signed type keeps negative numbers: 0x00018000 gives 1.5 and 0xFFFF8000
        // gives -0.5.
        x = static_cast<int32_t>(Word(offset + 8)) / 65536.0;
        y = static_cast<int32_t>(Word(offset + 12)) / 65536.0;
        z = static_cast<int32_t>(Word(offset + 16)) / 65536.0;
        return true;
    }
    return false;
}

void GOICCProfileReader::GetWhitePoint(double& x, double& y, double& z) {
    if (FindXYZ(ICCReaderSignature("wtpt"), x, y, z)) return;
    x = 0.9505;
    y = 1.0;
    z = 1.089;
}

void GOICCProfileReader::GetBlackPoint(double& x, double& y, double& z) {
    if (FindXYZ(ICCReaderSignature("bkpt"), x, y, z)) return;
    x = 0;
    y = 0;
    z = 0;
}

GOColorSpaceResource* GOICCProfileReader::GetAlternateSpace(const GADoc& document) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    switch (GetColorSpaceClass()) {
        case kGray: return factory->GetDeviceGraySpace();
        case kRGB: return factory->GetDeviceRGBSpace();
        case kCMYK: return factory->GetDeviceCMYKSpace();
        case kLab: {
            GOColorSpaceResource* made = factory->CreateDefaultLabSpace(document);
            GOLabSpace* lab = dynamic_cast<GOLabSpace*>(made);
            // Without a GOLabSpace there is nowhere to put the points, so the factory's result,
            // null included, goes back as it is.
            if (!lab) return made;
            double x, y, z;
            GetWhitePoint(x, y, z);
            lab->SetWhitePoint(x, y, z);
            GetBlackPoint(x, y, z);
            lab->SetBlackPoint(x, y, z);
            return lab;
        }
        default: return nullptr;
    }
}
