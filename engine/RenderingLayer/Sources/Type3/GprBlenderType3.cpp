/*
 * Paints text whose glyphs are small content streams by rendering a glyph into its own raster and
 * compositing that raster. PaintType3Text takes parsed procedures from a cache that lives for one
 * call; RenderType3Glyph swaps a fresh raster, context and clip into the blender and sends cloned
 * elements back through that same blender. Whatever depends on the blender's own raster, such as
 * Type3GlyphArea, therefore has to run before the swaps. The text's alpha, soft mask and blend
 * mode wait for the compositing step, onto the current raster or into a knockout group.
 */
#include <map>
#include <memory>

#include "GBuffer.h"
#include "GOCloneStrategyShallow.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContentEntryGuard.h"
#include "GOElement.h"
#include "GOGraphicsState.h"
#include "GOMarkedContainer.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "GOTransparencyState.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GprBlenderPainting.h"
#include "GprClipManager.h"
#include "GprDeviceOutlines.h"
#include "GprSoftMasks.h"
#include "GprType3Text.h"

using VOZOrivu::Private::RessHandle;

// Walks depth first, so elements of nested containers land between their neighbours in painting
// order. The pointers stay owned by the content, which must outlive the table.
void GprCollectGlyphElements(GOContent& content, GTable<GOContentObject*>& out) {
    for (int32_t i = 0; i < content.GetCount(); ++i) {
        GOContentObject* child = content.GetAt(i);
        if (!child) continue;
        if (child->GetTypeSet().Intersects(GOTypeSet(GOElement::kKind))) {
            out.Append(child);
        } else if (child->GetTypeSet() == GOMarkedContainer::ClassTypeSet()) {
            if (GOContent* inner = static_cast<GOMarkedContainer*>(child)->GetContent())
                GprCollectGlyphElements(*inner, out);
        }
    }
}

namespace {

// The glyph procedures of one text, parsed once per code.
class GprGlyphProcedures {
public:
    explicit GprGlyphProcedures(GOType3FontResource& font) : fFont(font) {}
    // The result is owned by the cache and stays valid while this object lives, because a map's
    // entries don't move when others are added. A glyph without code bytes yields null.
    GOType3GlyphContent* Of(GOTextIterator& glyph) {
        GBuffer bytes;
        glyph.GetCodeBytes(bytes);
        if (bytes.IsEmpty()) return nullptr;
        const int32_t code = bytes.Data()[0];
        auto found = fParsed.find(code);
        if (found == fParsed.end()) found = fParsed.emplace(code, fFont.ParseGlyphProcedure(code)).first;
        return found->second.content.get();
    }
    GOType3FontResource& Font() { return fFont; }

private:
    GOType3FontResource& fFont;
    std::map<int32_t, GOType3GlyphProcedure> fParsed;
};

// The glyph's box in glyph space: the procedure's d1 box unless all zero,
// else the font's FontBBox.
GRectBase<double> GprGlyphBox(GOType3GlyphContent& procedure, GOType3FontResource& font) {
    double box[4] = {0, 0, 0, 0};
    bool found = false;
    if (procedure.HasGlyphBox()) {
        const double* d1 = procedure.GetGlyphBox();
        for (int i = 0; i < 4; ++i) {
            box[i] = d1[i];
            // One non-zero number is enough to accept the box: 0 0 500 0 counts as given, while 0
            // 0 0 0 falls through to the font's box.
            found = found || d1[i] != 0;
        }
    }
    if (!found) font.GetFontBBox(box);
    return GRectBase<double>(std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]),
                             std::max(box[1], box[3]));
}

// Puts a glyph raster in the blender's place for one glyph and the
// blender's own back afterwards, also on an exception.
template <class State>
class GprSwap {
public:
    // The old value is moved out before the new one goes in, which lets the slot hold a move-only
    // owner. Guards in one scope undo themselves in reverse order.
    GprSwap(State& slot, State value) : fSlot(slot), fSaved(std::move(slot)) { fSlot = std::move(value); }
    ~GprSwap() { fSlot = std::move(fSaved); }
    GprSwap(const GprSwap&) = delete;
    GprSwap& operator=(const GprSwap&) = delete;
    State Take() { return std::move(fSlot); }

private:
    State& fSlot;
    State fSaved;
};

class GprClipPushed {
public:
    GprClipPushed(GprClipManager& manager, const RessHandle& region) : fManager(manager) { fManager.PushClip(region); }
    ~GprClipPushed() { fManager.PopClip(); }
    GprClipPushed(const GprClipPushed&) = delete;
    GprClipPushed& operator=(const GprClipPushed&) = delete;

private:
    GprClipManager& fManager;
};

}  // namespace

