/*
 * Owns a list of values and carries out each operation element by element: cloning, storing,
 * hashing, comparing and visiting all walk the list. Append is the way in for both Clone and Read,
 * and Clear deletes what it took over.
 */
#include "GrValueTable.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GrFactory.h"
#include "GrValueVisitor.h"

GrValueTable::~GrValueTable() { Clear(); }

void GrValueTable::Clear() {
    for (int32_t i = fElements.Count() - 1; i >= 0; --i) delete fElements[i];
    fElements.RemoveAll();
}

GAutoPtr<GrValue> GrValueTable::Clone() const {
    GrValueTable* copy = new GrValueTable();
    GAutoPtr<GrValue> result(copy);
    for (int32_t i = 0; i < fElements.Count(); ++i) copy->Append(fElements[i]->Clone());
    return result;
}

void GrValueTable::Append(GAutoPtr<GrValue> value) {
    if (!value.Get()) return;
    // The table deletes its elements, so a value that the pointer does not own is cloned first.
    if (!value.Owns()) value = value->Clone();
    fElements.Append(value.Get());
    // Ownership is given up only once the list holds the pointer; otherwise both would delete it.
    value.Release();
}

void GrValueTable::Read(const GAObject& object) {
    // Reading replaces the old elements instead of adding to them.
    Clear();
    GrReadValueArray(GADict(object), "Values", [this](GAutoPtr<GrValue> value) { Append(value); });
}

GAObject GrValueTable::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "Table", kGADirect);
    GAArray values(doc, kGADirect);
    for (int32_t i = 0; i < fElements.Count(); ++i) values.Append(fElements[i]->Write(doc));
    dict.Put(GName("Values"), values);
    return dict;
}

int32_t GrValueTable::Hash() const {
    int32_t hash = 0;
    // XOR ignores order, so a, b and b, a share a hash, although ElementsMatch compares by
    // position.
    for (int32_t i = 0; i < fElements.Count(); ++i) hash ^= fElements[i]->Hash();
    return hash;
}

bool GrValueTable::IsEqual(const GrValue& other) const { return ElementsMatch(other, &GrValue::IsEqual); }

bool GrValueTable::IsEquivalent(const GrValue& other) const { return ElementsMatch(other, &GrValue::IsEquivalent); }

// The member pointer picks the comparison, and the call through it stays virtual for each element.
bool GrValueTable::ElementsMatch(const GrValue& other, bool (GrValue::*match)(const GrValue&) const) const {
    if (other.GetKind() != kTable) return false;
    const GrValueTable& table = static_cast<const GrValueTable&>(other);
    if (table.fElements.Count() != fElements.Count()) return false;
    for (int32_t i = 0; i < fElements.Count(); ++i)
        if (!(fElements[i]->*match)(*table.fElements[i])) return false;
    return true;
}

void GrValueTable::Accept(GrValueVisitor& visitor) const {
    // Begin and end bracket the elements so that a visitor can track nesting.
    visitor.BeginTable(*this);
    for (int32_t i = 0; i < fElements.Count(); ++i) fElements[i]->Accept(visitor);
    visitor.EndTable(*this);
}
