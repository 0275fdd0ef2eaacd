// Fills and fill pools: construction from covering lists (groups without
// visible content, unreached soft masks), sharing of equal fills, the
// order and its independence of addresses, the walks and the print; the
// fill computation's cases (the empty fill, cover by an opaque element,
// hard masks, complemented rules) and the state's entry pool.
#include <gtest/gtest.h>

#include <new>
#include <sstream>

#include "GMTestSupport.h"
#include "TException.h"
#include "TFillPool.h"

namespace {

using namespace GeoMapper;
using Input::TObject;
using Input::TPath;
using Input::TStack;

// Shared by the tests below. Fills are compared by attributes, so elements that use the same one
// can't be told apart by the pool, only by the object in the component.
GeoMapper::TOpaqueElementAttribute gOpaqueA;
GeoMapper::TTransparentElementAttribute gClearA;

// The group must already have a child, and its newest child must be an element, since neither is
// checked.
const Input::TElement* LastElement(const Input::TGroup* g) {
    return static_cast<const Input::TElement*>(g->children->Tail()->value);
}

// A covering list built by hand: each path is an element and its
// relevant ancestors.
class Covering {
public:
    // The list holds plain pointers to paths allocated in the Add functions, and this class is
    // what frees them.
    ~Covering() {
        for (int32_t i = 0; i < list.Count(); ++i) delete list[i];
    }
    // The order of the calls is the order of the list; the tests add the topmost element first.
    // Returning the object lets the calls be chained.
    Covering& Add(const TObject* element) {
        auto* p = new TObjectPath(4);
        Input::CollectRelevantChain(element, *p, 1);
        list.Append(p);
        return *this;
    }
    // A path given object by object.
    Covering& AddPath(std::initializer_list<const TObject*> objects) {
        auto* p = new TObjectPath(4);
        for (const TObject* o : objects) p->Append(o);
        list.Append(p);
        return *this;
    }
    TCoveringList list;
};

TEST(GMFill, EmptyCoveringListGivesTheRootOnly) {
    TMultiFillPool pool(false);
    Covering none;
    TFill* f = pool.GetFill(none.list);
    EXPECT_EQ(f->elementCount, 0);
    EXPECT_EQ(f->root.FirstChild(), nullptr);
    EXPECT_EQ(f->root.object, nullptr);
    EXPECT_EQ(f->root.parent, nullptr);
    // GetFill itself counts as a use, so a new fill starts at 1, and the first fill of a pool gets
    // index 0.
    EXPECT_EQ(f->useCount, 1);
    EXPECT_EQ(f->index, 0);
    std::ostringstream out;
    f->Print(out);
    EXPECT_EQ(out.str(), "[  ]\n");
}

TEST(GMFill, GroupWithoutVisibleContentIsAbsentEvenWithSoftMasks) {
    TStack s;
    gmtest::GroupAttr ga(false, false, false);
    gmtest::MaskAttr ma(1, 1, false, false);
    Input::TGroup* g = s.GetRoot()->AddGroup(&ga);
    g->AddElement(&gOpaqueA);
    Input::TGroup* content = g->AddSoftMask(&ma);
    content->AddElement(&gOpaqueA);
    s.body->Finish();
    const TObject* maskElement = LastElement(content);
    TMultiFillPool pool(false);
    Covering c;
    // The group stands in the path of its mask's element, yet that alone must not create a
    // component for it.
    c.Add(maskElement);  // only the mask's content reaches the place
    ASSERT_EQ(c.list[0]->Count(), 3);
    TFill* f = pool.GetFill(c.list);
    EXPECT_EQ(f->elementCount, 0);
    EXPECT_EQ(f->root.FirstChild(), nullptr);
    // With its content the group is there, with its mask and the mask's
    // content.
    Covering both;
    // The mask's element is added first here but is expected second in the array, which shows that
    // the array follows the building of the tree and not the covering list.
    both.Add(maskElement).Add(LastElement(g));
    TFill* h = pool.GetFill(both.list);
    ASSERT_EQ(h->elementCount, 2);
    TFill::TComponent* gc = h->root.FirstChild();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->object, g);
    EXPECT_EQ(gc->FirstChild()->object, LastElement(g));
    // Soft masks are not among the children that FirstChild gives; they need this walk.
    TFill::TSoftMaskWalk walk(gc, true);
    TFill::TComponent* m = walk.Next();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->SoftMaskAttribute(), &ma);
    EXPECT_EQ(m->FirstChild()->object, maskElement);
    EXPECT_EQ(m->parent, gc);
    EXPECT_EQ(walk.Next(), nullptr);
    // Elements enter the array as they are built: a group's content, then
    // its masks' content.
    EXPECT_EQ(h->elements[0]->object, LastElement(g));
    EXPECT_EQ(h->elements[1]->object, maskElement);
}

