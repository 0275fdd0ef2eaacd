/*
 * Writes a document in linearized form, with the first page and what it needs ahead of the other
 * pages. Write drives three steps that must run in this order: Place sorts the objects into parts
 * 4, 6, 7, 8 and 9, Number hands out new object numbers part by part, and the parts then go to a
 * temporary file, so that their lengths are known before the front of the output is written. The
 * save table and fLayout carry the results from step to step: a record holds its object's part,
 * new number and offset, fLayout the order within the parts.
 */
#include "GANativeLinearizer.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADocFactory.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GANativeSaveWriter.h"
#include "GANumber.h"
#include "GAObjectNativeImp.h"
#include "GAPartialProcessingStrategy.h"
#include "GASaveInfoTable.h"
#include "GAStream.h"
#include "GAVGatherLinearizedSaveInfo.h"
#include "GAVGatherObjects.h"
#include "GBufferedOutStreamDecorator.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GMemoryOutStream.h"
#include "GPathName.h"
#include "GStreamUtilities.h"
#include "GString.h"

// The dictionary's numbers are stored as doubles, and 2^53 - 1 = 9007199254740991 is the end of
// the range in which every integer is exact. No smaller offset or count has more than its 16
// digits, so measuring with it gives the widest text.
const int64_t GANativeLinearizer::kWidestValue = (int64_t(1) << 53) - 1;

namespace {

// A value that does not fit the room kept for it.
constexpr int32_t kValueTooLarge = 40037;
// Room kept for the first-page section on top of its entries and trailer:
// "xref", the run's first number and length, and the entries of the
// linearization dictionary and the hint stream.
constexpr int64_t kXRefReserve = 65;
constexpr int64_t kXRefEntryLength = 20;
constexpr int64_t kTrailerReserve = 12;
constexpr int32_t kCopyBufferSize = 102400;

GAObjectId IdOf(const GAObject& object) { return GAObjectId(object.GetObjectNumber(), object.GetGeneration()); }

// Gathering never enters a page but the one it starts from: the pages are
// excluded by identity from one shared set, so that excluding them costs
// nothing per walk.
class GatherStrategy : public GAPartialProcessingStrategy {
public:
    explicit GatherStrategy(const GDict<GAObjectImp*, uint8_t>& pages)
        : GAPartialProcessingStrategy(true, false), fPages(pages) {}

    bool WantsElement(const GAObject& object) override {
        return !fPages.Contains(object.GetObjectImp()) && GAPartialProcessingStrategy::WantsElement(object);
    }

private:
    const GDict<GAObjectImp*, uint8_t>& fPages;
};

GAObject Value(const GADict& dict, const char* key) {
    GAObject value;
    dict.Get(value, GName(key));
    return value;
}

bool IsNull(const GAObject& object) { return !object.IsValid() || object.GetType() == kGANull; }

// Writes a file-backed object under the numbers of `renumbering`.
int64_t WriteObject(const GAObject& object, GOutStream& out, const GARenumbering* renumbering,
                    GAStandardSecurityHandler* handler) {
    return GAObjectNativeImp::Native(object.GetObjectImp())->Write(out, renumbering, handler);
}

void WriteSpaces(GOutStream& out, int64_t n) {
    GBuffer spaces;
    for (int64_t i = 0; i < n; ++i) spaces.AppendByte(' ');
    if (n > 0) out.Write(spaces);
}

}  // namespace

// Place adds to the lists and the layout without clearing them first, so one instance serves one
// Write. fTable stays null until Place sets it, and the placing methods depend on it.
GANativeLinearizer::GANativeLinearizer(GANativeSaveWriter& writer, const GADoc& doc)
    : fWriter(writer), fDoc(doc), fTable(nullptr), fOutlinesFirst(false), fLinearizationNumber(0), fHintNumber(0) {}

GANativeLinearizer::~GANativeLinearizer() {}

// ---------------------------------------------------------------------------
// Placing

