/*
 * Holds linear, circular and other shadings as paints, compares them by value and rebuilds them
 * through factories. A factory copies the fields of a paint, lets the caller change them, and
 * CreatePaint makes a new paint from the result. For linear and circular shadings that step also
 * fits the colour function to the channel list, so both have to be set before it is called. Other
 * shadings carry an engine shading instead of a function, and there the care goes into who keeps
 * it alive.
 */
#include "ShadingPaint.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace KvelPaint {

namespace {

// The function that a paint of the channel list holds: one output per entry.
ColorFunctionPointer FittedFunction(const KvelColor::ChannelList& channels, const ColorFunctionPointer& function,
                                    const char* message) {
    // Checking first keeps a null function away from FitOutputs, and the message tells which kind
    // of paint lacked it.
    if (!function) throw std::logic_error(message);
    return FitOutputs(channels, std::const_pointer_cast<ColorFunction>(function));
}

// Each message serves both the constructor and the factory of its paint, so the failure reads the
// same by either route.
const char kLinearWithout[] = "LinearShadingPaint: no ColorFunction?";
const char kCircularWithout[] = "CircularShadingPaint: no ColorFunction?";

bool SameFunction(const ColorFunctionPointer& a, const ColorFunctionPointer& b) {
    // The same pointer, or two nulls, is equal without looking inside. Otherwise the contents
    // decide, so a paint holding a clone of the function still equals the original.
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
}

}  // namespace

bool SameChannels(const KvelColor::ChannelList& a, const KvelColor::ChannelList& b) {
    if (a.GetAllValue() != b.GetAllValue() || a.IsSparse() != b.IsSparse() || a.IsAll() != b.IsAll()) return false;
    // In a sparse list each entry counts, even one with channel -1, so different sizes settle it.
    // In a list that is not sparse, -1 entries are ignored and the sizes may differ: Cyan 0 with
    // Black -1 equals Cyan 0 alone. If both lists were sparse, those two would differ.
    if (a.IsSparse() && a.size() != b.size()) return false;
    using Entry = KvelColor::ChannelList::Entry;
    auto counted = [&](const KvelColor::ChannelList& list) {
        std::vector<Entry> entries;
        for (const Entry& entry : list) {
            entry.GetSeparation();
            if (list.IsSparse() || entry.value != -1) entries.push_back(entry);
        }
        // Sorting copies by separation makes the result independent of the order in which the
        // entries were listed, and leaves the lists themselves untouched.
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& x, const Entry& y) { return x.separation < y.separation; });
        return entries;
    };
    const std::vector<Entry> left = counted(a);
    const std::vector<Entry> right = counted(b);
    // Compared again because blank entries may have been dropped; it also keeps the index below
    // within both vectors.
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (left[i].separation != right[i].separation || left[i].value != right[i].value) return false;
    return true;
}

ShadingPaint::ShadingPaint(Type type, const Transformation& transformation, const Background& background,
                           const KvelColor::ChannelList& channels, const PdfRectangle& box, const GOShading* source)
    : Paint(type, transformation), fBackground(background), fChannels(channels), fBoundingBox(box), fSource(source) {}

KvelColor::SeparationSet ShadingPaint::GetColorSpace() const { return fChannels.GetColorSpace(); }

// The part of the comparison shared by all shading paints. The type and the source are left out:
// the callers cast without a check and so rely on equal types, and two paints with different
// sources can be equal.
bool ShadingPaint::IsEqualBase(const ShadingPaint& other) const {
    return GetTransformation() == other.GetTransformation() && fBackground == other.fBackground &&
           SameChannels(fChannels, other.fChannels) && fBoundingBox == other.fBoundingBox;
}

ShadingPaintFactory::ShadingPaintFactory(Paint::Type type, const KvelColor::ChannelList& channels)
    : PaintFactory(type), fChannels(channels) {}

ShadingPaintFactory::ShadingPaintFactory(const ShadingPaint& paint)
    : PaintFactory(paint),
      fBackground(paint.GetBackground()),
      fChannels(paint.GetChannelList()),
      fBoundingBox(paint.GetBoundingBox()) {}

