// Objects, makers, factories, linking with its box and index upkeep,
// attributes and the child and deep cursors.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "KvelDB.h"

namespace KvelDB {

namespace {

// Plain process-wide counter without locking. The object constructors take its value and then
// raise it, so the first object made gets serial 1.
uint32_t gNextSerial = 1;

// The factory sits in a function-local static, so it is set up on first use, even when a static
// initialiser elsewhere calls in early. The reference returned lets seqfactory assign through it.
SequenceFactory& TheSequenceFactory() {
    static SequenceFactory factory = &seqnew;
    return factory;
}

PathFactory& ThePathFactory() {
    static PathFactory factory = &pathnew;
    return factory;
}

#if defined(OV_SANITIZED)
// The caller broke an obligation that the database does not check in
// release builds: fail loudly rather than corrupt a walk.
[[noreturn]] void Misuse(const char* what) {
    std::fprintf(stderr, "KvelDB: %s\n", what);
    std::abort();
}
#endif

// Starts at the parent, so an object without one has no root here, even when it is itself a tree.
List* RootOf(Object* object) {
    List* root = object->parent;
    while (root != nullptr && root->parent != nullptr) root = root->parent;
    return root;
}

// Null unless the topmost list is a tree. The hooks take that null as the sign to keep boxes up to
// date but leave out the index work.
SpatialTree* IndexOf(List* root) {
    return root != nullptr && (root->flags & kTree) != 0 ? static_cast<SpatialTree*>(root) : nullptr;
}

// The object and its descendants that are not detached, depth first in
// list order, without recursion.
template <typename Visit>
void ForSubtree(Object* object, Visit visit) {
    // The starting object is visited whatever its own kDetached bit says. UnlinkHook relies on
    // this, because it sets that bit before the walk.
    visit(object);
    if ((object->flags & kList) == 0) return;
    std::vector<Object*> pending;
    // Pushed from the tail backwards, so the head child lies on top of the stack and is visited
    // first.
    for (Object* child = static_cast<List*>(object)->tail; child != nullptr; child = child->prev)
        if ((child->flags & kDetached) == 0) pending.push_back(child);
    while (!pending.empty()) {
        Object* current = pending.back();
        pending.pop_back();
        visit(current);
        if ((current->flags & kList) == 0) continue;
        for (Object* child = static_cast<List*>(current)->tail; child != nullptr; child = child->prev)
            if ((child->flags & kDetached) == 0) pending.push_back(child);
    }
}

// Runs after Splice, because it finds the root and the ancestors through object->parent. Boxes
// only grow here, so comparing with the new object is enough and no sibling is scanned.
void LinkHook(Object* object) {
    object->flags &= ~kDetached;
    SpatialTree* tree = IndexOf(RootOf(object));
    for (List* ancestor = object->parent; ancestor != nullptr; ancestor = ancestor->parent) {
        // The top is the side the index is ordered by. An indexed ancestor must therefore leave
        // the index under its old top and return under the new one; changing it in place would
        // leave it filed in the wrong spot. The tree itself is not an entry in its own index.
        if (object->top < ancestor->top) {
            const bool indexed = tree != nullptr && ancestor != tree;
            if (indexed) idxtake(tree, ancestor);
            ancestor->top = object->top;
            if (indexed) idxput(tree, ancestor);
        }
        if (object->left < ancestor->left) ancestor->left = object->left;
        if (object->bottom > ancestor->bottom) ancestor->bottom = object->bottom;
        if (object->right > ancestor->right) ancestor->right = object->right;
    }
    // A list may have been filled before it was linked, so its descendants enter the index
    // together with it.
    if (tree != nullptr) ForSubtree(object, [tree](Object* entered) { idxput(tree, entered); });
}

// Recomputes one side of each ancestor that the leaving object touched.
template <typename Side, typename Better>
void ShrinkSide(Object* object, SpatialTree* tree, Side side, int32_t start, Better better, bool isKey) {
    // Stops at the first ancestor whose side differs from the object's. That ancestor already
    // reaches further out than the object, and so do the lists around it.
    for (List* ancestor = object->parent; ancestor != nullptr && side(ancestor) == side(object);
         ancestor = ancestor->parent) {
        // With no child left the side falls back to the empty value. With child tops 5 and 9,
        // unlinking the 5 gives 9; with 5, 5 and 9 the scan meets the other 5 and the top stays 5.
        int32_t value = start;
        // A child still on the side keeps it: many siblings sharing one
        // side leave one at a time without a scan each.
        for (Object* child = ancestor->head; child != nullptr; child = child->next) {
            // The leaving object is still in the sibling chain at this point. Its kDetached bit,
            // set by UnlinkHook, is what keeps it out of the new side.
            if ((child->flags & kDetached) != 0) continue;
            if (side(child) == side(ancestor)) {
                value = side(child);
                break;
            }
            if (better(side(child), value)) value = side(child);
        }
        const bool indexed = isKey && tree != nullptr && ancestor != tree;
        if (indexed) idxtake(tree, ancestor);
        side(ancestor) = value;
        if (indexed) idxput(tree, ancestor);
    }
}

// Must run while the object still has its parent, since the root and the ancestors are found
// through it. The subtree leaves the index before the ancestors' boxes shrink.
void UnlinkHook(Object* object) {
    object->flags |= kDetached;
    SpatialTree* tree = IndexOf(RootOf(object));
    if (tree != nullptr) ForSubtree(object, [tree](Object* leaving) { idxtake(tree, leaving); });
    auto less = [](int32_t a, int32_t b) { return a < b; };
    auto more = [](int32_t a, int32_t b) { return a > b; };
    ShrinkSide(object, tree, [](Object* o) -> int32_t& { return o->top; }, kEmptyMin, less, true);
    ShrinkSide(object, tree, [](Object* o) -> int32_t& { return o->left; }, kEmptyMin, less, false);
    ShrinkSide(object, tree, [](Object* o) -> int32_t& { return o->bottom; }, kEmptyMax, more, false);
    ShrinkSide(object, tree, [](Object* o) -> int32_t& { return o->right; }, kEmptyMax, more, false);
}

void CheckLinkable(const List* parent, const Object* object) {
#if defined(OV_SANITIZED)
    if (parent == nullptr || object == nullptr) Misuse("linking a null object or into a null list");
    if (object->parent != nullptr) Misuse("linking an object that is linked already");
    // Linking a list below itself would close the parent chain into a ring, and loops that climb
    // to the root, such as RootOf, would not end.
    for (const List* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent)
        if (ancestor == object) Misuse("linking an object into its own subtree");
#else
    (void)parent;
    (void)object;
#endif
}

// A null `after` puts the object at the head. Otherwise `after` must be a child of this parent.
// The object's old links are overwritten, so it has to be unlinked beforehand.
void Splice(List* parent, Object* after, Object* object) {
    object->parent = parent;
    object->prev = after;
    object->next = after != nullptr ? after->next : parent->head;
    if (object->next != nullptr)
        object->next->prev = object;
    else
        parent->tail = object;
    if (after != nullptr)
        after->next = object;
    else
        parent->head = object;
}

// Turns a failed allocation into a null result, including one inside the constructor, such as the
// point list of a PathSegment. The flags replace whatever the constructor set.
template <typename T>
T* Make(uint32_t flags) {
    T* made = nullptr;
    try {
        made = new T();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    made->flags = flags;
    return made;
}

}  // namespace

// Objects

Tagged::~Tagged() = default;

Object::Object() : serial(gNextSerial++) {}

// The link fields are copied as they stand, but no neighbour points back at the copy. They have to
// be reset before the copy is linked or unlinked. The serial is new, so the two objects stay
// distinguishable.
Object::Object(const Object& other)
    : Tagged(),
      flags(other.flags),
      top(other.top),
      left(other.left),
      bottom(other.bottom),
      right(other.right),
      next(other.next),
      prev(other.prev),
      parent(other.parent),
      lesser(other.lesser),
      greater(other.greater),
      attribute(other.attribute),
      serial(gNextSerial++) {}

Object::~Object() = default;

// A list owns its children. Nothing here updates boxes or the index above, so a linked list must
// be unlinked first, as objdel does.
List::~List() {
    // Each child goes through its own destructor; the children of a child
    // list are taken over first, so that no destructor recurses.
    std::vector<Object*> pending;
    for (Object* child = tail; child != nullptr; child = child->prev) pending.push_back(child);
    head = tail = nullptr;
    while (!pending.empty()) {
        Object* child = pending.back();
        pending.pop_back();
        if ((child->flags & kList) != 0) {
            auto* list = static_cast<List*>(child);
            for (Object* grandchild = list->tail; grandchild != nullptr; grandchild = grandchild->prev)
                pending.push_back(grandchild);
            // Emptied before the delete below, so the child's own destructor finds no children and
            // nothing is deleted twice.
            list->head = list->tail = nullptr;
        }
        delete child;
    }
}

Sequence::~Sequence() = default;
Layer::~Layer() = default;
Path::~Path() { delete building; }
SpatialTree::~SpatialTree() = default;
PathSegment::PathSegment() : points(new PointList()) {}

// The copy shares the point list and adds a reference to it, so a change to the points through one
// segment shows in the other.
PathSegment::PathSegment(const PathSegment& other) : Object(other), points(other.points) { points->AddReference(); }

PathSegment::~PathSegment() { points->Release(); }

uint32_t nextserial() { return gNextSerial; }

// Setting the counter back makes later objects repeat serials that were handed out before.
void setnextserial(uint32_t serial) { gNextSerial = serial; }

// Makers

Sequence* seqnew() { return Make<Sequence>(kList | kSequence | kPlain); }

// Made without kPlain, so setattr and passattr do not spread its attribute to its children.
Sequence* seqcoll() { return Make<Sequence>(kList | kSequence | kCollection); }

Layer* laynew() { return Make<Layer>(kList | kSequence | kLayer); }

// Goes through the replaceable factory, while seqnew makes the plain type directly. Code that must
// respect a factory set by seqfactory has to call this one.
Sequence* seqmake() { return TheSequenceFactory()(); }

Path* pathnew() { return Make<Path>(kList | kPath); }

Path* pathmake() { return ThePathFactory()(); }

PathSegment* segnew() { return Make<PathSegment>(kSegment); }

SpatialTree* treenew() {
    SpatialTree* tree = Make<SpatialTree>(kList | kTree | kLesserBlack | kGreaterBlack);
    if (tree == nullptr) return nullptr;
    tree->top = kTreeLow;
    tree->left = kTreeHigh;
    tree->bottom = kTreeLow;
    tree->right = kTreeHigh;
    return tree;
}

void seqfactory(const SequenceFactory& factory) { TheSequenceFactory() = factory; }

void pathfactory(const PathFactory& factory) { ThePathFactory() = factory; }

// Linking

void objins(List* parent, Object* after, Object* object) {
    CheckLinkable(parent, object);
    Splice(parent, after, object);
    LinkHook(object);
}

void objapp(List* parent, Object* object) {
    CheckLinkable(parent, object);
    Splice(parent, parent->tail, object);
    LinkHook(object);
}

// An object without a parent is left alone. One already marked kDetached has left the boxes and
// the index, so only its links are undone. The hook runs before the links change because it needs
// the parent. The kDetached bit stays set until the object is linked again.
void objunl(Object* object) {
    List* parent = object->parent;
    if (parent == nullptr) return;
    if ((object->flags & kDetached) == 0) UnlinkHook(object);
    if (object->prev != nullptr)
        object->prev->next = object->next;
    else
        parent->head = object->next;
    if (object->next != nullptr)
        object->next->prev = object->prev;
    else
        parent->tail = object->prev;
    object->next = object->prev = nullptr;
    object->parent = nullptr;
}

void objdel(Object* object) {
    if (object == nullptr) return;
    objunl(object);
    delete object;
}

// Moves the children over in order and then deletes the emptied source, so the two lists must
// differ. Unlinking inside the loop works because childnext has already stepped past the child it
// returns.
void objmerge(List* destination, List* source) {
    for (ChildCursor cursor = childfirst(source); Object* child = childnext(cursor);) {
        objunl(child);
        objapp(destination, child);
    }
    objdel(source);
}

// Deletes the object and its later siblings without touching a parent, its box or the index. It
// suits a run that no list holds any more.
void objdelrun(Object* object) {
    while (object != nullptr) {
        Object* later = object->next;
        delete object;
        object = later;
    }
}

// Accessors

uint32_t getflags(const Object* object) { return object->flags; }

void setflags(Object* object, uint32_t bits) { object->flags |= bits; }

void clrflags(Object* object, uint32_t bits) { object->flags &= ~bits; }

void putflags(Object* object, uint32_t bits, bool on) {
    if (on)
        setflags(object, bits);
    else
        clrflags(object, bits);
}

// Clears before it sets, so a bit named in both ends up set: flags 0x3 with clear 0x6 and set 0x4
// become 0x1 and then 0x5.
void swapflags(Object* object, uint32_t clear, uint32_t set) {
    clrflags(object, clear);
    setflags(object, set);
}

List* parentof(const Object* object) { return object != nullptr ? object->parent : nullptr; }

Object* lastchild(const List* list) { return list->tail; }

int32_t attr(const Object* object) { return object->attribute; }

void getbox(const Object* object, int32_t* top, int32_t* bottom, int32_t* left, int32_t* right) {
    *top = object->top;
    *bottom = object->bottom;
    *left = object->left;
    *right = object->right;
}

Box boxof(const Object* object) { return Box{object->top, object->left, object->bottom, object->right}; }

void setattr(Object* object, int32_t value, bool pass) {
    object->attribute = value;
    if (pass && (object->flags & kPlain) != 0) passattr(static_cast<List*>(object));
}

// Reaches direct children only. It writes the field rather than calling setattr, so the value does
// not travel on into nested lists.
void passattr(List* list) {
    if ((list->flags & kPlain) == 0) return;
    for (Object* child = list->head; child != nullptr; child = child->next) child->attribute = list->attribute;
}

void putattr(Object* object, int32_t value) { object->attribute = value; }

// Child cursor

ChildCursor childfirst(const List* list) { return ChildCursor{list->head}; }

// A null child means the walk starts at the head.
ChildCursor childafter(const List* list, const Object* child) {
    return ChildCursor{child != nullptr ? child->next : list->head};
}

// Steps on before returning, so the caller may unlink or delete the child it got, but not the
// sibling after it.
Object* childnext(ChildCursor& cursor) {
    Object* child = cursor.current;
    if (child != nullptr) cursor.current = child->next;
    return child;
}

// Deep cursor

DeepCursor::~DeepCursor() { delete fSpill; }

// Once the spill array exists it holds the whole stack, and the inline frames are no longer read.
ChildCursor& DeepCursor::Frame(int32_t index) {
    return fSpill != nullptr ? (*fSpill)[static_cast<size_t>(index)] : fFrames[index];
}

void DeepCursor::Push(const List* list) {
    if (fSpill == nullptr && fDepth == kInlineFrames) {
        // A ninth level: the whole stack moves to the array.
        fSpill = new std::vector<ChildCursor>(fFrames, fFrames + kInlineFrames);
    }
    if (fSpill != nullptr) {
        // The array does not shrink when levels are popped, so a slot left by an earlier branch is
        // reused and the array grows only at a new greatest depth.
        if (static_cast<size_t>(fDepth) == fSpill->size())
            fSpill->push_back(childfirst(list));
        else
            (*fSpill)[static_cast<size_t>(fDepth)] = childfirst(list);
    } else {
        fFrames[fDepth] = childfirst(list);
    }
    ++fDepth;
}

void DeepCursor::start(const List* root, uint32_t any, uint32_t mask, uint32_t value, uint32_t layerMask,
                       uint32_t layerValue) {
    stop();
    fAny = any;
    fMask = mask;
    fValue = value;
    fLayerMask = layerMask;
    fLayerValue = layerValue;
    if (root != nullptr) Push(root);
}

// Checked before a child is pushed, so a layer that fails takes its whole content out of the walk.
// With mask and value both 0 no layer is skipped.
bool DeepCursor::SkipsLayer(const Object* child) const {
    return (child->flags & kLayer) != 0 && (child->flags & fLayerMask) != fLayerValue;
}

bool DeepCursor::Matches(const Object* child) const { return (child->flags & fMask) == fValue; }

// An object with one of the fAny bits is a leaf for this walk: it is returned or dropped, but not
// entered. Only sequences without those bits are descended into.
Object* DeepCursor::advance() {
    while (fDepth > 0) {
        Object* child = childnext(Frame(fDepth - 1));
        if (child == nullptr) {
            --fDepth;
            continue;
        }
        if (SkipsLayer(child)) continue;
        if ((child->flags & fAny) != 0) {
            if (Matches(child)) return child;
            continue;
        }
        if ((child->flags & kSequence) != 0) Push(static_cast<List*>(child));
    }
    return nullptr;
}

Object* DeepCursor::advanceall() {
    while (fDepth > 0) {
        Object* child = childnext(Frame(fDepth - 1));
        if (child == nullptr) {
            --fDepth;
            continue;
        }
        if (SkipsLayer(child)) continue;
        // Pushed before the match is tested, so a returned sequence is entered on the next call:
        // the parent comes first, then its content.
        if ((child->flags & kSequence) != 0) Push(static_cast<List*>(child));
        if ((child->flags & fAny) != 0 && Matches(child)) return child;
    }
    return nullptr;
}

void DeepCursor::stop() {
    fDepth = 0;
    delete fSpill;
    fSpill = nullptr;
}

// Object retriever

ZRNObjectRetriever::ZRNObjectRetriever(const List* root, uint32_t any, uint32_t mask, uint32_t value,
                                       uint32_t layerMask, uint32_t layerValue) {
    // A member: when start throws, the cursor is destroyed with the
    // half-built retriever.
    cursor.start(root, any, mask, value, layerMask, layerValue);
}

ZRNObjectRetriever::~ZRNObjectRetriever() { cursor.stop(); }

}  // namespace KvelDB
