/*
 * Attaches document-model objects to engine objects and detaches them, with a lifetime rule for
 * each kind: pages are reference-counted, forms are deleted when owned, and annotations and
 * patterns keep a PDF object from which the object factory supplies the engine object on demand.
 * Change words record edits, and content objects can derive further bits from those set. Copying
 * from a binding of another kind hands over the read flag alone.
 */
#include "PdfBindings.h"

#include <algorithm>

#include "GOAnnotation.h"
#include "GOContainer.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPatternResource.h"

namespace KvelDoc {

PdfObjectBase::~PdfObjectBase() = default;

void PdfObjectBase::CopyFrom(const std::shared_ptr<PdfObjectBase>& other) {
    if (other) fRead = other->fRead;
}

void PdfDocument::Bind(GODocument* document, bool bound, bool owns) {
    fDocument = document;
    fBoundFlag = bound;
    fOwns = owns;
}

PdfPage::~PdfPage() { Bind(nullptr); }

// Rebinding the page already held could otherwise drop its last reference and leave fPage
// dangling.
void PdfPage::Bind(GOPage* page) {
    if (page != nullptr) page->AddRef();
    GOPage* old = fPage;
    fPage = page;
    if (old != nullptr) old->Release();
}

GOPage* PdfPage::GetPage() const {
    if (fPage != nullptr) fPage->AddRef();
    return fPage;
}

PdfFormContent::~PdfFormContent() { Unbind(); }

void PdfFormContent::Bind(GOForm* form, bool owns) {
    // Binding the form already held skips Unbind, which would delete an owned form just before it
    // is stored again; only the ownership flag and the stream are renewed.
    if (form != fForm) Unbind();
    fForm = form;
    fOwns = owns;
    const GOFormResource* resource = form != nullptr ? form->GetFormResource() : nullptr;
    fStream = resource != nullptr ? resource->GetStream() : GAStream();
}

void PdfFormContent::Unbind() {
    if (fOwns) delete fForm;
    fForm = nullptr;
    fOwns = false;
    fStream = GAStream();
}

void PdfAnnotation::Bind(const GOAnnotation* annotation) {
    fDictionary = annotation != nullptr ? annotation->GetDict() : GADict();
}

void PdfAnnotation::CopyFrom(const std::shared_ptr<PdfObjectBase>& other) {
    PdfObjectBase::CopyFrom(other);
    const auto* same = dynamic_cast<const PdfAnnotation*>(other.get());
    if (same == nullptr) return;
    fDictionary = same->fDictionary;
    fChanges = same->fChanges;
}

GOFormResource* PdfFormContent::GetFormResource() const {
    if (fForm == nullptr) return nullptr;
    fForm->GetContent();
    GOFormResource* resource = fForm->GetFormResource();
    if (resource != nullptr) resource->AddRef();
    return resource;
}

GOAnnotation* PdfAnnotation::GetAnnotation() const {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!fDictionary.IsValid() || factory == nullptr) return nullptr;
    return factory->CreateAnnotation(fDictionary);
}

GOPatternResource* PdfPattern::GetPatternResource() const {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!fObject.IsValid() || factory == nullptr) return nullptr;
    return dynamic_cast<GOPatternResource*>(factory->CreateColorSpace(fObject, false));
}

GOContent* PdfPattern::GetEngineContent() const {
    // The cast passes a null resource on as null, so one test covers an unbound pattern and a
    // resource that is no container.
    auto* container = dynamic_cast<GOContainer*>(GetPatternResource());
    return container != nullptr ? container->GetContent() : nullptr;
}

GOContent* PdfFormContent::GetEngineContent() const { return fForm != nullptr ? fForm->GetContent() : nullptr; }

void PdfContentObject::CopyFrom(const std::shared_ptr<PdfObjectBase>& other) {
    PdfObjectBase::CopyFrom(other);
    const auto* same = dynamic_cast<const PdfContentObject*>(other.get());
    if (same == nullptr) return;
    fObject = same->fObject;
    fAuxiliary = same->fAuxiliary;
    fChanges = same->fChanges;
    fImplications = same->fImplications;
    fFillPaint = same->fFillPaint;
    fStrokePaint = same->fStrokePaint;
}

// A pair applies when all bits of its first word are set, and the bits it adds count for later
// pairs. With changes 0x1 and the pairs (0x2, 0x4), (0x1, 0x2), (0x1, 0x4), the pass ends at 0x7,
// so mask 0x4 answers true.
bool PdfContentObject::HasChanges(uint32_t mask) const {
    if (mask == 0 && fChanges == 0) return true;
    uint32_t implied = fChanges;
    for (const auto& pair : fImplications)
        if ((pair.first & implied) == pair.first) implied |= pair.second;
    return (mask & implied) != 0;
}

// Adding (0x1, 0x2) to a list holding (0x2, 0x4) also adds (0x1, 0x4); without it the pass in
// HasChanges would have gone by (0x2, 0x4) before 0x2 was set.
void PdfContentObject::AddChangeImplication(uint32_t from, uint32_t to) {
    const auto pair = std::make_pair(from, to);
    if (std::find(fImplications.begin(), fImplications.end(), pair) != fImplications.end()) return;
    // New pairs are gathered apart, since growing fImplications inside the loop would invalidate
    // its iterators.
    Implications added{pair};
    for (const auto& existing : fImplications) {
        if (existing.second == from) added.emplace_back(existing.first, to);
        if (existing.first == to) added.emplace_back(from, existing.second);
    }
    fImplications.insert(fImplications.end(), added.begin(), added.end());
}

}  // namespace KvelDoc
