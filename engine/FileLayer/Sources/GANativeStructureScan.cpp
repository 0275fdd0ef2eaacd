#include "GANativeStructureScan.h"

#include <algorithm>
#include <memory>

#include "GAArray.h"
#include "GAArrayNativeImp.h"
#include "GADictNativeImp.h"
#include "GADocNativeImp.h"
#include "GAFileScanner.h"
#include "GANameImp.h"
#include "GANativeComprObjStream.h"
#include "GANativeXRefParser.h"
#include "GANumberImp.h"
#include "GANumberNativeImp.h"
#include "GAName.h"
#include "GAObject.h"
#include "GAObjectChecker.h"
#include "GAObjectNativeImp.h"
#include "GAObjectParser.h"
#include "GAPDFFile.h"
#include "GAStream.h"
#include "GAStreamNativeImp.h"
#include "GAXRefOriginal.h"
#include "GException.h"
#include "GInStream.h"
#include "GName.h"

namespace {

const GName kScanKeyType("Type");
const GName kScanKeyPrev("Prev");
const GName kScanKeyXRefStm("XRefStm");
const GName kKeyLinearized("Linearized");
const GName kTypeCatalog("Catalog");
const GName kTypeXRef("XRef");
const GName kTypeObjStm("ObjStm");
const GName kScanKeyEncrypt("Encrypt");
const GName kScanKeyLength("Length");

// "trailer" and the position just after it.
constexpr int64_t kTrailerKeywordLength = 7;

// The value of a watched key when it is an integer.
bool IntegerValue(const GAObjectChecker::Result& result, const GName& key, int64_t& out) {
    const GAObjectChecker::Value* value = result.values.Lookup(key);
    if (!value || value->kind != GAObjectChecker::kInteger) return false;
    out = value->value;
    return true;
}

bool NameValueIs(const GAObjectChecker::Result& result, const GName& key, const GName& name) {
    const GAObjectChecker::Value* value = result.values.Lookup(key);
    return value && value->kind == GAObjectChecker::kName && value->name == name.GetID();
}

// A dictionary whose stored "Type" is the name "Catalog"; nothing is
// resolved, so no object is loaded to answer.
bool IsCatalog(GAObjectImp* element) {
    if (!element || element->GetType() != kGADict) return false;
    const GADictNativeImp* dict = dynamic_cast<const GADictNativeImp*>(GAObjectNativeImp::Native(element));
    if (!dict) return false;
    GAObjectImp* const* type = dict->GetEntries().Lookup(kScanKeyType);
    if (!type || !*type || (*type)->GetType() != kGAName) return false;
    GBuffer name;
    (*type)->AsName()->GetString(name);
    return name == kTypeCatalog.GetText();
}

const GAObjectChecker::Result& CheckAtCursor(GAFileScanner& scanner, GAObjectChecker& checker) {
    const GBuffer& window = scanner.GetWindow();
    return checker.Check(window.Data() + scanner.GetCursor(), window.Data() + window.Length(),
                         scanner.GetPosition());
}

}  // namespace

GANativeStructureScan::GANativeStructureScan(GADocNativeImp* document, GAPDFFile* file)
    : fFile(file), fDocument(document), fLinearized(false), fObjectStreamsRead(false) {
    Scan();
}

GANativeStructureScan::~GANativeStructureScan() = default;

// ---------------------------------------------------------------------------
// The scan

