/*
 * Makes and caches the field objects of one document's form, and edits the form's dictionaries.
 * GetField checks that a dictionary is a root field, then GetRootField answers from the cache or
 * makes the class chosen by "FT". The list fFields holds the counted references, while fByDict
 * maps a dictionary to a bare pointer, so an index entry must not outlive its field in the list.
 * Removing a field takes it out of its parent's "Kids", the cache and "Fields", then does the same
 * for its kids.
 */
#include "GOInteractiveFormManager.h"

#include "GAArray.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAException.h"
#include "GName.h"
#include "GOFormFieldFilter.h"
#include "GOInteractiveFormField.h"
#include "GOSignatureField.h"
#include "GOTextField.h"
#include "GSignal.h"
#include "GString.h"

namespace {

// The catalog's "AcroForm" value (the null object when absent).
GAObject GOIFMForm(const GADoc& document) {
    GADict catalog;
    document.GetCatalog(catalog);
    GAObject form;
    catalog.Get(form, GName("AcroForm"));
    return form;
}

GADict GOIFMEnsureForm(const GADoc& document) {
    GAObject form = GOIFMForm(document);
    // Only an absent form is made; a value of another type goes unchanged into the GADict
    // conversion below.
    if (form.GetType() == kGANull) {
        form = GADict(document, kGAIndirect);
        GADict catalog;
        document.GetCatalog(catalog);
        catalog.Put(GName("AcroForm"), form);
    }
    return GADict(form);
}

}  // namespace

GOFormFieldListener::~GOFormFieldListener() = default;

GOInteractiveFormManager::GOInteractiveFormManager(const GADoc& document, GOFormFieldListener* listener,
                                                   bool ownsListener)
    : fDocument(document), fOwnsListener(ownsListener), fListener(listener), fByDict(7), fMaking(7) {
    // Set before any field is cached, so that the listener has its document when FieldCreated
    // reaches it.
    if (fListener) fListener->GetDocument() = document;
    Connect(kSignatureFieldRemovedSignal);
}

GOInteractiveFormManager::~GOInteractiveFormManager() {
    // Signals stop first, so that no removal message arrives while the tables are being emptied.
    // The index goes before the list, whose references keep its bare pointers valid.
    DisconnectAll();
    fByDict.RemoveAll();
    fFields.RemoveAll();
    if (fOwnsListener) delete fListener;
}

int32_t GOInteractiveFormManager::GetSigFlags(const GADoc& document) {
    const GAObject form = GOIFMForm(document);
    if (form.GetType() == kGANull) return 0;
    GAObject flags;
    GADict(form).Get(flags, GName("SigFlags"));
    if (flags.GetType() == kGANull) return 0;
    return GANumber(flags).GetLong();
}

void GOInteractiveFormManager::SetSigFlags(const GADoc& document, int32_t flags) {
    // Replaces the whole value: with 1 stored, setting 2 leaves 2, not 3. To add a bit, combine it
    // with the result of GetSigFlags.
    GOIFMEnsureForm(document).Put(GName("SigFlags"), GANumber(document, flags, kGADirect));
}

// When the result is false, `out` is left as it was.
bool GOInteractiveFormManager::GetFieldsArray(const GADoc& document, GAArray& out) {
    const GAObject form = GOIFMForm(document);
    if (form.GetType() == kGANull) return false;
    const GADict dict(form);
    GAObject fields;
    dict.Get(fields, GName("Fields"));
    if (fields.GetType() == kGANull) return false;
    out = GAArray(fields);
    return true;
}

// Takes time linear in the number of fields, which is why GetFields builds a set for its own
// tests.
bool GOInteractiveFormManager::IsRootField(const GADict& dict) {
    if (!dict.IsValid()) return false;
    GAArray fields;
    if (!GetFieldsArray(dict.GetDoc(), fields)) return false;
    for (int32_t i = fields.GetCount() - 1; i >= 0; --i) {
        GAObject element;
        fields.Get(element, i);
        if (element.IsSameObject(dict)) return true;
    }
    return false;
}