GAObjectId GANativeLinearizer::Written(const GAObjectId& id) {
    const GAObjectId key = GASaveInfoTable::Key(id);
    const GASaveInfo* record = fTable->Find(key);
    if (!record) {
        // Reached now but not when the save gathered its records (a value
        // the page tree passed down and had to copy): it is written too.
        fTable->Set(key, GASaveInfo(key.GetNumber(), key.GetGeneration()));
        return key;
    }
    // A merged record holds in number and generation the id of the object written in its place.
    // This reading is valid only until Number runs, which overwrites both fields with output
    // numbers.
    if (record->notWritten) return GAObjectId(record->number, record->generation);
    return key;
}

// Fills `out` with the ids of the objects reached from `root`, in the order of the walk and each
// once. `pageKeys` is set when `root` is a page: Parent would lead up into the page tree, and
// Thumb is gathered separately by PlaceThumbnails.
void GANativeLinearizer::Gather(const GAObject& root, bool pageKeys, GTable<GAObjectId>& out) {
    GatherStrategy strategy(fPageSet);
    for (int32_t i = 0; i < fExcluded.Count(); ++i) strategy.AddExcludedObject(fExcluded[i]);
    if (pageKeys) {
        strategy.AddKey(GName("Parent"));
        strategy.AddKey(GName("Thumb"));
    }
    GTable<GAObject> list;
    GAVGatherObjects visitor(list);
    root.GetObjectImp()->Accept(visitor, strategy);
    GDict<GAObjectId, uint8_t> seen;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const GAObjectId id = Written(IdOf(list[i]));
        // Two objects merged into one written object give the same id twice. Without this check
        // PlacePages would count one page as two users and take the object for a shared one.
        if (seen.Contains(id)) continue;
        seen.Set(id, 1);
        out.Append(id);
    }
}

bool GANativeLinearizer::PlaceIn(const GAObjectId& id, uint8_t part) {
    GASaveInfo* record = fTable->Find(id);
    // The first placement wins: a part other than 0 means that an earlier step has claimed the
    // object, and the false return keeps it out of the caller's counts. So, ForcePlace aside, the
    // order of the calls in Place decides where an object reached from several structures ends up.
    if (!record || record->part != 0) return false;
    record->part = part;
    record->partIndex = static_cast<uint32_t>(fLayout.parts[part].Count());
    fLayout.parts[part].Append(GASaveInfoTable::Key(id));
    return true;
}

void GANativeLinearizer::ForcePlace(const GAObjectId& id, uint8_t part) {
    GASaveInfo* record = fTable->Find(id);
    if (!record || record->part == part) return;
    if (record->part != 0) {
        // An object is written once: it leaves the part it was in.
        GTable<GAObjectId>& old = fLayout.parts[record->part];
        const int32_t index = static_cast<int32_t>(record->partIndex);
        old.RemoveAt(index);
        // The entries behind the removed one move up, and their records must follow: with a, b, c
        // in the part and b taken out, c goes from index 2 to 1. A stale index would make a later
        // ForcePlace remove the wrong object.
        for (int32_t i = index; i < old.Count(); ++i) fTable->Find(old[i])->partIndex = static_cast<uint32_t>(i);
        record->part = 0;
    }
    PlaceIn(id, part);
}

void GANativeLinearizer::PlaceGathered(const GTable<GAObjectId>& gathered, uint8_t part, GTable<GAObjectId>& placed) {
    for (int32_t i = 0; i < gathered.Count(); ++i) {
        // Accepted ids go one after another to the end of the part, so the first of them and their
        // count describe the whole run. The hint entries are built from these two values.
        if (PlaceIn(gathered[i], part)) placed.Append(gathered[i]);
    }
}

void GANativeLinearizer::SharedReferences(const GTable<GAObjectId>& gathered, GTable<GAObjectId>& out) const {
    for (int32_t i = 0; i < gathered.Count(); ++i) {
        const GASaveInfo* record = fTable->Find(gathered[i]);
        // Part 6 has the first page's objects and part 8 those that later pages share; an entry
        // that needs them has to list them, as they are not in its own run.
        if (record && (record->part == 6 || record->part == 8)) out.Append(gathered[i]);
    }
}

