#pragma once
// The page boxes chapter of the PDF report: pages whose boxes and rotation
// are the same form one group, gathered while the report's items are walked;
// each group is written as its two diagrams (defined and effective boxes), a
// table of the box sizes, its pages, the media box origin and the rotation.
#include <cstdint>
#include <functional>

#include "GDict.h"
#include "GRangeSet.h"
#include "GString.h"
#include "PageBoxSet.h"

class GrReportItem;
class GrReportLayout;
class GrReportPageLayout;

class GrReportPageBoxesChapter {
public:
    using Groups = GDict<PageBoxSet, GRangeSet, PageBoxSetKeyTraits>;

    // `startChapter` opens the chapter (title, bookmark) on the report.
    GrReportPageBoxesChapter(const GrReportLayout& layout, GrReportPageLayout& pages,
                             std::function<void()> startChapter);

    void Clear() { fGroups.RemoveAll(); }
    // Adds every occurrence of a page-box item to its group.
    void Collect(const GrReportItem& item);
    bool HasGroups() const { return fGroups.Count() > 0; }
    const Groups& GetGroups() const { return fGroups; }
    void Write();

    // The boxes and rotation of one occurrence: a box counts only when its
    // value is a defined rectangle.
    static PageBoxSet ReadPageBoxSet(const GrReportItem& item, int32_t entry);
    // "w x h" of the rectangle in the measurement unit.
    static GString SizeText(const GRectBase<double>& rect);
    // "Defined for page(s) ..." of a group's pages.
    static GString PagesText(const GRangeSet& pages);

private:
    void WriteGroup(const PageBoxSet& boxes, const GRangeSet& pages);
    void WriteBodyParagraph(const GString& text);

    const GrReportLayout& fLayout;
    GrReportPageLayout& fPages;
    std::function<void()> fStartChapter;
    Groups fGroups;
};