TEST(GMFill, UnreachedSoftMasksStayEmptyUnlessBothClassesAreTwo) {
    TStack s;
    // Only the mask with classes 2 and 2 is expected to be left out; one class below 2, as in the
    // other two, is enough to keep a mask without content.
    gmtest::MaskAttr partly(1, 2, false, false), full(2, 2, true, true), second(2, 0, false, false);
    TPath* ep = s.GetRoot()->AddElement(&gOpaqueA);
    (void)ep;
    // The helper returns a const element, but masks can only be added through a mutable one.
    Input::TElement* e = const_cast<Input::TElement*>(LastElement(s.GetRoot()));
    e->AddSoftMask(&partly);                     // oldest
    e->AddHardMask();                            // hard masks get no component
    e->AddSoftMask(&full);
    e->AddSoftMask(&second);                     // newest
    s.body->Finish();
    TMultiFillPool pool(false);
    Covering c;
    // Only the element is in the list, so all its soft masks are unreached.
    c.Add(e);
    TFill* f = pool.GetFill(c.list);
    ASSERT_EQ(f->elementCount, 1);
    std::vector<const TSoftMaskAttribute*> got;
    TFill::TSoftMaskWalk walk(f->elements[0], true);
    while (TFill::TComponent* m = walk.Next()) {
        got.push_back(m->SoftMaskAttribute());
        EXPECT_EQ(m->FirstChild(), nullptr);
    }
    // In the order the masks act, oldest first.
    EXPECT_EQ(got, (std::vector<const TSoftMaskAttribute*>{&partly, &second}));
    TFill::TSoftMaskWalk back(f->elements[0], false);
    EXPECT_EQ(back.Next()->SoftMaskAttribute(), &second);
    // Soft masks are linked by a chain of their own: the oldest leads to the next through
    // NextSoftMaskSibling, while NextSibling, the chain of ordinary children, has nothing.
    EXPECT_EQ(f->elements[0]->SoftMasks()->first->member->NextSoftMaskSibling()->SoftMaskAttribute(), &second);
    EXPECT_EQ(f->elements[0]->SoftMasks()->first->member->NextSibling(), nullptr);
}

TEST(GMFill, DifferentElementsSharingAttributesGiveOneFill) {
    TStack s;
    // Both groups use this one attribute object, and their elements share another, so the two
    // trees agree in every attribute although no object is the same.
    gmtest::GroupAttr ga(false, false, false);
    Input::TGroup* g1 = s.GetRoot()->AddGroup(&ga);
    g1->AddElement(&gClearA);
    Input::TGroup* g2 = s.GetRoot()->AddGroup(&ga);
    g2->AddElement(&gClearA);
    Input::TGroup* g3 = s.GetRoot()->AddGroup();  // no attribute: no component
    g3->AddElement(&gClearA);
    s.body->Finish();
    TMultiFillPool pool(false);
    Covering a, b, c;
    a.Add(LastElement(g1));
    b.Add(LastElement(g2));
    c.Add(LastElement(g3));
    TFill* fa = pool.GetFill(a.list);
    TFill* fb = pool.GetFill(b.list);
    EXPECT_EQ(fa, fb);
    // The second request finds the existing fill and only raises its count; no index is used up,
    // so the next new fill gets index 1.
    EXPECT_EQ(fa->useCount, 2);
    TFill* fc = pool.GetFill(c.list);
    EXPECT_NE(fc, fa);
    EXPECT_EQ(fc->index, 1);
    // The group without an attribute is skipped, and its element hangs directly under the root.
    // That makes the tree differ from fa's although the element's attribute is the same.
    EXPECT_EQ(fc->root.FirstChild()->object, LastElement(g3));
    EXPECT_TRUE(fa->ContainsAttribute(&gClearA));
    EXPECT_FALSE(fa->ContainsAttribute(&gOpaqueA));
}

