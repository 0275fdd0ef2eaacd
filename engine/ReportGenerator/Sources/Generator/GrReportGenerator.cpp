/*
 * Turns the records of a report database into report items, then sorts, counts and indexes them.
 * Run walks the database, CollectRecords merges each record into an item or makes a new one up to
 * a limit, and WriteReport follows. The tables in fItemTables own the items, while fItems and the
 * category positions refer to them. SortItems fills fItems from the tables, and IndexCategories
 * must run after it because it stores positions in that list. The counts serve the limits while
 * collecting and are rebuilt by SortItems.
 */
#include "GrReportGenerator.h"

#include <cstdint>
#include <vector>

#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GProgressStep.h"
#include "GString.h"
#include "GStringTable.h"
#include "GmProfile.h"
#include "GrAnyObjectID.h"
#include "GrContentObjectID.h"
#include "GrObjectID.h"
#include "GrRDBHolder.h"
#include "GrRDBIterator.h"
#include "GrRecordConfiguration.h"
#include "GrRecordObject.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportGeneratorColor.h"
#include "GrReportItem.h"
#include "GrValueColorSpace.h"
#include "GrValueTable.h"
#include "GrWarningLevel.h"
#include "ReportCertifyStatus.h"
#include "ReportItemLimiter.h"

namespace {

// Summary words: singular, then plural.
constexpr int32_t kGRGErrorWords = 46100;
constexpr int32_t kGRGWarningWords = 46102;
constexpr int32_t kGRGFixWords = 46104;
constexpr int32_t kGRGSignOffWords = 46106;
constexpr int32_t kGRGFailureWords = 46108;
constexpr int32_t kGRGNonCriticalFailureWords = 46110;
// Used without a number, so it does not go through GRGAppendCount as the pairs above do.
constexpr int32_t kGRGNoErrorsOrWarnings = 46112;

// What the default order compares, taken once per item; the text, the
// dearest part, only when two items agree on everything before it.
struct GRGSortKey {
    explicit GRGSortKey(GrReportItem* it)
        : item(it),
          category(it->GetCategory()),
          level(ReportItemLevel(*it)),
          notice(GrReportGenerator::IsOverflowItem(*it)),
          configID(static_cast<uint32_t>(it->GetConfiguration().GetConfigID())),
          page(it->GetEntryCount() > 0 ? it->GetEntryPage(0) : -1) {}

    // The conversion is required by GRGNaturalLess, which reads both texts unit by unit. The
    // reference stays valid as long as the key does.
    const GString& Text() {
        if (!hasText) {
            item->GetText(text);
            text.ConvertToUnicode();
            hasText = true;
        }
        return text;
    }

    // What tells apart items of one text (the colour information items of
    // one page, say): the colour spaces of the first entry by what their
    // sections show, then by their objects' numbers, then the first
    // entry's object. Nothing of it depends on where the spaces lie in
    // memory, so two runs over one file give one order.
    struct Tie {
        GString spaces;
        std::vector<uint64_t> numbers;
        int32_t objectKind = -1;
        int32_t objectIndex = -1;
    };
    // The flag is set before the work, so an item without entries keeps the default tie (no text,
    // no numbers, -1 and -1) and is not examined again.
    const Tie& TieKey() {
        if (hasTie) return tie;
        hasTie = true;
        if (item->GetEntryCount() == 0) return tie;
        // A value that is missing or of another kind adds neither text nor number.
        const auto add = [this](const GrValue* value) {
            if (!value || value->GetKind() != GrValue::kColorSpace) return;
            GOColorSpaceResource* space = static_cast<const GrValueColorSpace*>(value)->GetColorSpace();
            tie.spaces += GrReportGeneratorColor::ShownText(space);
            uint64_t number = 0;
            // The object number goes above the 16 bits of the generation: object 12, generation 0
            // gives 786432, and generation 1 gives 786433. A space that is no indirect object gets
            // 0 and so comes before numbered ones.
            if (space && space->GetObject().IsValid() && space->GetObject().IsIndirect())
                number = (uint64_t{space->GetObject().GetObjectNumber()} << 16) | space->GetObject().GetGeneration();
            tie.numbers.push_back(number);
        };
        // The value may be one colour space or a table of them; both forms end in the same text
        // and number list.
        const GrValue* value = item->GetValue(0, GName("ColorSpace"));
        if (value && value->GetKind() == GrValue::kTable) {
            const auto* table = static_cast<const GrValueTable*>(value);
            for (int32_t k = 0; k < table->GetCount(); ++k) add(table->GetAt(k));
        } else {
            add(value);
        }
        tie.spaces.ConvertToUnicode();
        const GrObjectID& id = item->GetEntry(0).GetID();
        // The index is read for the two kinds that have one here; for others it stays -1 and the
        // kind alone decides.
        tie.objectKind = id.GetKind();
        if (id.GetKind() == GrObjectID::kContentObject)
            tie.objectIndex = static_cast<const GrContentObjectID&>(id).GetIndex();
        else if (id.GetKind() == GrObjectID::kAnyObject)
            tie.objectIndex = static_cast<const GrAnyObjectID&>(id).GetIndex();
        return tie;
    }

