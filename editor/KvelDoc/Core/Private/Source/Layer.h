#pragma once
// The layer's members of the object-type family (its type and common
// accumulator), the reader of "Layer" marked-content sequences, and the
// operations that hide or lock a whole subtree as the layers palette does.
#include <cstdint>
#include <string>

#include "ContentClasses.h"
#include "Dictionary.h"
#include "MarkReaders.h"
#include "ObjectTypes.h"

namespace KvelDoc {

class LayerType : public virtual ObjectType {
public:
    enum : uint32_t { kTypeCode = kLayerTypeCode };
    uint32_t GetTypeCode() const override { return kTypeCode; }
    bool IsOfType(const ContentObject& object) const override;
    CommonBase* NewCommon() const override;
};

// The common name of the layers accumulated: the name they share, else the
// localised "LAYER" text. Other objects are ignored.
class LayerCommon : public CommonBase {
public:
    void Accumulate(const ContentObject& object) override;
    void GetName(KvelSys::Core::uni16string& out) const override;

    bool IsFirst() const { return fFirst; }
    bool IsSameName() const { return fSameName; }

private:
    bool fFirst = true;
    bool fSameName = false;
    KvelSys::Core::uni16string fName;
};

// Reads a "Layer" sequence: with a "Title" string, a layer of that name,
// hidden unless "Visible", locked unless "Editable", printed as "Printed"
// says (a key that is absent or of another type is ignored); without one a
// marked group of the reader's tag.
class LayerReader : public BasicMarkReader {
public:
    using BasicMarkReader::BasicMarkReader;
    ContentObject* CreateObject() override;
};

// The factory of the "Layer" tag; the caller owns the reader.
MarkReader* NewLayerReader(const std::string& tag, const Dictionary& properties);

// Sets the flag on the object and on every content object below it; when
// showing (unlocking), also on each hidden (locked) ancestor in turn, from
// the parent up to the first that is not or to the top of the content.
void SetHiddenTree(Selectable& object, bool hidden);
void SetLockedTree(Selectable& object, bool locked);

}  // namespace KvelDoc
