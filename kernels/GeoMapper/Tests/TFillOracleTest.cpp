// Seeded random input stacks against independent evaluations at random
// points. Winding numbers come from exact crossing counts over the drawn
// outlines; the state built from them and the state built by crossing the
// stored chains from the unbounded region must give the same fill, and
// that fill must list exactly the elements that a top-down evaluation
// finds visible, in order: with simple attributes, pass-through groups and
// hard masks the plain rule (everything inside and unmasked down to the
// first opaque element); with attributed groups, partial classes and soft
// masks a recursive evaluation of the classes over the object tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "GMTestSupport.h"
#include "TFillPool.h"

namespace {

using namespace GeoMapper;
using Input::TObject;

// 64-bit coordinates keep the cross products in Winding and OnAnEdge exact, so no rounding can put
// a point on the wrong side of an edge or hide that it lies on one.
struct Pt {
    long long x, y;
};

// Draws one random stack and keeps each path's outline beside it as plain points, so that Winding
// and OnAnEdge need nothing from the stored chains. It owns the attributes that the drawn objects
// hold by raw pointer, so it has to live as long as those objects are evaluated.
class Generator {
public:
    Generator(uint32_t seed, bool fullModel) : rng(seed), full(fullModel) {}

    // Both ends are included. The standard leaves the algorithm of its distributions open, so the
    // same seed may draw other stacks with another standard library.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    // Records in contourEnds the index just past each contour's last point: contours of 4 and 3
    // points give 4 and 7. The closing edge is not stored; readers of the outline have to join the
    // last point to the first of its own contour.
    void Outline(Input::TPath* p) {
        static const int kRules[8] = {10, 11, 12, 13, 100, 101, 102, 103};
        p->fillRule = kRules[Pick(0, 7)];
        std::vector<Pt>& pts = outlines[p];
        const int contours = Chance(0.2) ? 2 : 1;
        for (int c = 0; c < contours; ++c) {
            const int n = Pick(3, 7);
            const int cx = Pick(-400, 400), cy = Pick(-400, 400), r = Pick(50, 600);
            for (int i = 0; i < n; ++i) {
                // Halving and doubling makes every coordinate even (-7 becomes -6, as the division
                // truncates toward zero). RunOracle samples at odd coordinates, so no sample row
                // or column can pass through a vertex; the strict comparisons in its chain loop
                // rely on that.
                Pt q{2LL * ((cx + Pick(-r, r)) / 2), 2LL * ((cy + Pick(-r, r)) / 2)};
                if (i == 0)
                    p->MoveTo(int32_t(q.x), int32_t(q.y));
                else
                    p->LineTo(int32_t(q.x), int32_t(q.y));
                pts.push_back(q);
            }
            contourEnds[p].push_back(pts.size());
        }
    }

    // Without the full model only the simple opaque and transparent attributes are drawn. Many
    // elements share them, which lets different places produce equal fills and so exercises the
    // pool's sharing.
    const TElementAttribute* ElementAttribute() {
        if (!full || Chance(0.5)) {
            // With fewer than six attributes a new one is made on each call, so the list is not
            // empty when the index below is drawn. The one returned may still be an older one.
            if (simple.size() < 6 || Chance(0.3)) {
                if (Chance(0.5))
                    simple.emplace_back(new TOpaqueElementAttribute());
                else
                    simple.emplace_back(new TTransparentElementAttribute());
            }
            return simple[size_t(Pick(0, int(simple.size()) - 1))].get();
        }
        elementAttrs.emplace_back(new gmtest::ElementAttr(Pick(0, 2), Pick(0, 2), Pick(0, 2)));
        if (Chance(0.3)) elementAttrs.back()->fFirst = 2;
        return elementAttrs.back().get();
    }

    // A hard mask can be added before the soft mask, after it or both, so that both orders of
    // acting occur. The depth test bounds the recursion: a soft mask at depth 2 fills its content
    // at depth 4, where neither groups nor further soft masks are drawn.
    void Masks(Input::TGraphicsObject* o, int depth) {
        if (Chance(0.12)) Outline(o->AddHardMask());
        if (full && depth < 3 && Chance(0.12)) {
            maskAttrs.emplace_back(new gmtest::MaskAttr(Pick(0, 2), Pick(0, 2), Chance(0.5), Chance(0.5)));
            Input::TGroup* content = o->AddSoftMask(maskAttrs.back().get());
            Fill(content, depth + 2, Pick(1, 3));
        }
        if (Chance(0.05)) Outline(o->AddHardMask());
    }