    GrReportItem* item;
    int32_t category;
    int32_t level;
    bool notice;
    // Unsigned on purpose of the order: an id of -1 compares as 4294967295 and goes behind the
    // small positive ids.
    uint32_t configID;
    // The page of the first entry, or -1 for an item without entries, which puts it before page 0.
    int32_t page;
    bool hasText = false;
    GString text;
    bool hasTie = false;
    Tie tie;
};

// Checks and anticipated failures side by side: critical failures, errors,
// non-critical failures, warnings.
int32_t GRGCheckRank(const GRGSortKey& key) {
    // Every level but kEnforce counts as the weaker one, so a check at kIgnore ranks 4, just like
    // a warning.
    const bool enforce = key.level == GrWarningLevel::kEnforce;
    if (key.category == GrReportCategory::kAnticipatedFailure) return enforce ? 1 : 3;
    return enforce ? 2 : 4;
}

// Lower ranks come first. Levels not listed share -1: they go before the known ones, and two
// different ones among them are told apart by the later keys.
int32_t GRGLevelRank(int32_t level) {
    switch (level) {
        case GrWarningLevel::kEnforce: return 0;
        case GrWarningLevel::kCaution: return 1;
        case GrWarningLevel::kDefault: return 2;
        case GrWarningLevel::kIgnore: return 3;
        case GrWarningLevel::kUnknown: return 4;
        default: return -1;
    }
}

// ASCII digits alone; digits of other scripts compare as ordinary units.
bool GRGIsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The order of one unit as its Unicode form's bytes compare, low byte first.
uint32_t GRGUnitRank(char16_t unit) { return (static_cast<uint32_t>(unit & 0xFF) << 8) | (unit >> 8); }

// Texts in natural order: runs of digits compare as the numbers they write
// ("47x101" before "102x43", "page 9" before "page 10"), everything else as
// the texts' Unicode forms compare. Both texts are Unicode.
bool GRGNaturalLess(const GString& a, const GString& b) {
    const int32_t na = a.UnitLength(), nb = b.UnitLength();
    int32_t i = 0, j = 0;
    while (i < na && j < nb) {
        const char16_t ca = a.UnitAt(i), cb = b.UnitAt(j);
        if (GRGIsDigit(ca) && GRGIsDigit(cb)) {
            // Both runs are measured to their ends first, because the number of digits decides
            // before their values do.
            int32_t ea = i, eb = j;
            while (ea < na && GRGIsDigit(a.UnitAt(ea))) ++ea;
            while (eb < nb && GRGIsDigit(b.UnitAt(eb))) ++eb;
            // Leading zeros are passed over but the last digit stays, so "007" counts as "7" and
            // "000" as "0".
            int32_t sa = i, sb = j;
            while (sa + 1 < ea && a.UnitAt(sa) == u'0') ++sa;
            while (sb + 1 < eb && b.UnitAt(sb) == u'0') ++sb;
            // Without leading zeros the longer run is the larger number: 9 has one digit and 10
            // has two, so 9 comes first. No run is converted to an integer, so long ones cannot
            // overflow.
            if (ea - sa != eb - sb) return ea - sa < eb - sb;
            // With equal lengths the first differing digit decides, as in 102 before 110.
            for (int32_t k = 0; k < ea - sa; ++k)
                if (a.UnitAt(sa + k) != b.UnitAt(sb + k)) return a.UnitAt(sa + k) < b.UnitAt(sb + k);
            // Equal numbers: the one written with fewer zeros first.
            if (ea - i != eb - j) return ea - i < eb - j;
            i = ea;
            j = eb;
            continue;
        }
        // The rank puts the low byte in front: U+0141 becomes 0x4101 and "B" becomes 0x4200, so
        // U+0141 comes before "B" although its code is higher.
        if (ca != cb) return GRGUnitRank(ca) < GRGUnitRank(cb);
        ++i;
        ++j;
    }
    // One text has ended here. The one with less left goes first ("page" before "page 2"), and
    // equal texts give false in both directions.
    return na - i < nb - j;
}

// Compares from cheap to dear and stops at the first difference. Two items that agree on
// everything give false both ways, and the merge sort then keeps them in the order they were
// collected.
bool GRGKeyBefore(GRGSortKey& a, GRGSortKey& b) {
    if (a.category != b.category) {
        const bool checkA = a.category == GrReportCategory::kCheck || a.category == GrReportCategory::kAnticipatedFailure;
        const bool checkB = b.category == GrReportCategory::kCheck || b.category == GrReportCategory::kAnticipatedFailure;
        // Checks and anticipated failures are interleaved by severity instead of forming two
        // blocks; their ranks differ whenever the categories do.
        if (checkA && checkB) return GRGCheckRank(a) < GRGCheckRank(b);
        return GrReportGenerator::CategoryRank(a.category) < GrReportGenerator::CategoryRank(b.category);
    }
    if (a.level != b.level) {
        const int32_t rankA = GRGLevelRank(a.level);
        const int32_t rankB = GRGLevelRank(b.level);
        if (rankA != rankB) return rankA < rankB;
    }
    // Of two items that otherwise agree so far, the overflow notice goes behind the ordinary one.
    if (a.notice != b.notice) return b.notice;
    if (a.configID != b.configID) return a.configID < b.configID;
    if (a.page != b.page) return a.page < b.page;
    // The comparison tells only "less", so it is asked in both directions; when neither holds, the
    // texts are equal and the tie decides.
    if (GRGNaturalLess(a.Text(), b.Text())) return true;
    if (GRGNaturalLess(b.Text(), a.Text())) return false;
    const GRGSortKey::Tie& tieA = a.TieKey();
    const GRGSortKey::Tie& tieB = b.TieKey();
    if (GRGNaturalLess(tieA.spaces, tieB.spaces)) return true;
    if (GRGNaturalLess(tieB.spaces, tieA.spaces)) return false;
    // Vectors compare element by element, and a list that is the start of a longer one goes first.
    if (tieA.numbers != tieB.numbers) return tieA.numbers < tieB.numbers;
    if (tieA.objectKind != tieB.objectKind) return tieA.objectKind < tieB.objectKind;
    return tieA.objectIndex < tieB.objectIndex;
}

// A bottom-up merge sort. It reads only inside the list whatever `before`
// answers, so a comparator that is no strict weak ordering (levels outside
// the known ones, a subclass's own) still gives a permutation of the list.
template <class T, class Before>
void GRGMergeSort(std::vector<T>& list, Before before) {
    const size_t n = list.size();
    if (n < 2) return;
    std::vector<T> buffer(n);
    // Each pass merges neighbouring sorted runs of the given width into runs twice as long. Five
    // elements need three passes, with widths 1, 2 and 4.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t left = 0; left < n; left += 2 * width) {
            // Both bounds are cut to the list's end. With n = 5, width = 2 and left = 4, middle
            // and right are both 5, so the lone last element is just copied.
            const size_t middle = left + width < n ? left + width : n;
            const size_t right = middle + width < n ? middle + width : n;
            size_t i = left;
            size_t j = middle;
            // The right element is taken only when it comes before the left one; on a tie the left
            // goes first, which makes the sort stable.
            size_t out = left;
            while (i < middle && j < right) buffer[out++] = before(list[j], list[i]) ? list[j++] : list[i++];
            while (i < middle) buffer[out++] = list[i++];
            while (j < right) buffer[out++] = list[j++];
        }
        // The merged pass becomes the list; the old contents serve as the buffer that the next
        // pass overwrites.
        list.swap(buffer);
    }
}

