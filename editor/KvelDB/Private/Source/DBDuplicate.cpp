#include "DBDuplicate.h"

#include <cstdlib>
#include <vector>

#include "DBPathCursor.h"
#include "DBPaths.h"
#include "Diagnostics.h"

namespace KvelDB {

namespace {

// The bits a faithful copy carries over: excluded, hidden, locked and the
// document layer's own attribute bits.
constexpr uint32_t kCarriedBits = 0x1ee60000u;
constexpr const char* kUnknownKind = "Internal error: objdup of unknown type";

// Copies a subtree depth first with a stack of its own. `copyOne` makes the
// copy of one object (null leaves it out) and says whether its children
// are to be copied into it. Containers join their parent once filled, so
// that boxes grow once per object however deep the nesting.
template <class CopyOne>
Object* CopySubtree(const Object* root, CopyOne copyOne) {
    bool descend = false;
    Object* top = copyOne(root, &descend);
    if (top == nullptr || !descend) return top;
    struct Frame {
        const Object* child;
        List* copy;
    };
    std::vector<Frame> stack{{static_cast<const List*>(root)->head, static_cast<List*>(top)}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.child == nullptr) {
            List* done = frame.copy;
            stack.pop_back();
            if (!stack.empty()) objapp(stack.back().copy, done);
            continue;
        }
        const Object* child = frame.child;
        frame.child = child->next;
        bool childDescends = false;
        Object* copy = copyOne(child, &childDescends);
        if (copy == nullptr) continue;
        copy->flags |= kSelected | kTouched;
        if (childDescends)
            stack.push_back({static_cast<const List*>(child)->head, static_cast<List*>(copy)});
        else
            objapp(stack.back().copy, copy);
    }
    return top;
}

Path* TransposedPath(const Path* source) {
    Path* copy = patbeg();
    if (copy == nullptr) return nullptr;
    PathCursor cursor;
    pcstart(cursor, source, false, -1, 1.0);
    int32_t flag = 0, r1 = 0, c1 = 0, r2 = 0, c2 = 0, r3 = 0, c3 = 0;
    while (pcelem(cursor, &flag, &r1, &c1, &r2, &c2, &r3, &c3) == 0) {
        if (flag == 0)
            patlin(copy, c3, r3);
        else
            patcur(copy, c1, r1, c2, r2, c3, r3);
    }
    patend(copy);
    if (source->flags & kOpen) copy->flags |= kOpen;
    return copy;
}

struct Point {
    int32_t row = 0;
    int32_t column = 0;
    bool operator==(const Point& o) const { return row == o.row && column == o.column; }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

struct Element {
    int32_t flag = 0;
    int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0, r3 = 0, c3 = 0;
    Point End() const { return {r3, c3}; }
    bool IsCurve() const { return flag != 0; }
};

bool NextElement(PathCursor& cursor, Element* e) {
    return pcelem(cursor, &e->flag, &e->r1, &e->c1, &e->r2, &e->c2, &e->r3, &e->c3) == 0;
}

void AppendCurve(Path* path, const Element& e) { patcur(path, e.r1, e.c1, e.r2, e.c2, e.r3, e.c3); }

bool ShareRow(const Point& a, const Point& b, const Point& c) { return a.row == b.row && b.row == c.row; }
bool ShareColumn(const Point& a, const Point& b, const Point& c) { return a.column == b.column && b.column == c.column; }

}  // namespace

Object* objdup(const Object* object) {
    if (object == nullptr) return nullptr;
    return CopySubtree(object, [](const Object* source, bool* descend) -> Object* {
        Object* copy = nullptr;
        if (source->flags & kPath) {
            copy = TransposedPath(static_cast<const Path*>(source));
        } else if (source->flags & kSequence) {
            copy = seqmake();
            *descend = copy != nullptr;
        } else if (source->flags & kTree) {
            copy = treenew();
            *descend = copy != nullptr;
        } else {
            KvelSys::ReportDiagnostic("%s", kUnknownKind);
            return nullptr;
        }
        if (copy != nullptr) putattr(copy, source->attribute);
        return copy;
    });
}

Object* objdupx(const Object* object, uint32_t mask, bool flatten, bool close) {
    if (object == nullptr) return nullptr;
    return CopySubtree(object, [=](const Object* source, bool* descend) -> Object* {
        if (source->flags & mask) return nullptr;
        Object* copy = nullptr;
        if (source->flags & kPath) {
            const Path* path = static_cast<const Path*>(source);
            copy = flatten ? patflat(path) : patcopy(path, close);
        } else if (source->flags & kContent) {
            return nullptr;
        } else if (((source->flags & kSequence) && (source->flags & kPlain)) || (source->flags & (kCollection | kLayer))) {
            if (source->flags & kLayer) {
                Layer* layer = laynew();
                const Layer* from = dynamic_cast<const Layer*>(source);
                if (layer != nullptr && from != nullptr) layer->name = from->name;
                copy = layer;
            } else if (source->flags & kCollection) {
                copy = seqcoll();
            } else {
                copy = seqmake();
            }
            if (copy == nullptr) return nullptr;
            if (!(source->flags & kPlain)) {
                copy->flags &= ~kPlain;
                copy->flags |= source->flags & (kCollection | kLayer);
            }
            *descend = true;
        } else {
            KvelSys::ReportDiagnostic("%s", kUnknownKind);
            return nullptr;
        }
        if (copy == nullptr) return nullptr;
        putattr(copy, source->attribute);
        copy->flags |= source->flags & kCarriedBits;
        return copy;
    });
}

Object* objdupv(const Object* object, bool close) { return objdupx(object, kHidden | kLocked | kExcluded, false, close); }

Object* objdupe(const Object* object) { return objdupx(object, kExcluded, false, false); }

Path* patflat(const Path* path) {
    Path* copy = patbeg();
    if (copy == nullptr) return nullptr;
    PathCursor cursor;
    pcstart(cursor, path, false, -1, 1.0);
    int32_t row = 0, column = 0;
    while (pcnext(cursor, &row, &column) >= 0) patlin(copy, row, column);
    patend(copy);
    if (path->flags & kOpen) copy->flags |= kOpen;
    return copy;
}

Path* patcopydir(const Path* path, int32_t direction, bool finish) {
    Path* copy = patbeg();
    if (copy == nullptr) return nullptr;
    PathCursor cursor;
    pcstart(cursor, path, direction < 0, -1, 1.0);
    Element e;
    while (NextElement(cursor, &e)) {
        if (e.IsCurve())
            AppendCurve(copy, e);
        else
            patlin(copy, e.r3, e.c3);
    }
    if (finish) {
        patend(copy);
        copy->flags |= kOpen;
    }
    return copy;
}

Path* patsimplify(const Path* path, int32_t dr, int32_t dc) {
    if (path == nullptr || patcount(path, 1.0) <= 3) return nullptr;
    Path* copy = patbeg();
    if (copy == nullptr) return nullptr;
    PathCursor cursor;
    pcstart(cursor, path, false, -1, 1.0);
    Point p;
    pcnext(cursor, &p.row, &p.column);
    Element pending;
    if (!NextElement(cursor, &pending)) {
        objdel(copy);
        return nullptr;
    }
    // Until a point is kept, the path's first point stands for the last
    // kept one: a fixed (0, 0) there would drop a real corner at the origin.
    bool kept = false;
    Point first, last = p;
    const auto keep = [&](const Point& v) {
        patlin(copy, v.row, v.column);
        if (!kept) first = v;
        kept = true;
        last = v;
    };
    if (pending.IsCurve()) {
        patlin(copy, p.row, p.column);
        AppendCurve(copy, pending);
        kept = true;
        first = last = pending.End();
    }
    Element e;
    while (NextElement(cursor, &e)) {
        const Point v = pending.End();
        if (e.IsCurve()) {
            if (v != last) keep(v);
            AppendCurve(copy, e);
            if (!kept) first = e.End();
            kept = true;
            last = e.End();
        } else if (!pending.IsCurve()) {
            const Point c = e.End();
            const bool near = std::llabs(int64_t(c.row) - last.row) <= dr && std::llabs(int64_t(c.column) - last.column) <= dc;
            if (!(ShareRow(v, last, c) || ShareColumn(v, last, c) || near || v == last || v == c)) keep(v);
        }
        pending = e;
    }
    if (kept) {
        const Point v = pending.End();
        if (!(ShareRow(v, last, first) || ShareColumn(v, last, first) || last == first || v == last || v == first))
            patlin(copy, v.row, v.column);
        patclose(copy);
    } else {
        patlinend(copy, 0, 0);
    }
    if (patcount(copy, 1.0) > 3) return copy;
    objdel(copy);
    return nullptr;
}

Object* objsimplify(Object* object, int32_t dr, int32_t dc) {
    if (object == nullptr) return nullptr;
    if (object->flags & kPath) {
        Path* simple = patsimplify(static_cast<Path*>(object), dr, dc);
        objdel(object);
        return simple;
    }
    if (!(object->flags & kSequence)) return object;
    Sequence* result = seqmake();
    if (result == nullptr) return object;
    for (Object* child = static_cast<List*>(object)->head; child != nullptr; child = child->next) {
        if (!(child->flags & kPath)) continue;
        Path* simple = patsimplify(static_cast<Path*>(child), dr, dc);
        if (simple == nullptr) continue;
        simple->flags |= kTouched;
        objapp(result, simple);
    }
    objdel(object);
    return result;
}

namespace {

// A post-order walk of a subtree with a stack of its own: `leaf` answers
// for an object that is not entered (returning its count), `enter` says
// whether a container is entered, `leave` answers for an entered container
// from the sum of its children's counts.
template <class Leaf, class Enter, class Leave>
int32_t SumSubtree(Object* root, Leaf leaf, Enter enter, Leave leave) {
    struct Frame {
        List* list;
        Object* child;
        int32_t sum;
    };
    std::vector<Frame> stack;
    if (!enter(root)) return leaf(root);
    stack.push_back({static_cast<List*>(root), static_cast<List*>(root)->head, 0});
    int32_t result = 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.child != nullptr) {
            Object* child = frame.child;
            frame.child = child->next;
            if (enter(child))
                stack.push_back({static_cast<List*>(child), static_cast<List*>(child)->head, 0});
            else
                frame.sum += leaf(child);
            continue;
        }
        result = leave(frame.list, frame.sum);
        stack.pop_back();
        if (!stack.empty()) stack.back().sum += result;
    }
    return result;
}

}  // namespace

