/*
 * Holds a message context with value groups keyed by variable name, and builds the text by walking
 * the message again on each request. GetText lends the caller's string to the object through
 * fOutput; the parser then calls back into OnText and OnVariable, which append to it as the walk
 * goes on. Write and Read carry the same pair to and from a dictionary. The table owns its groups
 * through raw pointers, so whatever is put in must be a group nobody else deletes.
 */
#include "GrReportItemString.h"

#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GrContextParser.h"
#include "GrFactory.h"
#include "GrRecordContext.h"
#include "GrValueGroup.h"
#include "GrVariable.h"

GrReportItemString::GrReportItemString() : fGroups(7) {}

GrReportItemString::GrReportItemString(const GrReportItemString& other)
    : GrContextParserClient(), GFastAllocatable(), fGroups(7) {
    if (other.fContext.Get()) fContext = GAutoPtr<GrRecordContext>(new GrRecordContext(*other.fContext, nullptr));
    for (int32_t i = other.fGroups.FirstEntry(); i >= 0; i = other.fGroups.NextEntry(i))
        fGroups.Set(other.fGroups.KeyAt(i), other.fGroups.ValueAt(i)->Clone().Release());
}

GrReportItemString::~GrReportItemString() { Clear(); }

void GrReportItemString::Clear() {
    for (int32_t i = fGroups.FirstEntry(); i >= 0; i = fGroups.NextEntry(i)) delete fGroups.ValueAt(i);
    fGroups.RemoveAll();
}

void GrReportItemString::SetContext(GAutoPtr<GrRecordContext> context) { fContext = context; }

void GrReportItemString::AddGroup(const GName& name, GAutoPtr<GrValueGroup> group) {
    if (!group.Get() || fGroups.Contains(name)) return;
    // Clear deletes what the table holds, so a borrowed group is cloned before it goes in.
    if (!group.Owns()) group = group->Clone();
    fGroups.Set(name, group.Release());
}

const GrValueGroup* GrReportItemString::GetGroup(const GName& name) const {
    GrValueGroup* group = nullptr;
    fGroups.Get(name, group);
    return group;
}

void GrReportItemString::GetText(GString& out) const {
    if (!fContext.Get()) return;
    // The parser reports to this object; the text goes to `out` only for
    // the length of the walk.
    GrReportItemString& self = const_cast<GrReportItemString&>(*this);
    GString* previous = self.fOutput;
    self.fOutput = &out;
    try {
        GrContextParser::Parse(fContext->GetMessageText(false), self);
    } catch (...) {
        // A throw must not leave fOutput pointing at a string the caller may destroy.
        self.fOutput = previous;
        throw;
    }
    self.fOutput = previous;
}

void GrReportItemString::OnVariable(const GName& name, GrVariable* variable) {
    // The variable is handed over with the call, so it is deleted before the early return could
    // leak it; the text depends on the name alone.
    delete variable;
    const GrValueGroup* group = GetGroup(name);
    if (!group || !fOutput) return;
    GString text;
    group->ToText(text);
    *fOutput += text;
}

void GrReportItemString::OnText(const GString& text) {
    if (fOutput) *fOutput += text;
}

void GrReportItemString::Write(const GADoc& doc, GADict& dict) const {
    // A string made empty writes an empty context, so that it reads back.
    if (fContext.Get()) {
        dict.Put(GName("Context"), fContext->Write(doc));
    } else {
        GrRecordContext empty(nullptr);
        dict.Put(GName("Context"), empty.Write(doc));
    }
    const GADict groups(doc, kGADirect);
    for (int32_t i = fGroups.FirstEntry(); i >= 0; i = fGroups.NextEntry(i))
        groups.Put(fGroups.KeyAt(i), fGroups.ValueAt(i)->Write(doc));
    dict.Put(GName("VariableGroups"), groups);
}

void GrReportItemString::Read(const GADict& dict) {
    GAObject context;
    dict.Get(context, GName("Context"));
    GAObject groups;
    dict.Get(groups, GName("VariableGroups"));
    if (context.GetType() != kGADict || groups.GetType() != kGADict) throw GAExWrongObjectType();
    GAutoPtr<GrRecordContext> read(new GrRecordContext(GADict(context), nullptr));
    // Groups are collected aside, so one that fails to read leaves the old context and groups as
    // they were.
    GDict<GName, GrValueGroup*> made(7);
    try {
        GADictIterator it{GADict(groups)};
        GName key("Instances");
        GAObject value;
        while (it.Next(key, value)) {
            GAutoPtr<GrValueGroup> group = GrFactory::GetInstance().ReadGroup(value);
            GrValueGroup* previous = nullptr;
            // For a key met twice the later group wins; without the delete the earlier one would
            // leak.
            if (made.Get(key, previous)) delete previous;
            made.Set(key, group.Release());
        }
    } catch (...) {
        for (int32_t i = made.FirstEntry(); i >= 0; i = made.NextEntry(i)) delete made.ValueAt(i);
        throw;
    }
    // Emptying first means the swap leaves made with no groups to delete.
    Clear();
    fGroups.Swap(made);
    fContext = read;
}
