/*
 * Gathers record entries that share one configuration into a single report item and turns them
 * into text or into a string object. Value groups, keyed by variable name, collect the
 * configuration's own values and then those of each entry added. Both kinds of output walk the
 * context's message, whose parser calls back OnVariable and OnText. The fields fOutput, fTarget
 * and fCurrent tell these callbacks where to write and which entry to prefer, and fInstances tells
 * the caller whether the message named the instances itself.
 */
#include "GrReportItem.h"

#include <cmath>

#include "GRangeSet.h"
#include "GrAllowSignOff.h"
#include "GrContextParser.h"
#include "GrGroupInstances.h"
#include "GrGroupOne.h"
#include "GrObjectID.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportItemString.h"
#include "GrValue.h"
#include "GrValueGroup.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "GrValueSupport.h"
#include "GrVariable.h"

namespace {

const GName& GrReportItemInstancesName() {
    static const GName name("Instances");
    return name;
}

// Restores what a text build set, also when the walk throws.
class GrReportItemBuildScope {
public:
    // Keeps references to the item's three fields beside their old values, so a build started
    // inside another one hands the outer build its target back.
    GrReportItemBuildScope(GString*& output, GrReportItemString*& target, int32_t& current)
        : fOutput(output), fTarget(target), fCurrent(current), fSavedOutput(output), fSavedTarget(target),
          fSavedCurrent(current) {}
    ~GrReportItemBuildScope() {
        fOutput = fSavedOutput;
        fTarget = fSavedTarget;
        fCurrent = fSavedCurrent;
    }
    GrReportItemBuildScope(const GrReportItemBuildScope&) = delete;
    GrReportItemBuildScope& operator=(const GrReportItemBuildScope&) = delete;

private:
    GString*& fOutput;
    GrReportItemString*& fTarget;
    int32_t& fCurrent;
    GString* fSavedOutput;
    GrReportItemString* fSavedTarget;
    int32_t fSavedCurrent;
};

}  // namespace