void GANativeLinearizer::GenericEntry(const GAObject& root, const char* name, uint8_t part, bool extended) {
    if (IsNull(root)) return;
    GTable<GAObjectId> gathered, placed;
    Gather(root, false, gathered);
    PlaceGathered(gathered, part, placed);
    GANativeHintTables::Entry entry(GName(name), placed.IsEmpty() ? GAObjectId::NoObject() : placed[0],
                                    static_cast<uint32_t>(placed.Count()));
    // A plain entry is kept only if it placed something. An extended one also carries the ids it
    // needs from parts 6 and 8, and is kept for these alone, then with NoObject as its first
    // object.
    if (!extended) {
        if (!placed.IsEmpty()) fLayout.generic.Append(entry);
        return;
    }
    SharedReferences(gathered, entry.shared);
    if (!placed.IsEmpty() || !entry.shared.IsEmpty()) fLayout.extended.Append(entry);
}

void GANativeLinearizer::PlaceEmbeddedFiles() {
    GANativeObjectFactory& factory = fWriter.GetFactory();
    // The ids are collected before the first is handled, because Gather can add records to the
    // table through Written.
    GTable<GAObjectId> candidates;
    const GASaveInfoTable::Records& records = fTable->GetRecords();
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        if (!records.ValueAt(i).notWritten && records.ValueAt(i).part == 0) candidates.Append(records.KeyAt(i));
    }
    for (int32_t c = 0; c < candidates.Count(); ++c) {
        const GASaveInfo* record = fTable->Find(candidates[c]);
        if (!record || record->notWritten || record->part != 0) continue;
        const GAObject object(factory.GetObject(candidates[c]));
        if (object.GetType() != kGADict) continue;
        const GADict fileSpec(object);
        const GAObject type = Value(fileSpec, "Type");
        if (type.GetType() != kGAName || !GAName(type).Equals("Filespec")) continue;

        GTable<GAObject> streams;
        const GAObject files = Value(fileSpec, "EF");
        if (files.GetType() == kGADict) {
            const GADict dict(files);
            GADictIterator it(dict);
            GName key("");
            GAObject value;
            while (it.Next(key, value)) streams.Append(value);
        }
        const GAObject related = Value(fileSpec, "RF");
        if (related.GetType() == kGADict) {
            const GADict dict(related);
            GADictIterator it(dict);
            GName key("");
            GAObject value;
            while (it.Next(key, value)) {
                if (value.GetType() != kGAArray) continue;
                const GAArray pairs(value);
                // The array alternates names and streams, so the odd positions are taken: of four
                // elements, 1 and 3.
                for (int32_t k = 1; k < pairs.GetCount(); k += 2) {
                    GAObject element;
                    pairs.Get(element, k);
                    streams.Append(element);
                }
            }
        }
        for (int32_t s = 0; s < streams.Count(); ++s) {
            if (streams[s].GetType() != kGAStream) continue;
            GTable<GAObjectId> gathered, placed;
            Gather(streams[s], false, gathered);
            PlaceGathered(gathered, 9, placed);
            // A stream named by two keys, such as F and UF of one file specification, is placed
            // the first time only, and the second key gets no entry.
            if (placed.IsEmpty()) continue;
            GANativeHintTables::Entry entry(GName("B"), placed[0], static_cast<uint32_t>(placed.Count()));
            SharedReferences(gathered, entry.shared);
            fLayout.embedded.Append(entry);
        }
    }
}

