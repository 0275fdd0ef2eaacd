/*
 * Turns a pair of kind and alignment codes into a newly allocated layout object, by one of three
 * routes: copying a template for a text, building from a text and an angle, or building a template
 * from box measurements. When copying, the template reports its own codes through GetKind, and
 * these alone decide which class it is cast to. A pair without a class gives a null pointer, so
 * callers have to test the result. The factory itself is a single shared object, created on
 * demand.
 */
#include "GtxLayoutFactory.h"

#include "GtxAlignedLineLayout.h"
#include "GtxAlignedParagraphLayout.h"
#include "GtxJustifiedLineLayout.h"
#include "GtxJustifiedParagraphLayout.h"

namespace {

GtxLayoutFactory* gFactory = nullptr;

}  // namespace

GtxLayoutFactory* GtxLayoutFactory::Instance() {
    // After DeleteInstance the next call here makes a new factory, so a pointer kept from before
    // must not be used again.
    if (!gFactory) gFactory = new GtxLayoutFactory;
    return gFactory;
}

bool GtxLayoutFactory::Exists() { return gFactory != nullptr; }

void GtxLayoutFactory::DeleteInstance() {
    delete gFactory;
    // Without the reset Exists would still say true and Instance would hand out the deleted
    // object.
    gFactory = nullptr;
}

GtxEditTextLayout* GtxLayoutFactory::MakeFromTemplate(GtxEditText& text, const GtxEditTextLayout& layoutTemplate) const {
    int32_t kind = -1, alignment = -1;
    // The casts below are unchecked, so the codes must name the template's real class. A new
    // layout class needs its own pair here and in its GetKind.
    layoutTemplate.GetKind(kind, alignment);
    if (kind == kGtxParagraphLayout) return MakeParagraphFromTemplate(text, layoutTemplate, alignment);
    if (kind != kGtxLineLayout) return nullptr;
    switch (alignment) {
        case kGtxAlignLeft:
            return new GtxLeftAlignedLineLayout(text, static_cast<const GtxLeftAlignedLineLayout&>(layoutTemplate));
        case kGtxAlignCentred:
            return new GtxCenteredLineLayout(text, static_cast<const GtxCenteredLineLayout&>(layoutTemplate));
        case kGtxAlignRight:
            return new GtxRightAlignedLineLayout(text, static_cast<const GtxRightAlignedLineLayout&>(layoutTemplate));
        case kGtxAlignJustified:
            return new GtxJustifiedLineLayout(text, static_cast<const GtxJustifiedLineLayout&>(layoutTemplate));
        default:
            return nullptr;
    }
}

GtxEditTextLayout* GtxLayoutFactory::MakeParagraphFromTemplate(GtxEditText& text,
                                                               const GtxEditTextLayout& layoutTemplate,
                                                               int32_t alignment) const {
    switch (alignment) {
        case kGtxAlignLeft:
            return new GtxLeftAlignParagraphLayout(text,
                                                   static_cast<const GtxLeftAlignParagraphLayout&>(layoutTemplate));
        case kGtxAlignCentred:
            return new GtxCenteredParagraphLayout(text,
                                                  static_cast<const GtxCenteredParagraphLayout&>(layoutTemplate));
        case kGtxAlignRight:
            return new GtxRightAlignParagraphLayout(text,
                                                    static_cast<const GtxRightAlignParagraphLayout&>(layoutTemplate));
        // The justified copy keeps the address of the text it is given, so that text has to
        // outlive the layout or at least its use.
        case kGtxAlignJustified:
            return new GtxJustifiedParagraphLayout(text,
                                                   static_cast<const GtxJustifiedParagraphLayout&>(layoutTemplate));
        default:
            return nullptr;
    }
}

// Unlike MakeTemplate, this accepts all four alignments for both kinds.
GtxEditTextLayout* GtxLayoutFactory::Make(GtxEditText& text, int32_t kind, int32_t alignment, double angle) const {
    if (kind == kGtxParagraphLayout) {
        switch (alignment) {
            case kGtxAlignLeft:
                return new GtxLeftAlignParagraphLayout(text, angle);
            case kGtxAlignCentred:
                return new GtxCenteredParagraphLayout(text, angle);
            case kGtxAlignRight:
                return new GtxRightAlignParagraphLayout(text, angle);
            case kGtxAlignJustified:
                return new GtxJustifiedParagraphLayout(text, angle);
            default:
                return nullptr;
        }
    }
    if (kind != kGtxLineLayout) return nullptr;
    switch (alignment) {
        case kGtxAlignLeft:
            return new GtxLeftAlignedLineLayout(text, angle);
        case kGtxAlignCentred:
            return new GtxCenteredLineLayout(text, angle);
        case kGtxAlignRight:
            return new GtxRightAlignedLineLayout(text, angle);
        case kGtxAlignJustified:
            return new GtxJustifiedLineLayout(text, angle);
        default:
            return nullptr;
    }
}

GtxEditTextLayout* GtxLayoutFactory::MakeTemplate(int32_t kind, int32_t alignment, double left, double bottom,
                                                  double right, double top, double offset, double characterSpacing,
                                                  double spaceSpacing, double lineAdvance, double angle) const {
    if (kind == kGtxParagraphLayout) {
        // The frame is passed on unrotated, with the angle beside it, whereas the line branch
        // below rotates its anchor before making the layout.
        const GtxRectangle frame{left, bottom, right, top};
        switch (alignment) {
            case kGtxAlignLeft:
                return new GtxLeftAlignParagraphLayout(frame, offset, characterSpacing, spaceSpacing, lineAdvance,
                                                       angle);
            case kGtxAlignCentred:
                return new GtxCenteredParagraphLayout(frame, offset, characterSpacing, spaceSpacing, lineAdvance,
                                                      angle);
            case kGtxAlignRight:
                return new GtxRightAlignParagraphLayout(frame, offset, characterSpacing, spaceSpacing, lineAdvance,
                                                        angle);
            // Justified has no case in either switch of this method and gives null;
            // GtxTextBlock::MakeLayoutTemplate turns that into an exception.
            default:
                return nullptr;
        }
    }
    // From here on only the anchor matters: the box's bottom and the line advance have no effect
    // on a single line.
    if (kind != kGtxLineLayout) return nullptr;
    double x = left;
    if (alignment == kGtxAlignCentred)
        x = (left + right) / 2.0;
    else if (alignment == kGtxAlignRight)
        x = right;
    // A centred line in a box from 100 to 300 with its top at 700 and an offset of 12 is anchored
    // at (200, 688) before the rotation.
    const GtxPoint anchor = GtxRotate(GtxPoint(x, top - offset), angle);
    switch (alignment) {
        case kGtxAlignLeft:
            return new GtxLeftAlignedLineLayout(anchor, characterSpacing, spaceSpacing, angle);
        case kGtxAlignCentred:
            return new GtxCenteredLineLayout(anchor, characterSpacing, spaceSpacing, angle);
        case kGtxAlignRight:
            return new GtxRightAlignedLineLayout(anchor, characterSpacing, spaceSpacing, angle);
        default:
            return nullptr;
    }
}