// Adds nothing for a count of zero. A count of 1 takes the string at `words`, and a count of 3
// takes the next one; a comma goes in front when the text already holds something.
void GRGAppendCount(GString& text, int32_t n, int32_t words) {
    if (n <= 0) return;
    if (!text.IsEmpty()) text += GString(", ");
    text += GString(n);
    text += GString(" ");
    text += GStringTable::GetString(n == 1 ? words : words + 1);
}

}  // namespace

// The limiter exists even without a holder or database, so CollectRecords can use it without a
// check.
GrReportGenerator::GrReportGenerator(GrRDBHolder* holder) : fHolder(holder), fItemTables(7) {
    fLimiter = new ReportItemLimiter(holder ? holder->GetCurrent(false) : nullptr);
}

// Items are deleted through their tables, where each one lies; fItems refers to the same objects
// and must not delete them too.
GrReportGenerator::~GrReportGenerator() {
    for (int32_t i = fItemTables.FirstEntry(); i >= 0; i = fItemTables.NextEntry(i)) {
        GTable<GrReportItem*>* table = fItemTables.ValueAt(i);
        for (int32_t j = 0; j < table->Count(); ++j) delete (*table)[j];
        delete table;
    }
    delete fLimiter;
    delete fCertifyInfo;
    if (fOwnsProfile) delete fProfile;
}

