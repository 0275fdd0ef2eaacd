// Forms painted inside a content, and contents of their own that are not a
// page's.
#include "ContentClasses.h"
#include "CopyContext.h"
#include "GADoc.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "OpiInfo.h"
#include "PdfBindings.h"

namespace KvelDoc {

void Form::ApplyTransformation(const Transformation& delta, uint32_t what) {
    if (fOpiInfo) {
        fOpiInfo->SetPosition(fOpiInfo->GetPosition().Transform(delta));
        SetOpiInfo(fOpiInfo);
    }
    Group::ApplyTransformation(delta, what);
}

FormContent::FormContent(Document* document, bool isPattern) : Content(document), fIsPattern(isPattern) {
    if (isPattern)
        SetSource(std::make_shared<PdfPattern>());
    else
        SetSource(std::make_shared<PdfFormContent>());
}

// The copy is made as a new content of the same kind, so a pattern's copy
// gets a pattern binding of its own.
Content* FormContent::MakeShell(CopyContext& context) {
    return new FormContent(context.GetTargetDocument(), fIsPattern);
}

Content* FormContent::Clone(CopyContext& context) { return Content::Clone(context); }

namespace {

// The PDF object of the form XObject a form content is bound to; none when
// it is not bound to one.
GAStream BoundFormStream(Content& content) {
    const auto* twin = dynamic_cast<const PdfFormContent*>(content.GetSource().get());
    if (twin == nullptr || !twin->IsBound() || twin->GetForm() == nullptr) return GAStream();
    const GOFormResource* resource = twin->GetForm()->GetFormResource();
    return resource != nullptr ? resource->GetStream() : GAStream();
}

bool IsSamePdfObject(const GAObject& a, const GAObject& b) {
    if (!a.IsValid() || !b.IsValid()) return false;
    if (a.IsSameObject(b)) return true;
    return a.IsIndirect() && b.IsIndirect() && a.GetObjectNumber() == b.GetObjectNumber() &&
           a.GetGeneration() == b.GetGeneration() && a.GetDoc().GetObjectImp() == b.GetDoc().GetObjectImp();
}

}  // namespace

bool FormContent::IsSameAs(const Content& other) const {
    if (this == &other) return true;
    const auto* form = dynamic_cast<const FormContent*>(&other);
    if (form == nullptr || fIsPattern || form->fIsPattern) return false;
    return IsSamePdfObject(BoundFormStream(const_cast<FormContent&>(*this)),
                           BoundFormStream(const_cast<FormContent&>(*form)));
}

}  // namespace KvelDoc
