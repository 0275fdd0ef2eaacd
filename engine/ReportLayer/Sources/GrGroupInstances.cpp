/*
 * Counts occurrences and collects their pages in a range set, then turns both into text or a
 * dictionary. Add updates the count and the set together, ToText takes the off-page member 0 out
 * before it formats the list, and Write stores the set as text that Read parses back. The shift by
 * one makes the members the page numbers shown to a reader.
 */
#include "GrGroupInstances.h"

#include <climits>

#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrReportStrings.h"
#include "GrValue.h"

GAutoPtr<GrValueGroup> GrGroupInstances::NewEmpty() const { return GAutoPtr<GrValueGroup>(new GrGroupInstances()); }

GAutoPtr<GrValueGroup> GrGroupInstances::Clone() const {
    GrGroupInstances* copy = new GrGroupInstances();
    copy->fCount = fCount;
    copy->fPages = fPages;
    return GAutoPtr<GrValueGroup>(copy);
}

void GrGroupInstances::Add(const GrValue& value, int32_t page) {
    // When this returns true, the value itself is not counted here.
    if (AddTableElements(value, page)) return;
    ++fCount;
    // Every index that is no page (also one past the last number) counts
    // as off any page.
    fPages.AddValue(page >= 0 && page < INT32_MAX ? page + 1 : 0);
}

void GrGroupInstances::GetOccurrences(GRangeSet& pages, int32_t& count) const {
    pages = fPages;
    count = fCount;
}

int32_t GrGroupInstances::ClassifyPages(const GRangeSet& pages) {
    const int32_t n = pages.Count();
    if (n == 0) return kNoPages;
    const bool offPage = pages.Contains(0);
    if (n == 1) return offPage ? kOffPageOnly : kOnePage;
    // The set {0, 5} gives kOffPageAndOnePage, {0, 5, 6} gives kOffPageAndSeveralPages.
    if (offPage) return n == 2 ? kOffPageAndOnePage : kOffPageAndSeveralPages;
    return kSeveralPages;
}

void GrGroupInstances::PagesWithoutZero(const GRangeSet& source, GRangeSet& target) {
    target.Clear();
    int32_t start = 0;
    int32_t length = 0;
    // Relies on ascending ranges: 0 can then only be the start of the first one.
    if (!source.GetRange(0, start, length) || start != 0) {
        target = source;
        return;
    }
    // A first range 0-3 (start 0, length 4) becomes 1-3 (start 1, length 3); a range of 0 alone
    // adds nothing.
    if (length > 1) target.AddCount(1, length - 1);
    for (int32_t i = 1; source.GetRange(i, start, length); ++i) target.AddCount(start, length);
}

void GrGroupInstances::ToText(GString& out) const {
    out = GString("");
    const int32_t n = fPages.Count();
    if (n == 0) return;
    const bool offPage = fPages.Contains(0);
    const int32_t onPages = offPage ? n - 1 : n;
    GString count;
    count.SetInt(fCount);
    if (onPages == 0) {
        // A single occurrence off any page leaves the text empty.
        if (fCount > 1) {
            out = GStringTable::GetString(kGrTextOccurrences);
            out.Substitute(count);
        }
        return;
    }
    GRangeSet pages;
    PagesWithoutZero(fPages, pages);
    GString list;
    pages.FormatBrief(list, kPageListRanges, GString("..."), 0, GString(","), GString("-"));
    out = GStringTable::GetString(onPages == 1 ? kGrTextOccurrencesOnPage : kGrTextOccurrencesOnPages);
    out.Substitute(count, list);
}

void GrGroupInstances::Read(const GAObject& object) {
    const GADict dict(object);
    GANumber occurrences;
    dict.GetNumber(occurrences, GName("Occurrences"));
    GAString range;
    dict.GetString(range, GName("Range"));
    GString text;
    range.GetText(text);
    fCount = occurrences.GetLong();
    fPages.Clear();
    fPages.Parse(text);
}

GAObject GrGroupInstances::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "GroupInstances", kGADirect);
    dict.Put(GName("Occurrences"), GANumber(doc, fCount, kGADirect));
    GString range;
    // Written in full, not shortened as in ToText, because Read rebuilds the page set from this
    // text.
    fPages.Format(range, 0, GString(","), GString("-"));
    dict.Put(GName("Range"), GAString(doc, range, kGADirect));
    return dict;
}
