#pragma once
// A shape of the editor: a compound is a database sequence of outlines
// (database paths of lines and cubic curves, open or closed) with the paint
// it is filled with and a transformation. Both are what the database makes
// whenever it needs a new sequence or path once `Initialize` has run. The
// compound engine takes the contours that the kernel's producers write and
// hands the finished compound to its caller.
#include <boost/noncopyable.hpp>

#include <memory>

#include "Geometry.h"
#include "KvelDB.h"
#include "PathBuilder.h"
#include "TContourEngine.h"

namespace KvelPaint {
class Paint;
}

namespace KvelObj {

class Outline : boost::noncopyable, public KvelDB::Path {
public:
    Outline();
    ~Outline() override;

    // Closed unless it carries kOpen.
    bool IsClosed() const;
    // No point at all; an outline of one point is not empty.
    bool IsEmpty() const;
    // An unlinked copy sharing the point lists.
    Outline* Clone() const;
    bool GetOrientation() const;
    // Flattened at tolerance 1.0; ends open only when the outline is open
    // and no close is forced.
    void DrawTo(ADT::TVectorContourEngine& engine, bool forceClose) const;
};

// A path made by a factory other than the module's becomes an outline with
// the same segments and flags (none for none).
Outline* AsOutline(KvelDB::Path* path);

class Compound : boost::noncopyable, public KvelDB::Sequence {
public:
    using PaintPointer = std::shared_ptr<const KvelPaint::Paint>;

    // Walks the outlines; children flagged kExcluded are skipped, except a
    // first child. The successor is read on arrival, so the current outline
    // may be unlinked or deleted before advancing.
    class iterator {
    public:
        iterator() = default;
        explicit iterator(KvelDB::Object* at) : fCurrent(at), fNext(at != nullptr ? at->next : nullptr) {}
        Outline* operator*() const { return static_cast<Outline*>(fCurrent); }
        iterator& operator++();
        bool operator==(const iterator& o) const { return fCurrent == o.fCurrent; }
        bool operator!=(const iterator& o) const { return fCurrent != o.fCurrent; }

    private:
        KvelDB::Object* fCurrent = nullptr;
        KvelDB::Object* fNext = nullptr;
    };

    explicit Compound(Outline* first = nullptr);
    ~Compound() override;

    iterator begin() const { return iterator(head); }
    iterator end() const { return iterator(); }
    // Children flagged kExcluded count.
    bool IsEmpty() const { return head == nullptr; }
    // Takes ownership.
    iterator Append(Outline* outline);
    // Unlinks without deleting; the caller owns the outline.
    iterator Erase(iterator at);
    const PaintPointer& GetPaint() const { return fPaint; }
    void SetPaint(const PaintPointer& paint);
    const Transformation& GetTransformation() const { return fTransformation; }
    // The map the compound was made with (it does not move the outlines).
    void SetTransformation(const Transformation& m) { fTransformation = m; }
    Compound* Clone() const;
    void DrawTo(ADT::TVectorContourEngine& engine, bool forceClose) const;
    // 1 every outline oriented, 0 none, 2 mixed or no outline.
    int32_t Orientation() const;
    // False as soon as one outline is closed.
    bool IsOpen() const;
    // The closed copies of the list's paths (none for none); paths that
    // cannot be closed are left out.
    static Compound* FromPaths(const KvelDB::List* list);

private:
    PaintPointer fPaint;
    Transformation fTransformation;
};

// The database box of any object as a rectangle.
Rectangle GetBoundingRectangle(const KvelDB::Object* object);

// std::invalid_argument for a compound without children.
Point ProjectOntoCompound(const Point& p, const Compound& compound);

// Installs the database's path and sequence factories.
void Initialize();

// A contour sink that builds a compound.
class CompoundEngine : public ADT::TIntPointContourEngine {
public:
    using ADT::TIntPointContourEngine::CurveTo;
    using ADT::TIntPointContourEngine::LineTo;
    using ADT::TIntPointContourEngine::MoveTo;

    CompoundEngine();
    ~CompoundEngine() override;

    void MoveTo(const ADT::TIntPoint& p) override;
    void LineTo(const ADT::TIntPoint& p) override;
    void CurveTo(const ADT::TIntPoint& c1, const ADT::TIntPoint& c2, const ADT::TIntPoint& p) override;
    void Close() override;
    void EndOpen() override;

    // The compound built so far (a new empty one when nothing was written);
    // the caller owns it and the engine starts a new one.
    Compound* TakeCompound();

private:
    void Keep(KvelDB::Path* path);

    PathBuilder fBuilder;
    std::unique_ptr<Compound> fCompound;
};

}  // namespace KvelObj