LinearShadingPaint::LinearShadingPaint(const Transformation& transformation, const Background& background,
                                       const KvelColor::ChannelList& channels, const PdfRectangle& box,
                                       const GOShading* source, const Point& start, const Point& end,
                                       bool extendStart, bool extendEnd, const ColorFunctionPointer& function)
    : ShadingPaint(LinearShading, transformation, background, channels, box, source),
      fStart(start),
      fEnd(end),
      fExtendStart(extendStart),
      fExtendEnd(extendEnd),
      fFunction(function) {
    // Guards direct construction, which does not go through the factory. The function is stored as
    // given, not fitted, so a caller that constructs the paint itself must pass one output per
    // channel entry.
    if (!fFunction) throw std::logic_error(kLinearWithout);
}

std::shared_ptr<PaintFactory> LinearShadingPaint::CreateFactory() const {
    return std::make_shared<LinearShadingPaintFactory>(*this);
}

bool LinearShadingPaint::IsEqual(const Paint& other) const {
    const auto& o = static_cast<const LinearShadingPaint&>(other);
    // The function comes last because comparing it may mean comparing contents; a difference in
    // any other field ends the comparison earlier.
    return IsEqualBase(o) && fStart == o.fStart && fEnd == o.fEnd && fExtendStart == o.fExtendStart &&
           fExtendEnd == o.fExtendEnd && SameFunction(fFunction, o.fFunction);
}

CircularShadingPaint::CircularShadingPaint(const Transformation& transformation, const Background& background,
                                           const KvelColor::ChannelList& channels, const PdfRectangle& box,
                                           const GOShading* source, const Point& startCenter,
                                           const Point& endCenter, int32_t startRadius, int32_t endRadius,
                                           bool extendStart, bool extendEnd, const ColorFunctionPointer& function)
    : ShadingPaint(CircularShading, transformation, background, channels, box, source),
      fStartCenter(startCenter),
      fEndCenter(endCenter),
      fStartRadius(startRadius),
      fEndRadius(endRadius),
      fExtendStart(extendStart),
      fExtendEnd(extendEnd),
      fFunction(function) {
    // As in the linear paint, only a missing function is refused here; the radii and the number of
    // outputs are taken as given.
    if (!fFunction) throw std::logic_error(kCircularWithout);
}

std::shared_ptr<PaintFactory> CircularShadingPaint::CreateFactory() const {
    return std::make_shared<CircularShadingPaintFactory>(*this);
}

bool CircularShadingPaint::IsEqual(const Paint& other) const {
    const auto& o = static_cast<const CircularShadingPaint&>(other);
    // Start and end are compared in their roles, so the same two circles given in reverse order
    // make a different paint.
    return IsEqualBase(o) && fStartCenter == o.fStartCenter && fEndCenter == o.fEndCenter &&
           fStartRadius == o.fStartRadius && fEndRadius == o.fEndRadius && fExtendStart == o.fExtendStart &&
           fExtendEnd == o.fExtendEnd && SameFunction(fFunction, o.fFunction);
}

// An owned shading takes precedence over the plain pointer, and the shared pointer keeps it alive
// as long as the paint. Without one, nothing here extends the life of the shading, so the caller
// must keep it alive while the paint is in use.
DefaultShadingPaint::DefaultShadingPaint(Type type, const Transformation& transformation,
                                         const Background& background, const KvelColor::ChannelList& channels,
                                         const PdfRectangle& box, const GOShading* source, const GOShading* shading,
                                         const std::shared_ptr<KvelColor::ICCProfile>& profile,
                                         const std::shared_ptr<const GOShading>& owned)
    : ShadingPaint(type, transformation, background, channels, box, source),
      fShading(owned ? owned.get() : shading),
      fOwned(owned),
      fProfile(profile) {}

std::shared_ptr<PaintFactory> DefaultShadingPaint::CreateFactory() const {
    return std::make_shared<DefaultShadingPaintFactory>(*this);
}

