/*
 * Makes new paints out of existing ones: of another type, with overprint switched, on other
 * separations, or with another colour function or channel mapping. Each operation looks at the
 * paint's type, loads the matching factory with the paint's values, changes those and creates the
 * result, so the paint passed in stays as it was. Types an operation does not handle come back as
 * plain copies, and where a null paint is accepted it comes back as null. Shadings need their
 * channel list and colour function kept in step, since the channels are output indexes of that
 * function.
 */
#include "PaintConversions.h"

#include <algorithm>
#include <vector>

namespace KvelPaint {

namespace {

// Tints strictly below this count as no ink: 0.000005 is blank, 0.00001 itself is not.
constexpr float kBlank = 0.00001f;

// Paints cannot be copied directly, so the copy goes through a factory; null stays null.
PaintPointer Copy(const PaintPointer& paint) { return paint ? paint->CreateFactory()->CreatePaint() : paint; }

// Gives the list the separations of the space, in the space's order. A separation missing from the
// list gets the blank value, but is left out when the list is sparse, because there a listed blank
// differs from an absent one. With Cyan 0.4 and the space Cyan, Black, the result is Cyan 0.4,
// Black 0 for a plain list and Cyan 0.4 alone for a sparse one.
template <class List>
List RetargetList(const List& list, const KvelColor::SeparationSet& space, typename List::Value blank) {
    List out;
    out.SetAllValue(list.GetAllValue());
    out.SetSparse(list.IsSparse());
    out.SetAll(space.IsAll());
    if (!space.IsAll()) {
        for (const auto& entry : space) {
            const KvelColor::Separation& separation = entry.GetSeparation();
            if (list.IsAll()) {
                // A list on "All" has no entries to look up, so its one value goes to each
                // separation of the space.
                out.GetEntries().emplace_back(list.GetAllValue(), &separation);
                continue;
            }
            const auto found = list.Find(separation);
            if (found != list.end())
                out.GetEntries().emplace_back(found->value, &separation);
            else if (!list.IsSparse())
                out.GetEntries().emplace_back(blank, &separation);
        }
    } else if (!list.IsAll() && !list.empty()) {
        // From named separations to "All" the first entry's value is taken. An empty list keeps
        // the all value copied above.
        out.SetAllValue(list.GetEntries().front().value);
    }
    return out;
}

// The tint list on "All" at its largest value.
KvelColor::TintList OnAll(const KvelColor::TintList& color) {
    // Starting at 0 gives an empty colour the tint 0. Cyan 0.3 with Black 0.8 gives 0.8.
    float most = 0;
    if (color.IsAll())
        most = color.GetAllValue();
    else
        for (const auto& entry : color) most = std::max(most, entry.value);
    return KvelColor::TintList(most);
}

KvelColor::TintList WithOverprint(const KvelColor::TintList& color, bool on) {
    KvelColor::TintList out = color;
    out.SetSparse(on);
    // Under overprint a listed zero tint would still knock out, so blank tints are dropped.
    // Switching off again does not bring them back.
    if (on) {
        auto& entries = out.GetEntries();
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const KvelColor::TintList::Entry& e) { return e.value < kBlank; }),
                      entries.end());
    }
    return out;
}

// True for a sparse colour that still names a separation with a blank tint. A colour on "All" is
// exempt, having no separate entries to test.
bool KnocksOut(const KvelColor::TintList& color) {
    if (!color.IsSparse() || color.IsAll()) return false;
    for (const auto& entry : color)
        if (entry.value < kBlank) return true;
    return false;
}

// The paint must be one of the two shadings handled here: whatever is not linear is cast to
// circular unchecked.
const ColorFunctionPointer& FunctionOf(const Paint& paint) {
    if (paint.GetType() == Paint::LinearShading) return static_cast<const LinearShadingPaint&>(paint).GetColorFunction();
    return static_cast<const CircularShadingPaint&>(paint).GetColorFunction();
}

// The factory's own colour function, whichever of the two kinds it is.
ColorFunctionPointer& FunctionOf(ShadingPaintFactory& factory) {
    if (factory.GetType() == Paint::LinearShading)
        return static_cast<LinearShadingPaintFactory&>(factory).GetColorFunction();
    return static_cast<CircularShadingPaintFactory&>(factory).GetColorFunction();
}

