// Paint stacks, mix objects and blend groups: crossings by fill rule, end
// rows, hashes, the orders of the tables, reduction and the single
// visible object, and the flattener's own objects' extras.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FlattenerMixObjects.h"
#include "PaintMixer.h"
#include "PaintStack.h"

namespace {

using KvelTrapper::BlendGroup;
using KvelTrapper::PaintMixer;
using KvelTrapper::PaintMixerPaintStack;
using KvelTrapper::PaintMixObject;
using Entries = std::vector<int32_t>;

// Filled by position in the tests, so the order of the fields matters: {kTransparent, 1, 0, 0, 0,
// 0, 500} sets the end row to 500.
struct ObjectSpec {
    int32_t kind = PaintMixObject::kTransparent;
    int32_t rule = PaintMixObject::kNonZero;
    // Index of the object that clips this one; 0 for none.
    int32_t clip = 0;
    int32_t maskDepth = 0;
    // First and last index of the objects that make up this object's soft mask, both 0 without a
    // mask. The mask's own content is marked by a maskDepth above 0.
    int32_t maskFirst = 0;
    int32_t maskLast = 0;
    int32_t end = 0;
};

class PaintStackTest : public ::testing::Test {
protected:
    // No sweep runs in these tests. The mixer serves as the table in which the stacks look up
    // their objects and groups.
    PaintStackTest() : fMixer(nullptr, new BlendGroup) {}

    int32_t Add(const ObjectSpec& spec = ObjectSpec()) {
        auto* object = new PaintMixObject(spec.kind, PaintMixObject::kUniform, spec.rule, spec.clip, spec.maskDepth,
                                          spec.maskFirst, spec.maskLast);
        if (spec.end != 0) object->ExtendEnd(spec.end);
        return fMixer.AddObject(object);
    }
    // The entries are taken as given, without sorting or checking, so a test can build negative,
    // repeated or unordered ones. The end row starts out unset.
    std::unique_ptr<PaintMixerPaintStack> Stack(const Entries& entries) {
        auto stack = std::make_unique<PaintMixerPaintStack>(&fMixer);
        stack->entries = entries;
        return stack;
    }
    Entries Crossed(const Entries& entries, int32_t c, int32_t rule) {
        std::unique_ptr<PaintMixerPaintStack> stack = Stack(entries);
        std::unique_ptr<PaintMixerPaintStack> far(stack->Cross(c, rule));
        // Cross may return null, and {-99} stands for that, so a null result cannot pass for an
        // empty stack.
        return far ? far->entries : Entries{-99};
    }
    Entries Reduced(const Entries& entries) {
        // The source stack is a temporary that is gone after this statement, so the reduced stack
        // must be an object of its own.
        std::unique_ptr<PaintMixerPaintStack> reduced(Stack(entries)->Reduce());
        EXPECT_TRUE(reduced->reduced);
        return reduced->entries;
    }

