#pragma once
// One line of a preflight report: every object entry of one record
// configuration that agrees on the one-value variables of its message. The
// text is the message with each variable replaced by its group's summary,
// followed by the occurrences.
#include <cstdint>

#include "GAllocator.h"
#include "GDict.h"
#include "GName.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"
#include "GrContextParserClient.h"

class GRangeSet;
class GrRecordConfiguration;
class GrRecordObject;
class GrReportItemString;
class GrValue;
class GrValueGroup;
class GrVariable;

class GrReportItem : public GrContextParserClient, public GFastAllocatable {
public:
    // Value status of GetValueStatus and GetTypedValue.
    enum ValueStatus : int32_t { kNoValue = 0, kHasValue = 1, kEmptyString = 2, kOtherKind = 3 };

    // One empty group per variable of the message; the constants that have
    // a group are added to it (page -1).
    GrReportItem(GrRecordConfiguration& configuration, const GRectBase<double>& firstObjectBox);
    GrReportItem(const GrReportItem&) = delete;
    GrReportItem& operator=(const GrReportItem&) = delete;
    ~GrReportItem() override;

    // False when a one-value group already holds another value of a
    // variable the entry has.
    bool CanAddEntry(const GrRecordObject& entry, int32_t page) const;
    // Keeps a copy of the entry and adds its values to the groups.
    void AddEntry(const GrRecordObject& entry, int32_t page);
    bool TryAddEntry(const GrRecordObject& entry, int32_t page);

    // Appends the whole item's text and, unless the message names
    // "Instances", a space and the occurrences.
    void GetText(GString& out);
    // Appends the message with the variables replaced: by the entry's own
    // values (entry 0 or more) or by the groups (entry -1).
    void BuildText(GString& out, int32_t entry);
    // Gives `target` the groups the message needs (the entry's own values
    // as one-value groups) and a copy of the context.
    void MakeReportItemString(GrReportItemString& target, int32_t entry);
    void MakeReportItemStringWithInstances(GrReportItemString& target);

    // The configuration's constant of the name, else the entry's value,
    // else null (also for an entry index outside the entries).
    const GrValue* GetValue(int32_t entry, const GName& name) const;
    const GrValue* GetValueStatus(int32_t entry, const GName& name, int32_t& status) const;
    const GrValue* GetTypedValue(int32_t entry, const GName& name, int32_t kind, int32_t& status) const;
    // False when the item has no "Instances" group.
    bool GetOccurrences(GRangeSet& pages, int32_t& count) const;
    int32_t GetCategory() const;
    // The "ActionID" constant truncated; 0 without one.
    int32_t GetActionID() const;
    bool GetAllowSignOff() const;

    GrRecordConfiguration& GetConfiguration() const { return fConfiguration; }
    const GRectBase<double>& GetFirstObjectBox() const { return fFirstObjectBox; }
    int32_t GetEntryCount() const { return fEntries.Count(); }
    const GrRecordObject& GetEntry(int32_t index) const { return *fEntries[index]; }
    int32_t GetEntryPage(int32_t index) const { return fPages[index]; }
    // Null when the message has no variable of the name.
    const GrValueGroup* GetGroup(const GName& name) const;

    void OnVariable(const GName& name, GrVariable* variable) override;
    void OnText(const GString& text) override;

private:
    // Runs the context parser over the message with this item as receiver.
    void Walk();
    void ValueText(const GName& name, GString& out) const;

    GrRecordConfiguration& fConfiguration;
    GRectBase<double> fFirstObjectBox;
    GDict<GName, GrValueGroup*> fGroups;  // owned
    GString* fOutput = nullptr;
    GrReportItemString* fTarget = nullptr;
    bool fInstances = false;
    GTable<GrRecordObject*> fEntries;  // owned
    GTable<int32_t> fPages;
    int32_t fCurrent = -1;
};
