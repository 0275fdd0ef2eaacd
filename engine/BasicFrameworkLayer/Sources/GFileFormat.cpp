#include "GFileFormat.h"

#include <memory>

#include "GBuffer.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSniffing.h"
#include "GFileSystem.h"
#include "GMemoryInStream.h"
#include "GPathName.h"
#include "GResourceForkReader.h"
#include "GStreamUtilities.h"
#include "PWin32FileImp.h"
#include "platform/PlatformFiles.h"

namespace {

uint32_t FormatBig32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint32_t Little32(const uint8_t* p) {
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

uint32_t FormatBig16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }

constexpr uint32_t Tag(const char (&t)[5]) {
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
           uint32_t(uint8_t(t[3]));
}

bool StartsWith(const GBuffer& head, const char* bytes, int32_t n) {
    if (head.Length() < n) return false;
    for (int32_t i = 0; i < n; ++i) {
        if (head[i] != uint8_t(bytes[i])) return false;
    }
    return true;
}

bool Contains(const GBuffer& text, const char* pattern, int32_t start = 0) {
    return text.Find(GBuffer(pattern), start) >= 0;
}

// The head of one stream (a clone the detection owns) and its length, each
// read once and only when a test needs it.
class Sniffer {
public:
    explicit Sniffer(GInStream& stream) : fStream(stream) {}

    // At least `n` bytes of the head when the data has them. The detection
    // buffer is topped up one read at a time; a read that brings nothing
    // ends it, since a short read is not the end of the data.
    const GBuffer& Head(int32_t n) {
        while (fHead.Length() < n) {
            const int32_t before = fHead.Length();
            GFillSniffBuffer(fStream, fHead, n);
            if (fHead.Length() <= before) break;
        }
        return fHead;
    }

    // Files and memory know their length; any other stream is counted
    // through.
    int64_t Length() {
        if (fLength < 0) {
            if (auto* file = dynamic_cast<GFileInStream*>(&fStream)) {
                fLength = file->GetSize();
            } else if (auto* memory = dynamic_cast<GMemoryInStream*>(&fStream)) {
                fLength = memory->Length();
            } else {
                fLength = GStreamLength(fStream);
            }
        }
        return fLength;
    }

