#include "GAObjectNativeImp.h"

#include <charconv>
#include <cstring>

#include "GACloneStrategy.h"
#include "GADoc.h"
#include "GADocImp.h"
#include "GAEscapeName.h"
#include "GAException.h"
#include "GANativeFactoryBase.h"
#include "GANativeIndirectReference.h"
#include "GARenumbering.h"
#include "GBuffer.h"
#include "GOutStream.h"

namespace {

const int32_t kDirectObjectHasNoID = 1000101;
const int32_t kObjectNoDocument = 1000102;
const int32_t kObjectAlreadyInContainer = 1000103;
const int32_t kNoOffsetOfDirectObject = 1000106;

}  // namespace

GAObjectNativeImp::GAObjectNativeImp() : fId(), fDoc(nullptr) {}

GAObjectNativeImp::GAObjectNativeImp(const GAObjectId& id) : fId(id), fDoc(nullptr) {}

GAObjectNativeImp::~GAObjectNativeImp() {}

GANativeFactoryBase* GAObjectNativeImp::GetFactory() const {
    if (!fDoc) throw GAExLowLevelNative(kObjectNoDocument);
    GAObjectFactory* factory = fDoc->GetObjectFactory();
    if (!factory) throw GAExLowLevelNative(kObjectNoDocument);
    // Documents whose objects are file-backed always have a native factory.
    return static_cast<GANativeFactoryBase*>(factory);
}

bool GAObjectNativeImp::IsLoaded() const {
    if (fId.GetNumber() == 0) return true;
    // An object that has not reached its document yet is not in its table.
    if (!fDoc || !fDoc->GetObjectFactory()) return false;
    return GetFactory()->IsLoaded(fId);
}

bool GAObjectNativeImp::IsCompressed() const { return GetFactory()->IsCompressed(fId); }

bool GAObjectNativeImp::IsFromXRefStream() const { return GetFactory()->IsFromXRefStream(fId); }

void GAObjectNativeImp::SetCompressed(bool compressed) {
    if (fId.IsDirect()) return;
    GANativeFactoryBase* factory = GetFactory();
    const bool inObjectStream = factory->IsCompressed(fId);
    const bool fromXRefStream = factory->IsFromXRefStream(fId);
    if (compressed && inObjectStream && fromXRefStream) return;
    if (!compressed && !inObjectStream && !fromXRefStream) return;
    factory->SetCompressed(fId, compressed);
    MarkChanged();
}

uint32_t GAObjectNativeImp::GetObjectNumber() const {
    if (fId.IsDirect()) throw GAExLowLevelNative(kDirectObjectHasNoID);
    return fId.GetNumber();
}

uint16_t GAObjectNativeImp::GetGeneration() const {
    if (fId.IsDirect()) throw GAExLowLevelNative(kDirectObjectHasNoID);
    return fId.GetGeneration();
}

GADoc GAObjectNativeImp::GetDoc() const {
    if (!fDoc) throw GAExLowLevelNative(kObjectNoDocument);
    return GADoc(fDoc);
}

int32_t GAObjectNativeImp::GetReferenceCount() const { return GetFactory()->GetReferenceCount(this); }

int64_t GAObjectNativeImp::GetByteOffset() const {
    if (fId.IsDirect()) throw GAExLowLevelNative(kNoOffsetOfDirectObject);
    return GetFactory()->GetByteOffset(fId.GetNumber(), fId.GetGeneration());
}

GAObjectImp* GAObjectNativeImp::MakeElementOf(const GAObjectId& containerId) {
    if (fId.IsDirect()) {
        if (fId.GetNumber() != 0) throw GAExLowLevelNative(kObjectAlreadyInContainer);
        if (containerId.GetNumber() != 0) SetIdKeepFlags(containerId);
        return this;
    }
    return new GANativeIndirectReference(fId, fDoc);
}

void GAObjectNativeImp::DetachFromContainer() {
    if (fId.IsDirect()) SetIdKeepFlags(GAObjectId(0, 0));
}

void GAObjectNativeImp::SetId(const GAObjectId& id) { fId = id; }

void GAObjectNativeImp::SetIdKeepFlags(const GAObjectId& id) { fId.SetNumberKeepFlags(id); }

void GAObjectNativeImp::MarkChanged() {
    GANativeFactoryBase* factory = GetFactory();
    if (!fId.IsDirect()) {
        fId.SetFlags(GAObjectId::kChanged);
    } else if (fId.GetNumber() != 0) {
        GAObjectNativeImp* owner = Native(factory->GetObject(GAObjectId(fId.GetNumber(), fId.GetGeneration())));
        // Only an indirect owner carries the mark; anything else would lead
        // straight back here.
        if (owner && owner != this && !owner->fId.IsDirect()) owner->MarkChanged();
    }
    fDoc->SetModified(true);
}

bool GAObjectNativeImp::CanUnload() const { return !(fId.IsDirect() && GetRefCount() > 1); }

void GAObjectNativeImp::SetDoc(GADocImp* doc) { fDoc = doc; }

void GAObjectNativeImp::Decrypt(GAStandardSecurityHandler*) {}

GAObjectId GAObjectNativeImp::SavedId(const GAObjectId& id, const GARenumbering* renumbering) {
    GAObjectId saved;
    if (renumbering && renumbering->Lookup(id, saved)) return GAObjectId(saved.GetNumber(), saved.GetGeneration());
    return GAObjectId(id.GetNumber(), id.GetGeneration());
}

int64_t GAObjectNativeImp::WriteBytes(GOutStream& out, const GBuffer& bytes) {
    if (bytes.IsEmpty()) return 0;
    return out.Write(bytes);
}