int32_t selsub(Object* object) {
    if (object == nullptr) return 0;
    return SumSubtree(
        object,
        [](Object* o) -> int32_t {
            if (o->flags & (kHidden | kLocked | kExcluded)) return (o->flags & (kHidden | kLocked)) ? 1 : 0;
            o->flags |= kSelected | kTouched;
            return 0;
        },
        [](Object* o) { return (o->flags & kSequence) && !(o->flags & (kHidden | kLocked | kExcluded)); },
        [](List* list, int32_t sum) {
            if (sum == 0 && !(list->flags & kLayer)) list->flags |= kSelected;
            return sum;
        });
}

int32_t unselsub(Object* object) {
    if (object == nullptr) return 0;
    return SumSubtree(
        object,
        [](Object* o) -> int32_t {
            if (o->flags & kLocked) return 0;
            o->flags |= kTouched;
            o->flags &= ~kSelected;
            return 1;
        },
        [](Object* o) {
            if (!(o->flags & kSequence) || (o->flags & kLocked)) return false;
            o->flags &= ~kSelected;
            return true;
        },
        [](List*, int32_t sum) { return sum; });
}

void selup(Object* object) {
    if (object == nullptr || (object->flags & kLayer)) return;
    for (;;) {
        List* parent = object->parent;
        if (parent == nullptr || (parent->flags & (kSelected | kLayer))) return;
        int32_t counted = 0;
        for (Object* child = parent->tail; child != nullptr; child = child->prev) {
            if (child->flags & (kHidden | kLocked)) return;
            if (child->flags & kExcluded) continue;
            if (!(child->flags & kSelected)) return;
            ++counted;
        }
        if (counted == 0) return;
        parent->flags |= kSelected;
        object = parent;
    }
}

void selobj(Object* object, bool propagate) {
    selsub(object);
    if (propagate) selup(object);
}

void unselobj(Object* object) {
    if (object == nullptr) return;
    unselsub(object);
    for (Object* o = object; o != nullptr; o = o->parent) {
        o->flags &= ~kSelected;
        if (o->flags & kLayer) break;
    }
}

void objadd(List* parent, Object* object) {
    if (object == nullptr) return;
    if (!(object->flags & kSequence)) object->flags |= kTouched;
    if ((object->flags & kPlain) && (object->flags & kList) && !(object->flags & kPath)) passattr(static_cast<List*>(object));
    objapp(parent, object);
    selsub(object);
    selup(object);
    if (parent->flags & kExcluded)
        for (List* a = parent; a != nullptr && !(a->flags & (kLayer | kTree)); a = a->parent) a->flags &= ~kExcluded;
}

}  // namespace KvelDB
