#pragma once
// The text of a report item in a form that can be stored: a copy of the
// message context and, per variable the message shows, the group whose
// text stands in for it. The text is built when it is asked for.
#include "GAObject.h"
#include "GAllocator.h"
#include "GAutoPtr.h"
#include "GDict.h"
#include "GName.h"
#include "GString.h"
#include "GrContextParserClient.h"

class GADict;
class GADoc;
class GrRecordContext;
class GrValueGroup;
class GrVariable;

class GrReportItemString : public GrContextParserClient, public GFastAllocatable {
public:
    // No context, no groups.
    GrReportItemString();
    // A copy of the context and clones of the groups.
    GrReportItemString(const GrReportItemString& other);
    GrReportItemString& operator=(const GrReportItemString&) = delete;
    ~GrReportItemString() override;

    // Takes the context over (deleted with this one when owned).
    void SetContext(GAutoPtr<GrRecordContext> context);
    const GrRecordContext* GetContext() const { return fContext.Get(); }
    // Keeps the group under the name unless one is held there already; a
    // group not kept is dropped.
    void AddGroup(const GName& name, GAutoPtr<GrValueGroup> group);
    // Null when no group is held under the name.
    const GrValueGroup* GetGroup(const GName& name) const;
    // Appends the context's message with each variable replaced by its
    // group's text (nothing for a variable without group).
    void GetText(GString& out) const;

    // The persisted form: "Context" and "VariableGroups" into `dict`.
    void Write(const GADoc& doc, GADict& dict) const;
    // Replaces context and groups; GAExWrongObjectType when "Context" or
    // "VariableGroups" is not a dictionary.
    void Read(const GADict& dict);

    void OnVariable(const GName& name, GrVariable* variable) override;
    void OnText(const GString& text) override;

private:
    void Clear();

    GString* fOutput = nullptr;
    GAutoPtr<GrRecordContext> fContext;
    GDict<GName, GrValueGroup*> fGroups;  // owned
};
