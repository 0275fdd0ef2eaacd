#pragma once
// What is painted at one place of a page, as the flattener and the trapping
// engine describe it: paint items and nested stacks in painting order, each
// with an optional transparency, masked items with the paint stack of their
// mask.
#include <cstdint>
#include <memory>
#include <vector>

#include "ColorList.h"

namespace KvelBlend {
class Transparency;
}
namespace KvelPaint {
class Paint;
}

namespace KvelDoc {

class PaintStack;

class BaseItem {
public:
    BaseItem() = default;
    BaseItem(const BaseItem&) = delete;
    BaseItem& operator=(const BaseItem&) = delete;
    virtual ~BaseItem();

    // The stack of the item's soft mask; empty when none.
    virtual std::shared_ptr<const PaintStack> GetSoftMaskStack() const { return softMask; }

    std::shared_ptr<const KvelBlend::Transparency> transparency;
    std::shared_ptr<const PaintStack> softMask;
};

class PaintItem : public BaseItem {
public:
    PaintItem() = default;
    explicit PaintItem(const std::shared_ptr<const KvelPaint::Paint>& paint) : paint(paint) {}

    std::shared_ptr<const KvelPaint::Paint> paint;
    // Set when the item paints with its transparency's second opacity.
    uint8_t flags = 0;
};

class PaintStack : public BaseItem {
public:
    using Items = std::vector<std::shared_ptr<const BaseItem>>;

    Items::const_iterator begin() const { return items.begin(); }
    Items::const_iterator end() const { return items.end(); }

    Items items;
};

// The separations the stack's paints use, in process order, with the two
// flags: listed separations only when every paint paints only its own, all
// separations when any paint does. Masks are rendered on their own and add
// nothing.
KvelColor::SeparationSet CollectColorSpace(const PaintStack& stack);
inline KvelColor::SeparationSet GetPaintStackSeparations(const PaintStack& stack) { return CollectColorSpace(stack); }

}  // namespace KvelDoc