PaintPointer FlatWith(const Paint& paint, const KvelColor::TintList& color) {
    FlatPaintFactory factory(color);
    factory.GetTransformation() = paint.GetTransformation();
    return factory.CreatePaint();
}

PaintPointer PatternWith(const PatternPaint& paint, const KvelColor::TintList& color) {
    PatternPaintFactory factory(paint);
    factory.GetColor() = color;
    return factory.CreatePaint();
}

// The channel list of a flat colour (its separations on outputs 0, 1, ...)
// and the single-segment function from no ink to the colour.
struct Ramp {
    KvelColor::ChannelList channels;
    std::shared_ptr<ColorFunction> function;
};

// The channels are numbered in the order of the colour's entries, and the end values are then read
// through those same channels, so outputs and separations agree. Cyan 0.2 with Magenta 0.7 gives
// channels 0 and 1, start values 0, 0 and end values 0.2, 0.7. A colour on "All" uses output 0
// alone.
Ramp RampTo(const KvelColor::TintList& color) {
    Ramp ramp;
    ramp.channels.SetSparse(color.IsSparse());
    if (color.IsAll()) {
        ramp.channels.SetAll(true);
        ramp.channels.SetAllValue(0);
    } else {
        int32_t output = 0;
        for (const auto& entry : color) ramp.channels.GetEntries().emplace_back(output++, &entry.GetSeparation());
    }
    const std::vector<float> c1 = KvelColor::ToComponents(color, ramp.channels);
    const std::vector<float> c0(c1.size(), 0.0f);
    const int32_t outputs = static_cast<int32_t>(c1.size());
    auto stitching = std::make_shared<StitchingColorFunction>(outputs, 1);
    stitching->GetFunctions()[0] =
        std::make_shared<ExponentialColorFunction>(c0.data(), c1.data(), outputs, ExponentForMidpoint(0.5));
    ramp.function = stitching;
    return ramp;
}

PaintPointer LinearFrom(const KvelColor::TintList& color) {
    const Ramp ramp = RampTo(color);
    LinearShadingPaintFactory factory(ramp.channels);
    // Both ends are extended because the axis is only one unit long; the area beyond it is painted
    // with the end colours.
    factory.GetExtendStart() = true;
    factory.GetExtendEnd() = true;
    factory.GetStart() = Point(0, 0);
    factory.GetEnd() = Point(1, 0);
    factory.GetColorFunction() = ramp.function;
    return factory.CreatePaint();
}

PaintPointer CircularFrom(const KvelColor::TintList& color, const Transformation& transformation) {
    const Ramp ramp = RampTo(color);
    CircularShadingPaintFactory factory(ramp.channels);
    factory.GetTransformation() = transformation;
    factory.GetExtendStart() = true;
    factory.GetExtendEnd() = true;
    // Only the end radius is set; the centres stay as the factory made them.
    factory.GetEndRadius() = 1;
    factory.GetColorFunction() = ramp.function;
    return factory.CreatePaint();
}

// The colour at the end of a shading.
KvelColor::TintList EndColor(const Paint& paint) {
    const ColorFunction& function = *FunctionOf(paint);
    const KvelColor::ChannelList& channels = static_cast<const ShadingPaint&>(paint).GetChannelList();
    // Without outputs there is nothing to sample, and the colour is empty.
    if (function.GetOutputCount() <= 0) return KvelColor::TintList();
    std::vector<float> values(static_cast<size_t>(function.GetOutputCount()));
    // A single sample with both bounds at 1, the end of the function.
    function.Sample(1, 1, 1, values.data());
    return KvelColor::FromComponents(values, channels);
}

KvelColor::TintList Zeros(const Paint& paint) { return KvelColor::TintList(paint.GetColorSpace()); }

