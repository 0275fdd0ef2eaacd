#pragma once
// One copy operation of content objects, contents and their shared
// resources into a target document: how deep to copy, and the copies made so
// far, so that the copies share again what the sources shared.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "ColorFunction.h"
#include "ContentClasses.h"
#include "Paint.h"

class GOCloneStrategy;

namespace KvelDoc {

class CopyContext : public KvelBlend::CloneContext {
public:
    CopyContext(Document* target, uint32_t flags) : fTarget(target), fFlags(flags) {}
    CopyContext(const CopyContext&) = delete;
    CopyContext& operator=(const CopyContext&) = delete;

    Document* GetTargetDocument() const { return fTarget; }
    uint32_t GetFlags() const { return fFlags; }
    bool Has(uint32_t flag) const { return (fFlags & flag) != 0; }

    // The paint to use in the target. Paints are immutable: flat paints
    // and unknown kinds are shared. Shadings are made anew with their
    // engine functions copied; pictures and patterns are made anew only
    // when their picture or cell is not the target's already.
    std::shared_ptr<const KvelPaint::Paint> CopyPaint(const std::shared_ptr<const KvelPaint::Paint>& paint);
    // Engine functions copy themselves with the strategy, stitchings are
    // copied with their parts copied in order, others are shared.
    std::shared_ptr<const KvelPaint::ColorFunction> CopyColorFunction(
        const std::shared_ptr<const KvelPaint::ColorFunction>& function, GOCloneStrategy& strategy);
    // The target document's instance of the picture, made independent of
    // the document it came from first unless the target has it already.
    // Without a target document the independent picture itself; one copy
    // per source picture within a context.
    std::shared_ptr<KvelImg::PictureSource> CopyPictureSource(const std::shared_ptr<KvelImg::PictureSource>& picture);
    // The target's copy of a form or pattern content; a content of the
    // target is kept unless every form is to be copied.
    std::shared_ptr<Content> CopyFormContent(const std::shared_ptr<Content>& content);
    // The content of a copied soft mask.
    std::shared_ptr<Content> CopyMaskContent(const std::shared_ptr<Content>& content);

    std::shared_ptr<FormContent> CopyMaskForm(const std::shared_ptr<FormContent>& form) override;
    // The picture registry is the target document's; without a document
    // the picture is shared.
    std::shared_ptr<KvelImg::PictureSource> CopyMaskPicture(
        const std::shared_ptr<KvelImg::PictureSource>& picture) override;
    std::shared_ptr<FormContent> MakeEmptyMaskForm() override;

private:
    // The cached copy of a content, made first when missing or forced. The
    // copy is cached before its objects are cloned, so a content that
    // refers to itself finds its own copy instead of recursing.
    std::shared_ptr<Content> CachedCopy(const std::shared_ptr<Content>& content, bool force);
    // A content of the target stays unless the flag forces a copy; else
    // one copy per source, made again when forced.
    std::shared_ptr<Content> CopyShared(const std::shared_ptr<Content>& content, uint32_t forceFlag);
    std::shared_ptr<const KvelPaint::Paint> CopyPaintOnce(const std::shared_ptr<const KvelPaint::Paint>& paint);
    std::shared_ptr<const KvelPaint::Paint> CopyShading(const std::shared_ptr<const KvelPaint::Paint>& paint);
    std::shared_ptr<const KvelPaint::Paint> CopyPicturePaint(const std::shared_ptr<const KvelPaint::Paint>& paint);
    std::shared_ptr<const KvelPaint::Paint> CopyPatternPaint(const std::shared_ptr<const KvelPaint::Paint>& paint);

    Document* fTarget;
    uint32_t fFlags;
    std::map<const void*, std::shared_ptr<void>> fCopies;
    std::set<const void*> fInProgress;
    // By source paint: the source (held) and its copy.
    std::map<const KvelPaint::Paint*,
             std::pair<std::shared_ptr<const KvelPaint::Paint>, std::shared_ptr<const KvelPaint::Paint>>>
        fPaints;
    // Sources whose addresses key the copies, held while the context lives.
    std::vector<std::shared_ptr<const void>> fKept;
};

// Transformation, selection, hidden, locked and clipping state.
void CopyCommonAttributes(const Blendable& source, Blendable& destination);
// A clone of the transparency for the context, then the common attributes.
void CopyBlendableAttributes(const Blendable& source, Blendable& destination, CopyContext& context);
// The stroke parameters, the stroke and fill paints and the fill rule, then
// the blendable attributes. Paints are shared within the source's document;
// into another they are the context's copies, so that they carry nothing of
// the source's document.
void CopyStrokableAttributes(const Strokable& source, Strokable& destination, CopyContext& context);

}  // namespace KvelDoc
