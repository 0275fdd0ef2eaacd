/*
 * Walks content and swaps the colour spaces it paints in for those a subclass chooses. The visits
 * pass each space to ReplacementOf, which sends it through the strategy to
 * VisitColorSpaceResource; there RecordReplacement makes the choice. The strategy keeps what was
 * recorded for the whole walk, but its flag for pending replacements is cleared after each space.
 * The visits replace first and then hand on to GOVDefault.
 */
#include "GOReplaceColorSpaces.h"

#include "GOCloneStrategyReplaceRes.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOForm.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTilingPatternContent.h"
#include "GOTransparencyGroup.h"
#include "GOTypeSet.h"

GOReplaceColorSpaces::GOReplaceColorSpaces(const GADoc& target) : fTarget(target) {
    GOTypeSet cells(GOTilingPatternContent::kKind);
    cells |= GOTypeSet(55);  // the content of marked containers
    fStrategy.AddTypes(cells);
}

void GOReplaceColorSpaces::VisitColorSpaceResource(GOColorSpaceResource* space) {
    if (!space || !RecordReplacement(space)) return;
    // What was recorded may concern a space underneath, such as the alternate of a Separation
    // space. The outer space is then remade around it and recorded as well, so that a later use of
    // the outer space finds its own replacement.
    GSharedObject<GOColorSpaceResource> replacement(
        GOMakeReplacedColorSpace(space, fStrategy.GetReplacements(), fTarget));
    if (replacement) fStrategy.ReplaceResource(space, replacement.Get(), false);
}

GSharedObject<GOColorSpaceResource> GOReplaceColorSpaces::ReplacementOf(GOColorSpaceResource* space) {
    if (!space) return nullptr;
    // The walk may drop the last other reference to the space.
    GSharedObject<GOColorSpaceResource> held(space);
    GSharedObject<GOColorSpaceResource> replacement;
    try {
        fStrategy.ProcessChild(space, *this);
        if (fStrategy.HasReplacements())
            replacement = GOMakeReplacedColorSpace(space, fStrategy.GetReplacements(), fTarget);
    } catch (...) {
        // The flag is cleared on failure as on success; left set, it would make the next space
        // look as if it had replacements.
        fStrategy.ClearHasReplacements();
        throw;
    }
    fStrategy.ClearHasReplacements();
    // Getting the same space back counts as no replacement, so the callers don't set a space that
    // is already there.
    if (replacement.Get() == space) return nullptr;
    return replacement;
}

void GOReplaceColorSpaces::VisitShading(GOShading* shading) {
    if (GSharedObject<GOColorSpaceResource> replacement = ReplacementOf(shading->GetColorSpace()))
        shading->SetColorSpace(replacement.Get());
    GOVDefault::VisitShading(shading);
}

void GOReplaceColorSpaces::ReplaceImageSpace(GOImageInterface& image) {
    if (!image.IsImageMask()) {
        if (GSharedObject<GOColorSpaceResource> replacement = ReplacementOf(image.GetColorSpace()))
            image.SetColorSpace(replacement.Get());
        return;
    }
    // A stencil mask keeps its samples: the colour that paints it changes.
    const GOColorSpec& paint = image.GetMaskColor();
    // Only the existence of a replacement matters here. The mask takes a whole colour, not a
    // space, so a new one is copied from the old through the recorded replacements.
    if (!ReplacementOf(paint.GetColorSpace())) return;
    GOCloneStrategyReplaceRes replace(fStrategy.GetReplacements(), fTarget);
    image.SetMaskColor(GOColorSpec(paint, replace));
}

void GOReplaceColorSpaces::VisitInlineImage(GOInlineImage* image) {
    ReplaceImageSpace(*image);
    GOVDefault::VisitInlineImage(image);
}

void GOReplaceColorSpaces::VisitImage(GOImage* image) {
    ReplaceImageSpace(*image);
    GOVDefault::VisitImage(image);
}

void GOReplaceColorSpaces::VisitText(GOText* text) {
    // Fill and stroke are looked up separately, so one can change while the other keeps its space.
    if (GSharedObject<GOColorSpaceResource> fill = ReplacementOf(text->GetFillColor().GetColorSpace()))
        text->SetFillColorSpace(fill.Get());
    if (GSharedObject<GOColorSpaceResource> stroke = ReplacementOf(text->GetStrokeColor().GetColorSpace()))
        text->SetStrokeColorSpace(stroke.Get());
    GOVDefault::VisitText(text);
}

void GOReplaceColorSpaces::VisitPath(GOPath* path) {
    if (GSharedObject<GOColorSpaceResource> fill = ReplacementOf(path->GetFillColor().GetColorSpace()))
        path->SetFillColorSpace(fill.Get());
    if (GSharedObject<GOColorSpaceResource> stroke = ReplacementOf(path->GetStrokeColor().GetColorSpace()))
        path->SetStrokeColorSpace(stroke.Get());
    GOVDefault::VisitPath(path);
}

void GOReplaceColorSpaces::ReplaceGroupSpace(GOTransparencyGroup& group) {
    // A group without a colour space of its own has nothing to replace and stays untouched.
    GOColorSpaceResource* space = group.GetGroupColorSpace();
    if (!space) return;
    if (GSharedObject<GOColorSpaceResource> replacement = ReplacementOf(space))
        group.SetGroupColorSpace(replacement.Get());
}

void GOReplaceColorSpaces::BeginPage(GOPage* page) {
    ReplaceGroupSpace(*page);
    GOVDefault::BeginPage(page);
}

void GOReplaceColorSpaces::BeginForm(GOForm* form) {
    // The full state: the colours the content starts with and the
    // element's own matrix, transparency state and clip.
    GOGraphicsState state;
    // Both calls fill the same state, so their order decides which one prevails where they set the
    // same thing.
    form->GetInitialGraphicsState(state);
    form->GetGraphicsState(state);
    bool replaced = false;
    if (GSharedObject<GOColorSpaceResource> fill = ReplacementOf(state.GetFillColor().GetColorSpace())) {
        state.SetFillColorSpace(fill.Get());
        replaced = true;
    }
    if (GSharedObject<GOColorSpaceResource> stroke = ReplacementOf(state.GetStrokeColor().GetColorSpace())) {
        state.SetStrokeColorSpace(stroke.Get());
        replaced = true;
    }
    // The form is written and reports a change only when a colour was replaced; otherwise its
    // state stays as it is. The group's space below is handled independently of this.
    if (replaced) {
        form->SetFullGraphicsState(state);
        form->NotifyChange();
    }
    ReplaceGroupSpace(*form);
    GOVDefault::BeginForm(form);
}