// The axis becomes the horizontal diameter of the end circle; the start circle plays no part.
// Centre (10, 20) with radius 5 gives an axis from (5, 20) to (15, 20), before any rounding by the
// transformations. The points pass through the transformation and back, so they are stored in the
// paint's own space.
PaintPointer CircularToLinear(const CircularShadingPaint& paint) {
    const Transformation& m = paint.GetTransformation();
    const Transformation back = m.Inverse();
    const Point& centre = paint.GetEndCenter();
    const int32_t r = paint.GetEndRadius();
    LinearShadingPaintFactory factory(paint.GetChannelList());
    factory.GetTransformation() = m;
    factory.GetStart() = back.Apply(m.Apply(Point(centre.x - r, centre.y)));
    factory.GetEnd() = back.Apply(m.Apply(Point(centre.x + r, centre.y)));
    factory.GetExtendStart() = paint.GetExtendStart();
    factory.GetExtendEnd() = paint.GetExtendEnd();
    factory.GetColorFunction() = paint.GetColorFunction()->Clone();
    return factory.CreatePaint();
}

// Both circles share the middle of the axis as their centre, and the end radius is half the axis
// length. An axis from (0, 0) to (10, 0) under the identity gives centre (5, 0) and radius 5.
PaintPointer LinearToCircular(const LinearShadingPaint& paint) {
    const Transformation& m = paint.GetTransformation();
    const Point start = m.Apply(paint.GetStart());
    const Point end = m.Apply(paint.GetEnd());
    // The sum is taken in 64 bits, as two large 32-bit coordinates could overflow. The division
    // drops the fraction towards zero: 3 and 6 give 4.
    const Point middle(static_cast<int32_t>((static_cast<int64_t>(start.x) + end.x) / 2),
                       static_cast<int32_t>((static_cast<int64_t>(start.y) + end.y) / 2));
    const Point centre = m.Inverse().Apply(middle);
    CircularShadingPaintFactory factory(paint.GetChannelList());
    factory.GetTransformation() = m;
    factory.GetStartCenter() = centre;
    factory.GetEndCenter() = centre;
    // Measured in the paint's own space, unlike the middle, because the radius is stored there and
    // the transformation is applied to it later.
    factory.GetEndRadius() = KvelObj::Distance(paint.GetStart(), paint.GetEnd()) / 2;
    factory.GetExtendStart() = paint.GetExtendStart();
    factory.GetExtendEnd() = paint.GetExtendEnd();
    factory.GetColorFunction() = paint.GetColorFunction()->Clone();
    return factory.CreatePaint();
}

// The output count a function needs for the channel list.
int32_t OutputsFor(const KvelColor::ChannelList& channels) {
    // Outputs count from 0, so the highest one used plus 1 is needed: channels 0 and 2 need three.
    // A negative all value still asks for one output.
    if (channels.IsAll()) return std::max(channels.GetAllValue(), 0) + 1;
    return KvelColor::MaxChannel(channels) + 1;
}

}  // namespace

KvelColor::TintList Retarget(const KvelColor::TintList& list, const KvelColor::SeparationSet& space) {
    return RetargetList(list, space, 0.0f);
}

KvelColor::ChannelList Retarget(const KvelColor::ChannelList& list, const KvelColor::SeparationSet& space) {
    // Here the blank is -1, a channel with no output, since 0 would name the function's first
    // output.
    return RetargetList(list, space, -1);
}

ChannelMapping Retarget(const ChannelMapping& list, const KvelColor::SeparationSet& space) {
    return RetargetList(list, space, PictureChannel());
}

