/*
 * Keeps report records as arrays in a root dictionary, one array per visitor code, and works out
 * which of them a visitor reads. The constructor finds or makes the root; GetRecordArray looks a
 * code up in it, and SelectRecords and AllRecords turn the array into tables of positions.
 * SelectRecords keeps its tables in a cache that this object owns, so CopyFrom, which changes the
 * root, has to empty it.
 */
#include "XAReportDatabase.h"

#include <memory>

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADictIterator.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GrHostInformation.h"
#include "GString.h"
#include "GStringTable.h"
#include "GflFlavorData.h"
#include "XAReportRecordCursor.h"

namespace {

const char* const kXARDPrivateKey = "ZQRN:Palvenne";
const char* const kXARDRootKey = "ReportDatabase";
const char* const kXARDMarkerKey = "2";
const char* const kXARDSingleErrorKey = "ZQRN:Palvenne_SingleErrorString";

// Validity is tested first, so the helper can be given the handle left by a missing entry.
bool XARDIsType(const GAObject& object, int32_t type) { return object.IsValid() && object.GetType() == type; }

// The catalog's private dictionary, made and put into the catalog when it is
// missing or of another type (only when `make` is set; otherwise an empty
// handle).
GADict XARDPrivateDict(const GADoc& document, bool make) {
    GADict catalog;
    document.GetCatalog(catalog);
    GAObject entry;
    catalog.Get(entry, GName(kXARDPrivateKey));
    if (XARDIsType(entry, kGADict)) return GADict(entry);
    if (!make) return GADict();
    GADict made(document, kGAIndirect);
    catalog.Put(GName(kXARDPrivateKey), made);
    return made;
}

GADict XARDNewRoot(const GADoc& document, const GADict& privateDict) {
    GADict root(document, kGAIndirect);
    root.Put(GName(kXARDMarkerKey), GAName(document, GBuffer("1"), kGADirect));
    privateDict.Put(GName(kXARDRootKey), root);
    return root;
}

// The information of a document that now holds a report database.
void XARDStampInfo(const GADoc& document) {
    GADict info;
    document.GetOrCreateInfo(info);
    GflFlavorData* flavor = GflFlavorData::GetFlavorData();
    GString product;
    // Without flavor data the product and version stay empty, and the entries are written all the
    // same.
    if (flavor) flavor->GetProductName(product);
    const GString version = flavor ? flavor->GetVersionText() : GString();
    GString maker("Palvenne_%1_%2");
    maker.Substitute(product, version);
    GString title("Palvenne %1 %2");
    title.Substitute(product, GStringTable::GetString(10099));
    GString author = GrHostInformation::GetHostInfo(2000004);
    if (author.IsEmpty()) author = GStringTable::GetString(10081);
    info.Put(GName("Creator"), GAString(document, maker, kGADirect));
    info.Put(GName("Producer"), GAString(document, maker, kGADirect));
    info.Put(GName("Title"), GAString(document, title, kGADirect));
    info.Put(GName("Author"), GAString(document, author, kGADirect));
}

}  // namespace

XAReportDatabase::XAReportDatabase(const GADoc& document, bool replace, Mode mode)
    : fDocument(document), fMode(mode), fCache(7), fSelectionCount(0) {
    if (fMode == kReadOnly) {
        const GADict privateDict = XARDPrivateDict(document, false);
        GAObject entry;
        // With no private dictionary the entry stays invalid, and the test below then picks the
        // root in memory.
        if (privateDict.IsValid()) privateDict.Get(entry, GName(kXARDRootKey));
        // Nothing is written: a document without a database reads as one
        // without records.
        fRoot = XARDIsType(entry, kGADict) ? GADict(entry) : GADict(document, kGADirect);
        return;
    }
    {
        const GADict privateDict = XARDPrivateDict(document, true);
        if (privateDict.Has(GName(kXARDRootKey))) {
            if (!replace) {
                // An existing database is taken as it is, with no new document information and no
                // save.
                privateDict.GetDict(fRoot, GName(kXARDRootKey));
                return;
            }
            privateDict.Remove(GName(kXARDRootKey));
        }
        XARDNewRoot(document, privateDict);
        XARDStampInfo(document);
    }
    fDocument.Save(GADocSaveParams(0));
    // The root is looked up again through the catalog after the save; no handle from the block
    // above is carried over it.
    XARDPrivateDict(document, false).GetDict(fRoot, GName(kXARDRootKey));
}

XAReportDatabase::~XAReportDatabase() { ClearSelections(); }

void XAReportDatabase::ClearSelections() {
    // The cache holds plain pointers, so the selections are deleted before their entries go.
    // References that SelectRecords handed out end here.
    for (int32_t i = fCache.FirstEntry(); i >= 0; i = fCache.NextEntry(i)) delete fCache.ValueAt(i);
    fCache.RemoveAll();
}

void XAReportDatabase::CopyFrom(const XAReportDatabase& other) {
    GAObject copy = other.fRoot;
    GADeepCloneStrategy strategy;
    copy.Clone(strategy, fDocument);
    GADict root(copy);
    // Put replaces the entry of an earlier root. A read-only front end keeps the copy in memory
    // and leaves the catalog alone.
    if (fMode == kWritable) XARDPrivateDict(fDocument, true).Put(GName(kXARDRootKey), root);
    fRoot = root;
    // The selections were made over the old root.
    ClearSelections();
}

