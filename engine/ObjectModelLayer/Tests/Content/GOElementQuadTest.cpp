// Hit tests of graphic elements against a quadrilateral: the box decides
// alone when the region contains it or misses it, and the kind's exact test
// decides when the two only overlap. Kinds that give no extent yet stay
// usable.
#include <gtest/gtest.h>

#include "GOElement.h"
#include "GQuad.h"
#include "ObjectModelTestSupport.h"

namespace {

typedef GPointBase<double> GOEQPoint;

// An element with a given extent whose exact test answers `exact` and
// counts how often it is asked.
class GOEQElement : public GOElement {
public:
    GOEQElement(const GRectBase<double>& box, bool exact) : fBox(box), fExact(exact) {}
    GOObject* Clone(GOCloneStrategy&) const override { return nullptr; }
    void Accept(GOVisitor& visitor) override { visitor.VisitElement(this); }
    void GetBoundingBox(GRectBase<double>& out) const override { out = fBox; }
    bool IntersectsQuadExactly(const GQuad&) const override {
        ++exactCalls;
        return fExact;
    }

    mutable int exactCalls = 0;

private:
    GRectBase<double> fBox;
    bool fExact;
};

// A diamond around (5, 5) with its corners 5 away from the centre.
GQuad GOEQDiamond() {
    return GQuad(GOEQPoint(5, 0), GOEQPoint(10, 5), GOEQPoint(5, 10), GOEQPoint(0, 5));
}

}  // namespace

TEST(GOElementQuadTest, TheBoxDecidesUnlessTheRegionOnlyOverlapsIt) {
    const GRectBase<double> box(10, 10, 20, 20);
    const struct {
        const char* name;
        GQuad quad;
        bool exact;
        bool hit;
        int exactCalls;
    } cases[] = {
        {"region contains the box", GQuad(GRectBase<double>(0, 0, 30, 30)), false, true, 0},
        {"region is the box", GQuad(box), false, true, 0},
        {"overlap, exact hit", GQuad(GRectBase<double>(15, 15, 30, 30)), true, true, 1},
        {"overlap, exact miss", GQuad(GRectBase<double>(15, 15, 30, 30)), false, false, 1},
        {"region inside the box", GQuad(GRectBase<double>(12, 12, 18, 18)), true, true, 1},
        {"region apart", GQuad(GRectBase<double>(40, 40, 50, 50)), true, false, 0},
        {"region touches a corner", GQuad(GRectBase<double>(20, 20, 25, 25)), true, true, 1},
        {"turned region contains the box",
         GQuad(GOEQPoint(15, -10), GOEQPoint(40, 15), GOEQPoint(15, 40), GOEQPoint(-10, 15)), false, true, 0},
        {"turned region between the corners", GOEQDiamond(), true, false, 0},
    };
    for (const auto& c : cases) {
        GOEQElement element(box, c.exact);
        EXPECT_EQ(element.IntersectsQuad(c.quad), c.hit) << c.name;
        EXPECT_EQ(element.exactCalls, c.exactCalls) << c.name;
    }
}

TEST(GOElementQuadTest, AnOverlapOfTheTurnedRegionAsksTheExactTest) {
    // The diamond's corner (10, 5) reaches into the box; the box's corner
    // (8, 8) is outside the diamond.
    GOEQElement element(GRectBase<double>(6, 2, 12, 8), false);
    EXPECT_FALSE(element.IntersectsQuad(GOEQDiamond()));
    EXPECT_EQ(element.exactCalls, 1);
}

TEST(GOElementQuadTest, KindsWithoutAnExtentStayConcreteAndAreNeverHitExactly) {
    omtest::Concrete<GOXObject> xobject;
    omtest::Concrete<GOForm> form;
    omtest::Concrete<GOPSXObject> psxobject;
    // A PostScript XObject answers the all-zero box whatever it is given.
    GRectBase<double> psBox(1, 2, 3, 4);
    psxobject.GetBoundingBox(psBox);
    EXPECT_TRUE(psBox.IsEmpty());
    EXPECT_FALSE(psxobject.IntersectsQuad(GQuad(GRectBase<double>(40, 40, 50, 50))));
    EXPECT_TRUE(psxobject.IntersectsQuad(GQuad(GRectBase<double>(-1, -1, 1, 1))));
    const GOElement* elements[] = {&xobject, &form};
    const GQuad away(GRectBase<double>(40, 40, 50, 50));
    for (const GOElement* element : elements) {
        GRectBase<double> box(1, 2, 3, 4);
        element->GetBoundingBox(box);
        EXPECT_EQ(box.left, 1);
        EXPECT_EQ(box.bottom, 2);
        EXPECT_EQ(box.right, 3);
        EXPECT_EQ(box.top, 4);
        EXPECT_FALSE(element->IntersectsQuadExactly(away));
        EXPECT_FALSE(element->IntersectsQuad(away));
        // Its box is the zeroed one at the origin: a region around the
        // origin contains it.
        EXPECT_TRUE(element->IntersectsQuad(GQuad(GRectBase<double>(-1, -1, 1, 1))));
    }
}