void GrReportGenerator::Run() {
    GProgressStep whole(1.0);
    // Without a database nothing is collected, but WriteReport is still called.
    if (GrReportDatabase* database = fHolder ? fHolder->GetCurrent(false) : nullptr) {
        GProgressStep collect(0.05);
        GrRDBIterator iterator(database);
        fCounts.Reset();
        while (iterator.Next()) {
            GTable<GrRecordObject*> objects;
            iterator.GetObjects(objects);
            CollectRecords(iterator.GetConfiguration(), objects, iterator.GetPageIndex(), iterator.GetObjectBox());
        }
    }
    GProgressStep write(0.95);
    WriteReport();
}

// Warnings and non-critical failures do not keep a document from passing.
bool GrReportGenerator::IsPassed() const { return fCounts.criticalFailures + fCounts.errors == 0; }

bool GrReportGenerator::HasNoErrorsOrWarnings() const {
    return fCounts.criticalFailures + fCounts.errors + fCounts.warnings == 0;
}

void GrReportGenerator::CollectRecords(GrRecordConfiguration* configuration, const GTable<GrRecordObject*>& objects,
                                       int32_t pageIndex, const GRectBase<double>& firstBox) {
    if (!configuration) return;
    for (int32_t n = 0; n < objects.Count(); ++n) {
        const GrRecordObject& object = *objects[n];
        GTable<GrReportItem*>& table = FindOrCreateItemTable(configuration);
        bool taken = false;
        // The newest item is asked first and the search ends at the first that accepts the record,
        // so no record lands in two items of the table.
        for (int32_t i = table.Count() - 1; i >= 0 && !taken; --i) taken = table[i]->TryAddEntry(object, pageIndex);
        if (taken) continue;

        // Built before the limit is checked, because classifying and counting need an item; the
        // auto pointer deletes it when the limit turns it away.
        GAutoPtr<GrReportItem> item(new GrReportItem(*configuration, firstBox));
        const int32_t kind = ReportItemLimiter::Classify(*item);
        if (fLimiter->IsLimitReached(kind, CountFor(*item))) {
            GAutoPtr<GrReportItem> notice = fLimiter->MakeOverflowItem(kind);
            if (notice.Get()) {
                // The notice goes into the table of its own configuration, which can be another
                // than the record's. It is released after the append, so it has an owner if that
                // throws.
                FindOrCreateItemTable(&notice->GetConfiguration()).Append(notice.Get());
                notice.Release();
            }
            // Counted all the same: later items of the kind meet the limit too.
            fCounts.CountItem(*item);
            continue;
        }
        table.Append(item.Get());
        // From here the table owns the item, and the plain pointer serves to add its first entry.
        GrReportItem* kept = item.Release();
        kept->AddEntry(object, pageIndex);
        fCounts.CountItem(*kept);
    }
}