    PaintMixer fMixer;
};

TEST_F(PaintStackTest, CrossingsFollowTheFillRule) {
    // Gives the table the indexes 1 to 9 that the cases use; 42 in the last check is beyond it.
    for (int i = 0; i < 9; ++i) Add();
    struct Case {
        Entries stack;
        int32_t c;
        int32_t rule;
        Entries far;
    };
    // Under rule 1 crossings are counted: a 5 is added next to the others or cancels a -5, and the
    // reverse. Under rule 2 the entry is toggled and the sign is ignored, so {3, 9} crossed by -5
    // gives {3, 5, 9}. New entries go in by absolute value.
    const Case cases[] = {
        {{5}, 5, 1, {5, 5}},       {{5}, -5, 1, {}},         {{}, -5, 1, {-5}},
        {{3, 5, 9}, -5, 2, {3, 9}}, {{3, 9}, -5, 2, {3, 5, 9}}, {{3, 5, 5, 9}, 5, 1, {3, 5, 5, 5, 9}},
        {{3, -5, 9}, 5, 1, {3, 9}}, {{1, 2}, 9, 1, {1, 2, 9}}, {{4}, 2, 2, {2, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(Crossed(c.stack, c.c, c.rule), c.far) << c.c;
    // Index 0 means that nothing is crossed, which gives no new stack; an index outside the object
    // table throws.
    EXPECT_EQ(Stack({1})->Cross(0, 1), nullptr);
    EXPECT_THROW(Stack({1})->Cross(42, 1), std::out_of_range);
}

TEST_F(PaintStackTest, EndsHashesAndEditing) {
    const int32_t deep = Add({PaintMixObject::kTransparent, 1, 0, 0, 0, 0, 500});
    const int32_t shallow = Add({PaintMixObject::kTransparent, 1, 0, 0, 0, 0, 200});
    std::unique_ptr<PaintMixerPaintStack> stack = Stack({deep});
    EXPECT_EQ(stack->GetEnd(), 500u);
    std::unique_ptr<PaintMixerPaintStack> lowered(stack->Cross(shallow, 1));
    // The end of a stack is the smallest end among its objects, so adding the one ending at 200
    // lowers 500 to 200.
    EXPECT_EQ(lowered->end, 200);
    std::unique_ptr<PaintMixerPaintStack> back(lowered->Cross(-shallow, 1));
    // Taking an object out may raise the end again, so the field is left unset and GetEnd works it
    // out from the remaining objects: 500 once more.
    EXPECT_EQ(back->end, PaintMixerPaintStack::kUnset);
    EXPECT_EQ(back->GetEnd(), 500u);
    EXPECT_EQ(Stack({})->GetEnd(), static_cast<uint32_t>(PaintMixerPaintStack::kUnset));

    EXPECT_EQ(Stack({1, 2})->Hash(), 18u);
    EXPECT_EQ(Stack({})->Hash(), 0u);
    EXPECT_EQ(Stack({})->PaintHash(), 0u);
    // No paint has been set on either object, and the paint hash comes out equal to the hash of
    // the entries.
    EXPECT_EQ(Stack({1, 2})->PaintHash(), 18u);

    std::unique_ptr<PaintMixerPaintStack> edited = Stack({});
    EXPECT_FALSE(edited->Insert(0));
    EXPECT_TRUE(edited->Insert(2));
    EXPECT_TRUE(edited->Insert(1));
    EXPECT_TRUE(edited->Insert(2));
    // Inserting 2, 1, 2 gives a sorted list that keeps the duplicate. Remove then takes out one
    // copy only.
    EXPECT_EQ(edited->entries, (Entries{1, 2, 2}));
    EXPECT_TRUE(edited->Remove(2));
    EXPECT_FALSE(edited->Remove(7));
    EXPECT_EQ(edited->entries, (Entries{1, 2}));
    edited->SaveSources();
    edited->ReplaceEntries(-2);
    edited->SaveSources();
    // After saving {1, 2} and then the replacement -2, the sources name object 2 once and without
    // its sign.
    EXPECT_EQ(edited->sources, (Entries{2, 1}));
    edited->ClearEntries();
    EXPECT_FALSE(edited->Remove(1));

    // The stack table's order: smaller end first for unreduced stacks, then
    // the shorter, then by entries from the top down.
    std::unique_ptr<PaintMixerPaintStack> a = Stack({1, 2}), b = Stack({2, 1});
    a->end = b->end = 7;
    // Ends and lengths are equal, so the top entries decide: 1 in b against 2 in a.
    EXPECT_TRUE(PaintMixerPaintStack::Less(*b, *a));
    a->end = 3;
    EXPECT_TRUE(PaintMixerPaintStack::Less(*a, *b));
    a->reduced = true;
    // The smaller end, 3 against 7, no longer puts a first once a is reduced and b is not.
    EXPECT_FALSE(PaintMixerPaintStack::Less(*a, *b));
}

TEST_F(PaintStackTest, ReductionKeepsWhatCanShow) {
    // Do not read the variable names as indexes: numbering starts at 1, so two holds 1, three
    // holds 2 and four holds 3. After the three fillers, seven does hold 7.
    const int32_t two = Add({PaintMixObject::kTransparent});
    const int32_t three = Add({PaintMixObject::kOpaque});
    const int32_t four = Add({PaintMixObject::kOpaque});
    Add();
    Add();
    Add();
    const int32_t seven = Add({PaintMixObject::kTransparent});
    EXPECT_EQ(Reduced({two, four}), (Entries{four}));
    EXPECT_EQ(Reduced({three, three, seven}), (Entries{three, seven}));
    // Two crossings in the negative direction still cover the place under the nonzero rule, so
    // they reduce to one positive entry.
    EXPECT_EQ(Reduced({-two, -two, seven}), (Entries{two, seven}));
    EXPECT_EQ(Reduced({}), Entries{});

    // Object 2 in the page group, 4' in a group of its own: 4' hides only
    // its group's content.
    fMixer.BeginGroup(new BlendGroup);
    // Has to be added between BeginGroup and EndGroup to belong to the new group; the objects
    // after it are in the page group again.
    const int32_t nested = Add({PaintMixObject::kOpaque});
    fMixer.EndGroup();
    EXPECT_EQ(Reduced({two, nested}), (Entries{two, nested}));

    // A clipped object whose clip has no entry below it is clipped away.
    const int32_t clipper = Add({PaintMixObject::kOpaque});
    ObjectSpec clipped;
    clipped.kind = PaintMixObject::kOpaque;
    clipped.clip = clipper;
    const int32_t inside = Add(clipped);
    EXPECT_EQ(Reduced({two, inside}), (Entries{two}));
    // With the clip's entry below it, the clipped object shows, and being opaque it then hides
    // that entry.
    EXPECT_EQ(Reduced({clipper, inside}), (Entries{inside}));
    int32_t shown = -1;
    // The top object is clipped away here and the one beneath is transparent, so no single object
    // settles the result. In the next check nothing else is left, and the answer is 0, for no
    // object.
    EXPECT_FALSE(Stack({two, inside})->FindCover(shown));
    EXPECT_TRUE(Stack({inside})->FindCover(shown));
    EXPECT_EQ(shown, 0);

    // The content of a soft mask stays only under the object it masks.
    ObjectSpec maskContent;
    maskContent.kind = PaintMixObject::kOpaque;
    maskContent.maskDepth = 1;
    const int32_t content = Add(maskContent);
    ObjectSpec masked;
    masked.kind = PaintMixObject::kOpaque;
    masked.maskFirst = content;
    masked.maskLast = content;
    const int32_t user = Add(masked);
    EXPECT_EQ(Reduced({content, user}), (Entries{content, user}));
    EXPECT_EQ(Reduced({content, seven}), (Entries{seven}));

    // A single object, reduced again, is the same stack.
    std::unique_ptr<PaintMixerPaintStack> single(Stack({})->MakeSingle(four));
    EXPECT_TRUE(single->reduced);
    std::unique_ptr<PaintMixerPaintStack> again(single->Reduce());
    EXPECT_EQ(again->entries, single->entries);
    // Neither stack comes before the other, which the stack table treats as equal, so interning
    // both would give one index.
    EXPECT_FALSE(PaintMixerPaintStack::Less(*again, *single) || PaintMixerPaintStack::Less(*single, *again));
}

TEST_F(PaintStackTest, SingleVisibleObjects) {
    const int32_t under = Add({PaintMixObject::kTransparent});
    const int32_t opaque = Add({PaintMixObject::kOpaque});
    const int32_t glass = Add({PaintMixObject::kTransparent});
    ObjectSpec masked;
    masked.kind = PaintMixObject::kOpaque;
    masked.maskFirst = masked.maskLast = under;
    const int32_t withMask = Add(masked);
    struct Case {
        const char* name;
        Entries stack;
        bool single;
        int32_t object;
    };
    // Only an opaque top without a mask settles the result alone, since a soft mask may let what
    // lies below show through. The object field is not compared when single is false.
    const Case cases[] = {
        {"nothing", {}, true, 0},
        {"an opaque top over the same group", {under, opaque}, true, opaque},
        {"a transparent top", {opaque, glass}, false, 0},
        {"an opaque top with a soft mask", {under, withMask}, false, 0},
    };
    for (const Case& c : cases) {
        int32_t shown = -1;
        EXPECT_EQ(Stack(c.stack)->FindCover(shown), c.single) << c.name;
        if (c.single) EXPECT_EQ(shown, c.object) << c.name;
    }
}

TEST_F(PaintStackTest, EquivalenceAndEquality) {
    using Flat = CQVFlattener::FlattenerPaintMixObject;
    // The last two arguments are the flattener's extras. b differs from a in the final number,
    // which Equivalent overlooks and SameAs does not; c differs in the flag, which both take into
    // account.
    auto* a = new Flat(1, 1, 1, 0, 0, 0, 0, true, 4);
    auto* b = new Flat(1, 1, 1, 0, 0, 0, 0, true, 5);
    auto* c = new Flat(1, 1, 1, 0, 0, 0, 0, false, 4);
    fMixer.AddObject(a);
    fMixer.AddObject(b);
    fMixer.AddObject(c);
    // All three get the same paint, so the differences found below come from the constructor's
    // extras.
    a->SetPaint(7);
    b->SetPaint(7);
    c->SetPaint(7);
    EXPECT_TRUE(PaintMixObject::Equivalent(*a, *b));
    EXPECT_FALSE(PaintMixObject::Equivalent(*a, *c));
    EXPECT_TRUE(PaintMixObject::Equivalent(*a, *a));
    EXPECT_FALSE(PaintMixObject::SameAs(*a, *b));
    auto* d = new Flat(1, 1, 1, 0, 0, 0, 0, true, 4);
    fMixer.AddObject(d);
    d->SetPaint(7);
    EXPECT_TRUE(PaintMixObject::SameAs(*a, *d));
    // Up to here d matches a in everything SameAs looks at; the image mask alone makes them
    // differ.
    d->SetImageMask(-3);
    EXPECT_FALSE(PaintMixObject::SameAs(*a, *d));
    const GMatrixBase<double> m(2, 0, 0, 2, 1, 1);
    a->SetPositionMatrix(&m);
    ASSERT_NE(a->GetPositionMatrix(), nullptr);
    EXPECT_DOUBLE_EQ(a->GetPositionMatrix()->e, 1);
    CQVFlattener::FlattenerBlendGroup group;
    EXPECT_DOUBLE_EQ(group.alpha, 1);
    EXPECT_EQ(group.blendMode, 0);
    EXPECT_FALSE(group.isolated || group.knockout || group.marked);
}

}  // namespace