void GANativeLinearizer::PlaceCatalogGroup(const GADict& catalog) {
    // Forced, because PlaceEmbeddedFiles has already run and may have put an object of this group
    // into part 9, where PlaceIn would leave it.
    ForcePlace(Written(IdOf(catalog)), 4);
    static const char* const kKeys[] = {"ViewerPreferences", "PageMode", "Threads", "OpenAction", "AcroForm"};
    for (const char* key : kKeys) {
        const GAObject value = Value(catalog, key);
        if (IsNull(value)) continue;
        if (value.IsIndirect()) ForcePlace(Written(IdOf(value)), 4);
        const GName name(key);
        if (name == GName("PageMode")) {
            // PlaceStructures reads this flag to choose between parts 6 and 9 for the outlines, so
            // the catalog group has to be placed before it.
            if (value.GetType() == kGAName && GAName(value).Equals("UseOutlines")) fOutlinesFirst = true;
        } else if (name == GName("Threads")) {
            const GAArray threads(value);  // another type fails the save
            for (int32_t i = 0; i < threads.GetCount(); ++i) {
                GAObject thread;
                threads.Get(thread, i);
                if (!IsNull(thread) && thread.IsIndirect()) ForcePlace(Written(IdOf(thread)), 4);
            }
        }
    }
    const GAObject encrypt = Value(fWriter.GetFactory().GetTrailer(), "Encrypt");
    if (!IsNull(encrypt)) {
        GTable<GAObjectId> gathered, placed;
        Gather(encrypt, false, gathered);
        PlaceGathered(gathered, 4, placed);
    }
}

void GANativeLinearizer::PlacePages() {
    // How many pages use each object; a page counts once.
    GDict<GAObjectId, int32_t> users;
    for (int32_t p = 0; p < fPageObjects.Count(); ++p) {
        for (int32_t i = 0; i < fPageObjects[p].Count(); ++i) {
            int32_t* n = users.Lookup(fPageObjects[p][i]);
            if (n)
                ++*n;
            else
                users.Set(fPageObjects[p][i], 1);
        }
    }

    for (int32_t p = 0; p < fPageObjects.Count(); ++p) {
        GANativeHintTables::Page& page = fLayout.pages[p];
        GTable<GAObjectId> own;
        // The first page takes everything it reaches that is still free, shared or not. A font
        // used by pages 0 and 2 goes to part 6 here; page 2 then lists it as shared, and PlaceIn
        // turns it down for part 8. A font used by pages 1 and 3 goes to part 8 when page 1 is
        // handled, and an object that only page 1 uses goes to part 7.
        if (p == 0) {
            own = fPageObjects[p];
        } else {
            for (int32_t i = 0; i < fPageObjects[p].Count(); ++i) {
                const GAObjectId& id = fPageObjects[p][i];
                if (*users.Lookup(id) == 1)
                    own.Append(id);
                else
                    page.shared.Append(id);
            }
        }
        GTable<GAObjectId> placed;
        PlaceGathered(own, p == 0 ? 6 : 7, placed);
        page.objectCount = static_cast<uint32_t>(placed.Count());
        for (int32_t i = 0; i < page.shared.Count(); ++i) PlaceIn(page.shared[i], 8);
        fPageObjects[p] = placed;
    }
}

void GANativeLinearizer::PlaceStructures(const GADict& catalog) {
    const GAObject structure = Value(catalog, "StructTreeRoot");
    // From here on other walks leave the structure tree out, so that outlines pointing into it do
    // not pull it into their entry. It gets its own entry "C" below.
    if (!IsNull(structure)) fExcluded.Append(structure);
    GAObject names = Value(catalog, "Names");
    if (names.GetType() != kGADict) names = GAObject();

    GenericEntry(Value(catalog, "Outlines"), "O", fOutlinesFirst ? 6 : 9, false);
    GenericEntry(Value(catalog, "Threads"), "A", 9, false);
    GAObject dests = IsNull(names) ? GAObject() : Value(GADict(names), "Dests");
    if (IsNull(dests)) dests = Value(catalog, "Dests");
    GenericEntry(dests, "E", 9, false);
    GenericEntry(Value(catalog, "PageLabels"), "L", 9, false);
    GenericEntry(Value(catalog, "AcroForm"), "V", 9, true);
    GenericEntry(structure, "C", 9, true);
    GenericEntry(IsNull(names) ? GAObject() : Value(GADict(names), "Renditions"), "R", 9, true);
    const GAObject pages = Value(catalog, "Pages");
    if (!IsNull(pages)) {
        GTable<GAObjectId> gathered, placed;
        // The pages are in fPageSet and stay out, so this picks up what remains of the page tree
        // above them.
        Gather(pages, false, gathered);
        PlaceGathered(gathered, 9, placed);
    }
    GenericEntry(Value(fWriter.GetFactory().GetTrailer(), "Info"), "I", 9, false);
}

