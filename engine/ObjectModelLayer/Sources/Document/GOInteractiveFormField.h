#pragma once
// A field of a document's interactive form, made by the form manager for a
// root field dictionary (an element of "Fields"); shared by a count.
#include <cstdint>

#include "GBuffer.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GName.h"
#include "GOObject.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GString.h"

class GADoc;
class GOCachedFieldDict;

class GOInteractiveFormField : public GOObject, public GRefCount {
public:
    // An existing field dictionary: the field type is the text of "FT", the
    // partial name that of "T" (GAExWrongObjectType when either is missing
    // or of another type).
    GOInteractiveFormField(const GADict& dict, GOInteractiveFormField* parent);
    // A new root field of the document with "FT" and "T".
    GOInteractiveFormField(const GADoc& doc, const GBuffer& type, const GString& partialName);
    ~GOInteractiveFormField() override;

    static constexpr int32_t kKind = 78;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    GADict GetDictionary() const;
    GOInteractiveFormField* GetParent() const { return fParent.Get(); }
    const GBuffer& GetFieldType() const { return fFieldType; }
    const GString& GetPartialName() const { return fPartialName; }
    // The parent's full name, ".", the partial name; the partial name alone
    // without a parent.
    GString GetFullName() const;
    // Whether the field has a widget annotation: its own dictionary is one,
    // or its first kid is one that is not a root field.
    bool HasAnnotation() const;
    // The same with the root-field test supplied.
    template <class IsRoot>
    bool HasAnnotation(IsRoot isRoot) const;
    void ReloadValue();

protected:
    // For classes of tests that stand in for fields without a dictionary.
    GOInteractiveFormField();

private:
    bool fOwnsHolder = true;
    GOCachedFieldDict* fHolder = nullptr;
    GSharedObject<GOInteractiveFormField> fParent;
    GBuffer fFieldType;
    GString fPartialName;
};

template <class IsRoot>
bool GOInteractiveFormField::HasAnnotation(IsRoot isRoot) const {
    const GADict dict = GetDictionary();
    if (!dict.IsValid()) return false;
    GAObject kids;
    dict.Get(kids, GName("Kids"));
    if (kids.GetType() != kGANull) {
        GADict first;
        GAArray(kids).GetDict(first, 0);
        return !isRoot(first);
    }
    GAObject subtype;
    dict.Get(subtype, GName("Subtype"));
    return subtype.GetType() == kGAName && GAName(subtype).Equals("Widget");
}
