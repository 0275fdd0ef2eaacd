// The compressed forms of a save: object streams and the cross-reference
// stream.
#include <algorithm>
#include <memory>

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GANativeSaveWriter.h"
#include "GANumber.h"
#include "GAObjectNativeImp.h"
#include "GASaveInfoTable.h"
#include "GAXRef.h"
#include "GFlateEncode.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GName.h"
#include "GOutStream.h"

namespace {

const GName kStreamsKeyType("Type");
const GName kStreamsKeyN("N");
const GName kStreamsKeyFirst("First");
const GName kStreamsKeyRoot("Root");
const GName kStreamsKeyInfo("Info");
const GName kStreamsKeyEncrypt("Encrypt");
const GName kStreamsKeyID("ID");
const GName kStreamsKeySize("Size");
const GName kStreamsKeyW("W");
const GName kStreamsKeyIndex("Index");
const GName kStreamsKeyPrev("Prev");
const GName kStreamsKeyFilter("Filter");
const GName kStreamsKeyLength("Length");

constexpr int32_t kXRefStreamLevel = 6;

// Throws when the factory has no document, so callers never get an empty handle. Everything this
// file creates for a stream's dictionary belongs to this document.
GADoc StreamsDocOf(GANativeObjectFactory& factory) {
    GADocNativeImp* doc = factory.GetDocument();
    if (!doc) throw GAExLowLevelNative(1000102);
    return GADoc(static_cast<GADocImp*>(doc));
}

GAName MakeName(const GADoc& doc, const char* text) { return GAName(doc, GBuffer(text), kGADirect); }

// The value passes through a double, which holds whole numbers exactly up to 2^53; offsets and
// sizes below that keep every digit.
GANumber MakeNumber(const GADoc& doc, int64_t value) { return GANumber(doc, static_cast<double>(value), kGADirect); }

// Appends `value` big-endian in `width` bytes.
void AppendField(GBuffer& out, int64_t value, int32_t width) {
    // Runs from the highest byte down: 70000 (0x011170) in 3 bytes gives shifts 16, 8, 0 and the
    // bytes 01 11 70. Higher bytes that do not fit are dropped, so the width must come from
    // XRefFieldWidth.
    for (int32_t shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        out.AppendByte(static_cast<uint8_t>((static_cast<uint64_t>(value) >> shift) & 0xFF));
    }
}

}  // namespace

// Packs eligible objects into streams while walking the records, noting in each record the
// stream's number and the object's index there. The numbers written into the header and body come
// from the table, so it must hold the final ones before this runs.
void GANativeSaveWriter::BuildObjectStreams(GASaveInfoTable& table) {
    GAObjectId current = NextFreeNumber();
    GBuffer header;
    GBuffer body;
    int32_t count = 0;
    int64_t bodyPosition = 0;
    // Records of the new streams are collected apart and join the table only after the loop, so
    // the walk over the records never meets them.
    GASaveInfoTable streams;
    GMemoryOutStream bodyOut(body);
    const SavedNumbers numbers(*this, table);

    GASaveInfoTable::Records& records = table.GetRecords();
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        const GAObjectId id = records.KeyAt(i);
        {
            const GASaveInfo& record = records.ValueAt(i);
            // An entry for a compressed object has no room for a generation, which PDF takes as 0;
            // other generations must stay outside.
            if (record.notWritten || record.generation != 0) continue;
        }
        if (!fFactory.IsCompressed(id)) continue;
        const GAObject object(fFactory.GetObject(id));
        // A stream cannot stand inside an object stream.
        if (object.GetType() == kGAStream) continue;

        // Fetched again after the object was loaded, so no reference into the records is held
        // across the load.
        GASaveInfo& record = records.ValueAt(i);
        // This is the number the stream will be written under, not the one the factory gives it in
        // MakeObjectStream.
        record.objectStream = current.GetNumber();
        record.index = static_cast<uint32_t>(count);
        header.Append(GBuffer(record.number));
        header.Append(" ");
        // The header pairs each object's number with its offset in the body, counted from the
        // body's start.
        header.Append(GBuffer(bodyPosition));
        header.Append(" ");
        // The stream as a whole is encrypted when it is written.
        const GAObjectNativeImp* native = GAObjectNativeImp::Native(object.GetObjectImp());
        const int64_t written = native ? native->WriteBody(bodyOut, &numbers, nullptr)
                                       : GAObjectNativeImp::WriteBytes(bodyOut, " null");
        bodyPosition += written;
        ++count;
        // Checked after the object is added, so a stream may pass the byte limit by its last
        // object, and an object larger than the limit still gets a stream.
        if (count >= kMaxObjectsPerStream ||
            static_cast<int64_t>(header.Length()) + body.Length() > kMaxObjectStreamBytes) {
            MakeObjectStream(header, body, count, current, streams);
            header.Clear();
            body.Clear();
            count = 0;
            // Offsets count within one stream, so they restart together with the index and the
            // emptied buffers.
            bodyPosition = 0;
            current = NextFreeNumber();
        }
    }
    // The last stream is usually only partly filled; with no object waiting, none is made.
    if (count > 0) MakeObjectStream(header, body, count, current, streams);

    if (streams.Count() > 0) {
        const GASaveInfoTable::Records& made = streams.GetRecords();
        for (int32_t i = made.FirstEntry(); i >= 0; i = made.NextEntry(i)) table.Set(made.KeyAt(i), made.ValueAt(i));
        fObjectStreamsWritten = true;
    }
}

