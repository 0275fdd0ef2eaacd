/*
 * Holds the common part of paints and factories, their comparison, and the flat paint with its
 * factory. Values travel in a circle: a paint preloads its factory, the factory is edited, and it
 * builds a new paint without touching the old one. Comparison settles identity and type first and
 * only then asks the concrete class.
 */
#include "Paint.h"

#include "ApplicationFolders.h"

namespace KvelPaint {

namespace {

struct PaintSwitches {
    // The other switches take the address of this one, and members are built in declaration order,
    // so it must stay first.
    KvelSys::DebugSwitch paint{"Paint", "Paint", &KvelSys::GetRootSwitch()};
    KvelSys::DebugSwitch factory{"PaintFactory", "PaintFactory", &paint};
    KvelSys::DebugSwitch colorFunction{"ColorFunction", "ColorFunction", &paint};
    KvelSys::DebugSwitch pattern{"PatternPaint", "PatternPaint", &paint};
    KvelSys::DebugSwitch editor{"PaintEditor", "Paint Editor", &paint};
};

// Made with the first paint, kept to the end of the process.
const PaintSwitches& Switches() {
    static const PaintSwitches switches;
    return switches;
}

}  // namespace

Paint::Paint(Type type, const Transformation& transformation) : fType(type), fTransformation(transformation) {
    // Called for its side effect only: it creates the switches on first use.
    Switches();
}

Paint::~Paint() = default;

bool operator==(const Paint& a, const Paint& b) {
    if (&a == &b) return true;
    if (a.GetType() != b.GetType()) return false;
    // The types match here, which the downcasts in the overrides of IsEqual rely on.
    return a.IsEqual(b);
}

bool operator!=(const Paint& a, const Paint& b) { return !(a == b); }

Paint::Type GetType(const std::shared_ptr<const Paint>& paint) { return paint ? paint->GetType() : Paint::None; }

PaintFactory::PaintFactory(Paint::Type type) : fType(type) {}

PaintFactory::PaintFactory(const Paint& paint) : fType(paint.GetType()), fTransformation(paint.GetTransformation()) {}

PaintFactory::~PaintFactory() = default;

FlatPaint::FlatPaint(const Transformation& transformation, const KvelColor::TintList& color)
    : Paint(Flat, transformation), fColor(color) {}

FlatPaint::~FlatPaint() = default;

std::shared_ptr<PaintFactory> FlatPaint::CreateFactory() const { return std::make_shared<FlatPaintFactory>(*this); }

KvelColor::SeparationSet FlatPaint::GetColorSpace() const { return fColor.GetColorSpace(); }

bool FlatPaint::IsEqual(const Paint& other) const {
    return fColor == static_cast<const FlatPaint&>(other).fColor;
}

FlatPaintFactory::FlatPaintFactory() : PaintFactory(Paint::Flat) {}

FlatPaintFactory::FlatPaintFactory(const KvelColor::TintList& color) : PaintFactory(Paint::Flat), fColor(color) {}

FlatPaintFactory::FlatPaintFactory(const FlatPaint& paint) : PaintFactory(paint), fColor(paint.GetColor()) {}

FlatPaintFactory::~FlatPaintFactory() = default;

std::shared_ptr<const Paint> FlatPaintFactory::CreatePaint() const {
    // The result is a FlatPaint even if another type was written through the factory's mutable
    // GetType().
    return std::make_shared<FlatPaint>(GetTransformation(), fColor);
}

std::shared_ptr<const Paint> MakeFlatPaint(const KvelColor::TintList& color) {
    return FlatPaintFactory(color).CreatePaint();
}

}  // namespace KvelPaint