    // The element count is shared by the whole recursion, mask contents included, so reaching the
    // limit stops every level. A group is only begun below the limit and so gets at least one
    // element somewhere inside it; a soft mask added just after the last element keeps an empty
    // content group.
    void Fill(Input::TGroup* g, int depth, int count) {
        for (int i = 0; i < count && elements < limit; ++i) {
            if (depth < 3 && Chance(0.25)) {
                Input::TGroup* child;
                if (full && Chance(0.6)) {
                    groupAttrs.emplace_back(new gmtest::GroupAttr(Chance(0.3), Chance(0.4), Chance(0.3), Pick(0, 2),
                                                                  Pick(0, 2), Pick(0, 2)));
                    if (Chance(0.5)) groupAttrs.back()->fBlend = 2;
                    child = g->AddGroup(groupAttrs.back().get());
                } else {
                    child = g->AddGroup();
                }
                Fill(child, depth + 1, Pick(1, 6));
                Masks(child, depth);
                continue;
            }
            ++elements;
            Input::TElement* e;
            // Reusing a path gives it several owners, which lets one outline, and one crossing of
            // its chains, change the winding of more than one element. Only paths of elements are
            // reused, not those of hard masks.
            if (!paths.empty() && Chance(0.1)) {
                e = g->AddElement(paths[size_t(Pick(0, int(paths.size()) - 1))], ElementAttribute());
            } else {
                Input::TPath* p = g->AddElement(ElementAttribute());
                Outline(p);
                paths.push_back(p);
                // AddElement returns the path here, not the element, so the new element is taken
                // from the end of the child list.
                e = static_cast<Input::TElement*>(g->children->Tail()->value);
            }
            Masks(e, depth);
        }
    }

    // Exact winding at a point on no edge: crossings of the rightward ray.
    int Winding(const Input::TPath* p, long long px, long long py) const {
        // For the counter-clockwise square (0,0), (10,0), (10,10), (0,10) and the point (5,5), the
        // right side ascends to the right of the point and adds 1, the left side fails the test,
        // and the horizontal sides span no row: the winding is 1.
        const std::vector<Pt>& pts = outlines.at(p);
        int w = 0;
        size_t start = 0;
        for (size_t end : contourEnds.at(p)) {
            for (size_t i = start; i < end; ++i) {
                // The last point of a contour joins its own first point, not the next contour's:
                // with ends 4 and 7, index 6 wraps to 4.
                const Pt a = pts[i], b = pts[i + 1 < end ? i + 1 : start];
                // The lower end counts and the upper does not, so a vertex on the row would be
                // counted for one of two edges that continue through it, not both. The product is
                // positive when the edge meets the row to the right of the point.
                if (a.y <= py && py < b.y) {
                    if ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y) > 0) ++w;
                } else if (b.y <= py && py < a.y) {
                    // The ends are swapped against the ascending case, so that a positive product
                    // again means that the edge lies to the right.
                    if ((a.x - b.x) * (py - b.y) - (px - b.x) * (a.y - b.y) > 0) --w;
                }
            }
            start = end;
        }
        return w;
    }

    // The winding is not defined on an outline, so RunOracle skips such points. Odd coordinates
    // alone don't rule them out: the edge from (0,0) to (2,2) passes through (1,1).
    bool OnAnEdge(long long px, long long py) const {
        for (const auto& [p, pts] : outlines) {
            size_t start = 0;
            for (size_t end : contourEnds.at(p)) {
                for (size_t i = start; i < end; ++i) {
                    const Pt a = pts[i], b = pts[i + 1 < end ? i + 1 : start];
                    // Zero only says that the point lies on the infinite line through the edge;
                    // the box test below limits that to the edge itself.
                    if ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y) != 0) continue;
                    if (std::min(a.x, b.x) <= px && px <= std::max(a.x, b.x) && std::min(a.y, b.y) <= py &&
                        py <= std::max(a.y, b.y))
                        return true;
                }
                start = end;
            }
        }
        return false;
    }

    std::mt19937 rng;
    bool full;
    int elements = 0;
    // RunOracle replaces this with a random limit before it calls Fill.
    int limit = 200;
    std::map<const Input::TPath*, std::vector<Pt>> outlines;
    std::map<const Input::TPath*, std::vector<size_t>> contourEnds;
    std::vector<Input::TPath*> paths;
    // The attributes are held by pointer so that their addresses stay put when a vector grows;
    // objects already drawn refer to them.
    std::vector<std::unique_ptr<TElementAttribute>> simple;
    std::vector<std::unique_ptr<gmtest::ElementAttr>> elementAttrs;
    std::vector<std::unique_ptr<gmtest::GroupAttr>> groupAttrs;
    std::vector<std::unique_ptr<gmtest::MaskAttr>> maskAttrs;
};