    GInStream& Stream() { return fStream; }

private:
    GInStream& fStream;
    GBuffer fHead;
    int64_t fLength = -1;
};

bool IsJPEG(Sniffer& s) {
    const GBuffer& h = s.Head(4);
    if (h.Length() < 4 || h[0] != 0xFF || h[2] != 0xFF) return false;
    // Start of image and the start of the next marker, whatever it is:
    // JFIF or Exif writers put an application segment first, others the
    // tables or a comment, and a marker may follow fill bytes.
    if (h[1] == 0xD8) return true;
    return h[1] == 0xD9 && h[3] == 0xE0;
}

bool IsTIFF(Sniffer& s) {
    const GBuffer& h = s.Head(4);
    return StartsWith(h, "II*\0", 4) || StartsWith(h, "MM\0*", 4);
}

bool IsBitmap(Sniffer& s) {
    const GBuffer& h = s.Head(6);
    if (h.Length() < 6) return false;
    return int64_t(Little32(h.Data() + 2)) == s.Length();
}

bool IsEPS(Sniffer& s) {
    const GBuffer& head = s.Head(kSniffBufferSize);
    GBuffer text;
    if (head.Length() > 8 && StartsWith(head, "\xC5\xD0\xD3\xC6", 4)) {
        // A DOS EPS binary header: the PostScript section lies at its offset.
        const int64_t offset = Little32(head.Data() + 4);
        GInStream& stream = s.Stream();
        stream.Rewind();
        if (stream.Skip(offset) != offset) return false;
        GBuffer chunk;
        while (text.Length() < kSniffBufferSize) {
            const int32_t got = stream.Read(chunk, kSniffBufferSize - text.Length());
            if (got <= 0) break;
            text.Append(chunk);
        }
    } else {
        text = head;
    }
    const int32_t header = text.Find(GBuffer("%!PS-Adobe"));
    if (header < 0) return false;
    static const uint8_t kLineEnds[] = {'\r', '\n'};
    const int32_t lineEnd = text.FindFirstOf(kLineEnds, 2, header);
    if (lineEnd >= 0) text.SetLength(lineEnd);
    return Contains(text, "EPSF", header);
}

bool IsCMap(Sniffer& s) {
    const GBuffer& h = s.Head(kSniffBufferSize);
    const int32_t header = h.Find(GBuffer("%!PS-Adobe-"));
    return header >= 0 && Contains(h, "Resource-CMap", header + 11);
}

bool HasType1Header(const GBuffer& h) { return Contains(h, "%!PS-AdobeFont") || Contains(h, "%!FontType1"); }

// kFileFormatWinType1 for a font with a PFB segment header, kFileFormatPSType1
// for one without; 0 for no Type 1 font or the Windows font registry's
// place holder.
int32_t Type1Kind(Sniffer& s) {
    const GBuffer& h = s.Head(kSniffBufferSize);
    if (!HasType1Header(h) || Contains(h, "%This file serves as a place holder in the Windows font registry")) {
        return 0;
    }
    return h[0] == 128 ? kFileFormatWinType1 : kFileFormatPSType1;
}

// 13 (CFF outlines), 14 (TrueType outlines), 15 (both) or 0.
int32_t SfntKind(Sniffer& s) {
    const GBuffer& h = s.Head(kSniffBufferSize);
    if (h.Length() <= 12) return 0;
    const bool cffShaped = StartsWith(h, "OTTO", 4);
    const bool trueTypeShaped = h[0] == 0 && h[1] == 1;
    if (!cffShaped && !trueTypeShaped) return 0;
    const int64_t length = s.Length();
    const int32_t count = int32_t(FormatBig16(h.Data() + 4));
    if (!(int64_t(count) * 16 < length && count > 7)) return 0;
    auto has = [&](uint32_t tag) {
        uint32_t offset = 0;
        return GFindSfntTable(count, h, tag, length, offset);
    };
    const bool cff = has(Tag("CFF "));
    const bool glyphs = has(Tag("glyf")) && has(Tag("loca"));
    if (cffShaped ? !cff : !glyphs) return 0;
    for (const uint32_t tag : {Tag("cmap"), Tag("head"), Tag("hhea"), Tag("hmtx"), Tag("maxp"), Tag("post")}) {
        if (!has(tag)) return 0;
    }
    if ((cffShaped && glyphs) || (trueTypeShaped && cff)) return kFileFormatOpenTypeCFFTrueType;
    return cffShaped ? kFileFormatOpenTypeCFF : kFileFormatTrueType;
}

bool IsTrueTypeCollection(Sniffer& s) {
    const GBuffer& h = s.Head(17);
    return h.Length() > 16 && StartsWith(h, "ttcf", 4) && int64_t(FormatBig32(h.Data() + 8)) < s.Length();
}

bool IsType1MacSFNT(Sniffer& s) {
    const GBuffer& h = s.Head(7);
    if (h.Length() < 7 || !StartsWith(h, "typ1", 4)) return false;
    const int64_t count = FormatBig16(h.Data() + 4);
    return count != 0 && count * 16 < s.Length();
}

bool IsTrueTypeMac(Sniffer& s) {
    const GBuffer& h = s.Head(kSniffBufferSize);
    if (h.Length() < 13 || !StartsWith(h, "true", 4)) return false;
    const int64_t length = s.Length();
    const int32_t count = int32_t(FormatBig16(h.Data() + 4));
    if (!(int64_t(count) * 16 < length && count > 8)) return false;
    for (const uint32_t tag : {Tag("cmap"), Tag("glyf"), Tag("head"), Tag("hhea"), Tag("hmtx"), Tag("loca"),
                               Tag("maxp"), Tag("name"), Tag("post")}) {
        uint32_t offset = 0;
        if (!GFindSfntTable(count, h, tag, length, offset)) return false;
    }
    return true;
}

bool IsICCProfile(Sniffer& s) {
    const int64_t length = s.Length();
    if (length < 127) return false;
    const GBuffer& h = s.Head(4);
    return h.Length() >= 4 && int64_t(FormatBig32(h.Data())) == length;
}

bool RunTest(Sniffer& s, int32_t kind) {
    switch (kind) {
        case kFileFormatPDF:
            return Contains(s.Head(kSniffBufferSize), "%PDF-");
        case kFileFormatPostScript:
            return Contains(s.Head(kSniffBufferSize), "%!PS-Adobe");
        case kFileFormatEPS:
            return IsEPS(s);
        case kFileFormatJPEG:
            return IsJPEG(s);
        case kFileFormatGIF: {
            const GBuffer& h = s.Head(6);
            return StartsWith(h, "GIF87a", 6) || StartsWith(h, "GIF89a", 6);
        }
        case kFileFormatTIFF:
            return IsTIFF(s);
        case kFileFormatBitmap:
            return IsBitmap(s);
        case kFileFormatCMap:
            return IsCMap(s);
        case kFileFormatMMType1: {
            const GBuffer& h = s.Head(kSniffBufferSize);
            return HasType1Header(h) && Contains(h, "BlendDesignPositions");
        }
        case kFileFormatWinType1:
        case kFileFormatPSType1:
            return Type1Kind(s) == kind;
        case kFileFormatOpenTypeCFF:
        case kFileFormatTrueType:
        case kFileFormatOpenTypeCFFTrueType:
            return SfntKind(s) == kind;
        case kFileFormatTrueTypeCollection:
            return IsTrueTypeCollection(s);
        case kFileFormatType1MacSFNT:
            return IsType1MacSFNT(s);
        case kFileFormatTrueTypeMac:
            return IsTrueTypeMac(s);
        case kFileFormatMacResourceFork:
            return GIsResourceFork(s.Stream(), s.Length());
        case kFileFormatICCProfile:
            return IsICCProfile(s);
        case kFileFormatFontMetrics:
            return Contains(s.Head(kSniffBufferSize), "StartFontMetrics");
        default:
            return false;
    }
}

// A shortage of memory and an abort go on up; any other engine error only
// means the file is not of the kind.
template <class Check>
bool NoOnEngineError(Check&& check) {
    try {
        return check();
    } catch (const GMemoryException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        return false;
    }
}

}  // namespace

bool GFileFormat::Test(GInStream& stream, int32_t kind) {
    if (kind < kFileFormatPDF || kind > kFileFormatFontMetrics) return false;
    return NoOnEngineError([&] {
        std::unique_ptr<GInStream> clone(stream.Clone());
        if (!clone) return false;
        Sniffer sniffer(*clone);
        return RunTest(sniffer, kind);
    });
}

bool GFileFormat::TestFile(const GPathName& path, int32_t kind) {
    return NoOnEngineError([&] {
        if (!GFileSystem::FileExistsNoThrow(path)) return false;
        // Only a regular file: opening a pipe or a device could wait forever
        // or never end.
        ovplatform::FileInfo info;
        if (ovplatform::GetFileInfo(PWin32FileImp::PlatformText(path), true, info) != 0 || !info.isRegular) {
            return false;
        }
        GFileInStream stream(path);
        return Test(stream, kind);
    });
}