// Tables are separate heap objects and the dictionary holds their pointers, so a returned
// reference stays valid when other configurations are added.
GTable<GrReportItem*>& GrReportGenerator::FindOrCreateItemTable(GrRecordConfiguration* configuration) {
    GTable<GrReportItem*>* table = nullptr;
    if (fItemTables.Get(configuration, table)) return *table;
    table = new GTable<GrReportItem*>();
    // Until the dictionary has the new table nobody else would delete it, hence the cleanup before
    // the exception goes on.
    try {
        fItemTables.Set(configuration, table);
    } catch (...) {
        delete table;
        throw;
    }
    return *table;
}

// Gives the count that the limit is compared with. Failures and enforced anticipated failures read
// the same counter and so use up one limit together; checks and anticipated failures of other
// levels fall through to the count of their category.
int32_t GrReportGenerator::CountFor(const GrReportItem& item) const {
    const int32_t category = item.GetCategory();
    const int32_t level = ReportItemLevel(item);
    switch (category) {
        case GrReportCategory::kFix: return fCounts.fixes;
        case GrReportCategory::kCheck:
            if (level == GrWarningLevel::kCaution) return fCounts.warnings;
            if (level == GrWarningLevel::kEnforce) return fCounts.errors;
            break;
        case GrReportCategory::kFailure: return fCounts.criticalFailures;
        case GrReportCategory::kAnticipatedFailure:
            if (level == GrWarningLevel::kCaution) return fCounts.nonCriticalFailures;
            if (level == GrWarningLevel::kEnforce) return fCounts.criticalFailures;
            break;
        case GrReportCategory::kSignOff: return fCounts.signedOff;
        default: break;
    }
    // Keeps an unknown category code from indexing outside the array; it counts as 0.
    if (category < 0 || category >= ReportItemCounts::kCategoryCount) return 0;
    return fCounts.perCategory[category];
}

void GrReportGenerator::SortItems(Comparator comparator) {
    // Recounted from the tables: items turned away at the limit were counted while collecting but
    // are not there, whereas the notices are. Summary counts read after this match the items
    // listed.
    fCounts.Reset();
    fItems.RemoveAll();
    for (int32_t i = fItemTables.FirstEntry(); i >= 0; i = fItemTables.NextEntry(i)) {
        const GTable<GrReportItem*>& table = *fItemTables.ValueAt(i);
        for (int32_t j = 0; j < table.Count(); ++j) {
            fItems.Append(table[j]);
            fCounts.CountItem(*table[j]);
        }
    }
    std::vector<GrReportItem*> sorted;
    sorted.reserve(static_cast<size_t>(fItems.Count()));
    // A comparator of the caller works on the items directly and replaces the default order
    // entirely.
    if (comparator) {
        for (int32_t i = 0; i < fItems.Count(); ++i) sorted.push_back(fItems[i]);
        GRGMergeSort(sorted, comparator);
    } else {
        // Each key is built once and stays in place while small indexes are sorted, so texts and
        // ties already fetched are reused and no strings are moved.
        std::vector<GRGSortKey> keys;
        keys.reserve(static_cast<size_t>(fItems.Count()));
        std::vector<int32_t> order;
        for (int32_t i = 0; i < fItems.Count(); ++i) {
            keys.emplace_back(fItems[i]);
            order.push_back(i);
        }
        GRGMergeSort(order, [&keys](int32_t a, int32_t b) { return GRGKeyBefore(keys[a], keys[b]); });
        for (int32_t index : order) sorted.push_back(keys[static_cast<size_t>(index)].item);
    }
    // The list now holds the items in report order; category positions taken before this no longer
    // fit and need IndexCategories again.
    fItems.RemoveAll();
    fItems.AppendRange(sorted.data(), static_cast<int32_t>(sorted.size()));
}

// The default order for two single items. Keys are built anew at each call, so sorting a whole
// list is cheaper through SortItems without a comparator.
bool GrReportGenerator::CompareReportItems(GrReportItem* a, GrReportItem* b) {
    GRGSortKey keyA(a);
    GRGSortKey keyB(b);
    return GRGKeyBefore(keyA, keyB);
}

// Lower ranks come first: code 13 has rank 0, and codes 3 and 14 share rank 1. A code outside the
// table gets -1 and precedes them all.
int32_t GrReportGenerator::CategoryRank(int32_t category) {
    // By category code 0 to 16.
    static const int32_t kRanks[ReportItemCounts::kCategoryCount] = {15, 14, 3, 1, 7, 10, 8, 9, 12,
                                                                     4,  5,  6, 13, 0, 1, 2,  11};
    if (category < 0 || category >= ReportItemCounts::kCategoryCount) return -1;
    return kRanks[category];
}