template <class F>
void ForEachObject(const TObject* o, F&& f) {
    // The object is handed to f before anything below it. Masks hang in a list of their own, apart
    // from a group's children, so both lists have to be walked; a hard mask has nothing below it.
    f(o);
    auto each = [&](const TObject::TList* list) {
        if (list)
            for (const TObject::TList::Node* n = list->Head(); n; n = n->next) ForEachObject(n->value, f);
    };
    if (o->kind == TObject::kGroup) each(static_cast<const Input::TGroup*>(o)->children);
    if (o->kind == TObject::kSoftMask) ForEachObject(&static_cast<const Input::TSoftMask*>(o)->content, f);
    if (o->kind == TObject::kElement || o->kind == TObject::kGroup)
        each(static_cast<const Input::TGraphicsObject*>(o)->masks);
}

// With simple attributes, pass-through groups and hard masks: from the
// topmost element down, each one inside whose masks (its own and its
// groups') all hold the point shows; the first opaque one ends the list.
std::vector<const TObject*> PlainVisible(const std::vector<const Input::TElement*>& topDown,
                                         const std::set<const TObject*>& inside) {
    std::vector<const TObject*> out;
    for (const Input::TElement* e : topDown) {
        // Being inside is judged by the element's own outline; a miss leaves the list going on to
        // the elements below.
        if (!inside.count(e)) continue;
        bool masked = false;
        // The walk starts at the element itself and goes up to the root. The cast holds because
        // this function is used without soft masks, so each object on the way is an element or a
        // group.
        for (const TObject* o = e; o && !masked; o = o->parent) {
            const auto* g = static_cast<const Input::TGraphicsObject*>(o);
            if (g->masks)
                for (const TObject::TList::Node* n = g->masks->Head(); n; n = n->next)
                    if (!inside.count(n->value)) masked = true;
        }
        if (masked) continue;
        out.push_back(e);
        // The opaque element has already been listed, and only what lies below it is lost. One cut
        // away by a mask has been skipped before this test and therefore hides nothing.
        if (e->attribute->GetOpacity() == 2) break;
    }
    return out;
}

// The classes evaluated recursively over the tree: an object's masks
// (oldest first), then its content (topmost first), each visited only
// when something inside it holds the point, each child's classes folded
// into its parent, and a parent that becomes covered ends its content.
class RecursiveEvaluation {
public:
    explicit RecursiveEvaluation(const std::set<const TObject*>& insideSet) : inside(insideSet) {}

    // The running result for one object. The classes a and b start at 2 and are only lowered by
    // its masks, apart from a group's own starting classes; x, y and z start at 0 and gather the
    // content. The field mark is the length of components on entry, to which Fold cuts back if the
    // object contributes nothing.
    struct Item {
        const TObject* object;
        int a = 2, b = 2, x = 0, y = 0, z = 0;
        bool isolated = false, passThrough = false;
        size_t mark = 0;
    };

    // An object counts as reached even if only its mask, or the content of its mask, holds the
    // point. The memo is valid for one set of inside objects, so each sample point needs its own
    // evaluation.
    bool Reached(const TObject* o) {
        auto it = memo.find(o);
        if (it != memo.end()) return it->second;
        bool r = inside.count(o) > 0;
        auto each = [&](const TObject::TList* list) {
            if (list)
                for (const TObject::TList::Node* n = list->Head(); n && !r; n = n->next) r = Reached(n->value);
        };
        if (o->kind == TObject::kGroup) each(static_cast<const Input::TGroup*>(o)->children);
        if (o->kind == TObject::kSoftMask && !r) r = Reached(&static_cast<const Input::TSoftMask*>(o)->content);
        if ((o->kind == TObject::kElement || o->kind == TObject::kGroup) && !r)
            each(static_cast<const Input::TGraphicsObject*>(o)->masks);
        memo[o] = r;
        return r;
    }