void GANativeLinearizer::PlaceThumbnails() {
    const int32_t n = fPages.Count();
    GTable<GTable<GAObjectId>> lists;
    lists.SetCount(n);
    bool any = false;
    for (int32_t p = 0; p < n; ++p) {
        const GAObject thumb = Value(GADict(fPages[p]), "Thumb");
        if (IsNull(thumb)) continue;
        Gather(thumb, false, lists[p]);
        any = true;
    }
    if (!any) return;
    GDict<GAObjectId, int32_t> users;
    for (int32_t p = 0; p < n; ++p) {
        for (int32_t i = 0; i < lists[p].Count(); ++i) {
            int32_t* count = users.Lookup(lists[p][i]);
            if (count)
                ++*count;
            else
                users.Set(lists[p][i], 1);
        }
    }
    GTable<GAObjectId> shared;
    GTable<GTable<GAObjectId>> own;
    own.SetCount(n);
    for (int32_t p = 0; p < n; ++p) {
        for (int32_t i = 0; i < lists[p].Count(); ++i) {
            if (*users.Lookup(lists[p][i]) == 1)
                own[p].Append(lists[p][i]);
            else
                shared.Append(lists[p][i]);
        }
    }
    // Each page's own thumbnail objects come first, page by page, so that they form one run per
    // page. An object used by three thumbnails is in `shared` three times, and PlaceIn accepts it
    // once.
    for (int32_t p = 0; p < n; ++p) PlaceGathered(own[p], 9, fLayout.pages[p].thumbnails);
    PlaceGathered(shared, 9, fLayout.sharedThumbnails);
}

void GANativeLinearizer::Place(GASaveInfoTable& table) {
    fTable = &table;
    GANativeObjectFactory& factory = fWriter.GetFactory();
    const GAObject root = factory.GetRoot();
    // The first page is what a linearized file is about: a file without
    // one cannot be written in that form.
    if (root.GetType() != kGADict) throw GAExWrongObjectType();
    const GADict catalog(root);

    // The pages in page order, each with the attributes it inherits.
    const GAObject pageTree = Value(catalog, "Pages");
    if (pageTree.GetType() == kGADict) {
        GAVGatherLinearizedSaveInfo gather(fPages);
        GAPartialProcessingStrategy kids(true, true);
        kids.AddKey(GName("Kids"));
        pageTree.GetObjectImp()->Accept(gather, kids);
    }
    if (fPages.IsEmpty()) throw GAExWrongObjectType();
    // The set must be full before the first Gather, which consults it. It holds bare addresses;
    // the handles in fPages keep the objects behind them loaded.
    for (int32_t p = 0; p < fPages.Count(); ++p) fPageSet.Set(fPages[p].GetObjectImp(), 1);

    fPageObjects.SetCount(fPages.Count());
    fLayout.pages.SetCount(fPages.Count());
    for (int32_t p = 0; p < fPages.Count(); ++p) {
        fLayout.pages[p].dict = Written(IdOf(fPages[p]));
        Gather(fPages[p], true, fPageObjects[p]);
    }

    // This order settles who gets an object that several walks reach. Embedded files come first,
    // so that a page with an attachment does not draw the attached data into its own part; the
    // catalog group and the pages follow, and the structures take what is still free.
    PlaceEmbeddedFiles();
    if (root.IsIndirect() && table.Contains(IdOf(root))) PlaceCatalogGroup(catalog);
    PlacePages();
    PlaceStructures(catalog);
    PlaceThumbnails();

    GTable<GAObjectId> rest;
    const GASaveInfoTable::Records& records = table.GetRecords();
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        if (!records.ValueAt(i).notWritten && records.ValueAt(i).part == 0) rest.Append(records.KeyAt(i));
    }
    // After this each record that is to be written has a part, without which it would get neither
    // a new number nor a place in the file.
    for (int32_t i = 0; i < rest.Count(); ++i) PlaceIn(rest[i], 9);

    // PlacePages counted only what the page itself placed; the outlines may have joined part 6
    // since.
    fLayout.pages[0].objectCount = static_cast<uint32_t>(fLayout.parts[6].Count());
}

