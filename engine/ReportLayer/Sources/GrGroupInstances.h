#pragma once
// The number of occurrences and the pages they lie on. The page set holds
// page index + 1 for every occurrence; 0 stands for occurrences on no page.
#include "GRangeSet.h"
#include "GrValueGroup.h"

class GrGroupInstances : public GrValueGroup {
public:
    // Page classes of ClassifyPages.
    enum PageClass : int32_t {
        kNoPages = 0,
        kOffPageOnly = 1,
        kOnePage = 2,
        kOffPageAndOnePage = 3,
        kSeveralPages = 4,
        kOffPageAndSeveralPages = 5
    };
    // Page lists with more ranges are shortened to "first...last".
    static constexpr int32_t kPageListRanges = 10;

    GrGroupInstances() = default;
    GAutoPtr<GrValueGroup> NewEmpty() const override;
    GAutoPtr<GrValueGroup> Clone() const override;
    bool CanAdd(const GrValue&, int32_t) const override { return true; }
    void Add(const GrValue& value, int32_t page) override;
    // "(4x on pages 1-3,5)", "(2x on page 7)", "(2x)" or nothing.
    void ToText(GString& out) const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;

    void GetOccurrences(GRangeSet& pages, int32_t& count) const;
    static int32_t ClassifyPages(const GRangeSet& pages);
    // `target` becomes `source` without the member 0.
    static void PagesWithoutZero(const GRangeSet& source, GRangeSet& target);

private:
    int32_t fCount = 0;
    GRangeSet fPages;
};