bool DefaultShadingPaint::IsEqual(const Paint& other) const {
    const auto& o = static_cast<const DefaultShadingPaint&>(other);
    // Engine shadings compare by address, so two separately created shadings with the same content
    // are different. The profile does not take part.
    return IsEqualBase(o) && fShading == o.fShading;
}

LinearShadingPaintFactory::LinearShadingPaintFactory(const KvelColor::ChannelList& channels)
    : ShadingPaintFactory(Paint::LinearShading, channels) {}

LinearShadingPaintFactory::LinearShadingPaintFactory(const LinearShadingPaint& paint)
    : ShadingPaintFactory(paint),
      fStart(paint.GetStart()),
      fEnd(paint.GetEnd()),
      fExtendStart(paint.GetExtendStart()),
      fExtendEnd(paint.GetExtendEnd()),
      fFunction(paint.GetColorFunction()) {}

std::shared_ptr<const Paint> LinearShadingPaintFactory::CreatePaint() const {
    // Fitting waits until creation so that channels and function can be changed on the factory in
    // any order. A list of four entries gets a function with four outputs, even if the one set on
    // the factory had another number.
    const ColorFunctionPointer function = FittedFunction(GetChannelList(), fFunction, kLinearWithout);
    return std::make_shared<LinearShadingPaint>(GetTransformation(), GetBackground(), GetChannelList(),
                                                GetBoundingBox(), GetSource(), fStart, fEnd, fExtendStart,
                                                fExtendEnd, function);
}

CircularShadingPaintFactory::CircularShadingPaintFactory(const KvelColor::ChannelList& channels)
    : ShadingPaintFactory(Paint::CircularShading, channels) {}

CircularShadingPaintFactory::CircularShadingPaintFactory(const CircularShadingPaint& paint)
    : ShadingPaintFactory(paint),
      fStartCenter(paint.GetStartCenter()),
      fEndCenter(paint.GetEndCenter()),
      fStartRadius(paint.GetStartRadius()),
      fEndRadius(paint.GetEndRadius()),
      fExtendStart(paint.GetExtendStart()),
      fExtendEnd(paint.GetExtendEnd()),
      fFunction(paint.GetColorFunction()) {}

std::shared_ptr<const Paint> CircularShadingPaintFactory::CreatePaint() const {
    // The same late fitting as for linear shadings; a factory made from a channel list alone
    // throws here until it has been given a function.
    const ColorFunctionPointer function = FittedFunction(GetChannelList(), fFunction, kCircularWithout);
    return std::make_shared<CircularShadingPaint>(GetTransformation(), GetBackground(), GetChannelList(),
                                                  GetBoundingBox(), GetSource(), fStartCenter, fEndCenter,
                                                  fStartRadius, fEndRadius, fExtendStart, fExtendEnd, function);
}

// The type comes from the caller, while the linear and circular factories fix theirs. CreatePaint
// hands it on, so a copy keeps the type of its paint.
DefaultShadingPaintFactory::DefaultShadingPaintFactory(Paint::Type type, const KvelColor::ChannelList& channels)
    : ShadingPaintFactory(type, channels) {}

// Taking the owner along with the pointer keeps the shading alive in the factory even if the paint
// is released before CreatePaint.
DefaultShadingPaintFactory::DefaultShadingPaintFactory(const DefaultShadingPaint& paint)
    : ShadingPaintFactory(paint), fShading(paint.GetEngineShading()), fOwned(paint.GetOwnedEngineShading()) {}

std::shared_ptr<const Paint> DefaultShadingPaintFactory::CreatePaint() const {
    // The owner is passed only while it still belongs to the current shading. If the factory was
    // copied with owned shading A and then set to B, passing the owner would make the constructor
    // choose A again, so null is passed and the paint refers to B.
    return std::make_shared<DefaultShadingPaint>(GetType(), GetTransformation(), GetBackground(), GetChannelList(),
                                                 GetBoundingBox(), GetSource(), fShading, fProfile,
                                                 fShading == fOwned.get() ? fOwned : nullptr);
}

}  // namespace KvelPaint
