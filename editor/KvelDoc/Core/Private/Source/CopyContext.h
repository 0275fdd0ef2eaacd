#pragma once
// One copy operation of content objects, contents and their shared
// resources into a target document: how deep to copy, and the copies made so
// far, so that the copies share again what the sources shared.
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "ContentClasses.h"
#include "Paint.h"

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
    // and unknown kinds are shared.
    std::shared_ptr<const KvelPaint::Paint> CopyPaint(const std::shared_ptr<const KvelPaint::Paint>& paint);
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

    Document* fTarget;
    uint32_t fFlags;
    std::map<const void*, std::shared_ptr<void>> fCopies;
    std::set<const void*> fInProgress;
};

// Transformation, selection, hidden, locked and clipping state.
void CopyCommonAttributes(const Blendable& source, Blendable& destination);
// A clone of the transparency for the context, then the common attributes.
void CopyBlendableAttributes(const Blendable& source, Blendable& destination, CopyContext& context);

}  // namespace KvelDoc