void GANativeStructureScan::Scan() {
    const int64_t header = fFile->GetHeaderOffset();
    GAFileScanner scanner(*fFile);
    GAObjectChecker checker(*fFile);
    checker.AddKey(kKeyLinearized);
    checker.AddKey(kScanKeyType);
    checker.AddKey(kScanKeyPrev);
    checker.AddKey(kScanKeyXRefStm);

    // Classic tables and cross-reference streams in file order; the
    // positions that trailers ("XRefStm") and streams ("Prev") refer to;
    // each table's trailer dictionary and the stream its trailer names.
    GTable<int64_t> tables;
    GTable<int64_t> streams;
    GTable<int64_t> referenced;
    GDict<int64_t, bool> referencedSet;
    GDict<int64_t, int64_t> trailers;
    GDict<int64_t, int64_t> tableStreams;
    // Headers whose bodies did not check, for ids no sound copy gives.
    GDict<GAObjectId, int64_t> doubtful;
    // The table whose trailer may follow; none once an object intervenes.
    int64_t pending = -1;

    GAFileScanner::Match match;
    for (int32_t code; (code = scanner.NextMatch(match)) != GAFileScanner::kEndOfFile;) {
        const int64_t position = match.position - header;
        switch (code) {
            case GAFileScanner::kXRefTable:
                pending = position;
                tables.Append(position);
                break;
            case GAFileScanner::kTrailer: {
                const GAObjectChecker::Result& result = CheckAtCursor(scanner, checker);
                // A trailer that does not check is passed over; the scan goes
                // on after the keyword either way.
                if ((result.flags & GAObjectChecker::kInvalid) != 0) break;
                if (result.firstKind != GAObjectChecker::kDictBegin || pending < 0) break;
                trailers.Set(pending, position + kTrailerKeywordLength);
                int64_t stream = 0;
                if (IntegerValue(result, kScanKeyXRefStm, stream)) {
                    tableStreams.Set(pending, stream);
                    if (!referencedSet.Contains(stream)) {
                        referencedSet.Set(stream, true);
                        referenced.Append(stream);
                    }
                }
                break;
            }
            case GAFileScanner::kObjectHeader: {
                pending = -1;
                const GAObjectChecker::Result& result = CheckAtCursor(scanner, checker);
                // Object 0 heads the free list and numbers beyond an id's
                // range name nothing a reference could reach: such headers
                // are damage or text that only looks like a header.
                if (match.number <= 0 || static_cast<uint32_t>(match.number) > GAObjectId::kNumberMask) break;
                const GAObjectId id(static_cast<uint32_t>(match.number), static_cast<uint16_t>(match.generation));
                if ((result.flags & GAObjectChecker::kInvalid) != 0) {
                    // Often a header inside a string or stream data; the scan
                    // goes on right after it.
                    doubtful.Set(id, position);
                    break;
                }
                // A complete object is passed over whole, so its stream data
                // are not scanned.
                if (result.flags == 0) scanner.SeekTo(result.endPosition);
                fObjects.Set(id, position);
                if (result.firstKind != GAObjectChecker::kDictBegin && result.firstKind != GAObjectChecker::kStream) {
                    break;
                }
                if (NameValueIs(result, kScanKeyType, kTypeCatalog)) {
                    fCatalogs.Append(id);
                } else if (NameValueIs(result, kScanKeyType, kTypeXRef)) {
                    streams.Append(position);
                    trailers.Set(position, position);
                    int64_t previous = 0;
                    if (IntegerValue(result, kScanKeyPrev, previous) && !referencedSet.Contains(previous)) {
                        referencedSet.Set(previous, true);
                        referenced.Append(previous);
                    }
                } else if (NameValueIs(result, kScanKeyType, kTypeObjStm) && result.firstKind == GAObjectChecker::kStream &&
                           id.GetGeneration() == 0) {
                    fObjectStreams.Append(id);
                }
                if (result.values.Contains(kKeyLinearized)) fLinearized = true;
                break;
            }
            default:
                // "startxref" and its number are not used: they are what
                // failed.
                break;
        }
    }

    for (int32_t i = doubtful.FirstEntry(); i >= 0; i = doubtful.NextEntry(i)) {
        if (!fObjects.Contains(doubtful.KeyAt(i))) fObjects.Set(doubtful.KeyAt(i), doubtful.ValueAt(i));
    }

    OrderSections(tables, streams, referenced, tableStreams);
    if (!fSections.IsEmpty()) {
        const int64_t* trailer = trailers.Lookup(fSections[0]);
        if (trailer) ReadTrailerAt(*trailer);
    }
}

void GANativeStructureScan::OrderSections(GTable<int64_t>& tables, GTable<int64_t>& streams,
                                          GTable<int64_t>& referenced, const GDict<int64_t, int64_t>& tableStreams) {
    if (!tables.IsEmpty()) {
        // The first-page section of a linearized file stands before the main
        // one but was written after it.
        if (fLinearized) {
            if (tables.Count() < 2) return;
            std::swap(tables[0], tables[1]);
        }
        // The streams the sections refer to are matched with those found by
        // their order in the file, which moving the file's bytes keeps.
        if (referenced.Count() != streams.Count()) return;
        if (!referenced.IsEmpty()) std::sort(referenced.Data(), referenced.Data() + referenced.Count());
        for (int32_t i = 0; i < referenced.Count(); ++i) fStreamMap.Set(referenced[i], streams[i]);
        for (int32_t i = tables.Count() - 1; i >= 0; --i) {
            fSections.Append(tables[i]);
            const int64_t* stream = tableStreams.Lookup(tables[i]);
            if (!stream) continue;
            const int64_t* found = fStreamMap.Lookup(*stream);
            if (found) fSections.Append(*found);
        }
        return;
    }
    if (streams.IsEmpty()) return;
    if (fLinearized) {
        if (streams.Count() < 2) return;
        std::swap(streams[0], streams[1]);
    }
    for (int32_t i = streams.Count() - 1; i >= 0; --i) fSections.Append(streams[i]);
}

// ---------------------------------------------------------------------------
// The trailer and the objects

