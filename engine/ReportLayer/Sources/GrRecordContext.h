#pragma once
// The message of a record configuration: a numbered text of the engine's
// string tables, or texts stored per language, and an optional extension
// text that replaces "%Context%". Parsing the English message gives the
// variables every hit must log; "Instances" is always among them.
#include <cstdint>

#include "GADict.h"
#include "GAllocator.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GName.h"
#include "GString.h"
#include "GTable.h"
#include "GrContextParserClient.h"

class GADoc;
class GrRecordConfigStore;
class GrValueGroup;
class GrVariable;

class GrRecordContext : public GFastAllocatable, public GrContextParserClient {
public:
    // Both ids -1.
    explicit GrRecordContext(GrRecordConfigStore* store);
    // The ids, texts and languages of `other` (not its variables).
    GrRecordContext(const GrRecordContext& other, GrRecordConfigStore* store);
    // Read from a persisted dictionary; with a store the dictionary is
    // kept. GAExWrongObjectType when "StringID" is no number.
    GrRecordContext(const GADict& dict, GrRecordConfigStore* store);
    ~GrRecordContext() override;
    GrRecordContext(const GrRecordContext&) = delete;
    GrRecordContext& operator=(const GrRecordContext&) = delete;

    // Enters the variable unless its name is already present.
    void OnVariable(const GName& name, GrVariable* variable) override;
    void OnText(const GString&) override {}
    // The kept dictionary for its own document; otherwise a new indirect
    // dictionary (kept and registered when there is a store).
    virtual GAObject Write(const GADoc& doc);

    // Same string id and extension id.
    bool IsEqual(const GrRecordContext& other) const;
    void SetText(const GBuffer& language, const GString& text);
    GString GetStoredText(const GBuffer& language) const;
    GString GetExtensionText(bool english) const;
    GString GetMessageText(bool english) const;

    const GDict<GName, GrVariable*>& GetVariables();
    const GTable<GName>& GetVariableNames();
    bool HasVariable(const GName& name);
    // Enters a new empty group of each variable's kind under its name; the
    // table owns the groups.
    void CopyVariables(GDict<GName, GrValueGroup*>& out);

    int32_t GetStringID() const { return fStringID; }
    // A new message or extension has its own variables: the ones read from
    // the text before are forgotten.
    void SetStringID(int32_t id);
    int32_t GetExtensionID() const { return fExtensionID; }
    void SetExtensionID(int32_t id);
    const GADict& GetPersisted() const { return fPersisted; }
    void SetPersisted(const GADict& dict) { fPersisted = dict; }
    const GTable<GBuffer>& GetLanguages() const { return fLanguages; }

private:
    void ForgetVariables();

    int32_t fStringID = -1;
    int32_t fExtensionID = -1;
    GADict fPersisted;
    GDict<GName, GrVariable*>* fVariables = nullptr;
    GTable<GName>* fVariableNames = nullptr;
    GDict<GBuffer, GString>* fTexts = nullptr;
    GTable<GBuffer> fLanguages;
    GrRecordConfigStore* fStore;
};
