#pragma once
// The document model's side of pattern paints: the colour space of a cell
// content, and the tiles of a pattern (copies of its cell, each clipped to
// the cell box and moved into place) built on demand and kept until the
// area, the transformation or the cell changes.
#include <cstdint>
#include <memory>

#include "ContentClasses.h"
#include "Paint.h"

namespace KvelDoc {

// More tiles than this for one request are refused (std::logic_error): a
// step tiny against the area would otherwise fill the memory.
constexpr int64_t kMaxPatternTiles = 1000000;

// Gives the pattern paints the colour space of their cells; the first
// content made installs it.
void InstallPatternCells();

// The separations of every fill and stroke paint of the content, with the
// sparse and "All" flags of any of them.
KvelColor::SeparationSet CollectUsedColors(Content& content);

// Replaces the fill and stroke paints of what it visits; adds none.
class SetPaintsVisitor : public VisitorBase {
public:
    explicit SetPaintsVisitor(const std::shared_ptr<const KvelPaint::Paint>& paint) : fPaint(paint) {}
    // A filled object takes the paint as its fill.
    bool VisitFillable(Fillable& object) override;
    // A stroked object takes it as its stroke, and as its fill when filled.
    bool VisitStrokable(Strokable& object) override;

private:
    std::shared_ptr<const KvelPaint::Paint> fPaint;
};

}  // namespace KvelDoc