TEST(GMFill, ShorterFillComesFirst) {
    TStack s;
    s.GetRoot()->AddElement(&gClearA);
    const TObject* e1 = LastElement(s.GetRoot());
    s.GetRoot()->AddElement(&gClearA);
    const TObject* e2 = LastElement(s.GetRoot());
    s.body->Finish();
    TMultiFillPool pool(false);
    Covering one, two;
    one.Add(e2);
    // The two fills begin with the same attribute, so only the missing second element can decide
    // the comparison.
    two.Add(e2).Add(e1);
    TFill* f1 = pool.GetFill(one.list);
    TFill* f2 = pool.GetFill(two.list);
    EXPECT_EQ(TFill::Compare(*f1, *f2), -1);
    EXPECT_EQ(TFill::Compare(*f2, *f1), 1);
    EXPECT_TRUE(*f1 < *f2);
    EXPECT_EQ(TFill::Compare(*f1, *f1), 0);
    std::ostringstream out;
    f2->Print(out);
    // The newer element has number 3 and is printed first, since the fill runs from the top down.
    EXPECT_EQ(out.str(), "[ (A 3)  of G -1\n(A 2)  of G -1\n ]\n");
}

// Attributes made in one order but placed at addresses in the other: the
// pool orders by creation, so the same input gives the same order in
// every run.
TEST(GMFill, OrderFollowsAttributeCreationNotAddress) {
    alignas(TOpaqueElementAttribute) unsigned char storage[2][sizeof(TOpaqueElementAttribute)];
    auto* later = new (storage[0]) TOpaqueElementAttribute();  // lower address
    auto* earlier = new (storage[1]) TOpaqueElementAttribute();
    std::swap(later, earlier);
    // Now `earlier` was made first but sits at the higher address.
    later->~TOpaqueElementAttribute();
    earlier->~TOpaqueElementAttribute();
    // The attribute made first goes into the upper half of the storage and the second into the
    // lower, so serial order and address order disagree; the two assertions below confirm this
    // before anything is concluded from it.
    auto* first = new (storage[1]) TOpaqueElementAttribute();
    auto* second = new (storage[0]) TOpaqueElementAttribute();
    ASSERT_LT(static_cast<void*>(second), static_cast<void*>(first));
    ASSERT_LT(first->GetSerial(), second->GetSerial());
    {
        // The stack and the pool live in an inner scope so that they are gone before the
        // attributes they refer to are destroyed by hand below.
        TStack s;
        s.GetRoot()->AddElement(second);
        s.GetRoot()->AddElement(first);
        s.body->Finish();
        const TObject* eFirst = LastElement(s.GetRoot());
        const TObject* eSecond = s.GetRoot()->children->Head()->value;
        TMultiFillPool pool(false);
        Covering a, b;
        a.Add(eSecond);
        b.Add(eFirst);
        // The fill of the later attribute is requested first, so the order expected below can't
        // come from the order of the requests either.
        TFill* fs = pool.GetFill(a.list);
        TFill* ff = pool.GetFill(b.list);
        EXPECT_EQ(TFill::Compare(*ff, *fs), -1);
        EXPECT_EQ(pool.FillAt(pool.First()), ff);
        EXPECT_EQ(pool.FillAt(pool.Next(pool.First())), fs);
        EXPECT_EQ(pool.Next(pool.Next(pool.First())), nullptr);
    }
    first->~TOpaqueElementAttribute();
    second->~TOpaqueElementAttribute();
    // A missing attribute sorts before any real one.
    EXPECT_EQ(CompareAttributeIdentity(nullptr, &gOpaqueA), -1);
}

