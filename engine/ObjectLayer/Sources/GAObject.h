#pragma once
// The handle of a PDF object: one counted pointer to the object's GAObjectImp
// part. Copies share the object; assignment takes the new reference before
// it lets go of the old one. A default handle holds the shared null object;
// an empty handle (IsValid false) holds nothing at all.
#include <cstdint>

#include "GAObjectImp.h"

class GACloneStrategy;
class GADoc;

class GAObject {
public:
    // The shared null object.
    GAObject();
    GAObject(const GAObject& other);
    // Takes a reference to `imp`; null gives an empty handle.
    explicit GAObject(GAObjectImp* imp);
    ~GAObject();
    GAObject& operator=(const GAObject& other);

    bool IsValid() const { return fImp != nullptr; }
    // Lets go of the object; the handle becomes empty.
    void Reset();
    // Holds `imp`, taking over a reference the caller already owns (the
    // results of CopyTo and Clone carry one).
    void Attach(GAObjectImp* imp);
    GAObjectImp* GetObjectImp() const { return fImp; }
    // Whether both handles hold the same implementation object.
    bool IsSameObject(const GAObject& other) const { return fImp == other.fImp; }

    int32_t GetType() const { return fImp->GetType(); }
    int32_t GetCreationMode() const { return fImp->GetCreationMode(); }
    bool IsIndirect() const { return fImp->IsIndirect(); }
    bool IsDirect() const { return fImp->IsDirect(); }
    bool IsInline() const { return fImp->IsInline(); }
    bool IsLoaded() const { return fImp->IsLoaded(); }
    bool IsCompressed() const { return fImp->IsCompressed(); }
    bool IsFromXRefStream() const { return fImp->IsFromXRefStream(); }
    void SetCompressed(bool compressed) const { fImp->SetCompressed(compressed); }
    int32_t GetReferenceCount() const { return fImp->GetReferenceCount(); }
    int64_t GetByteOffset() const { return fImp->GetByteOffset(); }
    uint32_t GetObjectNumber() const { return fImp->GetObjectNumber(); }
    uint16_t GetGeneration() const { return fImp->GetGeneration(); }
    GADoc GetDoc() const;

    // The handle takes the clone; its old object is released.
    void Clone(GACloneStrategy& strategy, const GADoc& target);
    // Reads the object again from its document.
    void Reload();
    // Takes an equal object the document already holds, when there is one.
    void UseEquivalent();
    // Makes the object one of `target`, reusing an equal object there.
    void MergeInto(GACloneStrategy& strategy, const GADoc& target);
    // Copies the object into the other family (in memory or file-backed)
    // when `mode` asks for it.
    void ChangeMode(int32_t mode, const GADoc& target);

    // Whether the two objects have the same content, every entry and element
    // compared and references followed, so that one definition written twice
    // as different objects is equivalent. Each call compares afresh; objects
    // that refer to each other end the comparison.
    static bool IsDeeplyEquivalent(const GAObject& object, const GAObject& other);

protected:
    struct EmptyTag {};
    explicit GAObject(EmptyTag) : fImp(nullptr) {}

    GAObjectImp* fImp;
};

// The shared null object: installed by the object layer's start-up (taking a
// reference and releasing the previous one), removed by its shut-down.
void SetNullObject(GAObjectImp* null);
GAObjectImp* GetNullObject();