bool GANativeStructureScan::ReadTrailerAt(int64_t position) {
    try {
        GAObjectParser* parser = GAObjectParser::GetInstance();
        if (!parser) return false;
        std::unique_ptr<GInStream> input(fFile->OpenInputStream(position + fFile->GetHeaderOffset()));
        GAObject parsed(nullptr);
        parsed.Attach(parser->Parse(*input));
        if (!parsed.IsValid()) return false;
        GAObjectNativeImp* native = GAObjectNativeImp::Native(parsed.GetObjectImp());
        if (!native) return false;
        if (parsed.GetType() == kGADict) {
            native->SetDoc(fDocument);
            fTrailer = GADict(parsed);
            return true;
        }
        // A cross-reference stream's dictionary is its section's trailer, as
        // it is when the file's own chain is read: without it the file's
        // "Encrypt", "Info" and "ID" would be lost.
        if (parsed.GetType() == kGAStream) {
            native->SetDoc(fDocument);
            GADict dict;
            GAStream(parsed).GetDict(dict);
            GAObject type;
            dict.Get(type, kScanKeyType);
            if (type.GetType() != kGAName || !GAName(type).Equals("XRef")) return false;
            fTrailer = dict;
            return true;
        }
    } catch (const GException&) {
    }
    return false;
}

GADict GANativeStructureScan::GetTrailer() {
    if (!fTrailer.IsValid()) {
        GADictNativeImp* dict = new GADictNativeImp();
        dict->SetDoc(fDocument);
        fTrailer = GADict(dict);
    }
    return fTrailer;
}

bool GANativeStructureScan::GetLastCatalog(GAObjectId& out) {
    if (!fCatalogs.IsEmpty()) {
        out = fCatalogs[fCatalogs.Count() - 1];
        return true;
    }
    ReadObjectStreams();
    if (fCompressedCatalogs.IsEmpty()) return false;
    out = fCompressedCatalogs[fCompressedCatalogs.Count() - 1];
    return true;
}

GInStream* GANativeStructureScan::OpenObjectAt(const GAObjectId& id) {
    const GAObjectId key(id.GetNumber(), id.GetGeneration());
    const int64_t* found = fObjects.Lookup(key);
    const int64_t position = found ? *found : 0;
    return fFile->OpenInputStream(position + fFile->GetHeaderOffset());
}

// ---------------------------------------------------------------------------
// Rebuilding

void GANativeStructureScan::FoundPositions(GAXRefOriginal& xref, GDict<GAObjectId, int64_t>& out) const {
    out = fObjects;
    // An entry in an object stream holds the stream's number, not a
    // position: it keeps what it has, or every file with object streams
    // would lose them.
    GTable<GAObjectId> inUse;
    xref.GetInUseObjectIDs(inUse);
    const int64_t header = fFile->GetHeaderOffset();
    for (int32_t i = 0; i < inUse.Count(); ++i) {
        if (xref.IsInObjectStream(inUse[i])) out.Set(inUse[i], xref.GetByteOffset(inUse[i]) - header);
    }
}

GAXRefOriginal* GANativeStructureScan::BuildXRef() {
    std::unique_ptr<GAXRefOriginal> xref(new GAXRefOriginal(fFile, -1));
    xref->SetTrailer(GetTrailer());
    if (!fSections.IsEmpty()) {
        try {
            GANativeXRefParser parser(fDocument, *xref);
            for (int32_t i = 0; i < fSections.Count(); ++i) parser.ReadSection(fSections[i]);
            // A section cut short gives fewer entries than it should, without
            // failing: numbers the sections do not define at all take the
            // objects found. What they do define (free numbers included)
            // stays, so no number gets two objects.
            xref->Finish();
            GDict<uint32_t, bool> defined;
            GTable<GAObjectId> ids;
            xref->GetInUseObjectIDs(ids);
            GTable<GAObjectId> free;
            xref->GetFreeObjectIDs(free);
            ids.AppendRange(free.Data(), free.Count());
            for (int32_t i = 0; i < ids.Count(); ++i) defined.Set(ids[i].GetNumber(), true);
            AddObjects(*xref, &defined);
            xref->Finish();
            GDict<GAObjectId, int64_t> found;
            FoundPositions(*xref, found);
            xref->RemapOffsets(found);
            return xref.release();
        } catch (const GException&) {
            // Sections that cannot be read, or whose objects are not all in
            // the file: the objects found are all there is.
        }
    }
    xref.reset();
    xref.reset(new GAXRefOriginal(fFile, -1));
    AddFoundObjects(*xref);
    return xref.release();
}

void GANativeStructureScan::AddFoundObjects(GAXRefOriginal& xref) {
    xref.SetTrailer(GetTrailer());
    AddObjects(xref, nullptr);
    xref.SetHasXRefTable(true);
    xref.Finish();
}

