/*
 * Keeps a form field's type and partial name as copies beside a holder of its dictionary. Reads of
 * the dictionary go through the holder, while the copies are set at construction and ReloadValue
 * does not refresh them. Cloning works through the target document: the dictionary is listed as a
 * root field there, and the target's form manager then supplies the object.
 */
#include "GOInteractiveFormField.h"

#include "GACloneStrategy.h"
#include "GAName.h"
#include "GAString.h"
#include "GName.h"
#include "GOCachedFieldDict.h"
#include "GOCloneStrategy.h"
#include "GOContextScope.h"
#include "GOInteractiveFormManager.h"
#include "GOObjectFactory.h"
#include "GOVisitor.h"

GOInteractiveFormField::GOInteractiveFormField() = default;

GOInteractiveFormField::GOInteractiveFormField(const GADict& dict, GOInteractiveFormField* parent)
    : fParent(parent) {
    GAName type;
    dict.GetName(type, GName("FT"));
    type.GetString(fFieldType);
    GAString name;
    dict.GetString(name, GName("T"));
    name.GetText(fPartialName);
    // Made last: when reading "FT" or "T" throws, the destructor does not run, and a holder made
    // earlier would leak.
    fHolder = new GOCachedFieldDict(dict);
}

GOInteractiveFormField::GOInteractiveFormField(const GADoc& doc, const GBuffer& type, const GString& partialName)
    : fFieldType(type), fPartialName(partialName) {
    fHolder = new GOCachedFieldDict(doc, kGAIndirect);
    const GADict dict = fHolder->Get();
    dict.Put(GName("FT"), GAName(doc, type, kGADirect));
    dict.Put(GName("T"), GAString(doc, partialName, kGADirect));
}

GOInteractiveFormField::~GOInteractiveFormField() {
    if (fOwnsHolder) delete fHolder;
}

const GOTypeSet& GOInteractiveFormField::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOInteractiveFormField::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOInteractiveFormField::Clone(GOCloneStrategy& strategy) const {
    GAObject dict = GetDictionary();
    if (!dict.IsValid()) return nullptr;
    const GADoc& target = strategy.GetTargetDocument();
    if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) dict.Clone(*pdf, target);
    // Must come before the look-up below, because GetField gives nothing for a dictionary that is
    // not in the target's "Fields".
    GOInteractiveFormManager::AddRootField(target, GADict(dict));
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    // The target's form manager keeps the field, as the factory keeps
    // every object it hands out.
    return factory->GetInteractiveFormManager(target)->GetField(GADict(dict)).Get();
}

void GOInteractiveFormField::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitObject(this); });
}

GADict GOInteractiveFormField::GetDictionary() const { return fHolder ? fHolder->Get() : GADict(); }

GString GOInteractiveFormField::GetFullName() const {
    if (!fParent) return fPartialName;
    // The recursion reaches the topmost parent first and appends on the way back: "c" under "b"
    // under "a" gives "a.b.c".
    GString name = fParent->GetFullName();
    name.Append(GString("."));
    name.Append(fPartialName);
    return name;
}

bool GOInteractiveFormField::HasAnnotation() const {
    return HasAnnotation([](const GADict& dict) { return GOInteractiveFormManager::IsRootField(dict); });
}

void GOInteractiveFormField::ReloadValue() {
    if (fHolder) fHolder->ReloadValue();
}