    static bool Knockout(const TObject* o) {
        return o->kind == TObject::kGroup && (static_cast<const Input::TGroup*>(o)->flags & Input::TGroup::kKnockout);
    }
    // A knockout group is finished once x is 2, any other once z is 2. The second line ends the
    // content of an object whose own classes already let nothing through.
    static bool Covered(const Item& t) {
        if (Knockout(t.object) ? t.x == 2 : t.z == 2) return true;
        return t.a == 0 || (t.b == 0 && !t.isolated);
    }

    // s an element or group entered under t (null at the root; a soft mask
    // item for a mask's content group).
    Item Graphics(const TObject* s, const Item* t) {
        Item item;
        item.object = s;
        item.mark = components.size();
        // Isolation passes down from an element or group only. At the root, and for the content
        // group of a soft mask, it starts out false.
        const bool c = t && (t->object->kind == TObject::kElement || t->object->kind == TObject::kGroup) && t->isolated;
        if (s->kind == TObject::kGroup) {
            const auto* g = static_cast<const Input::TGroup*>(s);
            // A pass-through group goes on from its parent's x, y and z, and Fold copies them
            // back, as if its children stood directly in the parent. An opaque child in it can
            // therefore cover the parent too. The content group of a soft mask is not treated so,
            // since its parent item is no group.
            if (t && t->object->kind == TObject::kGroup && g->IsPassThrough()) {
                item.passThrough = true;
                item.isolated = t->isolated;
                item.x = t->x;
                item.y = t->y;
                item.z = t->z;
            } else {
                item.isolated = c;
                item.a = g->Class(0);
                item.b = g->Class(2);
            }
        } else {
            item.isolated = c;
        }
        const auto* go = static_cast<const Input::TGraphicsObject*>(s);
        if (go->masks) {
            // The list holds the newest mask first, so the walk from the tail applies the oldest
            // first. That order matters, because the loop returns at the first mask that leaves
            // nothing, and later masks then add no components.
            for (const TObject::TList::Node* n = go->masks->Tail(); n; n = n->previous) {
                const TObject* m = n->value;
                if (m->kind == TObject::kHardMask) {
                    if (!inside.count(m)) item.a = item.b = 0;
                } else {
                    const auto* soft = static_cast<const Input::TSoftMask*>(m);
                    int ma, mb;
                    if (Reached(&soft->content)) {
                        Item maskItem;
                        maskItem.object = soft;
                        maskItem.isolated = item.isolated;
                        // No Fold follows for the mask's content, so the elements found in it stay
                        // in components. They go only when the masked object, or one around it, is
                        // itself cut back to its mark, which was taken before the masks.
                        const Item content = Graphics(&soft->content, &maskItem);
                        // A content group that lets nothing through is treated like content that
                        // is not reached: the mask's own classes decide.
                        if (content.a && content.b) {
                            ma = (soft->flags & Input::TSoftMask::kShape) ? 1 : 2;
                            mb = (soft->flags & Input::TSoftMask::kOpacity) ? 1 : 2;
                        } else {
                            ma = soft->Class(0);
                            mb = soft->Class(2);
                        }
                    } else {
                        ma = soft->Class(0);
                        mb = soft->Class(2);
                    }
                    item.a = std::min(item.a, ma);
                    item.b = std::min(item.b, mb);
                }
                // The content has not been visited, so x is still 0 unless the group is
                // pass-through. Fold then gets a == 0 and drops what the masks had added.
                if (item.a == 0 || (item.b == 0 && !item.isolated)) return item;
            }
        }
        // This is set after the masks, so they were tested with the inherited isolation and only
        // the content sees the knockout group's own.
        if (Knockout(s)) item.isolated = true;
        if (s->kind == TObject::kElement) {
            // An element reached only through its masks keeps x at 0, and Fold removes it together
            // with any elements of its masks' contents.
            if (inside.count(s)) {
                const auto* e = static_cast<const Input::TElement*>(s);
                item.x = e->Class(0);
                item.y = e->Class(2);
                item.z = e->Class(4);
                components.push_back(s);
            }
            return item;
        }
        const auto* g = static_cast<const Input::TGroup*>(s);
        if (g->children)
            for (const TObject::TList::Node* n = g->children->Tail(); n; n = n->previous) {
                if (!Reached(n->value)) continue;
                Fold(Graphics(n->value, &item), item);
                if (Covered(item)) break;
            }
        return item;
    }

