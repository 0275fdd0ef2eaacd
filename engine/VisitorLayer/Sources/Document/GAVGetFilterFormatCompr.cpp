/*
 * Settles the file format and compression from each stream's "Filter" entry, reading data only
 * where there is no filter. The results build up over the walk: the ASCII flag starts true and can
 * only fall, while the compressed flag and the seen kinds can only rise. IsASCIIFile walks with a
 * fresh visitor, but WalkWithoutMetadata adds to the object it is called on, so a visitor used for
 * two documents answers for both together.
 */
#include "GAVGetFilterFormatCompr.h"

#include <memory>

#include "GAArray.h"
#include "GADeepProcessingStrategy.h"
#include "GAPartialProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GName.h"

bool GAVGetFilterFormatCompr::IsASCIIFilter(const GAObject& filter) {
    if (filter.GetType() != kGAName) return false;
    GBuffer name;
    GAName(filter).GetString(name);
    return name == GBuffer("ASCIIHexDecode") || name == GBuffer("AHx") || name == GBuffer("ASCII85Decode") ||
           name == GBuffer("A85");
}

int32_t GAVGetFilterFormatCompr::KindOf(const GAObject& filter) {
    if (filter.GetType() != kGAName) return -1;
    GBuffer name;
    GAName(filter).GetString(name);
    static const struct {
        const char* full;
        const char* shortName;
        int32_t kind;
    } kNames[] = {{"ASCIIHexDecode", "AHx", kASCIIHex}, {"ASCII85Decode", "A85", kASCII85},
                  {"CCITTFaxDecode", "CCF", kCCITTFax}, {"DCTDecode", "DCT", kDCT},
                  {"FlateDecode", "Fl", kFlate},        {"LZWDecode", "LZW", kLZW},
                  {"RunLengthDecode", "RL", kRunLength}, {"JBIG2Decode", nullptr, kJBIG2},
                  {"JPXDecode", nullptr, kJPX}};
    for (const auto& entry : kNames)
        if (name == GBuffer(entry.full) || (entry.shortName && name == GBuffer(entry.shortName))) return entry.kind;
    return -1;
}

// Appends without emptying the table first, so what the caller already holds in it stays in front.
void GAVGetFilterFormatCompr::GetSeenKinds(GTable<int32_t>& out) const {
    for (int32_t kind = 0; kind < kKindCount; ++kind)
        if (fSeen[kind]) out.Append(kind);
}

bool GAVGetFilterFormatCompr::SeenAnyKind() const {
    for (bool seen : fSeen)
        if (seen) return true;
    return false;
}

namespace {

// Whether the bytes read from the stream are all 7-bit.
bool GAVFormatIsSevenBit(GInStream& in) {
    GBuffer block;
    for (;;) {
        const int32_t read = in.Read(block, 4096);
        // A stream with no data ends here on the first read and counts as 7-bit.
        if (read <= 0) return true;
        const uint8_t* bytes = block.Data();
        for (int32_t i = 0; i < read && i < block.Length(); ++i)
            if (bytes[i] & 0x80) return false;
    }
}

}  // namespace

void GAVGetFilterFormatCompr::VisitStream(const GAStream& stream) {
    ++fStreams;
    GADict dict;
    stream.GetDict(dict);
    GAObject filter;
    dict.Get(filter, GName("Filter"));
    if (filter.GetType() == kGAArray) {
        const GAArray filters(filter);
        if (filters.GetCount() == 0) {
            // An empty array means no filter. With the handle reset, neither the array nor the
            // name case applies, and control goes on to the test of the data below.
            filter = GAObject();
        } else {
            for (int32_t i = 0; i < filters.GetCount(); ++i) {
                GAObject each;
                filters.Get(each, i);
                // An unknown name, or an element that is no name, counts as compression too, but
                // it has no kind to record.
                if (!IsASCIIFilter(each)) fCompressed = true;
                // KindOf gives -1 for what it does not know, which must not be used as an index.
                if (const int32_t kind = KindOf(each); kind >= 0) fSeen[kind] = true;
            }
            // The first name is the encoding applied last, so it alone decides how the stored
            // bytes look: [ASCII85Decode FlateDecode] leaves the file ASCII yet compressed, while
            // [FlateDecode ASCII85Decode] makes it not ASCII.
            filters.Get(filter, 0);
            if (!IsASCIIFilter(filter)) fASCII = false;
            return;
        }
    }
    if (filter.GetType() == kGAName) {
        if (const int32_t kind = KindOf(filter); kind >= 0) fSeen[kind] = true;
        if (!IsASCIIFilter(filter)) {
            fCompressed = true;
            fASCII = false;
        }
        return;
    }
    if (!fASCII) return;  // decided: no need to read more data
    try {
        std::unique_ptr<GInStream> in(stream.GetInStream(false));
        if (!in || !GAVFormatIsSevenBit(*in)) fASCII = false;
    } catch (const GException&) {
        // Data that cannot be read cannot be shown to be 7-bit, so the answer is no; the exception
        // ends here and the walk goes on.
        fASCII = false;
    }
}

bool GAVGetFilterFormatCompr::IsASCIIFile(const GADoc& doc) {
    GAVGetFilterFormatCompr visitor;
    GADeepProcessingStrategy strategy;
    GADict catalog;
    doc.GetCatalog(catalog);
    catalog.Accept(visitor, strategy);
    // The information dictionary hangs on the trailer, not on the catalog, so it takes a walk of
    // its own.
    GAObject info;
    doc.GetInfo(info);
    if (info.GetType() == kGADict) GADict(info).Accept(visitor, strategy);
    return visitor.IsASCII();
}

void GAVGetFilterFormatCompr::WalkWithoutMetadata(const GADoc& doc) {
    GAPartialProcessingStrategy strategy;
    // Set before either walk, because the catalog and the information dictionary share this
    // strategy.
    strategy.SkipKey(GName("Metadata"));
    GADict catalog;
    doc.GetCatalog(catalog);
    if (catalog.IsValid()) catalog.Accept(*this, strategy);
    GAObject info;
    doc.GetInfo(info);
    if (info.GetType() == kGADict) GADict(info).Accept(*this, strategy);
}
