#include "CopyContext.h"

namespace KvelDoc {

std::shared_ptr<const KvelPaint::Paint> CopyContext::CopyPaint(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    // Flat paints and paints of unknown kinds hold nothing of a document.
    // Shadings, pictures and patterns carry their document's resources;
    // their copies come with those paints.
    return paint;
}

std::shared_ptr<Content> CopyContext::CachedCopy(const std::shared_ptr<Content>& content, bool force) {
    const auto found = fCopies.find(content.get());
    if (found != fCopies.end() && !force) return std::static_pointer_cast<Content>(found->second);
    std::shared_ptr<Content> copy(content->MakeShell(*this));
    if (!copy) return content;
    fCopies[content.get()] = copy;
    copy->CopyFrom(*content, *this);
    return copy;
}

std::shared_ptr<Content> CopyContext::CopyShared(const std::shared_ptr<Content>& content, uint32_t forceFlag) {
    if (!content) return content;
    if (!Has(forceFlag) && content->GetDocument() == fTarget) return content;
    // A content already being copied (one that refers to itself) gets the
    // copy under way.
    const auto found = fCopies.find(content.get());
    if (found != fCopies.end() && (!Has(forceFlag) || fInProgress.count(content.get()) != 0))
        return std::static_pointer_cast<Content>(found->second);
    fInProgress.insert(content.get());
    std::shared_ptr<Content> copy;
    try {
        copy = CachedCopy(content, true);
    } catch (...) {
        fInProgress.erase(content.get());
        throw;
    }
    fInProgress.erase(content.get());
    return copy;
}

std::shared_ptr<Content> CopyContext::CopyFormContent(const std::shared_ptr<Content>& content) {
    return CopyShared(content, kCopyForms);
}

std::shared_ptr<Content> CopyContext::CopyMaskContent(const std::shared_ptr<Content>& content) {
    return CopyShared(content, kCopyDeep);
}

std::shared_ptr<FormContent> CopyContext::CopyMaskForm(const std::shared_ptr<FormContent>& form) {
    return std::static_pointer_cast<FormContent>(CopyMaskContent(form));
}

std::shared_ptr<KvelImg::PictureSource> CopyContext::CopyMaskPicture(
    const std::shared_ptr<KvelImg::PictureSource>& picture) {
    return picture;
}

std::shared_ptr<FormContent> CopyContext::MakeEmptyMaskForm() { return std::make_shared<FormContent>(fTarget); }

void CopyCommonAttributes(const Blendable& source, Blendable& destination) {
    destination.SetTransformation(source.GetTransformation(), Transformable::kGeometryOnly);
    destination.PushSelection(source.IsSelected());
    destination.SetHidden(source.IsHidden());
    destination.SetLocked(source.IsLocked());
    destination.SetClippingPath(source.IsClippingPath());
}

void CopyBlendableAttributes(const Blendable& source, Blendable& destination, CopyContext& context) {
    const auto transparency = source.GetTransparency();
    destination.SetTransparency(transparency ? transparency->Clone(context) : nullptr);
    CopyCommonAttributes(source, destination);
}

}  // namespace KvelDoc