// Climbs one level at most: a dictionary outside "Fields" gives its "Parent", even if that is no
// root field either. Without a "Fields" array the dictionary comes back unchanged.
GADict GOInteractiveFormManager::ResolveFieldDict(const GADict& dict) {
    GAArray fields;
    if (!GetFieldsArray(dict.GetDoc(), fields) || IsRootField(dict)) return dict;
    GAObject parent;
    dict.Get(parent, GName("Parent"));
    if (parent.GetType() == kGADict) return GADict(parent);
    return dict;
}

void GOInteractiveFormManager::AddRootField(const GADoc& document, const GADict& dict) {
    const GADict form = GOIFMEnsureForm(document);
    GAObject fields;
    form.Get(fields, GName("Fields"));
    if (fields.GetType() == kGANull) {
        fields = GAArray(document, kGAIndirect);
        form.Put(GName("Fields"), fields);
    }
    // Appended without a search for an earlier entry, so a caller adds each dictionary once.
    GAArray(fields).Append(dict);
}

GOInteractiveFormManager::FieldRef GOInteractiveFormManager::FindCachedField(const GADict& dict) const {
    GOInteractiveFormField* const* found = fByDict.Lookup(dict);
    return found ? FieldRef(*found) : FieldRef();
}

void GOInteractiveFormManager::Cache(const FieldRef& field, const GADict& dict) {
    // The list takes its reference before the index stores the bare pointer, and the listener is
    // told last, when the field can already be looked up. A second field for the same dictionary
    // joins the list, but the index keeps the first.
    fFields.Append(field);
    if (!fByDict.Contains(dict)) fByDict.Set(dict, field.Get());
    if (fListener) fListener->FieldCreated(field.Get());
}

GOInteractiveFormManager::FieldRef GOInteractiveFormManager::GetField(const GADict& dict) {
    if (!IsRootField(dict)) return FieldRef();
    return GetRootField(dict);
}

GOInteractiveFormManager::FieldRef GOInteractiveFormManager::GetRootField(const GADict& dict) {
    if (FieldRef cached = FindCachedField(dict)) return cached;
    // A root field naming another as its parent, which names it back: the
    // second look-up of the chain gets no parent.
    if (fMaking.Contains(dict)) return FieldRef();
    fMaking.Set(dict, true);
    // Clears the mark on every way out, including the return for a missing "FT" and a throwing
    // constructor, so that a later call can try again.
    struct Done {
        DictSet& set;
        const GADict& dict;
        ~Done() { set.Remove(dict); }
    } done{fMaking, dict};

    FieldRef parent;
    GAObject parentDict;
    dict.Get(parentDict, GName("Parent"));
    // A parent outside "Fields" gives no parent object. If root fields A and B name each other, a
    // call for A asks for B, which asks for A and gets nothing; B is cached without a parent, then
    // A is made with B as its parent.
    if (parentDict.GetType() == kGADict) parent = GetField(GADict(parentDict));
    GAObject type;
    dict.Get(type, GName("FT"));
    // Only the dictionary's own "FT" counts; the parent's type is not consulted.
    if (type.GetType() != kGAName) return FieldRef();
    const GAName name(type);
    FieldRef field;
    if (name.Equals("Tx")) {
        field = new GOTextField(dict, parent.Get());
    } else if (name.Equals("Sig")) {
        field = new GOSignatureField(dict, parent.Get());
    } else {
        field = new GOInteractiveFormField(dict, parent.Get());
    }
    Cache(field, dict);
    return field;
}

// The caller owns the table, which is empty rather than null when there is no form or no "Fields".
// Fields that the filter turns down have still been made and cached.
GTable<GOInteractiveFormManager::FieldRef>* GOInteractiveFormManager::GetFields(const GBuffer& type,
                                                                                int32_t annotationMode) {
    GTable<FieldRef>* result = new GTable<FieldRef>();
    try {
        GAArray fields;
        if (!GetFieldsArray(fDocument, fields)) return result;
        // Every element once, in a set: the look-ups below are constant time.
        DictSet roots(fields.GetCount() + 1);
        const int32_t count = fields.GetCount();
        for (int32_t i = 0; i < count; ++i) {
            GAObject element;
            fields.Get(element, i);
            roots.Set(element, true);
        }
        const GOFormFieldFilter filter(type, annotationMode);
        for (int32_t i = 0; i < count; ++i) {
            GADict dict;
            fields.GetDict(dict, i);
            // The dictionary comes from "Fields" itself, so the root test in GetField, a walk of
            // the array for each element, is skipped.
            FieldRef field = GetRootField(dict);
            if (!field) continue;
            if (filter.Test(field.Get(), [&](const GADict& d) { return d.IsValid() && roots.Contains(d); }))
                result->Append(field);
        }
    } catch (...) {
        delete result;
        throw;
    }
    return result;
}