    // Adds a finished child to its parent, limiting the child's content by its own classes first.
    // In a parent t.x == 0 means that nothing has counted so far, so the child's values are taken
    // over unchanged.
    void Fold(const Item& p, Item& t) {
        if (p.passThrough) {
            t.x = p.x;
            t.y = p.y;
            t.z = p.z;
            return;
        }
        const int a = std::min(p.a, p.x);
        int b = std::min(p.b, p.y);
        int c = p.z;
        if (p.object->kind == TObject::kGroup) {
            const auto* g = static_cast<const Input::TGroup*>(p.object);
            // An isolated group answers with its own class alone; for others the content can lower
            // it.
            c = (g->flags & Input::TGroup::kIsolated) ? g->Class(4) : std::min(g->Class(4), p.z);
        }
        if (Knockout(t.object)) {
            if (t.x == 0) {
                t.x = a, t.y = b, t.z = c;
            } else {
                t.x = std::max(t.x, a);
                // In a knockout group the children don't add up: classes that differ give 1, so 2
                // followed by 0 becomes 1, where the other branch would keep the maximum, 2.
                if (t.y != b) t.y = 1;
                if (t.z != c) t.z = 1;
            }
        } else {
            // Each class is capped by the one before it. A child with 1, 2, 2 becomes 1, 1, 1, so
            // an opaque element behind a partial mask does not cover its parent.
            b = std::min(a, b);
            c = std::min(b, c);
            if (t.x == 0) {
                t.x = a, t.y = b, t.z = c;
            } else {
                t.x = std::max(t.x, a);
                t.y = std::max(t.y, b);
                t.z = std::max(t.z, c);
            }
        }
        // Cuts off everything the child added, its masks' elements as well as its content. In an
        // isolated parent a child with b == 0 is kept as long as a is not 0.
        if (a == 0 || (b == 0 && !t.isolated)) components.resize(p.mark);
    }

    std::vector<const TObject*> Run(const Input::TGroup* root) {
        // The memo is not cleared here, so the set behind it must not change between runs.
        components.clear();
        if (Reached(root)) Graphics(root, nullptr);
        return components;
    }

    const std::set<const TObject*>& inside;
    std::map<const TObject*, bool> memo;
    std::vector<const TObject*> components;
};