// The device region a glyph may touch, limited by the current raster and the text's clip; null
// tells the caller to skip the glyph. The group's sizing pass and the rendering both use it, so
// their areas agree.
RessHandle GprObjectBlender::Type3GlyphArea(GOTextIterator& glyph, GOText& text, GOType3GlyphContent& procedure) {
    auto* font = dynamic_cast<GOType3FontResource*>(text.GetFont());
    if (!font || !fRaster || !fClipManager) return RessHandle();
    const GMatrixBase<double> device = GprGlyphMatrix(text, glyph, ContentToDevice());
    const RessHandle area = GprBoxRegion(GprGlyphBox(procedure, *font), device, fRaster->GetRect());
    return VOZOrivu::IntersectRegions(area, fClipManager->GetClipRegion(text.GetClip()));
}

// Gives an empty result without a procedure or an area. The area test also covers a missing clip
// manager, which is why that pointer is dereferenced further down without its own check.
GprType3Glyph GprObjectBlender::RenderType3Glyph(GOTextIterator& glyph, GOText& text,
                                                 GOType3GlyphContent* procedure) {
    GprType3Glyph result;
    if (!procedure) return result;
    const GOColorSpec& paint = fForced ? fForced->color : text.GetFillColor();
    GOColorSpaceResource* paintSpace = paint.GetColorSpace();
    GOColorSpaceResource* effective = GprEffectiveColorSpace(paintSpace);
    const int32_t paintType = paintSpace ? paintSpace->GetColorSpaceType() : 0;
    const int32_t effectiveType = effective ? effective->GetColorSpaceType() : 0;
    // d1 glyphs take the text's colour; d0 glyphs keep their own.
    const bool uncoloured = procedure->HasGlyphBox();
    // An uncoloured glyph stays in the fill's effective space unless that is missing, Separation
    // or DeviceN, or the fill is a tiling pattern; those use the blending space as well.
    GSharedObject<GOColorSpaceResource> glyphSpace(effective);
    // A coloured glyph's colours are its own, whatever space the text's fill
    // is in: its raster is in the blending space, so that they reach the page
    // as they are rather than through the fill's space (grey, say).
    if (!uncoloured || !effective || paintType == GOColorSpaceResource::kTilingPattern ||
        effectiveType == GOColorSpaceResource::kSeparation || effectiveType == GOColorSpaceResource::kDeviceN)
        glyphSpace = fContext.colorSpace;
    // Has to come before the swaps: the area is measured against fRaster, which then becomes the
    // glyph's own raster.
    const RessHandle area = Type3GlyphArea(glyph, text, *procedure);
    if (!area) return result;
    GprRasterContext glyphContext;
    glyphContext.knockout = 1;
    glyphContext.colorSpace = glyphSpace;
    glyphContext.channels = fContext.channels;
    result.overprint = GprBuildOverprintInfo(text.GetFillOverprint(), text.GetOverprintMode() != 0, uncoloured,
                                             glyphSpace.Get(), fContext);
    GMatrixBase<double> q = GprGlyphMatrix(text, glyph, GMatrixBase<double>());
    GTable<GOContentObject*> elements;
    GprCollectGlyphElements(*procedure, elements);
    {
        GprOwnedRaster raster = GprMakeGroupRaster(fBudget, area->Box(), glyphContext);
        GprRaster* const glyphRaster = raster.get();
        GprSwap<GprRasterContext> context(fContext, glyphContext);
        GprSwap<GprOwnedRaster> owned(fOwnedRaster, std::move(raster));
        GprSwap<GprRaster*> current(fRaster, glyphRaster);
        GprSwap<bool> all(fRenderAll, true);
        // Nothing of the glyph shows outside its box and the text's clip.
        GprClipPushed clip(*fClipManager, area);
        GOCloneStrategyShallow strategy;
        for (int32_t i = 0; i < elements.Count(); ++i) {
            // The cached procedure serves later uses of the same code, so the changes below go to
            // a clone.
            std::unique_ptr<GOElement> clone(dynamic_cast<GOElement*>(elements[i]->Clone(strategy)));
            if (!clone) continue;
            GOGraphicsState state;
            clone->GetGraphicsState(state);
            GMatrixBase<double> m;
            clone->GetMatrix(m);
            m.Concat(q);
            state.SetMatrix(m);
            // A shallow clone may share its transparency state with the original, so it is split
            // off before the alphas change.
            state.MakeTransparencyStateUnique();
            // The text's fill alpha is applied once, when the finished raster is composited, so
            // elements paint at full alpha.
            state.GetTransparencyState()->SetFillAlpha(1);
            state.GetTransparencyState()->SetStrokeAlpha(1);
            // Clips inside the procedure are in glyph space: the glyph's
            // area clips instead.
            state.SetClip(nullptr);
            if (uncoloured) {
                // Strokes take the fill paint too: an uncoloured glyph has one colour.
                state.SetFillColor(paint);
                state.SetStrokeColor(paint);
            }
            clone->SetGraphicsState(state);
            clone->Accept(*this);
        }
        // Must happen inside the scope: on leaving it the guard assigns the saved owner over the
        // slot, which would destroy the glyph's raster.
        result.raster.owned = owned.Take();
        result.raster.raster = result.raster.owned.get();
    }
    return result;
}