int64_t GAObjectNativeImp::WriteBytes(GOutStream& out, const char* text) {
    GBuffer bytes;
    bytes.AttachCString(text);
    return WriteBytes(out, bytes);
}

// Formatted on the stack: a save writes these for every object and
// reference of the document.
int64_t GAObjectNativeImp::WriteNumbered(GOutStream& out, const char* lead, const GAObjectId& id, const char* tail) {
    // Two numbers of at most ten digits and a space between them.
    char numbers[24];
    char* end = std::to_chars(numbers, numbers + 11, id.GetNumber()).ptr;
    *end++ = ' ';
    end = std::to_chars(end, numbers + sizeof numbers, static_cast<uint32_t>(id.GetGeneration())).ptr;
    const size_t numbersLength = static_cast<size_t>(end - numbers);
    const size_t leadLength = std::strlen(lead);
    const size_t tailLength = std::strlen(tail);
    char text[64];
    if (leadLength + numbersLength + tailLength > sizeof text) {
        GBuffer slow(lead);
        slow.Append(numbers, static_cast<int32_t>(numbersLength));
        slow.Append(tail);
        return WriteBytes(out, slow);
    }
    std::memcpy(text, lead, leadLength);
    std::memcpy(text + leadLength, numbers, numbersLength);
    std::memcpy(text + leadLength + numbersLength, tail, tailLength);
    GBuffer bytes;
    bytes.Attach(text, static_cast<int32_t>(leadLength + numbersLength + tailLength), static_cast<int32_t>(sizeof text));
    return WriteBytes(out, bytes);
}

int64_t GAObjectNativeImp::WriteName(GOutStream& out, const GBuffer& name) {
    // Names are short; a long one takes the heap.
    char text[258];
    if (EscapedNameCapacity(name.Length()) + 2 > static_cast<int64_t>(sizeof text)) {
        GBuffer escaped;
        EscapeName(name, escaped);
        GBuffer slow(" /");
        slow.Append(escaped);
        return WriteBytes(out, slow);
    }
    text[0] = ' ';
    text[1] = '/';
    const int64_t length = 2 + EscapeNameInto(name.Data(), name.Length(), text + 2);
    GBuffer bytes;
    bytes.Attach(text, static_cast<int32_t>(length), static_cast<int32_t>(sizeof text));
    return WriteBytes(out, bytes);
}

int64_t GAObjectNativeImp::Write(GOutStream& out, const GARenumbering* renumbering,
                                 GAStandardSecurityHandler* securityHandler) const {
    const bool header = !fId.IsDirect() && GetType() != kGAIndirectReference;
    int64_t written = 0;
    if (header) {
        written += WriteNumbered(out, "\r", SavedId(fId, renumbering), " obj");
    }
    written += WriteBody(out, renumbering, securityHandler);
    if (header) written += WriteBytes(out, "\rendobj");
    return written;
}

GAObjectNativeImp* GAObjectNativeImp::Native(GAObjectImp* element) {
    if (!element) return nullptr;
    // Asked once: every element of every container passes here.
    const auto type = element->GetType();
    if (type == kGANull) return nullptr;
    // Values of the other family are copied into the document before they
    // are stored (GAObject::ChangeMode); one that arrives here unconverted
    // has no file-backed part to work with.
    if (element->IsInline() || type == kGADoc) throw GAExWrongObjectType();
    return static_cast<GAObjectNativeImp*>(element);
}

GAObjectImp* GAObjectNativeImp::ElementFor(GAObjectImp* value, const GAObjectId& containerId) {
    GAObjectNativeImp* native = Native(value);
    return native ? native->MakeElementOf(containerId) : value;
}

void GAObjectNativeImp::DetachElement(GAObjectImp* element) {
    GAObjectNativeImp* native = Native(element);
    if (native) native->DetachFromContainer();
}

int64_t GAObjectNativeImp::WriteElement(GAObjectImp* element, GOutStream& out, const GARenumbering* renumbering,
                                        GAStandardSecurityHandler* securityHandler) {
    GAObjectNativeImp* native = Native(element);
    if (!native) return WriteBytes(out, " null");
    return native->Write(out, renumbering, securityHandler);
}

GAObjectImp* GAObjectNativeImp::ExistingClone(GACloneStrategy& strategy, const GADoc& target) const {
    GAObject clone(nullptr);
    if (!strategy.FindClone(GAObject(const_cast<GAObjectNativeImp*>(this)), clone) || !clone.IsValid()) return nullptr;
    // The null object belongs to every document.
    GAObjectImp* imp = clone.GetObjectImp();
    if (imp->GetType() != kGANull && imp->GetDoc().GetDocImp() != target.GetDocImp()) return nullptr;
    imp->AddRef();
    return imp;
}

void GAObjectNativeImp::RecordClone(GACloneStrategy& strategy, GAObjectImp* clone) const {
    strategy.RecordClone(GAObject(const_cast<GAObjectNativeImp*>(this)), GAObject(clone));
}

void GAObjectNativeImp::CheckNotCopied(const GACopyTable& visited) const {
    if (visited.Contains(this)) throw GAExWrongObjectType();
}

void GAObjectNativeImp::RegisterElement(GANativeFactoryBase* factory, GAObjectImp* element) {
    GAObjectNativeImp* native = Native(element);
    if (native) factory->RegisterReference(native->GetId());
}

void GAObjectNativeImp::UnregisterElement(GANativeFactoryBase* factory, GAObjectImp* element) {
    GAObjectNativeImp* native = Native(element);
    if (native) factory->UnregisterReference(native->GetId());
}

GAObjectImp* GAObjectNativeImp::Resolved(GAObjectImp* element) {
    if (!IsReference(element)) return element;
    return static_cast<GANativeIndirectReference*>(element)->Resolve();
}