void GOInteractiveFormManager::RemoveCached(const GADict& dict) {
    // Runs backwards because RemoveAt shifts the entries behind it, and does not stop at the first
    // match because the list can hold several fields for one dictionary.
    for (int32_t i = fFields.Count() - 1; i >= 0; --i) {
        if (fFields[i]->GetDictionary().IsSameObject(dict)) fFields.RemoveAt(i);
    }
    fByDict.Remove(dict);
}

void GOInteractiveFormManager::RemoveField(const GADict& dict) {
    DictSet removing(7);
    RemoveFieldGuarded(dict, removing);
}

void GOInteractiveFormManager::RemoveFieldGuarded(const GADict& dict, DictSet& removing) {
    // A "Kids" tree that leads back to a field being removed ends there.
    if (removing.Contains(dict)) return;
    removing.Set(dict, true);
    GAObject parent;
    dict.Get(parent, GName("Parent"));
    if (parent.GetType() == kGADict) {
        const GADict parentDict(parent);
        GAObject kids;
        parentDict.Get(kids, GName("Kids"));
        if (kids.GetType() == kGAArray) {
            const GAArray array(kids);
            array.Remove(dict);
            // Without the key the parent counts as terminal again, and HasAnnotation looks at its
            // "Subtype" instead of asking for a first kid.
            if (array.GetCount() == 0) parentDict.Remove(GName("Kids"));
        }
    }
    RemoveCached(dict);
    GADict form;
    GADict catalog;
    fDocument.GetCatalog(catalog);
    catalog.GetDict(form, GName("AcroForm"));
    GAArray fields;
    form.GetArray(fields, GName("Fields"));
    fields.Remove(dict);
    GAObject kids;
    dict.Get(kids, GName("Kids"));
    if (kids.GetType() == kGAArray) {
        const GAArray array(kids);
        for (int32_t i = array.GetCount() - 1; i >= 0; --i) {
            GAObject kid;
            array.Get(kid, i);
            // Detached before the recursion, so the kid is already out when its own pass looks
            // through the parent's "Kids". Going down from the end keeps the lower indices valid.
            array.RemoveAt(i);
            if (kid.GetType() == kGADict) RemoveFieldGuarded(GADict(kid), removing);
        }
    }
}

void GOInteractiveFormManager::DropUnusedFields() {
    for (int32_t i = fFields.Count() - 1; i >= 0; --i) {
        // A count of 1 is the list's own reference. GetRootField caches a parent before its child,
        // so with the parent at 0 and an unused child at 1, the child goes first and releases its
        // hold on the parent, which can then go in the same pass.
        if (fFields[i]->GetRefCount() != 1) continue;
        GOInteractiveFormField* field = fFields[i].Get();
        const GADict dict = field->GetDictionary();
        GOInteractiveFormField* const* indexed = fByDict.Lookup(dict);
        // Dropped while the list still keeps the field alive; an entry that names another field
        // for this dictionary stays.
        if (indexed && *indexed == field) fByDict.Remove(dict);
        fFields.RemoveAt(i);
    }
}

GOInteractiveFormManager::FieldRef GOInteractiveFormManager::NewSignatureField(const GString& partialName) {
    FieldRef field(new GOSignatureField(fDocument, partialName));
    // Caching also tells the listener, just as for a field made from an existing dictionary.
    Cache(field, field->GetDictionary());
    return field;
}

void GOInteractiveFormManager::Receive(int32_t, const GADocDigSignatureMessage& message) {
    // Clears the cache alone; the form's dictionaries are not touched here.
    RemoveCached(message.GetField());
}
