#pragma once
// Whole-paint edits of the paint editor: another paint kind, overprint on
// or off, the "All" separation or a set of separations, another colour
// function or picture channel mapping. Each makes a new paint; the given
// one stays as it is.
#include <memory>

#include "PatternPaint.h"
#include "PicturePaint.h"
#include "ShadingPaint.h"

namespace KvelPaint {

using PaintPointer = std::shared_ptr<const Paint>;

// Flat, linear and circular targets convert; every other target, and a
// source of an unknown type, gives a copy.
PaintPointer ConvertPaint(const PaintPointer& paint, Paint::Type target);
// The sparse flag of the paint's colour, channel list or mapping; turned
// on, the separations the paint leaves blank are dropped.
PaintPointer SetOverprint(const PaintPointer& paint, bool on);
// With `all`, the paint on the "All" separation; else re-targeted to the
// separations of the colour space.
PaintPointer SetAllSeparations(const PaintPointer& paint, const KvelColor::SeparationSet& space, bool all);
// A copy with a clone of the function and the channel list.
PaintPointer WithColorFunction(const std::shared_ptr<const LinearShadingPaint>& paint,
                               const ColorFunctionPointer& function, const KvelColor::ChannelList& channels);
PaintPointer WithColorFunction(const std::shared_ptr<const CircularShadingPaint>& paint,
                               const ColorFunctionPointer& function, const KvelColor::ChannelList& channels);
PaintPointer WithChannelMapping(const std::shared_ptr<const PicturePaint>& paint, const ChannelMapping& mapping);
// The paint overprints and yet lists a separation it paints nothing in.
bool OverprintKnocksOut(const PaintPointer& paint);

// A list re-targeted to the separations of a colour space, keeping its
// sparse flag: missing separations get `blank`, or are left out of a
// sparse list.
KvelColor::TintList Retarget(const KvelColor::TintList& list, const KvelColor::SeparationSet& space);
KvelColor::ChannelList Retarget(const KvelColor::ChannelList& list, const KvelColor::SeparationSet& space);
ChannelMapping Retarget(const ChannelMapping& list, const KvelColor::SeparationSet& space);

}  // namespace KvelPaint
