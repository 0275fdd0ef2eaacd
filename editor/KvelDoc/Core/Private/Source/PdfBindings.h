#pragma once
// The links from editable objects back to the engine objects they were read
// from: whether they were read, and which of their properties changed since
// they were last read or written. A binding never owns the editable object.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "GADict.h"
#include "GAObject.h"
#include "GAStream.h"

class GOAnnotation;
class GOContent;
class GOContentObject;
class GODocument;
class GOForm;
class GOFormResource;
class GOPatternResource;
class GOObject;
class GOPage;

namespace KvelPaint {
class Paint;
}

namespace KvelDoc {

class Content;
class ContentObject;
class Document;

class PdfObjectBase {
public:
    PdfObjectBase() = default;
    PdfObjectBase(const PdfObjectBase&) = delete;
    PdfObjectBase& operator=(const PdfObjectBase&) = delete;
    virtual ~PdfObjectBase();

    // The read flag of the other (the read-failed flag stays).
    virtual void CopyFrom(const std::shared_ptr<PdfObjectBase>& other);
    virtual void Unbind() = 0;
    virtual bool IsBound() const = 0;
    virtual void ClearDirtyState() = 0;

    bool IsRead() const { return fRead; }
    void SetRead(bool value) { fRead = value; }
    // Reading stopped or partly failed: the content is not read again, and
    // what it holds is not the whole of its engine content.
    bool IsReadFailed() const { return fReadFailed; }
    void SetReadFailed(bool value) { fReadFailed = value; }

private:
    bool fRead = false;
    bool fReadFailed = false;
};

// A 32-bit word of change bits.
class PdfChangeWord {
public:
    void SetChanges(uint32_t mask) { fChanges |= mask; }
    void ClearChanges(uint32_t mask) { fChanges &= ~mask; }
    bool HasAllChanges(uint32_t mask) const { return (fChanges & mask) == mask; }
    uint32_t GetChanges() const { return fChanges; }

protected:
    uint32_t fChanges = 0;
};

class PdfDocument : public PdfObjectBase {
public:
    void Bind(GODocument* document, bool bound, bool owns);
    void Unbind() override { fDocument = nullptr; }
    bool IsBound() const override { return fDocument != nullptr; }
    void ClearDirtyState() override {}
    GODocument* GetDocument() const { return fDocument; }
    bool IsBoundFlag() const { return fBoundFlag; }
    void SetBoundFlag(bool value) { fBoundFlag = value; }
    bool OwnsDocument() const { return fOwns; }

private:
    GODocument* fDocument = nullptr;
    bool fBoundFlag = false;
    bool fOwns = false;
};

class PdfPage : public PdfObjectBase, public PdfChangeWord {
public:
    ~PdfPage() override;
    // The new page is referenced before the old one is released.
    void Bind(GOPage* page);
    // With a reference added for the caller.
    GOPage* GetPage() const;
    void Unbind() override { Bind(nullptr); }
    bool IsBound() const override { return fPage != nullptr; }
    void ClearDirtyState() override { ClearChanges(0x1); }

private:
    GOPage* fPage = nullptr;
};

// The binding of a content; bit 0 of its word is the modified bit.
class PdfContent : public PdfObjectBase, public PdfChangeWord {
public:
    enum : uint32_t { kModified = 0x1 };

    virtual GOContent* GetEngineContent() const = 0;
    void ClearDirtyState() override { ClearChanges(kModified); }
    bool IsModified() const { return HasAllChanges(kModified); }
    // Whether the writer may update the engine content in place.
    bool IsInPlace() const { return fInPlace; }

protected:
    explicit PdfContent(bool inPlace) : fInPlace(inPlace) {}

private:
    bool fInPlace;
};

class PdfPageContent : public PdfContent {
public:
    PdfPageContent() : PdfContent(true) {}
    void Bind(GOContent* content) {
        fContent = content;
        fStale.clear();
    }
    void Unbind() override {
        fContent = nullptr;
        fStale.clear();
    }
    bool IsBound() const override { return fContent != nullptr; }
    GOContent* GetEngineContent() const override { return fContent; }
    // Elements of the bound engine content that no object stands for any
    // longer, to be taken out when the content is next written (not owned).
    void SetStaleElements(std::vector<GOContentObject*> elements) { fStale = std::move(elements); }
    std::vector<GOContentObject*> TakeStaleElements() { return std::move(fStale); }

private:
    GOContent* fContent = nullptr;
    std::vector<GOContentObject*> fStale;
};

class PdfFormContent : public PdfContent {
public:
    PdfFormContent() : PdfContent(true) {}
    ~PdfFormContent() override;
    void Bind(GOForm* form, bool owns);
    void Unbind() override;
    bool IsBound() const override { return fForm != nullptr; }
    GOContent* GetEngineContent() const override;
    GOForm* GetForm() const { return fForm; }
    // The form was made for this binding (and is deleted with it), not
    // found in an engine content.
    bool OwnsForm() const { return fOwns; }
    // The form's resource, its content loaded first, with a reference added
    // for the caller; null when unbound.
    GOFormResource* GetFormResource() const;
    // The form's stream as it was when bound.
    GAStream GetStreamObject() const { return fStream; }

private:
    GOForm* fForm = nullptr;
    bool fOwns = false;
    GAStream fStream;
};

// A page note's binding: the note's PDF dictionary.
class PdfAnnotation : public PdfObjectBase, public PdfChangeWord {
public:
    // The new dictionary is referenced before the old one is released.
    void Bind(const GOAnnotation* annotation);
    // A new engine annotation of the dictionary, owned by the caller; null
    // when unbound.
    GOAnnotation* GetAnnotation() const;
    const GADict& GetDictionary() const { return fDictionary; }
    void CopyFrom(const std::shared_ptr<PdfObjectBase>& other) override;
    void Unbind() override { fDictionary = GADict(); }
    bool IsBound() const override { return fDictionary.IsValid(); }
    void ClearDirtyState() override { ClearChanges(0x7); }

private:
    GADict fDictionary;
};

// The binding of a pattern's cell content: the pattern's PDF object.
class PdfPattern : public PdfContent {
public:
    PdfPattern() : PdfContent(false) {}
    void Bind(const GAObject& pattern) { fObject = pattern; }
    const GAObject& GetObject() const { return fObject; }
    void Unbind() override { fObject = GAObject(nullptr); }
    bool IsBound() const override { return fObject.IsValid(); }
    // The pattern resource the engine's object factory keeps for the
    // object (no reference added); null when unbound or when the object is
    // no pattern.
    GOPatternResource* GetPatternResource() const;
    // The content of that resource, for patterns with content of their own.
    GOContent* GetEngineContent() const override;

private:
    GAObject fObject{nullptr};
};

class PdfContentObject : public PdfObjectBase {
public:
    enum : uint32_t { kAllChanges = 0x7FF };
    using Implications = std::vector<std::pair<uint32_t, uint32_t>>;