PaintPointer ConvertPaint(const PaintPointer& paint, Paint::Type target) {
    if (!paint) return paint;
    const Paint::Type source = paint->GetType();
    // Only these three kinds can be built from another paint; any other target returns a copy of
    // the source type, so callers cannot assume the result has the type they asked for.
    if (target != Paint::Flat && target != Paint::LinearShading && target != Paint::CircularShading) return Copy(paint);
    if (source < Paint::Flat || source > Paint::Pattern || source == target) return Copy(paint);
    // The colour the new paint starts from, for sources of other kinds.
    KvelColor::TintList color;
    switch (source) {
    case Paint::Flat: color = static_cast<const FlatPaint&>(*paint).GetColor(); break;
    case Paint::LinearShading:
        // The flat colour is the one at the end of the shading, and the shading's transformation
        // is kept.
        if (target == Paint::Flat) return FlatWith(*paint, EndColor(*paint));
        return LinearToCircular(static_cast<const LinearShadingPaint&>(*paint));
    case Paint::CircularShading:
        if (target == Paint::Flat) return FlatWith(*paint, EndColor(*paint));
        return CircularToLinear(static_cast<const CircularShadingPaint&>(*paint));
    case Paint::Pattern: {
        const auto& pattern = static_cast<const PatternPaint&>(*paint);
        // Only an uncoloured pattern carries a colour of its own; a coloured one yields its
        // separations at zero.
        color = pattern.IsUncolored() ? pattern.GetColor() : Zeros(*paint);
        break;
    }
    default:
        // A ramp starts from no ink, so zeros at its end too would leave it without any change.
        // Shading targets therefore start from a different colour than flat ones.
        color = target == Paint::Flat ? Zeros(*paint) : KvelColor::WithFirstFull(paint->GetColorSpace());
        break;
    }
    if (target == Paint::Flat) return source == Paint::Flat ? Copy(paint) : MakeFlatPaint(color);
    if (target == Paint::LinearShading) return LinearFrom(color);
    // Another source is first a flat paint, whose transformation is the identity.
    return CircularFrom(color, source == Paint::Flat ? paint->GetTransformation() : Transformation());
}

PaintPointer SetOverprint(const PaintPointer& paint, bool on) {
    switch (GetType(paint)) {
    case Paint::Flat: return FlatWith(*paint, WithOverprint(static_cast<const FlatPaint&>(*paint).GetColor(), on));
    case Paint::LinearShading:
    case Paint::CircularShading: {
        // The cast relies on the case labels: factories of both shadings derive from
        // ShadingPaintFactory.
        const auto factory = std::static_pointer_cast<ShadingPaintFactory>(paint->CreateFactory());
        KvelColor::ChannelList& channels = factory->GetChannelList();
        channels.SetSparse(on);
        if (on) {
            const ColorFunction& function = *FunctionOf(*paint);
            auto& entries = channels.GetEntries();
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [&](const KvelColor::ChannelList::Entry& e) {
                                             // Channels without an output, or whose output is zero
                                             // throughout, add no ink and would only knock out.
                                             // The function itself keeps its outputs, so the
                                             // remaining channel numbers stay valid.
                                             return e.value < 0 || function.IsOutputZero(e.value);
                                         }),
                          entries.end());
        }
        return factory->CreatePaint();
    }
    case Paint::Picture: {
        PicturePaintFactory factory(static_cast<const PicturePaint&>(*paint));
        ChannelMapping& mapping = factory.GetChannelMapping();
        mapping.SetSparse(on);
        if (on)
            for (auto& entry : mapping)
                if (entry.value.channel < 0) entry.value.channel = -1;
        return factory.CreatePaint();
    }
    case Paint::Pattern: {
        const auto& pattern = static_cast<const PatternPaint&>(*paint);
        if (pattern.IsUncolored()) return PatternWith(pattern, WithOverprint(pattern.GetColor(), on));
        return Copy(paint);
    }
    default: return Copy(paint);
    }
}

