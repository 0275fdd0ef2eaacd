#pragma once
// One output-intent dictionary of the catalog's "OutputIntents": typed reads
// and writes of its entries. Every change but the subtype is announced with
// signal 315, which carries the intent.
#include <cstdint>

#include "GADict.h"

class GString;

class GOOutputIntent {
public:
    static constexpr int32_t kChangedSignal = 315;

    explicit GOOutputIntent(const GADict& dict);
    GOOutputIntent(const GOOutputIntent&) = delete;
    GOOutputIntent& operator=(const GOOutputIntent&) = delete;

    const GADict& GetDict() const { return fDict; }

    // "S" when it is a name; otherwise empty text and false.
    bool GetSubtype(GString& out) const;
    // Announces nothing.
    void SetSubtype(const GString& subtype);
    // A string's text, or a name's characters as ASCII; otherwise empty and false.
    bool GetOutputCondition(GString& out) const;
    // The text of a string entry; otherwise empty and false.
    bool GetOutputConditionIdentifier(GString& out) const;
    bool GetRegistryName(GString& out) const;
    bool GetInfo(GString& out) const;
    bool HasDestOutputProfile() const;
    bool HasDestOutputProfileRef() const;
    // The entry as stored, the null object when absent.
    void GetDestOutputProfile(GAObject& out) const;
    void GetDestOutputProfileRef(GAObject& out) const;

    void SetOutputCondition(const GString& text);
    void RemoveOutputCondition();
    void SetOutputConditionIdentifier(const GString& text);
    void SetRegistryName(const GString& text);
    void RemoveRegistryName();
    void SetInfo(const GString& text);
    void SetDestOutputProfile(const GAObject& profile);
    void RemoveDestOutputProfile();
    void SetDestOutputProfileRef(const GAObject& reference);
    void RemoveDestOutputProfileRef();

    // Sends signal 315 with this intent.
    void EmitChanged();

private:
    bool GetText(const char* key, GString& out) const;
    void PutText(const char* key, const GString& text);
    void RemoveKey(const char* key);

    GADict fDict;
};
