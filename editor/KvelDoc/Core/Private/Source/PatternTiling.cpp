#include "PatternTiling.h"

#include <stdexcept>
#include <vector>

#include "ChangesNotifier.h"
#include "CopyContext.h"
#include "PathBuilder.h"
#include "PatternPaint.h"

namespace KvelDoc {

namespace {

class MergeColorSpaceVisitor : public VisitorBase {
public:
    bool VisitFillable(Fillable& object) override {
        MergeFill(object);
        return false;
    }
    bool VisitStrokable(Strokable& object) override {
        MergeFill(object);
        if (object.StrokePaint()) Merge(*object.StrokePaint());
        return false;
    }
    const KvelColor::SeparationSet& GetColors() const { return fColors; }

private:
    void MergeFill(Fillable& object) {
        if (object.IsFilled()) Merge(*object.FillPaint());
    }
    void Merge(const KvelPaint::Paint& paint) {
        const KvelColor::SeparationSet space = paint.GetColorSpace();
        if (space.IsSparse()) fColors.SetSparse(true);
        if (space.IsAll()) fColors.SetAll(true);
        if (fColors.IsAll()) return;
        for (const auto& entry : space) fColors.FindOrAdd(entry.GetSeparation());
    }

    KvelColor::SeparationSet fColors;
};

// Floor and ceiling of a quotient of a positive divisor.
int64_t FloorDivide(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }
int64_t CeilDivide(int64_t a, int64_t b) { return a / b + (a % b != 0 && a > 0 ? 1 : 0); }

// The watch on a pattern's cell and the tiles it owns, inside one group.
class CellTiling : public KvelPaint::PatternPaint::Tiling, public ContentListener {
public:
    explicit CellTiling(KvelPaint::PatternPaint::Impl& impl) : fImpl(impl) {
        if (fImpl.content)
            ChangesNotifier::Instance().RegisterContentListener(this, KvelDoc::ContentChanged::kAll,
                                                                IsContent(fImpl.content.get()), 1);
    }

    void ContentChanged(Content*, const ContentChanges&) override { fImpl.changed = true; }

    Group* GetGroup() const { return fGroup.get(); }

    // The old tiles go with their group: taking them out one by one would
    // rescan the group's bounds for every tile.
    void DeleteTiles() {
        fTiles.clear();
        fGroup = std::make_unique<Group>();
    }

    // The tiles over the area (pattern space), each moved by the map.
    void Build(const KvelObj::Rectangle& area, const KvelPaint::Transformation& map) {
        DeleteTiles();
        const KvelObj::Rectangle& box = fImpl.box;
        const int64_t sx = std::llabs(static_cast<int64_t>(fImpl.step.x));
        const int64_t sy = std::llabs(static_cast<int64_t>(fImpl.step.y));
        // A step of 0 or an empty cell leaves nothing to repeat.
        if (sx == 0 || sy == 0 || box.IsEmpty() || !fImpl.content) return;
        const int64_t cx = static_cast<int64_t>(area.x) - box.x;
        const int64_t cy = static_cast<int64_t>(area.y) - box.y;
        const int64_t i0 = FloorDivide(cx, sx), i1 = CeilDivide(cx + area.width, sx);
        const int64_t j0 = FloorDivide(cy, sy), j1 = CeilDivide(cy + area.height, sy);
        const int64_t columns = std::max<int64_t>(i1 - i0, 0), rows = std::max<int64_t>(j1 - j0, 0);
        if (columns != 0 && rows > kMaxPatternTiles / columns)
            throw std::logic_error("PatternPaint: more tiles than the limit for one area");
        std::unique_ptr<SetPaintsVisitor> repaint;
        if (fImpl.uncolored) repaint = std::make_unique<SetPaintsVisitor>(KvelPaint::MakeFlatPaint(fImpl.color));
        Content& cell = *fImpl.content;
        std::vector<ContentObject*> objects;
        for (ObjectIterator at = cell.ContentBegin(), end = cell.ContentEnd(); at != end; ++at) objects.push_back(*at);
        // One copy operation for every tile: paints the cell's objects share
        // are copied once.
        CopyContext context(cell.GetDocument(), 0);
        for (int64_t i = i0; i < i1; ++i) {
            for (int64_t j = j0; j < j1; ++j) {
                auto tile = std::make_unique<Form>();
                for (ContentObject* object : objects) tile->AddObject(object->Clone(context));
                if (repaint) tile->Accept(*repaint);
                auto* clip = new Path;
                tile->AddObject(clip);
                auto* outline = new KvelObj::Compound;
                outline->Append(KvelObj::MakeRectanglePath(box));
                clip->AddSourceGeometry(outline);
                clip->SetClippingPath(true);
                const auto offset = KvelObj::Transformation::Translation(static_cast<int32_t>(i * sx),
                                                                          static_cast<int32_t>(j * sy));
                tile->SetTransformation(offset, Transformable::kEverything);
                // The paint's map after the tile's own translation.
                KvelPaint::Transformation placed = map;
                placed *= offset;
                tile->SetTransformation(placed, Transformable::kEverything);
                fGroup->AddObject(tile.get());
                fTiles.push_back(tile.release());
            }
        }
    }

private:
    KvelPaint::PatternPaint::Impl& fImpl;
    std::unique_ptr<Group> fGroup = std::make_unique<Group>();
    std::vector<Form*> fTiles;
};

}  // namespace

void InstallPatternCells() {
    static const bool installed = (KvelPaint::SetCellColorSpace(
                                       [](FormContent& content) { return CollectUsedColors(content); }),
                                   true);
    (void)installed;
}

KvelColor::SeparationSet CollectUsedColors(Content& content) {
    MergeColorSpaceVisitor visitor;
    content.Accept(visitor);
    return visitor.GetColors();
}

bool SetPaintsVisitor::VisitFillable(Fillable& object) {
    if (object.IsFilled()) object.SetFillPaint(fPaint);
    return false;
}

bool SetPaintsVisitor::VisitStrokable(Strokable& object) {
    if (object.StrokePaint()) object.SetStrokePaint(fPaint);
    if (object.IsFilled()) object.SetFillPaint(fPaint);
    return false;
}

}  // namespace KvelDoc

namespace KvelPaint {

KvelDoc::Blendable* PatternPaint::GetTiles(const KvelObj::Rectangle& area) const {
    Impl& impl = *fImpl;
    const Transformation& map = GetTransformation();
    const KvelObj::Rectangle mapped = map.Inverse().Apply(area);
    auto* tiling = static_cast<KvelDoc::CellTiling*>(impl.tiling.get());
    if (tiling && !impl.changed && mapped == impl.area) return tiling->GetGroup();
    if (!tiling) {
        impl.tiling = std::make_unique<KvelDoc::CellTiling>(impl);
        tiling = static_cast<KvelDoc::CellTiling*>(impl.tiling.get());
    }
    impl.area = mapped;
    tiling->Build(mapped, map);
    impl.changed = false;
    return tiling->GetGroup();
}

}  // namespace KvelPaint