void RunOracle(bool full, int stacks, int pointsPerStack, uint32_t seed) {
    std::mt19937 pointRng(seed ^ 0x9e3779b9u);
    int checked = 0, nonEmpty = 0;
    for (int k = 0; k < stacks; ++k) {
        Input::TStack stack;
        // The stack depends only on the seed and k, so stack k can be drawn again alone. Its
        // points can't, as pointRng runs on through all the stacks.
        Generator gen(seed + uint32_t(k) * 7919u, full);
        gen.limit = gen.Pick(1, 200);
        gen.Fill(stack.GetRoot(), 0, gen.limit);
        stack.body->Finish();
        std::vector<const Input::TElement*> topDown;
        std::vector<const TObject*> entries;
        ForEachObject(stack.GetRoot(), [&](const TObject* o) {
            if (o->kind == TObject::kElement) topDown.push_back(static_cast<const Input::TElement*>(o));
            if (o->kind == TObject::kElement || o->kind == TObject::kHardMask) entries.push_back(o);
        });
        // Higher numbers lie on top, so the descending order is the top-down order that
        // PlainVisible expects.
        std::sort(topDown.begin(), topDown.end(),
                  [](const TObject* a, const TObject* b) { return a->number > b->number; });
        // One pool serves all points of a stack, so later points also test the lookup of fills
        // made earlier.
        TMultiFillPool pool(stack.GetRootFlag());
        for (int i = 0; i < pointsPerStack; ++i) {
            // This gives odd values from -1099 to 1101. Outlines stay within 1000, so some points
            // fall outside all of them, where only complemented rules hold.
            const long long px = 2 * std::uniform_int_distribution<int>(-550, 550)(pointRng) + 1;
            const long long py = 2 * std::uniform_int_distribution<int>(-550, 550)(pointRng) + 1;
            if (gen.OnAnEdge(px, py)) continue;
            std::set<const TObject*> inside;
            TFillComputingState byWinding, byCrossing;
            for (const auto& [path, pts] : gen.outlines) {
                const int w = gen.Winding(path, px, py);
                EXPECT_EQ(gmtest::ChainWinding(path, px, py), w);
                for (int o = 0; o < path->OwnerCount(); ++o) {
                    // Complemented rules hold at winding 0, so those owners need an entry even
                    // there; for the other rules a missing entry means the same as winding 0.
                    if (w != 0 || path->fillRule >= 100) byWinding.Add(path->Owner(o), w);
                    if (Input::IsInside(path->fillRule, w)) inside.insert(path->Owner(o));
                }
            }
            // From the unbounded region across every chain met left of the
            // point on its row (rows of points meet no vertex).
            byCrossing.InitUnbounded(*stack.body);
            for (const Input::TInputChain* c = stack.body->chains; c; c = c->nextInStack) {
                for (int e = 0; e + 1 < c->count; ++e) {
                    const long long x0 = c->points[e].x, y0 = c->points[e].y;
                    const long long x1 = c->points[e + 1].x, y1 = c->points[e + 1].y;
                    if (!(y0 < py && py < y1)) continue;
                    // This is the product used in Winding, with the opposite sign: for the edge
                    // (0,0) to (0,10) and the point (5,5) it is -50, so the edge lies to the left
                    // and is crossed.
                    if ((x1 - x0) * (py - y0) - (px - x0) * (y1 - y0) < 0) byCrossing.CrossLeftToRight(&c, 1);
                }
            }
            TFill* fill = byWinding.ComputeFill(pool);
            std::vector<const TObject*> listed;
            // The results belong to the pool and are copied before the second computation uses the
            // same pool. Entry 0 of each path is the element itself.
            for (int32_t r = 0; r < pool.results.Count(); ++r) listed.push_back((*pool.results[r])[0]);
            // The pool keeps one object for equal fills, so comparing pointers is enough.
            EXPECT_EQ(byCrossing.ComputeFill(pool), fill);
            // A pooled fill may have been made for other elements with the
            // same attributes: compare it by attributes.
            auto attributeOf = [](const TObject* o) { return static_cast<const Input::TElement*>(o)->attribute; };
            std::vector<const TElementAttribute*> inFill;
            for (int32_t r = 0; r < fill->elementCount; ++r) inFill.push_back(attributeOf(fill->elements[r]->object));
            std::vector<const TObject*> expected;
            if (full) {
                RecursiveEvaluation eval(inside);
                expected = eval.Run(stack.GetRoot());
            } else {
                expected = PlainVisible(topDown, inside);
            }
            EXPECT_EQ(listed, expected) << "stack " << k << " point " << px << "," << py;
            std::vector<const TElementAttribute*> wanted;
            for (const TObject* o : expected) wanted.push_back(attributeOf(o));
            if (full) {
                // The array takes a group's content before its masks', and
                // a group with nothing visible of its own content is left
                // out with its masks: the fill holds a part of the list.
                std::multiset<const TElementAttribute*> rest(wanted.begin(), wanted.end());
                for (const TElementAttribute* a : inFill) {
                    auto it = rest.find(a);
                    // This must be an ASSERT: it leaves the function before erase could be given
                    // the end iterator. Each match is taken out, so an attribute used twice in the
                    // fill has to be wanted twice.
                    ASSERT_NE(it, rest.end());
                    rest.erase(it);
                }
            } else {
                EXPECT_EQ(inFill, wanted);
            }
            ++checked;
            if (!expected.empty()) ++nonEmpty;
            // Stops at the first point that fails, so that one difference does not repeat over the
            // remaining points and stacks.
            if (::testing::Test::HasFailure()) return;
        }
    }
    // These bounds keep the test from passing on nothing: of 40 times 60 points more than 1200
    // must have been checked, and more than a tenth of those must show an element.
    EXPECT_GT(checked, stacks * pointsPerStack / 2);
    EXPECT_GT(nonEmpty, checked / 10);
}

TEST(GMFillOracle, SimpleAttributesPassThroughGroupsAndHardMasks) { RunOracle(false, 40, 60, 20261229u); }

TEST(GMFillOracle, AttributedGroupsPartialClassesAndSoftMasks) { RunOracle(true, 40, 60, 1234567u); }

}  // namespace