// ---------------------------------------------------------------------------
// Numbering

void GANativeLinearizer::Number(GASaveInfoTable& table) {
    // The numbers come from the writer's counter, which a full save starts
    // at 1 with generation 0 and nothing reserved, so that numbers the
    // writer hands out later (for references to objects the document does
    // not have) come after all of these.
    auto next = [&]() { return fWriter.NextFreeNumber().GetNumber(); };
    auto numberPart = [&](int32_t part) {
        const GTable<GAObjectId>& ids = fLayout.parts[part];
        for (int32_t i = 0; i < ids.Count(); ++i) {
            GASaveInfo* record = table.Find(ids[i]);
            record->number = next();
            record->generation = 0;
        }
    };
    // The objects a merged record names, found by their ids before the
    // numbers change.
    GTable<GAObjectId> merged;
    GTable<GAObjectId> survivors;
    const GASaveInfoTable::Records& records = table.GetRecords();
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        const GASaveInfo& record = records.ValueAt(i);
        if (!record.notWritten) continue;
        merged.Append(records.KeyAt(i));
        survivors.Append(GAObjectId(record.number, record.generation));
    }
    // The main section lists parts 7, 8 and 9 from number 1 on, and the first-page section needs
    // one unbroken run behind them. With 3, 1 and 2 objects in parts 7, 8 and 9 these take 1 to 6,
    // the linearization dictionary takes 7, two objects of part 4 take 8 and 9, four of part 6
    // take 10 to 13, and the hint stream takes 14.
    numberPart(7);
    numberPart(8);
    numberPart(9);
    fLinearizationNumber = next();
    numberPart(4);
    numberPart(6);
    fHintNumber = next();
    for (int32_t i = 0; i < merged.Count(); ++i) {
        const GASaveInfo* survivor = table.Find(survivors[i]);
        GASaveInfo* record = table.Find(merged[i]);
        if (!survivor || !record) continue;
        // References to a merged object are thus written with the number of the object that
        // replaces it.
        record->number = survivor->number;
        record->generation = survivor->generation;
    }
}

// ---------------------------------------------------------------------------
// Writing

void GANativeLinearizer::Fill(const GADict& dict, const Values& values) {
    const GADoc doc = dict.GetDoc();
    auto number = [&](int64_t v) { return GANumber(doc, static_cast<double>(v), kGADirect); };
    dict.Put(GName("Linearized"), number(1));
    dict.Put(GName("L"), number(values.length));
    const GAArray hint(doc, kGADirect);
    hint.Append(number(values.hintOffset));
    hint.Append(number(values.hintLength));
    dict.Put(GName("H"), hint);
    dict.Put(GName("O"), number(values.firstPage));
    dict.Put(GName("E"), number(values.endOfFirstPage));
    dict.Put(GName("N"), number(values.pageCount));
    dict.Put(GName("T"), number(values.mainXRef));
}

int64_t GANativeLinearizer::DictionaryReserve(const GADict& dict, const GASaveInfoTable& firstPageTable) {
    Values widest;
    widest.length = widest.hintOffset = widest.hintLength = widest.firstPage = widest.endOfFirstPage =
        widest.pageCount = widest.mainXRef = kWidestValue;
    // The real dictionary is filled with the widest values and measured; Write fills the same keys
    // again once the values are known. The table passed in must already hold the dictionary's
    // number.
    Fill(dict, widest);
    GBuffer text;
    GMemoryOutStream out(text);
    return WriteObject(dict, out, &firstPageTable, nullptr);
}