PaintPointer SetAllSeparations(const PaintPointer& paint, const KvelColor::SeparationSet& space, bool all) {
    switch (GetType(paint)) {
    case Paint::Flat: {
        const KvelColor::TintList& color = static_cast<const FlatPaint&>(*paint).GetColor();
        return FlatWith(*paint, all ? OnAll(color) : Retarget(color, space));
    }
    case Paint::LinearShading:
    case Paint::CircularShading: {
        const auto factory = std::static_pointer_cast<ShadingPaintFactory>(paint->CreateFactory());
        KvelColor::ChannelList& channels = factory->GetChannelList();
        if (all) {
            // Stays -1 when no channel can be chosen. Otherwise "All" takes the channel of the
            // space's first separation: with Cyan on 0, Black on 1 and a space starting with
            // Black, it is 1.
            int32_t output = -1;
            if (channels.IsAll())
                output = channels.GetAllValue();
            else if (!space.IsAll() && !space.empty()) {
                const auto found = channels.Find(space.GetEntries().front().GetSeparation());
                if (found != channels.end()) output = found->value;
            }
            channels = KvelColor::ChannelList(output);
        } else {
            channels = Retarget(channels, space);
        }
        // The count is changed on a clone, as the original belongs to a finished paint. It must
        // follow the channel change, because it is worked out from the new list: "All" on output 1
        // needs two outputs.
        const std::shared_ptr<ColorFunction> function = FunctionOf(*paint)->Clone();
        function->SetOutputCount(OutputsFor(channels));
        FunctionOf(*factory) = function;
        return factory->CreatePaint();
    }
    case Paint::Picture: {
        PicturePaintFactory factory(static_cast<const PicturePaint&>(*paint));
        ChannelMapping& mapping = factory.GetChannelMapping();
        if (all) {
            // A default channel remains when the space names no separation found in the mapping.
            PictureChannel channel;
            if (mapping.IsAll())
                channel = mapping.GetAllValue();
            else if (!space.IsAll() && !space.empty()) {
                const auto found = mapping.Find(space.GetEntries().front().GetSeparation());
                if (found != mapping.end()) channel = found->value;
            }
            mapping = ChannelMapping(channel);
        } else {
            mapping = Retarget(mapping, space);
        }
        return factory.CreatePaint();
    }
    case Paint::Pattern: {
        const auto& pattern = static_cast<const PatternPaint&>(*paint);
        return PatternWith(pattern, all ? OnAll(pattern.GetColor()) : Retarget(pattern.GetColor(), space));
    }
    default: return Copy(paint);
    }
}

// The paint must not be null, though the function may be. The function is cloned, so later changes
// to the caller's object do not reach the paint. Its output count is not adjusted here, so it has
// to suit the channels passed in.
PaintPointer WithColorFunction(const std::shared_ptr<const LinearShadingPaint>& paint,
                               const ColorFunctionPointer& function, const KvelColor::ChannelList& channels) {
    LinearShadingPaintFactory factory(*paint);
    factory.GetColorFunction() = function ? function->Clone() : nullptr;
    factory.GetChannelList() = channels;
    return factory.CreatePaint();
}

PaintPointer WithColorFunction(const std::shared_ptr<const CircularShadingPaint>& paint,
                               const ColorFunctionPointer& function, const KvelColor::ChannelList& channels) {
    CircularShadingPaintFactory factory(*paint);
    factory.GetColorFunction() = function ? function->Clone() : nullptr;
    factory.GetChannelList() = channels;
    return factory.CreatePaint();
}

PaintPointer WithChannelMapping(const std::shared_ptr<const PicturePaint>& paint, const ChannelMapping& mapping) {
    PicturePaintFactory factory(*paint);
    factory.GetChannelMapping() = mapping;
    return factory.CreatePaint();
}

// Tells whether an overprinting paint still names a separation it puts no ink on. For flat paints,
// shadings and uncoloured patterns these are the entries SetOverprint removes when switching on.
bool OverprintKnocksOut(const PaintPointer& paint) {
    switch (GetType(paint)) {
    case Paint::Flat: return KnocksOut(static_cast<const FlatPaint&>(*paint).GetColor());
    case Paint::LinearShading:
    case Paint::CircularShading: {
        const KvelColor::ChannelList& channels = static_cast<const ShadingPaint&>(*paint).GetChannelList();
        if (!channels.IsSparse()) return false;
        const ColorFunction& function = *FunctionOf(*paint);
        for (const auto& entry : channels)
            if (entry.value >= 0 && function.IsOutputZero(entry.value)) return true;
        return false;
    }
    case Paint::Picture: {
        const ChannelMapping& mapping = static_cast<const PicturePaint&>(*paint).GetChannelMapping();
        if (!mapping.IsSparse()) return false;
        for (const auto& entry : mapping)
            if (entry.value.channel < 0) return true;
        return false;
    }
    case Paint::Pattern: {
        const auto& pattern = static_cast<const PatternPaint&>(*paint);
        return pattern.IsUncolored() && KnocksOut(pattern.GetColor());
    }
    default: return false;
    }
}

}  // namespace KvelPaint