TEST(GMFill, ComponentWalkFiltersAndElementIterator) {
    TStack s;
    // The first group is isolated and the second passes through. The filters below differ in which
    // groups they step into, so the test needs one of each.
    gmtest::GroupAttr isolated(false, true, false), passing(true, false, false);
    Input::TGroup* a = s.GetRoot()->AddGroup(&isolated);  // 2
    Input::TGroup* b = a->AddGroup(&passing);             // 3
    b->AddElement(&gClearA);                              // 4
    const TObject* e4 = LastElement(b);
    a->AddElement(&gClearA);                              // 5
    const TObject* e5 = LastElement(a);
    s.GetRoot()->AddElement(&gClearA);                    // 6
    const TObject* e6 = LastElement(s.GetRoot());
    s.body->Finish();
    TMultiFillPool pool(false);
    Covering c;
    // The list runs from the top down, so the root's first child is e6 and its last is group a.
    c.Add(e6).Add(e5).Add(e4);
    TFill* f = pool.GetFill(c.list);
    ASSERT_EQ(f->elementCount, 3);
    auto walk = [&](int filter, bool forward) {
        std::vector<const TObject*> got;
        TFill::TComponentWalk w(&f->root, filter, forward);
        while (TFill::TComponent* x = w.Next()) got.push_back(x->object);
        return got;
    };
    using V = std::vector<const TObject*>;
    EXPECT_EQ(walk(1, true), (V{e6, a}));
    EXPECT_EQ(walk(2, true), (V{e6, a}));
    // Filter 3 steps into both groups and yields elements only; the filters 1 and 2 stop at the
    // isolated group a and yield it as a whole.
    EXPECT_EQ(walk(3, true), (V{e6, e5, e4}));
    EXPECT_EQ(walk(3, false), (V{e4, e5, e6}));
    EXPECT_EQ(walk(0, false), (V{a, e6}));
    // Filter 2 passes over the pass-through group b and yields its element.
    TFill::TComponentWalk inside(f->root.LastChild(), 2, true);
    EXPECT_EQ(inside.Next()->object, e5);
    EXPECT_EQ(inside.Next()->object, e4);
    EXPECT_EQ(inside.Next(), nullptr);
    auto elements = [&](int from, int to, bool forward) {
        std::vector<const TObject*> got;
        TFill::TElementIterator it(f, from, to, forward);
        while (TFill::TElement* x = it.Next()) got.push_back(x->object);
        return got;
    };
    // Both bounds are included. An end past the last element is cut to it, so 1 to 9 gives two
    // elements, but a start outside the array, as 3 or -1, gives none.
    EXPECT_EQ(elements(0, 2, true), (V{e6, e5, e4}));
    EXPECT_EQ(elements(2, 1, false), (V{e4, e5}));
    EXPECT_EQ(elements(1, 9, true), (V{e5, e4}));
    EXPECT_EQ(elements(3, 5, true), V{});
    EXPECT_EQ(elements(-1, 2, true), V{});
    EXPECT_EQ(f->root.FirstChild()->NextSibling()->object, a);
    EXPECT_EQ(f->root.LastChild()->PreviousSibling()->object, e6);
}

// The fill computation.

class Place {
public:
    // Lets a test write down a point as the list of objects around it. The default winding of 1 is
    // inside under the default odd rule. Only a reference is kept, so the state must outlive this
    // helper.
    explicit Place(TFillComputingState& st) : state(st) {}
    Place& In(const TObject* o, int winding = 1) {
        state.Add(o, winding);
        return *this;
    }
    TFillComputingState& state;
};

TEST(GMFillComputation, EmptyStatesShareTheEmptyFill) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaqueA);
    const TObject* e = LastElement(s.GetRoot());
    s.body->Finish();
    TMultiFillPool pool(false);
    TFillComputingState empty, outside;
    // The entry is there, as the count shows, but its rule does not hold, so the fill must come
    // out as for a state with no entries at all.
    outside.Add(e, 2);  // even winding, odd rule: not inside
    ASSERT_EQ(outside.Count(), 1);
    TFill* a = empty.ComputeFill(pool);
    TFill* b = outside.ComputeFill(pool);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->elementCount, 0);
    EXPECT_EQ(a->useCount, 2);
    EXPECT_EQ(pool.Count(), 1);
    (void)p;
}