// A notice is recognised by its first entry naming the report itself instead of an object; an item
// without entries is none.
bool GrReportGenerator::IsOverflowItem(const GrReportItem& item) {
    return item.GetEntryCount() > 0 && item.GetEntry(0).GetID().GetKind() == GrObjectID::kReport;
}

GrReportItem* GrReportGenerator::GetItem(int32_t index) const {
    return index >= 0 && index < fItems.Count() ? fItems[index] : nullptr;
}

void GrReportGenerator::AppendSummaryText(GString& text) const {
    const ReportItemCounts& c = fCounts;
    if (c.errors + c.warnings + c.criticalFailures + c.nonCriticalFailures > 0) {
        GRGAppendCount(text, c.errors, kGRGErrorWords);
        GRGAppendCount(text, c.warnings, kGRGWarningWords);
        GRGAppendCount(text, c.criticalFailures, kGRGFailureWords);
        GRGAppendCount(text, c.nonCriticalFailures, kGRGNonCriticalFailureWords);
    } else {
        text = GStringTable::GetString(kGRGNoErrorsOrWarnings);
    }
    // Fixes and sign-offs are added after either form of the text, so they can also follow the
    // message that there are no errors or warnings.
    GRGAppendCount(text, c.fixes, kGRGFixWords);
    GRGAppendCount(text, c.signedOff, kGRGSignOffWords);
}

// Takes ownership. Passing the pointer already held must change nothing, or the object would be
// deleted while still in use.
void GrReportGenerator::SetCertifyInfo(ReportCertifyStatus* info) {
    if (info == fCertifyInfo) return;
    delete fCertifyInfo;
    fCertifyInfo = info;
}

// With the pointer already held, only the ownership flag changes; passing false then leaves
// deletion to the caller. A null profile is not marked as owned.
void GrReportGenerator::SetProfile(GmProfile* profile, bool owned) {
    if (profile != fProfile && fOwnsProfile) delete fProfile;
    fProfile = profile;
    fOwnsProfile = owned && profile;
}

// Checks at levels other than error and warning give kQueryNone, so they stay in the item list but
// cannot be reached by category.
int32_t GrReportGenerator::GetQueryCategory(const GrReportItem& item) {
    switch (item.GetCategory()) {
        case GrReportCategory::kCheck: {
            const int32_t level = ReportItemLevel(item);
            if (level == GrWarningLevel::kEnforce) return kQueryError;
            if (level == GrWarningLevel::kCaution) return kQueryWarning;
            return kQueryNone;
        }
        case GrReportCategory::kFix: return kQueryFix;
        case GrReportCategory::kSignOff: return kQuerySignOff;
        case GrReportCategory::kFailure: return kQueryFailure;
        case GrReportCategory::kAnticipatedFailure: return kQueryAnticipatedFailure;
        default: return kQueryNone;
    }
}

// Walks the sorted list from the front, so the positions of each category ascend and keep report
// order. Old positions are cleared first, which makes repeated calls harmless.
void GrReportGenerator::IndexCategories() {
    for (int32_t c = 0; c < kQueryCategoryCount; ++c) fCategoryPositions[c].RemoveAll();
    for (int32_t i = 0; i < fItems.Count(); ++i) {
        const int32_t category = GetQueryCategory(*fItems[i]);
        // Items of no query category are left out, since kQueryNone is no position in the array.
        if (category != kQueryNone) fCategoryPositions[category].Append(i);
    }
}

// The n-th item of a category, counted from 0: with errors at positions 0, 3 and 7, n = 1 gives
// the item at 3. A category or n out of range gives null.
GrReportItem* GrReportGenerator::GetCategoryItem(int32_t category, int32_t n) const {
    if (category < 0 || category >= kQueryCategoryCount) return nullptr;
    const GTable<int32_t>& positions = fCategoryPositions[category];
    if (n < 0 || n >= positions.Count()) return nullptr;
    return GetItem(positions[n]);
}

// Gives the bound for n in GetCategoryItem; it is 0 until IndexCategories has run.
int32_t GrReportGenerator::GetCategoryItemCount(int32_t category) const {
    if (category < 0 || category >= kQueryCategoryCount) return 0;
    return fCategoryPositions[category].Count();
}
