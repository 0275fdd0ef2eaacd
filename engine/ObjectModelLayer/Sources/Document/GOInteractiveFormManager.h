#pragma once
// The interactive form (AcroForm) of one document. The object factory keeps
// one per document, shared by its users, until the document closes. Only
// root fields (elements of "Fields") get field objects; the manager keeps
// every field object it made until the field is removed, its signature
// field is removed (signal 748) or only the manager still holds it.
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GADocDigSignatureMessage.h"
#include "GAllocator.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GNonCopyable.h"
#include "GOObjectIdentity.h"
#include "GReceiver.h"
#include "GSharedObject.h"
#include "GTable.h"

class GAArray;
class GOInteractiveFormField;
class GString;

// Told about every field object a manager makes.
class GOFormFieldListener {
public:
    virtual ~GOFormFieldListener();
    virtual void FieldCreated(GOInteractiveFormField* field) = 0;
    GADoc& GetDocument() { return fDocument; }

private:
    GADoc fDocument;
};

class GOInteractiveFormManager : public GReceiver<GADocDigSignatureMessage>,
                                 public GFastAllocatable,
                                 public GNonCopyable {
public:
    typedef GSharedObject<GOInteractiveFormField> FieldRef;

    static constexpr int32_t kSignatureFieldRemovedSignal = 748;

    // Connects to signal 748; the listener (may be null) learns the document.
    explicit GOInteractiveFormManager(const GADoc& document, GOFormFieldListener* listener = nullptr,
                                      bool ownsListener = false);
    ~GOInteractiveFormManager() override;

    const GADoc& GetDocument() const { return fDocument; }

    // "SigFlags" of the form; 0 without one.
    static int32_t GetSigFlags(const GADoc& document);
    // Makes "AcroForm" (indirect) when missing.
    static void SetSigFlags(const GADoc& document, int32_t flags);
    // "Fields" of the form; false without it (GAExWrongObjectType for an
    // "AcroForm" that is no dictionary or "Fields" that is no array).
    static bool GetFieldsArray(const GADoc& document, GAArray& out);
    // Whether the dictionary is an element of its document's "Fields".
    static bool IsRootField(const GADict& dict);
    // The dictionary when it is a root field (or there is no "Fields"),
    // else its "Parent" when it has one.
    static GADict ResolveFieldDict(const GADict& dict);
    // Appends the dictionary to "Fields", making "AcroForm" and "Fields".
    static void AddRootField(const GADoc& document, const GADict& dict);

    // The field object of a root field; empty for anything else and for a
    // dictionary without a name "FT".
    FieldRef GetField(const GADict& dict);
    FieldRef FindCachedField(const GADict& dict) const;
    // The root fields of that type accepted by the annotation mode (0
    // without widget, 1 all, 2 with widget), in "Fields" order.
    GTable<FieldRef>* GetFields(const GBuffer& type, int32_t annotationMode);
    // Removes the field from its parent's "Kids", from "Fields" and from the
    // cache, and its kids with it.
    void RemoveField(const GADict& dict);
    // Drops the field objects only the cache holds.
    void DropUnusedFields();
    // A new root signature field of the document.
    FieldRef NewSignatureField(const GString& partialName);
    int32_t GetCachedFieldCount() const { return fFields.Count(); }

    // Signal 748: the field objects of the removed field go.
    void Receive(int32_t id, const GADocDigSignatureMessage& message) override;

private:
    typedef GDict<GAObject, bool, GOObjectIdentity> DictSet;

    void RemoveCached(const GADict& dict);
    void RemoveFieldGuarded(const GADict& dict, DictSet& removing);
    // GetField for a dictionary known to be a root field.
    FieldRef GetRootField(const GADict& dict);
    void Cache(const FieldRef& field, const GADict& dict);

    GADoc fDocument;
    bool fOwnsListener;
    GOFormFieldListener* fListener;
    GTable<FieldRef> fFields;
    // The cached field of each dictionary, so that a look-up does not walk
    // the cache: GetFields over n fields takes linear time.
    GDict<GAObject, GOInteractiveFormField*, GOObjectIdentity> fByDict;
    // Dictionaries whose field objects are being made: a "Parent" chain
    // that comes back to one of them ends there.
    DictSet fMaking;
};
