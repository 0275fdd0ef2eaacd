#pragma once
// What a report says about a colour space, as a sequence of calls to
// writing operations that a report generator implements: a section per
// colour space with its pages, then rows by family (components, alternate
// and base spaces, ICC data, colorant names). The operations do nothing
// here, so this class fixes the order and contents of the colour
// information and the subclass their appearance.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

#include "GDict.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"

class GOColorSpaceResource;
class GrReportItem;

// Colour spaces as keys: equal when they are the same space or equivalent
// with every comparison tolerance at 0; hashed by what that comparison
// looks at (family, component count, colorant names), so that equivalent
// spaces of different objects meet.
struct GrColorSpaceKeyTraits {
    static size_t Hash(const GSharedObject<GOColorSpaceResource>& key);
    static bool Equal(const GSharedObject<GOColorSpaceResource>& a, const GSharedObject<GOColorSpaceResource>& b);
};

class GrReportGeneratorColor {
public:
    GrReportGeneratorColor();
    GrReportGeneratorColor(const GrReportGeneratorColor&) = delete;
    GrReportGeneratorColor& operator=(const GrReportGeneratorColor&) = delete;
    virtual ~GrReportGeneratorColor();

    // After the colour spaces of one record of an item.
    virtual void EndRecord(const GrReportItem& item);
    virtual void BeginItem(const GrReportItem& item, int32_t recordIndex);
    virtual void EndItem(const GrReportItem& item);
    virtual void BeginSection(const GString& title);
    virtual void WritePages(const GString& text);
    // A row of a single text.
    virtual void WriteLine(const GString& text);
    virtual void WriteRow(const GString& label, const GString& value);
    // A row that can show a swatch of the space; here a plain row.
    virtual void WriteSwatchRow(const GString& label, const GString& value, GOColorSpaceResource* space);

    // Takes the page ranges of the colour spaces from the "ColorPageRanges"
    // items; a later text of an equal space replaces the earlier. The
    // colour spaces of the colour information items that the report would
    // show alike (fifty tiling patterns of one kind, say) are written once,
    // where the first of them is, with the pages of them all.
    void CollectColorSpaces(const GTable<GrReportItem*>& items);
    // The colour information of every record of the item.
    void WriteColorInfoOfItem(const GrReportItem& item);
    // One colour space of record `recordIndex` of the item.
    void WriteColorSpaceInfo(GOColorSpaceResource* space, const GrReportItem& item, int32_t recordIndex);

    // The page-range text stored for the space; false when none is.
    bool GetPageRange(GOColorSpaceResource* space, GString& out) const;

    // What the section of the space shows but its pages: its name and rows.
    static GString ShownText(GOColorSpaceResource* space);

    // The report's long and short names of a colour space's family.
    static GString LongDescription(GOColorSpaceResource* space);
    static GString ShortDescription(GOColorSpaceResource* space);

    static constexpr int32_t kColorPageRangesCategory = 16;
    static constexpr int32_t kColorInfoCategory = 5;
    // Ranges of a merged page text before it is cut to "first...last".
    static constexpr int32_t kMergedPageRanges = 20;

private:
    // A colour space of a record of an item.
    struct Occurrence {
        const GrReportItem* item;
        int32_t record;
        GOColorSpaceResource* space;
        bool operator<(const Occurrence& o) const {
            return item != o.item ? item < o.item : record != o.record ? record < o.record : space < o.space;
        }
    };
    // Calls `use` for every colour space of the item's records, in order;
    // `endRecord` after each record that has colour spaces.
    template <class UseSpace, class AfterRecord>
    static void ForEachColorSpace(const GrReportItem& item, UseSpace use, AfterRecord endRecord);
    void CollectPageRanges(const GTable<GrReportItem*>& items);
    void WriteRows(GOColorSpaceResource* space);
    // The pages of the occurrence: the stored range, else its record's page.
    GString OccurrencePages(const Occurrence& occurrence) const;

    GDict<GSharedObject<GOColorSpaceResource>, GString, GrColorSpaceKeyTraits> fPageRanges;
    // The page text of the first of occurrences shown alike; the others are
    // not written.
    std::map<Occurrence, GString> fMergedPages;
    std::set<Occurrence> fMergedAway;
};
