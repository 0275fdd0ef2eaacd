#include "GOOutputIntent.h"

#include "GADoc.h"
#include "GAName.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GSignal.h"
#include "GString.h"
#include "GASCIIEncoding.h"

GOOutputIntent::GOOutputIntent(const GADict& dict) : fDict(dict) {}

bool GOOutputIntent::GetSubtype(GString& out) const {
    GAObject value;
    fDict.Get(value, GName("S"));
    if (value.GetType() != kGAName) {
        out.Clear();
        return false;
    }
    GBuffer bytes;
    GAName(value).GetString(bytes);
    out = GString(bytes, GASCIIEncoding::Instance());
    return true;
}

void GOOutputIntent::SetSubtype(const GString& subtype) {
    const GBuffer bytes = subtype.Converted(GASCIIEncoding::Instance());
    fDict.Put(GName("S"), GAName(fDict.GetDoc(), bytes, kGADirect));
}

bool GOOutputIntent::GetText(const char* key, GString& out) const {
    GAObject value;
    fDict.Get(value, GName(key));
    if (value.GetType() != kGAString) {
        out.Clear();
        return false;
    }
    GAString(value).GetText(out);
    return true;
}

bool GOOutputIntent::GetOutputCondition(GString& out) const {
    GAObject value;
    fDict.Get(value, GName("OutputCondition"));
    if (value.GetType() == kGAName) {
        GBuffer bytes;
        GAName(value).GetString(bytes);
        out = GString(bytes, GASCIIEncoding::Instance());
        return true;
    }
    return GetText("OutputCondition", out);
}

bool GOOutputIntent::GetOutputConditionIdentifier(GString& out) const {
    return GetText("OutputConditionIdentifier", out);
}

bool GOOutputIntent::GetRegistryName(GString& out) const { return GetText("RegistryName", out); }

bool GOOutputIntent::GetInfo(GString& out) const { return GetText("Info", out); }

bool GOOutputIntent::HasDestOutputProfile() const { return fDict.Has(GName("DestOutputProfile")); }

bool GOOutputIntent::HasDestOutputProfileRef() const { return fDict.Has(GName("DestOutputProfileRef")); }

void GOOutputIntent::GetDestOutputProfile(GAObject& out) const { fDict.Get(out, GName("DestOutputProfile")); }

void GOOutputIntent::GetDestOutputProfileRef(GAObject& out) const { fDict.Get(out, GName("DestOutputProfileRef")); }

void GOOutputIntent::PutText(const char* key, const GString& text) {
    fDict.Put(GName(key), GAString(fDict.GetDoc(), text, kGADirect));
    EmitChanged();
}

void GOOutputIntent::RemoveKey(const char* key) {
    fDict.Remove(GName(key));
    EmitChanged();
}

void GOOutputIntent::SetOutputCondition(const GString& text) { PutText("OutputCondition", text); }

void GOOutputIntent::RemoveOutputCondition() { RemoveKey("OutputCondition"); }

void GOOutputIntent::SetOutputConditionIdentifier(const GString& text) { PutText("OutputConditionIdentifier", text); }

void GOOutputIntent::SetRegistryName(const GString& text) { PutText("RegistryName", text); }

void GOOutputIntent::RemoveRegistryName() { RemoveKey("RegistryName"); }

void GOOutputIntent::SetInfo(const GString& text) { PutText("Info", text); }

void GOOutputIntent::SetDestOutputProfile(const GAObject& profile) {
    fDict.Put(GName("DestOutputProfile"), profile);
    EmitChanged();
}

void GOOutputIntent::RemoveDestOutputProfile() { RemoveKey("DestOutputProfile"); }

void GOOutputIntent::SetDestOutputProfileRef(const GAObject& reference) {
    fDict.Put(GName("DestOutputProfileRef"), reference);
    EmitChanged();
}

void GOOutputIntent::RemoveDestOutputProfileRef() { RemoveKey("DestOutputProfileRef"); }

void GOOutputIntent::EmitChanged() {
    GOOutputIntent* self = this;
    GSignal<GOOutputIntent*>::Get(kChangedSignal)->Send(self);
}
