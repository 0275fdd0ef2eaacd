#pragma once
// The common part of the file-backed objects of a document. Each carries the
// id under which it is stored (its own number for an indirect object, its
// owner's for a direct one), a plain pointer to its document (the object
// does not keep the document alive) and the operations that loading,
// editing and saving need on top of the common object interface.
//
// Containers store their elements as implementations: a direct element is
// the element itself, an indirect one a GANativeIndirectReference that names
// it. The shared null object is the one element that is not file-backed
// (it belongs to every document); the helpers below give it its fixed
// answers.
#include <cstdint>

#include "GAObjectId.h"
#include "GAObjectImp.h"

class GADocImp;
class GANativeFactoryBase;
class GANativeIndirectReference;
class GARenumbering;
class GAStandardSecurityHandler;
class GBuffer;
class GOutStream;

class GAObjectNativeImp : public GAObjectImp {
public:
    ~GAObjectNativeImp() override;

    // Common operations as every file-backed object answers them.
    bool IsLoaded() const override;
    int32_t GetCreationMode() const override { return IsIndirect() ? kGAIndirect : kGADirect; }
    bool IsIndirect() const override { return !fId.IsDirect(); }
    bool IsDirect() const override { return fId.IsDirect(); }
    bool IsInline() const override { return false; }
    bool IsCompressed() const override;
    bool IsFromXRefStream() const override;
    void SetCompressed(bool compressed) override;
    // A direct object has no number of its own: GAExLowLevelNative 1000101.
    uint32_t GetObjectNumber() const override;
    uint16_t GetGeneration() const override;
    // Without a document: GAExLowLevelNative 1000102.
    GADoc GetDoc() const override;
    int32_t GetReferenceCount() const override;
    // 1000106 for a direct object; 1000107 (from the factory) for a new one.
    int64_t GetByteOffset() const override;

    GAArrayImp* AsArray() const override { return nullptr; }
    GABoolImp* AsBool() const override { return nullptr; }
    GADictImp* AsDict() const override { return nullptr; }
    GADocImp* AsDoc() const override { return nullptr; }
    GANameImp* AsName() const override { return nullptr; }
    GANullImp* AsNull() const override { return nullptr; }
    GANumberImp* AsNumber() const override { return nullptr; }
    GAStreamImp* AsStream() const override { return nullptr; }
    GAStringImp* AsString() const override { return nullptr; }

    // What a container with id `containerId` stores for this object, without
    // a reference for the container: a direct object itself (taking the
    // container's number and generation when that has a number), a new
    // reference for an indirect one. A direct object that already has an
    // owner: 1000103.
    virtual GAObjectImp* MakeElementOf(const GAObjectId& containerId);
    // A direct object taken out of its container belongs to nobody again.
    virtual void DetachFromContainer();
    // Stores the id as given; containers give their direct children
    // {number with the direct flag, generation}.
    virtual void SetId(const GAObjectId& id);
    // Marks the object (an indirect one, or the indirect owner of a direct
    // one) and the document changed.
    virtual void MarkChanged();
    // Whether the factory may write the object out and drop it.
    virtual bool CanUnload() const;
    // The object in PDF syntax; an indirect object with its header and
    // "endobj". Both tables are optional. Returns the bytes written.
    virtual int64_t Write(GOutStream& out, const GARenumbering* renumbering,
                          GAStandardSecurityHandler* securityHandler) const;
    // Containers and streams give the document to everything they hold.
    virtual void SetDoc(GADocImp* doc);
    // Takes the number and generation of `id`, keeping the flags;
    // containers pass it to every element that is not a reference.
    virtual void SetIdKeepFlags(const GAObjectId& id);
    // Called once when the object is loaded from an encrypted file.
    virtual void Decrypt(GAStandardSecurityHandler* securityHandler);
    // The object's own text, without header.
    virtual int64_t WriteBody(GOutStream& out, const GARenumbering* renumbering,
                              GAStandardSecurityHandler* securityHandler) const = 0;
    // The reference itself for a reference, else null.
    virtual GANativeIndirectReference* AsReference() { return nullptr; }

    const GAObjectId& GetId() const { return fId; }
    GADocImp* GetDocImp() const { return fDoc; }
    // The document's factory; 1000102 without a document.
    GANativeFactoryBase* GetFactory() const;

    // The file-backed part of an element of a container: null for the
    // shared null object (which is not file-backed); an in-memory object or
    // a document cannot be an element (GAExWrongObjectType).
    static GAObjectNativeImp* Native(GAObjectImp* element);
    // The element operations, with the null object's fixed answers (it is
    // stored as it is, has no owner, no id and no document).
    static GAObjectImp* ElementFor(GAObjectImp* value, const GAObjectId& containerId);
    static void DetachElement(GAObjectImp* element);
    // The factory's count of container references of a stored element.
    static void RegisterElement(GANativeFactoryBase* factory, GAObjectImp* element);
    static void UnregisterElement(GANativeFactoryBase* factory, GAObjectImp* element);
    // A stored element as readers see it: a reference is replaced by the
    // object it names (loaded through its document's factory); no reference
    // is added.
    static GAObjectImp* Resolved(GAObjectImp* element);
    // Whether the stored element is a reference (children that are not
    // references are the ones a container's identity reaches).
    static bool IsReference(const GAObjectImp* element) {
        return element && element->GetType() == kGAIndirectReference;
    }
    static int64_t WriteElement(GAObjectImp* element, GOutStream& out, const GARenumbering* renumbering,
                                GAStandardSecurityHandler* securityHandler);
    // The saved number and generation of `id`: the table's record when a
    // table is given and holds one, else the id's own.
    static GAObjectId SavedId(const GAObjectId& id, const GARenumbering* renumbering);
    // Writes the bytes and returns their number.
    static int64_t WriteBytes(GOutStream& out, const GBuffer& bytes);
    static int64_t WriteBytes(GOutStream& out, const char* text);
    // `lead`, the number and generation of `id`, `tail` (an object's header,
    // a reference); returns the bytes written.
    static int64_t WriteNumbered(GOutStream& out, const char* lead, const GAObjectId& id, const char* tail);
    // " /" and the name's escaped text; returns the bytes written.
    static int64_t WriteName(GOutStream& out, const GBuffer& bytes);

protected:
    // The parser's form: a direct object of no indirect object, no document.
    GAObjectNativeImp();
    // The factory's form.
    explicit GAObjectNativeImp(const GAObjectId& id);

    // The clone the strategy already made of this object, when it belongs
    // to `target`, with a reference for the caller; else null.
    GAObjectImp* ExistingClone(GACloneStrategy& strategy, const GADoc& target) const;
    // Records (this, clone) in the strategy.
    void RecordClone(GACloneStrategy& strategy, GAObjectImp* clone) const;
    // A copy to memory that meets an object twice fails: GAExWrongObjectType.
    void CheckNotCopied(const GACopyTable& visited) const;

    GAObjectId fId;
    GADocImp* fDoc;  // not counted
};
