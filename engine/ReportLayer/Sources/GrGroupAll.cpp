/*
 * Collects distinct values in two tables: fValues lists what the group shows, fOwned the subset it
 * must delete. Add only borrows the caller's value, while Clone and Read go through AppendOwned,
 * which enters the value in both.
 */
#include "GrGroupAll.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GrFactory.h"
#include "GrValue.h"

GrGroupAll::~GrGroupAll() { Clear(); }

void GrGroupAll::Clear() {
    // Borrowed values are not in fOwned and so survive; their pointers are just dropped from
    // fValues.
    for (int32_t i = fOwned.Count() - 1; i >= 0; --i) delete fOwned[i];
    fOwned.RemoveAll();
    fValues.RemoveAll();
}

void GrGroupAll::AppendOwned(GAutoPtr<GrValue> value) {
    GrValue* owned = value.Release();
    fOwned.Append(owned);
    fValues.Append(owned);
}

GAutoPtr<GrValueGroup> GrGroupAll::NewEmpty() const { return GAutoPtr<GrValueGroup>(new GrGroupAll()); }

GAutoPtr<GrValueGroup> GrGroupAll::Clone() const {
    GrGroupAll* copy = new GrGroupAll();
    GAutoPtr<GrValueGroup> result(copy);
    // Borrowed values are cloned as well, so the copy does not depend on their lifetime.
    for (int32_t i = 0; i < fValues.Count(); ++i) copy->AppendOwned(fValues[i]->Clone());
    return result;
}

void GrGroupAll::Add(const GrValue& value, int32_t page) {
    if (AddTableElements(value, page)) return;
    for (int32_t i = fValues.Count() - 1; i >= 0; --i)
        if (fValues[i]->IsEqual(value)) return;
    // Stores the address, so the value must outlive its use by this group.
    fValues.Append(&value);
}

void GrGroupAll::ToText(GString& out) const {
    if (fValues.IsEmpty()) {
        out = GString(kMissingValue);
        return;
    }
    GString text("");
    bool first = true;
    for (int32_t i = 0; i < fValues.Count(); ++i) {
        const GString piece = ValueText(*fValues[i]);
        // Skipped before the separator is added: "a", "" and "b" give "a, b".
        if (piece.IsEmpty()) continue;
        if (!first) text.Append(GString(", "));
        text.Append(piece);
        first = false;
    }
    out = text;
}

void GrGroupAll::Read(const GAObject& object) {
    Clear();
    GrReadValueArray(GADict(object), "AllValues", [this](GAutoPtr<GrValue> value) { AppendOwned(value); });
}

GAObject GrGroupAll::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "GroupAll", kGADirect);
    GAArray values(doc, kGADirect);
    for (int32_t i = 0; i < fValues.Count(); ++i) values.Append(fValues[i]->Write(doc));
    dict.Put(GName("AllValues"), values);
    return dict;
}