    // The read flag; from another content-object binding also its engine
    // objects, change flags and implications.
    void CopyFrom(const std::shared_ptr<PdfObjectBase>& other) override;
    void Unbind() override {
        fObject = nullptr, fAuxiliary = nullptr;
        fFillPaint.reset(), fStrokePaint.reset();
    }
    bool IsBound() const override { return fObject != nullptr || fAuxiliary != nullptr; }
    void ClearDirtyState() override { ClearChanges(kAllChanges); }

    // The paints whose colours the engine element holds, as it was read or
    // last written: a paint that is still the very same needs no writing.
    // Held weakly, so that a paint the object let go is not kept alive.
    using PaintPointer = std::shared_ptr<const KvelPaint::Paint>;
    void SetElementFillPaint(const PaintPointer& paint) { fFillPaint = paint; }
    void SetElementStrokePaint(const PaintPointer& paint) { fStrokePaint = paint; }
    bool ElementHoldsFillPaint(const PaintPointer& paint) const { return paint && fFillPaint.lock() == paint; }
    bool ElementHoldsStrokePaint(const PaintPointer& paint) const { return paint && fStrokePaint.lock() == paint; }

    void SetEngineObject(GOContentObject* object) { fObject = object; }
    void SetAuxiliaryObject(GOObject* object) { fAuxiliary = object; }
    GOContentObject* GetEngineObject() const { return fObject; }
    GOObject* GetAuxiliaryObject() const { return fAuxiliary; }

    void SetChanges(uint32_t mask) { fChanges |= mask; }
    void ClearChanges(uint32_t mask) { fChanges &= ~mask; }
    uint32_t GetChanges() const { return fChanges; }
    // Whether a bit of the mask is set, directly or implied; a mask of 0
    // asks whether nothing at all changed.
    bool HasChanges(uint32_t mask) const;
    // Keeps the list transitively closed, so one pass answers HasChanges.
    void AddChangeImplication(uint32_t from, uint32_t to);
    const Implications& GetChangeImplications() const { return fImplications; }

private:
    GOContentObject* fObject = nullptr;
    GOObject* fAuxiliary = nullptr;
    uint32_t fChanges = 0;
    Implications fImplications;
    std::weak_ptr<const KvelPaint::Paint> fFillPaint, fStrokePaint;
};

// Look-ups of bindings. The document's registries make an empty binding
// (unbound, no changes) for an identifier that has none yet.
//
// The binding of an object in a content of a document; null for an object
// in no content or in a content of no document.
std::shared_ptr<PdfContentObject> GetPdfContentObject(const ContentObject& object);
std::shared_ptr<PdfContentObject> GetPdfContentObject(uint64_t id, Document& document);
// A content's binding as the content answers it.
std::shared_ptr<PdfContent> GetPdfContent(Content& content);
// The form-content binding registered under a content's identifier.
std::shared_ptr<PdfFormContent> GetPdfFormContent(uint64_t id, Document& document);
// Null when the binding is of another kind; else sharing its ownership.
std::shared_ptr<PdfAnnotation> AsPdfAnnotation(const std::shared_ptr<PdfObjectBase>& binding);
std::shared_ptr<PdfContentObject> AsPdfContentObject(const std::shared_ptr<PdfObjectBase>& binding);

}  // namespace KvelDoc