TEST(GMFillComputation, UseCountsAndIndexesInOrderOfFirstUse) {
    TStack s;
    // Two attributes of the same kind are still different objects, so the fills of e1 and e2 are
    // not shared.
    TTransparentElementAttribute a1, a2;
    s.GetRoot()->AddElement(&a1);
    const TObject* e1 = LastElement(s.GetRoot());
    s.GetRoot()->AddElement(&a2);
    const TObject* e2 = LastElement(s.GetRoot());
    s.body->Finish();
    TMultiFillPool pool(false);
    TFillComputingState s1, s2, s12;
    s1.Add(e1, 1);
    s2.Add(e2, 1);
    // Copying s1 and merging s2 gives the state of a point inside both elements, without adding
    // the windings again.
    s12.Copy(s1);
    s12.Merge(s2);
    TFill* f2 = s2.ComputeFill(pool);
    TFill* f2again = s2.ComputeFill(pool);
    TFill* f1 = s1.ComputeFill(pool);
    TFill* f12 = s12.ComputeFill(pool);
    EXPECT_EQ(f2, f2again);
    EXPECT_EQ(f2->useCount, 2);
    // The index follows the first computation, not the order of the elements: s2 is computed first
    // and its repeat takes no new index, so s1 gets 1.
    EXPECT_EQ(f2->index, 0);
    EXPECT_EQ(f1->index, 1);
    EXPECT_EQ(f12->index, 2);
    ASSERT_EQ(f12->elementCount, 2);
    EXPECT_EQ(f12->elements[0]->object, e2);  // topmost first
    EXPECT_EQ(f12->elements[1]->object, e1);
    pool.RemoveFill(f1);
    // Three different fills were made in four computations, so two remain.
    EXPECT_EQ(pool.Count(), 2);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.First(), nullptr);
}

TEST(GMFillComputation, OpaqueElementHidesWhatLiesBelow) {
    TStack s;
    Input::TGroup* root = s.GetRoot();
    root->AddElement(&gClearA);
    const TObject* bottom = LastElement(root);
    root->AddElement(&gOpaqueA);
    const TObject* opaque = LastElement(root);
    root->AddElement(&gClearA);
    const TObject* clear = LastElement(root);
    s.body->Finish();
    TMultiFillPool pool(false);
    TFillComputingState st;
    // The objects are added from the bottom up, while the fill is expected from the top down.
    Place(st).In(bottom).In(opaque).In(clear);
    TFill* f = st.ComputeFill(pool);
    ASSERT_EQ(f->elementCount, 2);
    EXPECT_EQ(f->elements[0]->object, clear);
    EXPECT_EQ(f->elements[1]->object, opaque);
    // The opaque element is not in this state, so being in the stack between the two is not enough
    // to hide the bottom one.
    TFillComputingState under;
    Place(under).In(bottom).In(clear);
    TFill* g = under.ComputeFill(pool);
    ASSERT_EQ(g->elementCount, 2);
    EXPECT_EQ(g->elements[1]->object, bottom);
}

TEST(GMFillComputation, HardMaskOutsideThePointHidesOnlyItsObject) {
    TStack s;
    Input::TGroup* root = s.GetRoot();
    root->AddElement(&gClearA);
    const TObject* below = LastElement(root);
    root->AddElement(&gOpaqueA);
    // The masked element is opaque so that the test shows both effects: where the mask does not
    // hold, it neither appears nor hides what lies below.
    auto* masked = const_cast<Input::TElement*>(LastElement(root));
    masked->AddHardMask();
    const TObject* mask = masked->masks->Head()->value;
    s.body->Finish();
    TMultiFillPool pool(false);
    TFillComputingState outside;
    Place(outside).In(below).In(masked);
    TFill* f = outside.ComputeFill(pool);
    ASSERT_EQ(f->elementCount, 1);
    EXPECT_EQ(f->elements[0]->object, below);
    TFillComputingState inside;
    // With the mask entered at winding 1 the opaque element shows again and covers the one below,
    // so the fill has one element in both cases, but a different one.
    Place(inside).In(below).In(masked).In(mask);
    TFill* g = inside.ComputeFill(pool);
    ASSERT_EQ(g->elementCount, 1);
    EXPECT_EQ(g->elements[0]->object, masked);
}

