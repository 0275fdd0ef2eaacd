#pragma once
// Of the two selections on top of each object's stack, selects the objects
// of the first (the lower entry) whose clipped box overlaps, with positive
// area, the clipped box of an object of the second on the same page
// (identity 4307). Like AND it takes the two entries off and leaves its
// answer in their place.
//
// The answer depends on objects met later on the page, so every object is
// first left unselected and the page's objects are judged together when its
// content ends: the boxes of the second selection go into a grid, so that
// each box of the first is compared with its neighbours only.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GRectBase.h"
#include "GTable.h"

class GOElement;

class GOVSelectOverlapping : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4307;

    // One object met on the page, with its box in page space. The page's
    // content tree holds the element until the content ends (this step
    // does not stream content).
    struct Entry {
        GOElement* element = nullptr;
        GRectBase<double> box;
        bool first = false;
        bool second = false;
    };

    GOVSelectOverlapping();
    // The copy starts with no objects gathered.
    GOVSelectOverlapping(const GOVSelectOverlapping& other);
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVSelectOverlapping(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t GetSelectionInputCount() const override { return 2; }
    int32_t GetSelectionPopCount() const override { return 2; }

#define OV_VISIT_HOOK(Verb, Kind) void Verb##Kind(GO##Kind* object) override;
#include "GOVisitHooks.def"

    bool SelectElement(GOElement* object) override;
    bool SelectEndPageContent(GOPageContent* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectEndPage(GOPage* object) override;

    // For each box of `first`, whether it overlaps a box of `second`
    // (unusable boxes never do). Owners, when given (one per box), name the
    // object of each box: an object never counts as overlapping itself.
    static GTable<bool> Overlapping(const GTable<GRectBase<double>>& first, const GTable<GRectBase<double>>& second,
                                    const GTable<const void*>* firstOwners = nullptr,
                                    const GTable<const void*>* secondOwners = nullptr);

private:
    // Marks the gathered objects of the first selection that overlap one of
    // the second and forgets them all.
    void Judge();

    GTable<Entry> fEntries;
};
