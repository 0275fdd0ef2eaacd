#pragma once
// Pattern paints: copies of a cell of content (a PDF tiling pattern) fill
// the object; the transformation maps pattern space into the object's
// space. The cell is a form content of the document model, which lies
// above the paints: what needs the content itself (its colour space, the
// watch on its changes, the tiles) is the document model's, reached through
// the hook it installs and the tiling members it defines.
#include <functional>
#include <memory>

#include "Paint.h"

namespace KvelDoc {
class Blendable;
class FormContent;
}  // namespace KvelDoc

namespace KvelPaint {

using CellPointer = std::shared_ptr<KvelDoc::FormContent>;

class PatternPaint : public Paint {
public:
    // What the document model keeps of a paint's tiles: the watch on the
    // cell content, the group of tiles and the tiles it owns.
    class Tiling {
    public:
        virtual ~Tiling();
    };

    // Owned by one paint alone. The tiling state changes while the paint is
    // shared, on the main thread only.
    class Impl {
    public:
        Impl(const CellPointer& content, const KvelObj::Rectangle& box, const KvelObj::Point& step,
             const KvelColor::TintList& color, bool uncolored)
            : content(content), box(box), step(step), color(color), uncolored(uncolored) {}
        Impl(const Impl&) = delete;
        Impl& operator=(const Impl&) = delete;

        CellPointer content;
        // The cell's box in pattern space, and the distances between cells
        // (their signs do not count).
        KvelObj::Rectangle box;
        KvelObj::Point step;
        // The colour of an uncoloured pattern, which draws the cell in it.
        KvelColor::TintList color;
        bool uncolored;
        // The area last tiled, in pattern space; set when the cell changed.
        KvelObj::Rectangle area;
        bool changed = true;
        std::unique_ptr<Tiling> tiling;
    };

    PatternPaint(const Transformation& transformation, const CellPointer& content, const KvelObj::Rectangle& box,
                 const KvelObj::Point& step, const KvelColor::TintList& color, bool uncolored);
    ~PatternPaint() override;

    std::shared_ptr<PaintFactory> CreateFactory() const override;
    // An uncoloured pattern's colour's; else the separations of every paint
    // of the cell, gathered by the document model.
    KvelColor::SeparationSet GetColorSpace() const override;
    // The same cell content, colours, box and step; the transformation and
    // the uncoloured flag do not count.
    bool IsEqual(const Paint& other) const override;

    KvelDoc::FormContent* GetContent() const { return fImpl->content.get(); }
    const CellPointer& GetCell() const { return fImpl->content; }
    const KvelObj::Rectangle& GetBoundingBox() const { return fImpl->box; }
    const KvelObj::Point& GetStep() const { return fImpl->step; }
    const KvelColor::TintList& GetColor() const { return fImpl->color; }
    bool IsUncolored() const { return fImpl->uncolored; }
    // The box has a width and a height.
    bool HasCell() const;

    // The paint's group of tiles covering the area (in the object's space),
    // rebuilt only when the area, the transformation or the cell changed.
    // Defined by the document model, whose content the tiles are; the
    // group belongs to the paint.
    KvelDoc::Blendable* GetTiles(const KvelObj::Rectangle& area) const;
    Impl& GetImpl() const { return *fImpl; }

private:
    std::unique_ptr<Impl> fImpl;
};

class PatternPaintFactory : public PaintFactory {
public:
    // No content, box and step 0, an empty colour, coloured.
    PatternPaintFactory();
    explicit PatternPaintFactory(const PatternPaint& paint);

    // A new paint with its own tiling state, the cell shared.
    std::shared_ptr<const Paint> CreatePaint() const override;

    CellPointer& GetContent() { return fContent; }
    KvelObj::Rectangle& GetBoundingBox() { return fBox; }
    KvelObj::Point& GetStep() { return fStep; }
    KvelColor::TintList& GetColor() { return fColor; }
    bool& GetUncolored() { return fUncolored; }

private:
    CellPointer fContent;
    KvelObj::Rectangle fBox;
    KvelObj::Point fStep;
    KvelColor::TintList fColor;
    bool fUncolored = false;
};

// The document model's gathering of a cell content's colour space; it
// installs it before any content exists.
using CellColorSpace = std::function<KvelColor::SeparationSet(KvelDoc::FormContent&)>;
void SetCellColorSpace(const CellColorSpace& gather);

}  // namespace KvelPaint