void GANativeSaveWriter::MakeObjectStream(const GBuffer& header, const GBuffer& body, int32_t count,
                                          const GAObjectId& streamId, GASaveInfoTable& streams) {
    const GADoc doc = StreamsDocOf(fFactory);
    const GADict dict(doc, kGADirect);
    dict.Put(kStreamsKeyType, MakeName(doc, "ObjStm"));
    dict.Put(kStreamsKeyN, MakeNumber(doc, count));
    // Each object's text starts with its separator: "First" points past the
    // first one, and every offset past its own.
    dict.Put(kStreamsKeyFirst, MakeNumber(doc, int64_t(header.Length()) + 1));

    GBuffer data(header);
    data.Append(body);
    GMemoryInStream source(data);
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    const GAObject stream(fFactory.CreateStream(dict, source, 0, filters));
    // Nothing refers to the stream: held, no purge deletes it before it is
    // written.
    fObjectStreams.Append(stream);
    // The factory's number finds the object in memory and is the table's key; the record maps it
    // to the number its contents were already filed under.
    const GAObjectId made(stream.GetObjectNumber(), stream.GetGeneration());
    streams.Set(made, GASaveInfo(streamId.GetNumber(), streamId.GetGeneration()));
}

// Returns the larger of the width so far and the bytes this value needs, by looking for the
// highest non-zero byte from the 7th down. 65535 needs 2, 70000 needs 3, and 0 still takes 1.
int32_t GANativeSaveWriter::XRefFieldWidth(int32_t width, int64_t value) {
    const uint64_t v = static_cast<uint64_t>(value);
    int32_t needed = 1;
    for (int32_t bytes = 7; bytes >= 2; --bytes) {
        if (v & (uint64_t(0xFF) << ((bytes - 1) * 8))) {
            needed = bytes;
            break;
        }
    }
    return std::max(width, needed);
}

