#include "ContentClasses.h"
#include "Document.h"
#include "PdfBindings.h"

namespace KvelDoc {

std::shared_ptr<PdfContentObject> GetPdfContentObject(const ContentObject& object) {
    Content* content = object.GetContent();
    Document* document = content != nullptr ? content->GetDocument() : nullptr;
    if (document == nullptr) return nullptr;
    return GetPdfContentObject(object.GetID(), *document);
}

std::shared_ptr<PdfContentObject> GetPdfContentObject(uint64_t id, Document& document) {
    std::shared_ptr<PdfContentObject>& binding = document.GetObjectBindings()[id];
    if (!binding) binding = std::make_shared<PdfContentObject>();
    return binding;
}

std::shared_ptr<PdfContent> GetPdfContent(Content& content) { return content.GetSource(); }

std::shared_ptr<PdfFormContent> GetPdfFormContent(uint64_t id, Document& document) {
    std::shared_ptr<PdfFormContent>& binding = document.GetRegistries().GetFormBindings()[id];
    if (!binding) binding = std::make_shared<PdfFormContent>();
    return binding;
}

std::shared_ptr<PdfAnnotation> AsPdfAnnotation(const std::shared_ptr<PdfObjectBase>& binding) {
    return std::dynamic_pointer_cast<PdfAnnotation>(binding);
}

std::shared_ptr<PdfContentObject> AsPdfContentObject(const std::shared_ptr<PdfObjectBase>& binding) {
    return std::dynamic_pointer_cast<PdfContentObject>(binding);
}

}  // namespace KvelDoc