int64_t GANativeLinearizer::FirstPageSectionReserve(GASaveInfoTable& table) {
    const int64_t objects = fLayout.parts[4].Count() + fLayout.parts[6].Count();
    GBuffer text;
    GMemoryOutStream measure(text);
    // With 5 objects in parts 4 and 6 this is 5 * 20 + 65 + 12 = 177 bytes plus the trailer,
    // measured with the widest "Prev". The hint stream has the highest number, so the trailer's
    // size is one more, and Number must have run.
    return objects * kXRefEntryLength + kXRefReserve +
           fWriter.WriteTrailer(measure, table, false, kWidestValue, 0, int64_t(fHintNumber) + 1) + kTrailerReserve;
}

void GANativeLinearizer::Shift(GASaveInfoTable& table, int64_t delta) {
    GASaveInfoTable::Records& records = table.GetRecords();
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        if (!records.ValueAt(i).notWritten) records.ValueAt(i).offset += delta;
    }
    for (int32_t k = 4; k <= GANativeHintTables::kPartCount; ++k) fLayout.partOffsets[k] += delta;
}

int64_t GANativeLinearizer::Write(GOutStream& out, int64_t start, GASaveInfoTable& table) {
    GANativeObjectFactory& factory = fWriter.GetFactory();
    Place(table);
    Number(table);

    GPathName tempPath;
    {
        GPathName templ;
        GetDocFactory()->GetTempFolder(templ);
        templ.AppendText(GString("Plv_SavingLinearized_XXXXXX"));
        GFileSystem::MakeUniqueFileName(templ, tempPath, GFileType::FindByKind(kFileTypeTemporary), true);
    }
    try {
        GASaveInfoTable firstPage;
        const GADict linearization(fDoc, kGAIndirect);
        GAStream hintStream;
        int64_t dictReserve = 0, xrefReserve = 0, hintLength = 0, tempLength = 0;
        int64_t mainXRef = 0, mainXRefLength = 0;
        int32_t mainEntries = 0;
        {
            GFileOutStream file(tempPath, true);
            GBufferedOutStreamDecorator temp(file, kCopyBufferSize);
            int64_t position = 0;
            for (int32_t k = 4; k < GANativeHintTables::kPartCount; ++k) {
                // Offsets count from the start of the temporary file for now, because the length
                // of what goes in front is not known yet. Part 5 is passed through empty.
                fLayout.partOffsets[k] = position;
                position = fWriter.WriteObjectList(temp, position, fLayout.parts[k], table);
            }
            fLayout.partOffsets[GANativeHintTables::kPartCount] = position;

            // The room in front of the objects. The dictionary's values and
            // the first trailer's "Prev" are known only at the end: room is
            // kept for the widest each can be.
            firstPage.Set(IdOf(linearization), GASaveInfo(fLinearizationNumber, 0)).offset = start + 1;
            dictReserve = DictionaryReserve(linearization, firstPage);
            xrefReserve = FirstPageSectionReserve(table);
            const int64_t base = start + dictReserve + xrefReserve;
            // With start 20, 200 bytes for the dictionary and 500 for the section, an object at 30
            // in the temporary file moves to 750. The second Shift, by a hint stream of 300 bytes,
            // takes it to 1050; the hint tables have to be built between the two.
            Shift(table, base);

            // The hint tables count offsets as if the hint stream were not
            // there; everything after it then moves by its length.
            GBuffer data;
            GANativeHintTables hints(fLayout, table);
            hints.Build(data);
            const GADict hintDict(fDoc, kGADirect);
            for (int32_t i = 0; i < hints.GetPositions().Count(); ++i) {
                const GANativeHintTables::Position& p = hints.GetPositions()[i];
                hintDict.Put(p.key, GANumber(fDoc, static_cast<double>(p.position), kGADirect));
            }
            GTable<GAFilter> filters;
            filters.Append(GAFlateFilter(1, 1, 1, 8));
            // The factory's stream maker encodes the data with the filters
            // (its last argument 0: the data is not encoded yet).
            hintStream = GAStream(fDoc, hintDict, data, filters, 0);
            firstPage.Set(IdOf(hintStream), GASaveInfo(fHintNumber, 0)).offset = base + 1;
            {
                GBuffer text;
                GMemoryOutStream measure(text);
                hintLength = WriteObject(hintStream, measure, &firstPage,
                                         factory.GetEncryptor(hintStream.GetObjectImp()));
            }
            Shift(table, hintLength);

            // The main section lists parts 7, 8 and 9 only.
            for (int32_t k : {4, 6}) {
                for (int32_t i = 0; i < fLayout.parts[k].Count(); ++i) {
                    const GAObjectId& id = fLayout.parts[k][i];
                    // Copied after both shifts, so that firstPage receives the final offsets.
                    firstPage.Set(id, *table.Find(id));
                    table.Remove(id);
                }
            }
            WriteSpaces(temp, 1);
            position += 1;
            // The space moves the section by one byte, so the offset is corrected before it serves
            // as the section's position and, later, as "Prev" of the first trailer.
            fLayout.partOffsets[10] += 1;
            mainXRef = fLayout.partOffsets[10];
            mainXRefLength = fWriter.WriteXRefTable(temp, table, false, false, mainEntries);
            position += mainXRefLength;
            for (int32_t k : {4, 6}) {
                for (int32_t i = 0; i < fLayout.parts[k].Count(); ++i) {
                    const GAObjectId& id = fLayout.parts[k][i];
                    // Put back, because both trailers are written from this table and the number
                    // of the first page is looked up in it below.
                    table.Set(id, *firstPage.Find(id));
                }
            }
            // The one added is for entry 0, which belongs to no object.
            const int64_t mainCount =
                fLayout.parts[7].Count() + fLayout.parts[8].Count() + fLayout.parts[9].Count() + 1;
            // This trailer has no previous section to name. The position it gives is that of the
            // first-page section, right behind the dictionary's room, so a reader that starts at
            // the end of the file is led there first.
            position += fWriter.WriteTrailer(temp, table, false, 0, start + dictReserve, mainCount);
            temp.Flush();
            tempLength = position;
        }

        Values values;
        values.length = start + dictReserve + xrefReserve + hintLength + tempLength;
        values.hintOffset = start + dictReserve + xrefReserve + 1;
        values.hintLength = hintLength;
        values.firstPage = table.Find(fLayout.pages[0].dict)->number;
        values.endOfFirstPage = fLayout.partOffsets[7];
        values.pageCount = fPages.Count();
        // The value is the position of the byte before the first entry: a section at 1000 that is
        // 129 bytes long and has 6 entries gives 1000 + 129 - 120 - 1 = 1008.
        values.mainXRef = mainXRef + mainXRefLength - kXRefEntryLength * mainEntries - 1;
        Fill(linearization, values);

        int64_t written = WriteObject(linearization, out, &firstPage, nullptr);
        // The offsets of everything behind the dictionary were fixed with the full reserve:
        // shorter text is padded with spaces, longer text has to fail the save.
        if (written > dictReserve) throw GSimpleException(kValueTooLarge);
        WriteSpaces(out, dictReserve - written);
        int32_t entries = 0;
        written = fWriter.WriteXRefTable(out, firstPage, false, true, entries);
        written += fWriter.WriteTrailer(out, table, false, fLayout.partOffsets[10], 0, int64_t(fHintNumber) + 1);
        if (written > xrefReserve) throw GSimpleException(kValueTooLarge);
        WriteSpaces(out, xrefReserve - written);
        written = WriteObject(hintStream, out, &firstPage, factory.GetEncryptor(hintStream.GetObjectImp()));
        // The hint stream gets no padding. The offsets were shifted by exactly the measured
        // length, so the second writing must match it to the byte.
        if (written != hintLength) throw GSimpleException(kValueTooLarge);
        {
            GFileInStream in(tempPath);
            // The bytes copied are checked against the running count, because "L" and the returned
            // length were computed from it.
            if (GCopyStream(in, out) != tempLength) throw GSimpleException(kValueTooLarge);
        }
        GFileSystem::DeleteNoThrow(tempPath);
        return values.length;
    } catch (...) {
        // This removes the temporary file only; what has already gone into `out` is left to the
        // caller.
        GFileSystem::DeleteNoThrow(tempPath);
        throw;
    }
}