int64_t GANativeSaveWriter::WriteXRefStream(GOutStream& out, int64_t start, GASaveInfoTable& table,
                                            bool incremental) {
    XRefEntries entries;
    BuildXRefEntries(table, entries, incremental, false);
    // The stream's own entry; it is always written with generation 0.
    const GAObjectId own = NextFreeNumber();
    {
        // Added before the size and widths are worked out, so that both take in the stream's own
        // number and offset.
        XRefEntry& entry = entries.At(own.GetNumber());
        entry.flags = XRefEntry::kInUse | XRefEntry::kDefined;
        entry.generation = 0;
        entry.value = start;
    }
    GAXRef* xref = fFactory.GetXRef();
    int64_t size = entries.Count();
    // Size must cover the whole file's numbers, not just those this update touches.
    if (incremental) size = std::max<int64_t>(size, int64_t(xref->GetOriginalMaxObjectNumber()) + 1);

    GTable<uint32_t> defined;
    entries.DefinedNumbers(defined);
    int32_t w2 = 1;
    int32_t w3 = 1;
    for (int32_t i = 0; i < defined.Count(); ++i) {
        const XRefEntry entry = entries.Get(defined[i]);
        w2 = XRefFieldWidth(w2, entry.value);
        w3 = XRefFieldWidth(w3, entry.generation);
    }

    const GADoc doc = StreamsDocOf(fFactory);
    const GAArray index(doc, kGADirect);
    GBuffer data;
    data.Reserve(defined.Count() * (1 + w2 + w3));
    // Each turn handles one run of consecutive numbers: 3, 4, 5, 9 gives the Index pairs 3 3 and 9
    // 1. The entries' bytes follow in the same order, since a reader matches them by position
    // alone.
    for (int32_t first = 0; first < defined.Count();) {
        int32_t last = first;
        while (last + 1 < defined.Count() && defined[last + 1] == defined[last] + 1) ++last;
        index.Append(MakeNumber(doc, defined[first]));
        index.Append(MakeNumber(doc, last - first + 1));
        for (int32_t k = first; k <= last; ++k) {
            const XRefEntry entry = entries.Get(defined[k]);
            uint8_t type = 0;
            // Type 0 is free, 1 lies at an offset, 2 sits in an object stream, where the next
            // fields hold the stream's number and the index.
            if (entry.flags & XRefEntry::kInUse) type = (entry.flags & XRefEntry::kCompressed) ? 2 : 1;
            data.AppendByte(type);
            AppendField(data, entry.value, w2);
            AppendField(data, entry.generation, w3);
        }
        first = last + 1;
    }

    const GADict trailer = fFactory.GetTrailer();
    const GADict dict(doc, kGADirect);
    // The trailer's values are copied, not moved: the trailer keeps them.
    auto copyEntry = [&](const GName& key, bool evenNull) {
        GAObject value;
        trailer.Get(value, key);
        if (value.GetType() == kGANull && !evenNull) return;
        if (!value.IsIndirect()) GAAdoptObject(value, doc, false);
        dict.Put(key, value);
    };
    copyEntry(kStreamsKeyRoot, true);
    copyEntry(kStreamsKeyInfo, false);
    if (trailer.Has(kStreamsKeyEncrypt)) copyEntry(kStreamsKeyEncrypt, true);
    copyEntry(kStreamsKeyID, false);
    // Keys of other producers' own stay in the trailer, with what they reach.
    {
        // The keys are gathered first and their values copied once the walk is over.
        GTable<GName> others;
        GADictIterator entries(trailer);
        GName key("");
        while (entries.NextKey(key)) {
            if (IsOwnTrailerKey(key) || key == kStreamsKeyRoot || key == kStreamsKeyInfo ||
                key == kStreamsKeyEncrypt || key == kStreamsKeyID) {
                continue;
            }
            others.Append(key);
        }
        for (int32_t i = 0; i < others.Count(); ++i) copyEntry(others[i], false);
    }
    dict.Put(kStreamsKeyType, MakeName(doc, "XRef"));
    dict.Put(kStreamsKeySize, MakeNumber(doc, size));
    const GAArray widths(doc, kGADirect);
    widths.Append(MakeNumber(doc, 1));
    widths.Append(MakeNumber(doc, w2));
    widths.Append(MakeNumber(doc, w3));
    dict.Put(kStreamsKeyW, widths);
    dict.Put(kStreamsKeyIndex, index);
    if (incremental) {
        // No "Prev" at all rather than one pointing at the header: a file
        // whose sections were rebuilt by a scan has no previous section.
        const int64_t prev = fFactory.GetDocument()->GetPreviousXRefOffset();
        if (prev != 0) dict.Put(kStreamsKeyPrev, MakeNumber(doc, prev));
    }
    dict.Put(kStreamsKeyFilter, MakeName(doc, "FlateDecode"));

    // Compressed before the dictionary is written, because Length, which stands ahead of the data,
    // needs the final byte count.
    GBuffer compressed;
    {
        GMemoryInStream source(data);
        GFlateEncode encoder(source, kXRefStreamLevel);
        GBuffer piece;
        while (encoder.Read(piece, 0x10000) > 0) compressed.Append(piece);
    }
    dict.Put(kStreamsKeyLength, MakeNumber(doc, compressed.Length()));

    GBuffer text(own.GetNumber());
    text.Append(" 0 obj");
    int64_t written = GAObjectNativeImp::WriteBytes(out, text);
    // Root, Info and other references carried over from the trailer still have the document's
    // numbers; this turns them into the saved ones.
    const SavedNumbers numbers(*this, table);
    written += GAObjectNativeImp::Native(dict.GetObjectImp())->Write(out, &numbers, nullptr);
    // PDF requires a line feed after "stream"; a lone carriage return would not do. The line feed
    // before "endstream" is not counted in Length.
    written += GAObjectNativeImp::WriteBytes(out, "\rstream\n");
    written += GAObjectNativeImp::WriteBytes(out, compressed);
    text = "\nendstream\rendobj\rstartxref\r";
    // The same position as in the stream's own entry, so `start` must be exactly where this
    // object's first byte goes.
    text.Append(GBuffer(start));
    text.Append("\r%%EOF\r\n");
    written += GAObjectNativeImp::WriteBytes(out, text);
    return written;
}