GrReportItem::GrReportItem(GrRecordConfiguration& configuration, const GRectBase<double>& firstObjectBox)
    : fConfiguration(configuration), fFirstObjectBox(firstObjectBox), fGroups(7) {
    try {
        // Without a context there are no groups, and the values below then find nowhere to go.
        if (GrRecordContext* context = configuration.GetContext()) context->CopyVariables(fGroups);
        // The configuration's own values (its constants, then the values of
        // the run for the names no constant gives) stand for every entry.
        GrRecordConstants* constants = configuration.GetConstants();
        for (GrRecordConstants* own : {constants, configuration.GetPendingValues()}) {
            if (!own) continue;
            const GTable<GName>& names = own->GetNames();
            for (int32_t i = 0; i < names.Count(); ++i) {
                // A constant hides a run value of the same name: with constant A = 1 and run value
                // A = 2, the group receives only 1. GetValue keeps the same precedence.
                if (own != constants && constants && constants->Get(names[i])) continue;
                GrValueGroup* group = nullptr;
                const GrValue* value = own->Get(names[i]);
                // The -1 takes the place of a page, since these values belong to no entry.
                if (value && fGroups.Get(names[i], group)) group->Add(*value, -1);
            }
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the groups made
        // so far must be deleted here.
        for (int32_t i = fGroups.FirstEntry(); i >= 0; i = fGroups.NextEntry(i)) delete fGroups.ValueAt(i);
        throw;
    }
}

GrReportItem::~GrReportItem() {
    // The groups refer to the entries' values: they go first.
    for (int32_t i = fGroups.FirstEntry(); i >= 0; i = fGroups.NextEntry(i)) delete fGroups.ValueAt(i);
    for (int32_t i = 0; i < fEntries.Count(); ++i) delete fEntries[i];
}

// Changes nothing, so a refused entry leaves the item as it was. One refusing group is enough to
// reject the entry; values whose name has no group are ignored.
bool GrReportItem::CanAddEntry(const GrRecordObject& entry, int32_t page) const {
    const GDict<GName, GrValue*>& values = entry.GetValues();
    for (int32_t i = values.FirstEntry(); i >= 0; i = values.NextEntry(i)) {
        GrValueGroup* group = nullptr;
        if (fGroups.Get(values.KeyAt(i), group) && !group->CanAdd(*values.ValueAt(i), page)) return false;
    }
    return true;
}

// Does not ask the groups first; TryAddEntry does. The entry is copied because the groups refer to
// the values they are given, which must therefore live as long as the item and not merely as long
// as the caller's entry.
void GrReportItem::AddEntry(const GrRecordObject& entry, int32_t page) {
    GrRecordObject* copy = new GrRecordObject(entry);
    try {
        fEntries.Append(copy);
    } catch (...) {
        // Until the append succeeds nothing else owns the copy.
        delete copy;
        throw;
    }
    // Appended in step with fEntries, so the same index finds an entry and its page.
    fPages.Append(page);
    const GDict<GName, GrValue*>& values = copy->GetValues();
    for (int32_t i = values.FirstEntry(); i >= 0; i = values.NextEntry(i)) {
        GrValueGroup* group = nullptr;
        if (fGroups.Get(values.KeyAt(i), group)) group->Add(*values.ValueAt(i), page);
    }
}

bool GrReportItem::TryAddEntry(const GrRecordObject& entry, int32_t page) {
    if (!CanAddEntry(entry, page)) return false;
    AddEntry(entry, page);
    return true;
}

void GrReportItem::Walk() {
    GrRecordContext* context = fConfiguration.GetContext();
    // Without a context no callback comes: the output gets nothing and fInstances keeps its value.
    if (context) GrContextParser::Parse(context->GetMessageText(false), *this);
}

void GrReportItem::GetText(GString& out) {
    // Must be cleared before the walk, as OnVariable only ever sets it. If the message names
    // "Instances", its text is already in place and is not appended a second time below.
    fInstances = false;
    // Entry -1 selects no single entry, so the variables show their groups' text.
    BuildText(out, -1);
    if (fInstances) return;
    out += GString(" ");
    if (const GrValueGroup* instances = GetGroup(GrReportItemInstancesName())) {
        GString text;
        instances->ToText(text);
        out += text;
    }
}

// Appends to `out` without emptying it. An `entry` outside the table is allowed and means the
// groups are used throughout.
void GrReportItem::BuildText(GString& out, int32_t entry) {
    GrReportItemBuildScope scope(fOutput, fTarget, fCurrent);
    fOutput = &out;
    fTarget = nullptr;
    fCurrent = entry;
    Walk();
}

void GrReportItem::MakeReportItemString(GrReportItemString& target, int32_t entry) {
    {
        // The inner block ends the scope as soon as the walk is done. With fOutput null, OnText
        // drops the literal text and only the variables reach the target; the wording travels with
        // the context copied below.
        GrReportItemBuildScope scope(fOutput, fTarget, fCurrent);
        fOutput = nullptr;
        fTarget = &target;
        fCurrent = entry;
        Walk();
    }
    if (GrRecordContext* context = fConfiguration.GetContext())
        target.SetContext(GAutoPtr<GrRecordContext>(new GrRecordContext(*context, nullptr)));
}

void GrReportItem::MakeReportItemStringWithInstances(GrReportItemString& target) {
    fInstances = false;
    MakeReportItemString(target, -1);
    // A message that names "Instances" has already put that group into the target during the walk.
    if (fInstances) return;
    if (const GrValueGroup* instances = GetGroup(GrReportItemInstancesName()))
        target.AddGroup(GrReportItemInstancesName(), instances->Clone());
}

// Looks at the current entry first, then at the group, then falls back to the missing-value text.
// If entry 2 is current but has no value for a name, the reader sees the group's text for it,
// which can cover other entries.
void GrReportItem::ValueText(const GName& name, GString& out) const {
    if (fCurrent >= 0 && fCurrent < fEntries.Count()) {
        if (const GrValue* value = fEntries[fCurrent]->GetValue(name)) {
            GrValueSupport::ValueToText(*value, out, -1);
            return;
        }
    }
    if (const GrValueGroup* group = GetGroup(name)) {
        group->ToText(out);
    } else {
        out = GString(GrValueGroup::kMissingValue);
    }
}

void GrReportItem::OnVariable(const GName& name, GrVariable* variable) {
    // The callback takes ownership of the variable; only its name is needed here.
    delete variable;
    if (fOutput) {
        GString text;
        ValueText(name, text);
        *fOutput += text;
    } else if (fTarget) {
        const GrValue* own =
            fCurrent >= 0 && fCurrent < fEntries.Count() ? fEntries[fCurrent]->GetValue(name) : nullptr;
        // The entry's single value is wrapped in a group because the target accepts only groups.
        // The clone is handed over, since the local group ends with this block.
        if (own) {
            GrGroupOne one;
            one.Add(*own, -1);
            fTarget->AddGroup(name, one.Clone());
        } else if (const GrValueGroup* group = GetGroup(name)) {
            fTarget->AddGroup(name, group->Clone());
        } else {
            // An empty group still gives the name a place in the target.
            fTarget->AddGroup(name, GAutoPtr<GrValueGroup>(new GrGroupOne()));
        }
    }
    // Set even when no value was found, and left alone by the build scope, so that callers can
    // read it after the walk.
    if (name == GrReportItemInstancesName()) fInstances = true;
}

void GrReportItem::OnText(const GString& text) {
    if (fOutput) *fOutput += text;
}

const GrValueGroup* GrReportItem::GetGroup(const GName& name) const {
    GrValueGroup* group = nullptr;
    fGroups.Get(name, group);
    return group;
}

// The configuration's values win over the entry's, the reverse of ValueText. They are also tried
// before the index is checked: with a constant A = 5, asking for A in entry -1 yields 5, while a
// name only entries hold yields null.
const GrValue* GrReportItem::GetValue(int32_t entry, const GName& name) const {
    if (GrRecordConstants* constants = fConfiguration.GetConstants()) {
        if (const GrValue* constant = constants->Get(name)) return constant;
    }
    if (const GrValue* run = fConfiguration.GetPendingValue(name)) return run;
    if (entry < 0 || entry >= fEntries.Count()) return nullptr;
    return fEntries[entry]->GetValue(name);
}

// An empty string is still returned as a value; only the status sets it apart. Null comes back
// with kNoValue alone.
const GrValue* GrReportItem::GetValueStatus(int32_t entry, const GName& name, int32_t& status) const {
    const GrValue* value = GetValue(entry, name);
    if (!value) {
        status = kNoValue;
    } else if (value->GetKind() == GrValue::kString && static_cast<const GrValueString*>(value)->GetText().IsEmpty()) {
        status = kEmptyString;
    } else {
        status = kHasValue;
    }
    return value;
}

const GrValue* GrReportItem::GetTypedValue(int32_t entry, const GName& name, int32_t kind, int32_t& status) const {
    const GrValue* value = GetValueStatus(entry, name, status);
    // The value is returned even when its kind differs, so check the status before casting. An
    // empty string keeps kEmptyString whatever kind was asked for.
    if (status == kHasValue && value->GetKind() != kind) status = kOtherKind;
    return value;
}

bool GrReportItem::GetOccurrences(GRangeSet& pages, int32_t& count) const {
    const GrValueGroup* group = GetGroup(GrReportItemInstancesName());
    const GrGroupInstances* instances = dynamic_cast<const GrGroupInstances*>(group);
    // The cast yields null both for a missing group and for one of another type; `pages` and
    // `count` are then left untouched.
    if (!instances) return false;
    instances->GetOccurrences(pages, count);
    return true;
}

int32_t GrReportItem::GetCategory() const { return fConfiguration.GetCategory(); }

int32_t GrReportItem::GetActionID() const {
    const GrRecordConstants* constants = fConfiguration.GetConstants();
    const GrValue* value = constants ? constants->Get(GName("ActionID")) : nullptr;
    // The kind is checked before the static cast below, which does no checking itself.
    if (!value || value->GetKind() != GrValue::kNumber) return 0;
    const double number = static_cast<const GrValueNumber*>(value)->GetValue();
    // Converting a double outside the int32_t range is undefined, so such numbers give 0. The
    // negated test also catches NaN, for which every comparison is false. The fraction is cut off:
    // 3.9 gives 3.
    if (!(std::fabs(number) < 2147483648.0)) return 0;
    return static_cast<int32_t>(number);
}

bool GrReportItem::GetAllowSignOff() const {
    const GrAllowSignOff* signOff = fConfiguration.GetAllowSignOff();
    // A configuration without a sign-off object counts as not allowing it.
    return signOff && signOff->GetAllow();
}
