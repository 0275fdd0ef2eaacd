/*
 * Builds the editor's shapes on the database's linked lists: a compound holds outlines as children
 * and walks them with its iterator. Drawing goes from the compound to its outlines, which write
 * flattened points to an engine. CompoundEngine works the other way, passing contour calls to a
 * path builder and appending the finished paths as outlines. Initialize has to run before the
 * database can make these types itself.
 */
#include "Compound.h"

#include <new>
#include <stdexcept>

#include "DBMeasures.h"
#include "DBPaths.h"
#include "Segments.h"

namespace KvelObj {

Outline::Outline() { flags = KvelDB::kList | KvelDB::kPath; }

Outline::~Outline() = default;

bool Outline::IsClosed() const { return !(flags & KvelDB::kOpen); }

bool Outline::IsEmpty() const { return SegmentIterator::begin(this) == SegmentIterator::end(this); }

Outline* Outline::Clone() const { return AsOutline(KvelDB::patcopy(this, false)); }

bool Outline::GetOrientation() const { return KvelDB::patorient(this) != 0; }

void Outline::DrawTo(ADT::TVectorContourEngine& engine, bool forceClose) const {
    PointIterator it = PointIterator::begin(this, 1.0);
    const PointIterator end = PointIterator::end(this);
    if (it != end) {
        const Point first = *it;
        engine.MoveTo(static_cast<int32_t>(first.x), static_cast<int32_t>(first.y));
        for (++it; it != end; ++it) {
            const Point p = *it;
            engine.LineTo(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
        }
    }
    if (!forceClose && !IsClosed())
        engine.EndOpen();
    else
        engine.Close();
}

Outline* AsOutline(KvelDB::Path* path) {
    if (path == nullptr) return nullptr;
    if (auto* outline = dynamic_cast<Outline*>(path)) return outline;
    auto* outline = new Outline();
    // Replaces the flags set by the constructor, so an open path stays open.
    outline->flags = path->flags;
    outline->operand = path->operand;
    outline->spare = path->spare;
    KvelDB::objmerge(outline, path);
    return outline;
}

Compound::iterator& Compound::iterator::operator++() {
    // Uses the stored successor, so the current outline may already be gone; deleting the
    // successor before this step would leave fNext dangling. With A, an excluded B and C, the step
    // from A lands on C.
    fCurrent = fNext;
    while (fCurrent != nullptr && (fCurrent->flags & KvelDB::kExcluded)) fCurrent = fCurrent->next;
    fNext = fCurrent != nullptr ? fCurrent->next : nullptr;
    return *this;
}

Compound::Compound(Outline* first) {
    flags = KvelDB::kList | KvelDB::kSequence | KvelDB::kPlain;
    if (first != nullptr) Append(first);
}

Compound::~Compound() = default;

Compound::iterator Compound::Append(Outline* outline) {
    KvelDB::objins(this, tail, outline);
    return iterator(outline);
}

Compound::iterator Compound::Erase(iterator at) {
    Outline* outline = *at;
    ++at;
    // Erasing at the end unlinks nothing and returns the end.
    if (outline != nullptr) KvelDB::objunl(outline);
    return at;
}

void Compound::SetPaint(const PaintPointer& paint) { fPaint = paint; }

Compound* Compound::Clone() const {
    auto* copy = new Compound();
    // The iterator passes over excluded outlines after the first child, so the copy lacks them.
    // The paint is shared with the copy, not duplicated.
    for (const Outline* outline : *this) copy->Append(outline->Clone());
    copy->fPaint = fPaint;
    copy->fTransformation = fTransformation;
    return copy;
}

void Compound::DrawTo(ADT::TVectorContourEngine& engine, bool forceClose) const {
    for (const Outline* outline : *this) outline->DrawTo(engine, forceClose);
}

int32_t Compound::Orientation() const {
    bool any = false, all = true;
    bool first = true;
    for (const Outline* outline : *this) {
        const bool oriented = outline->GetOrientation();
        any = any || oriented;
        all = all && oriented;
        first = false;
    }
    // Without outlines all is still true, and first keeps that case from returning 1. One oriented
    // outline and one that is not leave any true and all false, which gives 2.
    if (first || (any && !all)) return 2;
    return all ? 1 : 0;
}

bool Compound::IsOpen() const {
    for (const Outline* outline : *this)
        if (outline->IsClosed()) return false;
    // A compound without outlines also counts as open.
    return true;
}

Compound* Compound::FromPaths(const KvelDB::List* list) {
    if (list == nullptr) return nullptr;
    auto* compound = new Compound();
    // Follows the raw links, so paths flagged kExcluded are taken too, unlike in Clone. A list
    // with no usable path gives an empty compound, not null.
    for (const KvelDB::Object* child = list->head; child != nullptr; child = child->next) {
        if (!(child->flags & KvelDB::kPath)) continue;
        if (Outline* closed = ClosedCopy(static_cast<const KvelDB::Path*>(child))) compound->Append(closed);
    }
    return compound;
}

Rectangle GetBoundingRectangle(const KvelDB::Object* object) {
    return FromDatabaseBox(object->top, object->left, object->bottom, object->right);
}

Point ProjectOntoCompound(const Point& p, const Compound& compound) {
    // A first child is visited even when excluded, so passing this test means there is at least
    // one outline to project onto.
    if (compound.IsEmpty()) throw std::invalid_argument("Cannot project a point onto an empty compound");
    return NearestProjection(p, compound.begin(), compound.end(),
                             [&p](const Outline* outline) { return ProjectOntoOutline(p, outline); });
}

namespace {

// A failed allocation reaches the database as null instead of std::bad_alloc.
KvelDB::Path* NewOutline() { return new (std::nothrow) Outline(); }
KvelDB::Sequence* NewCompound() { return new (std::nothrow) Compound(); }

}  // namespace

void Initialize() {
    KvelDB::pathfactory(&NewOutline);
    KvelDB::seqfactory(&NewCompound);
}

CompoundEngine::CompoundEngine() { scale = 1.0; }

CompoundEngine::~CompoundEngine() = default;

void CompoundEngine::MoveTo(const ADT::TIntPoint& p) { fBuilder.MoveTo(Point(p.x, p.y)); }

void CompoundEngine::LineTo(const ADT::TIntPoint& p) { fBuilder.LineTo(Point(p.x, p.y)); }

void CompoundEngine::CurveTo(const ADT::TIntPoint& c1, const ADT::TIntPoint& c2, const ADT::TIntPoint& p) {
    fBuilder.CurveTo(Point(c1.x, c1.y), Point(c2.x, c2.y), Point(p.x, p.y));
}

void CompoundEngine::Close() { Keep(fBuilder.Close()); }

void CompoundEngine::EndOpen() { Keep(fBuilder.Finish()); }

void CompoundEngine::Keep(KvelDB::Path* path) {
    Outline* outline = AsOutline(path);
    // A contour for which the builder returns no path is dropped and does not start a compound.
    if (outline == nullptr) return;
    if (fCompound == nullptr)
        fCompound.reset(new Compound(outline));
    else
        fCompound->Append(outline);
}

Compound* CompoundEngine::TakeCompound() {
    if (fCompound == nullptr) return new Compound();
    // Releasing leaves fCompound null, so the next kept contour starts a new compound. Contours
    // join only through Close or EndOpen; one still being written is not in the result.
    return fCompound.release();
}

}  // namespace KvelObj