void GANativeStructureScan::AddObjects(GAXRefOriginal& xref, const GDict<uint32_t, bool>* skip) {
    ReadObjectStreams();
    // The first definition of an id is the one kept: the later copy in the
    // file goes in first.
    for (int32_t i = fObjects.FirstEntry(); i >= 0; i = fObjects.NextEntry(i)) {
        const GAObjectId& id = fObjects.KeyAt(i);
        if (skip && skip->Contains(id.GetNumber())) continue;
        const Compressed* compressed = fCompressed.Lookup(id);
        if (compressed && compressed->position > fObjects.ValueAt(i)) continue;
        xref.AddEntry(static_cast<int32_t>(id.GetNumber()), id.GetGeneration(), fObjects.ValueAt(i), true, false,
                      false);
    }
    for (int32_t i = fCompressed.FirstEntry(); i >= 0; i = fCompressed.NextEntry(i)) {
        const Compressed& compressed = fCompressed.ValueAt(i);
        if (skip && skip->Contains(fCompressed.KeyAt(i).GetNumber())) continue;
        xref.AddEntry(static_cast<int32_t>(fCompressed.KeyAt(i).GetNumber()), compressed.index, compressed.stream,
                      true, true, false);
    }
}

void GANativeStructureScan::DirectLength(const GAObject& stream) {
    GADict dict;
    GAStream(stream).GetDict(dict);
    GADictNativeImp* native = dynamic_cast<GADictNativeImp*>(GAObjectNativeImp::Native(dict.GetObjectImp()));
    if (!native) return;
    GAObjectImp* const* length = native->GetEntries().Lookup(kScanKeyLength);
    if (!length || !*length || (*length)->GetType() != kGAIndirectReference) return;
    const GAObjectId& target = GAObjectNativeImp::Native(*length)->GetId();
    const int64_t* position = fObjects.Lookup(GAObjectId(target.GetNumber(), target.GetGeneration()));
    GAObjectParser* parser = GAObjectParser::GetInstance();
    if (!position || !parser) return;
    std::unique_ptr<GInStream> input(fFile->OpenInputStream(*position + fFile->GetHeaderOffset()));
    GAObject parsed(nullptr);
    parsed.Attach(parser->Parse(*input));
    const GAObjectNativeImp* number = parsed.IsValid() ? GAObjectNativeImp::Native(parsed.GetObjectImp()) : nullptr;
    if (!number || parsed.GetType() != kGANumber || number->GetId() != target) return;
    native->PutRaw(kScanKeyLength, new GANumberNativeImp(parsed.GetObjectImp()->AsNumber()->GetValue()));
}

void GANativeStructureScan::ReadObjectStreams() {
    if (fObjectStreamsRead) return;
    fObjectStreamsRead = true;
    if (GetTrailer().Has(kScanKeyEncrypt)) return;
    GAObjectParser* parser = GAObjectParser::GetInstance();
    if (!parser) return;
    for (int32_t s = 0; s < fObjectStreams.Count(); ++s) {
        const GAObjectId& streamId = fObjectStreams[s];
        const int64_t* position = fObjects.Lookup(streamId);
        if (!position) continue;
        try {
            std::unique_ptr<GInStream> input(fFile->OpenInputStream(*position + fFile->GetHeaderOffset()));
            GAObject parsed(nullptr);
            parsed.Attach(parser->Parse(*input));
            if (!parsed.IsValid() || parsed.GetType() != kGAStream) continue;
            GAObjectNativeImp* native = GAObjectNativeImp::Native(parsed.GetObjectImp());
            if (!native || native->GetId() != streamId) continue;
            native->SetDoc(fDocument);
            DirectLength(parsed);
            if (GAStreamNativeImp* stream = dynamic_cast<GAStreamNativeImp*>(native)) stream->RecoverLength();
            GTable<uint32_t> numbers;
            GAArray objects;
            GANativeComprObjStream::ReadObjectStream(parsed, numbers, objects);
            const GTable<GAObjectImp*>& elements =
                static_cast<GAArrayNativeImp*>(GAObjectNativeImp::Native(objects.GetObjectImp()))->Elements();
            // An index beyond a generation's range cannot be recorded.
            const int32_t count = std::min<int32_t>(numbers.Count(), 0x10000);
            for (int32_t i = 0; i < count; ++i) {
                if (numbers[i] == 0 || numbers[i] == streamId.GetNumber()) continue;
                const GAObjectId id(numbers[i], 0);
                // Streams are read in file order: a later copy replaces an
                // earlier one.
                fCompressed.Set(id, Compressed{streamId.GetNumber(), static_cast<uint16_t>(i), *position});
                if (i < elements.Count() && IsCatalog(elements[i])) fCompressedCatalogs.Append(id);
            }
        } catch (const GException&) {
            // An object stream that cannot be read holds nothing found.
        }
    }
}
