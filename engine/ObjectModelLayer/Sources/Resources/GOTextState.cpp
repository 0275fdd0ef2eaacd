/*
 * Keeps the text parameters of the graphics state and copies them through a clone strategy. The
 * numbers are copied as they are, while the strategy decides which font object the copy refers to.
 */
#include "GOTextState.h"

#include "GOCloneStrategy.h"
#include "GOFontResource.h"
#include "GOProcessingStrategy.h"
#include "GOVisitor.h"

GOTextState::GOTextState() = default;

GOTextState::GOTextState(const GOTextState& other, GOCloneStrategy& strategy)
    : GRefCount(),
      fCharSpacing(other.fCharSpacing),
      fWordSpacing(other.fWordSpacing),
      fHorizontalScaling(other.fHorizontalScaling),
      fLeading(other.fLeading),
      fFontSize(other.fFontSize),
      fRise(other.fRise) {
    if (other.fFont) {
        GOResource* mapped = strategy.CloneResource(other.fFont.Get());
        // The strategy answers with a general resource, so its kind is tested before the cast.
        // With no mapped resource, or one that is not a font, the copy has no font.
        if (mapped && mapped->GetTypeSet().Intersects(GOTypeSet(GOFontResource::kKind)))
            fFont = static_cast<GOFontResource*>(mapped);
    }
}

GOTextState::~GOTextState() = default;

GOTextState* GOTextState::Clone(GOCloneStrategy& strategy) const { return new GOTextState(*this, strategy); }

void GOTextState::SetFont(GOFontResource* font) { fFont = font; }

void GOTextState::AcceptFont(GOVisitor& visitor) {
    if (GOProcessingStrategy* strategy = visitor.GetProcessingStrategy()) strategy->ProcessChild(fFont.Get(), visitor);
}