void XAReportDatabase::CopyTo(const GADoc& document) const {
    // The constructor saves the target with a new, empty database. The records are put in after
    // that save, and nothing here saves again.
    XAReportDatabase target(document, true);
    target.CopyFrom(*this);
}

void XAReportDatabase::GetRecordIDs(GTable<int32_t>& out) const {
    out.RemoveAll();
    GADictIterator it(fRoot);
    GName key(kXARDMarkerKey);
    while (it.NextKey(key)) {
        // The marker has to be skipped by name, because its key would decode as code 2.
        if (key == GName(kXARDMarkerKey) || key == GName(kXARDSingleErrorKey)) continue;
        const int32_t code = DecodeKey(key);
        // Judged by the key alone: an entry that is not an array is listed too, and GetRecordArray
        // refuses it later.
        if (code != kRefusedKey) out.Append(code);
    }
}

bool XAReportDatabase::GetRecordArray(int32_t code, GAArray& out) const {
    GAObject entry;
    fRoot.Get(entry, EncodeKey(code));
    if (!XARDIsType(entry, kGAArray)) return false;
    out = GAArray(entry);
    return true;
}

const GTable<int32_t>& XAReportDatabase::SelectRecords(int32_t code) {
    static const GTable<int32_t> kNone;
    GAArray records;
    if (!GetRecordArray(code, records)) return kNone;
    const int32_t count = records.GetCount();
    Selection* cached = nullptr;
    // The table returned here stays in place until the code is selected again at another array
    // length or the cache is cleared.
    if (fCache.Get(code, cached) && cached->count == count) return cached->positions;
    std::unique_ptr<Selection> made(new Selection());
    made->count = count;
    ++fSelectionCount;
    const int32_t version = GetCheckVersion(code);
    // A negative version means that no record is read; the empty selection is cached as well.
    if (version >= 0) {
        int32_t chosen = -1;
        for (int32_t i = 0; i < count; ++i) {
            GAObject element;
            records.Get(element, i);
            if (!XARDIsType(element, kGADict)) continue;
            // One pass keeps the best version so far. At version 2, records with "T" [1] and [2]
            // give e = 1, then 2: the second clears the table and leaves {1}. FindRecordVersion
            // does not touch e for a record without "T", which so counts as version 1.
            int32_t e = 1;
            FindRecordVersion(GADict(element), version, e);
            // Also catches stored versions below -1, since `chosen` starts at -1.
            if (e < chosen) e = -1;
            if (e == -1) continue;
            if (e != chosen) made->positions.RemoveAll();
            made->positions.Append(i);
            chosen = e;
        }
    }
    // The outdated selection goes only after its successor is complete.
    if (cached) {
        fCache.Remove(code);
        delete cached;
    }
    Selection* kept = made.get();
    fCache.Set(code, kept);
    // Ownership is given up after Set has returned; if Set throws, `made` still frees the
    // selection.
    made.release();
    return kept->positions;
}

void XAReportDatabase::AllRecords(int32_t code, GTable<int32_t>& out) const {
    out.RemoveAll();
    GAArray records;
    if (!GetRecordArray(code, records)) return;
    // The version matters here only as a sign that records are read at all; it is not compared
    // with the records.
    if (GetCheckVersion(code) < 0) return;
    for (int32_t i = 0; i < records.GetCount(); ++i) {
        GAObject element;
        records.Get(element, i);
        if (XARDIsType(element, kGADict)) out.Append(i);
    }
}

int32_t XAReportDatabase::GetCheckVersion(int32_t code) {
    // An instance is made just to be asked for its version, and is destroyed on return.
    std::unique_ptr<GOVisitorBase> visitor(GOVRegistry::Create(code));
    if (!visitor) return code <= 20 ? 1 : -1;
    return visitor->GetReportVariant();
}

GName XAReportDatabase::EncodeKey(int32_t number) { return GName(XAReportRecordCursor::EncodeKey(number)); }

int32_t XAReportDatabase::DecodeKey(const GName& key) { return XAReportRecordCursor::DecodeKey(key.GetText()); }

bool XAReportDatabase::FindRecordVersion(const GADict& record, int32_t version, int32_t& out) {
    GAObject versions;
    record.Get(versions, GName("T"));
    if (!XARDIsType(versions, kGAArray)) return false;
    const GAArray array(versions);
    out = -1;
    // The search runs from the end, so place decides and not size: [2 1 3] read at version 2
    // passes over 3 and gives 1.
    for (int32_t i = array.GetCount() - 1; i >= 0; --i) {
        GAObject element;
        array.Get(element, i);
        if (!XARDIsType(element, kGANumber)) continue;
        const GANumber number(element);
        if (!number.IsInteger() || number.GetLong() > version) continue;
        out = number.GetLong();
        return true;
    }
    // True with -1 means that versions are stated but none fits, which callers must tell from a
    // record that states none.
    return true;
}

int32_t XAReportDatabase::GetSubRecordCount(const GADict& record) {
    GAObject sub;
    record.Get(sub, GName("SubArray"));
    return XARDIsType(sub, kGAArray) ? GAArray(sub).GetCount() : 0;
}