void GprObjectBlender::PaintType3Text(GOText& text) {
    auto* font = dynamic_cast<GOType3FontResource*>(text.GetFont());
    if (!font || !fRaster || !fClipManager) return;
    // Invisible and clip-only text paints nothing.
    if (!text.IsFilled() && !text.IsStroked()) return;
    // A glyph showing text of its own font paints nothing of it again.
    GOContentEntryGuard entry(font->GetObject());
    if (!entry.Entered()) return;
    GTable<GBuffer> modes;
    text.GetBlendModes(modes);
    const int32_t blendMode = GprBlendModeIndex(modes);
    const GprSoftMaskResult softMask = MakeElementSoftMask(text);
    const GprPaintParameters params = softMask.Applied(GprElementPaintParameters(text, text.GetFillAlpha()));
    const GprSourceObjectContext fillContext(&text, 1);
    GprGlyphProcedures procedures(*font);
    int32_t glyphs = 0;
    GprRect united{0, 0, 0, 0};
    bool any = false;
    if (text.GetTextKnockout()) {
        // The group's rectangle from the glyphs' areas, so that each glyph
        // raster is composited into the group as it is made.
        GOTextIterator glyph(text);
        while (glyph.Next()) {
            ++glyphs;
            GOType3GlyphContent* procedure = procedures.Of(glyph);
            if (!procedure) continue;
            const RessHandle area = Type3GlyphArea(glyph, text, *procedure);
            if (!area) continue;
            const GprRect& r = area->Box();
            // Areas {0,0,10,12} and {8,-2,20,9} unite to {0,-2,20,12}; the flag keeps the initial
            // zero rectangle out of the union.
            united = any ? GprRect{std::min(united.x0, r.x0), std::min(united.y0, r.y0), std::max(united.x1, r.x1),
                                   std::max(united.y1, r.y1)}
                         : r;
            any = true;
        }
    }
    // A single glyph has no other to knock out and takes the direct path. The count includes
    // glyphs without a procedure or an area.
    if (text.GetTextKnockout() && glyphs >= 2) {
        if (!any) return;
        GprRasterContext groupContext;
        // The current raster is the group's backdrop, so glyph blend modes act against it while
        // later glyphs replace earlier ones where they overlap.
        groupContext.backdrop = fRaster;
        groupContext.knockout = 1;
        groupContext.colorSpace = fContext.colorSpace;
        groupContext.channels = fContext.channels;
        GprOwnedRaster group = GprMakeGroupRaster(fBudget, united, groupContext);
        GOTextIterator glyph(text);
        while (glyph.Next()) {
            GprType3Glyph made = RenderType3Glyph(glyph, text, procedures.Of(glyph));
            if (made.raster.raster)
                group->CompositeRaster(*made.raster.raster, fillContext, params, blendMode, &made.overprint);
        }
        // Alpha, soft mask and blend mode have already gone into the glyphs; passing params again
        // would turn an alpha of 0.5 into 0.25.
        fRaster->CompositeRaster(*group, GprSourceObjectContext::Default(), GprPaintParameters(), 0, nullptr);
        return;
    }
    GOTextIterator glyph(text);
    while (glyph.Next()) {
        // Here overlaps build up: two glyphs at alpha 0.5 cover 0.75 of what lies below, where the
        // knockout group would give 0.5.
        GprType3Glyph made = RenderType3Glyph(glyph, text, procedures.Of(glyph));
        if (made.raster.raster)
            fRaster->CompositeRaster(*made.raster.raster, fillContext, params, blendMode, &made.overprint);
    }
}