TEST(GMFillComputation, ComplementedRuleHoldsAtWindingZero) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gClearA);
    // The second path keeps its default rule, so the two behave differently at winding 0
    // throughout the test.
    p->fillRule = 101;
    const TObject* e = LastElement(s.GetRoot());
    TPath* q = s.GetRoot()->AddElement(&gClearA);
    const TObject* odd = LastElement(s.GetRoot());
    s.body->Finish();
    TMultiFillPool pool(false);
    TFillComputingState st;
    st.InitUnbounded(*s.body);
    // Only the complemented path gets an entry from InitUnbounded; the other has no effect far
    // outside its outline.
    ASSERT_EQ(st.Count(), 1);
    EXPECT_EQ(st.First()->winding, 0);
    TFill* f = st.ComputeFill(pool);
    ASSERT_EQ(f->elementCount, 1);
    EXPECT_EQ(f->elements[0]->object, e);
    // Going to 1 and back leaves the entry in place, because its rule holds at 0 and the element
    // would be lost without it.
    st.Add(e, 1);
    st.Add(e, -1);
    EXPECT_EQ(st.Count(), 1);  // stays at winding 0
    st.Add(odd, 1);
    st.Add(odd, -1);
    EXPECT_EQ(st.Count(), 1);  // an odd-rule entry goes at 0
    st.Add(odd, 0);
    EXPECT_EQ(st.Count(), 2);  // made even for delta 0
    (void)q;
}

TEST(GMFillComputation, CrossingChainsFollowsTheirDirection) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gClearA);
    p->MoveTo(0, 0);
    p->LineTo(10, 0);
    p->LineTo(10, 10);
    p->LineTo(0, 10);  // counter-clockwise
    const TObject* e = LastElement(s.GetRoot());
    s.body->Finish();
    std::vector<const Input::TInputChain*> c = gmtest::ChainsOf(p);
    // The horizontal sides are in no chain, so the square gives one chain for its left side and
    // one for its right.
    ASSERT_EQ(c.size(), 2u);
    // A counter-clockwise square runs down its left side, so the left chain is the one that does
    // not ascend.
    const Input::TInputChain* left = c[0]->IsAscending() ? c[1] : c[0];
    TFillComputingState st;
    // Crossing it to the right enters the square and takes the winding from 0 to 1. The call takes
    // an array of chains and its length, here a single one; crossing back undoes the change and
    // the entry goes.
    st.CrossLeftToRight(&left, 1);
    ASSERT_EQ(st.Count(), 1);
    EXPECT_EQ(st.First()->winding, 1);
    EXPECT_EQ(st.First()->object, e);
    st.CrossRightToLeft(&left, 1);
    EXPECT_EQ(st.Count(), 0);
}

TEST(GMFillComputation, EntryPoolIsSharedAndCounted) {
    // The count is compared with its value at the start, so the test does not depend on other
    // states that may exist.
    const int32_t before = WindingEntryPoolUseCount();
    {
        TFillComputingState a;
        EXPECT_EQ(WindingEntryPoolUseCount(), before + 1);
        TFillComputingState b;
        EXPECT_EQ(WindingEntryPoolUseCount(), before + 2);
    }
    EXPECT_EQ(WindingEntryPoolUseCount(), before);
}

TEST(GMFillComputation, RefusesObjectsWithoutOutlineAndOverflow) {
    TStack s;
    s.GetRoot()->AddElement(&gClearA);
    const TObject* e = LastElement(s.GetRoot());
    s.body->Finish();
    TFillComputingState st;
    // The root is a group and has no outline, so it can have no winding.
    EXPECT_THROW(st.Add(s.GetRoot(), 1), ADT::TAccessException);
    EXPECT_THROW(st.Add(nullptr, 1), ADT::TAccessException);
    // The largest winding itself is accepted; one more is refused, and the last line checks that
    // the refused call has left the entry as it was.
    st.Add(e, INT32_MAX);
    EXPECT_THROW(st.Add(e, 1), ADT::TAccessException);
    EXPECT_EQ(st.First()->winding, INT32_MAX);
}

}  // namespace
