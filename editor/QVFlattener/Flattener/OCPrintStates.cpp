/*
 * Works out which optional content prints. Load reads the document's default configuration and
 * enters each group once through SetState, which lets the group's own usage entry override the
 * configured state. IsVisible then answers from that table, directly for a group and through
 * IsMembershipVisible for a membership dictionary, which counts its groups as on or off and
 * applies a policy. Before a load the table is empty and groups count as visible.
 */
#include "OCPrintStates.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GException.h"
#include "GName.h"
#include "PDFObjectValues.h"

namespace {

bool NameIs(const GAObject& object, const char* text) { return IsNameObject(object) && GAName(object).Equals(text); }

// The name under dictionary `outer`'s entry `inner` of `dict`, when both are
// of their types.
GAObject NestedName(const GADict& dict, const char* outer, const char* inner) {
    const GAObject sub = ValueOf(dict, outer);
    if (!IsDictObject(sub)) return GAObject();
    const GAObject name = ValueOf(GADict(sub), inner);
    return IsNameObject(name) ? name : GAObject();
}

enum BaseState { kBaseOn, kBaseOff };

}  // namespace

// Builds the table in two passes that rely on SetState keeping the first entry of a group: the
// exceptions go in first, then the full list fills in the rest with the base state. With base OFF,
// ON = [A] and OCGs = [A, B], A is entered as visible, its second entry is ignored, and B is
// entered as hidden.
void OCPrintStates::Load(const GADoc& document) {
    fStates.clear();
    try {
        GADict catalog;
        document.GetCatalog(catalog);
        const GAObject properties = ValueOf(catalog, "OCProperties");
        if (!IsDictObject(properties)) return;
        const GADict ocProperties(properties);
        const GAObject groups = ValueOf(ocProperties, "OCGs");
        const GAObject configuration = ValueOf(ocProperties, "D");
        if (!IsArrayObject(groups) || !IsDictObject(configuration)) return;
        const GADict defaults(configuration);
        // "Unchanged" and unknown names start from ON, as a reader opening
        // the document does.
        const BaseState base = NameIs(ValueOf(defaults, "BaseState"), "OFF") ? kBaseOff : kBaseOn;
        // The array that departs from the base state; the other one
        // repeats it.
        const GAObject exceptions = ValueOf(defaults, base == kBaseOff ? "ON" : "OFF");
        // A missing exceptions array is normal: all groups then start from the base state.
        if (IsArrayObject(exceptions)) {
            const GAArray list(exceptions);
            for (int32_t i = 0; i < list.GetCount(); ++i) {
                GAObject group;
                list.Get(group, i);
                if (IsDictObject(group)) SetState(GADict(group), base == kBaseOff);
            }
        }
        // Must follow the exceptions, or the base state would claim their groups first.
        const GAArray all(groups);
        for (int32_t i = 0; i < all.GetCount(); ++i) {
            GAObject group;
            all.Get(group, i);
            if (IsDictObject(group)) SetState(GADict(group), base == kBaseOn);
        }
    } catch (const GException&) {
        // What was entered stays.
    }
}

// The print state wins over the view state, and either wins over defaultVisible. Any name but
// "OFF" means visible, so a group that is off by default but has PrintState "ON" prints.
void OCPrintStates::SetState(const GADict& group, bool defaultVisible) {
    if (!group.IsValid() || fStates.count(group.GetObjectImp())) return;
    bool visible = defaultVisible;
    const GAObject usage = ValueOf(group, "Usage");
    if (IsDictObject(usage)) {
        const GADict usageDict(usage);
        const GAObject print = NestedName(usageDict, "Print", "PrintState");
        const GAObject view = NestedName(usageDict, "View", "ViewState");
        if (IsNameObject(print))
            visible = !GAName(print).Equals("OFF");
        else if (IsNameObject(view))
            visible = !GAName(view).Equals("OFF");
    }
    fStates[group.GetObjectImp()] = visible;
}

bool OCPrintStates::IsVisible(const GADict& dictionary) const {
    try {
        const GAObject type = ValueOf(dictionary, "Type");
        if (NameIs(type, "OCMD")) return IsMembershipVisible(dictionary);
        if (NameIs(type, "OCG")) {
            // Found by object identity, not by content: an equal dictionary that is another object
            // is not in the table and counts as visible.
            const auto found = fStates.find(dictionary.GetObjectImp());
            return found == fStates.end() || found->second;
        }
    } catch (const GException&) {
    }
    return true;
}

// One group on and one off gives on = 1, off = 1: visible under "AnyOff" and under the default,
// hidden under "AllOn" and "AllOff". A missing or unknown policy falls through to the default,
// which wants at least one group on.
bool OCPrintStates::IsMembershipVisible(const GADict& membership) const {
    int32_t on = 0, off = 0;
    try {
        const GAObject groups = ValueOf(membership, "OCGs");
        if (!membership.Has(GName("OCGs"))) return true;
        auto count = [&](const GAObject& group) {
            // Entries that are no dictionary, or are not in the table, count as on.
            const auto found = IsDictObject(group) ? fStates.find(group.GetObjectImp()) : fStates.end();
            if (found == fStates.end() || found->second)
                ++on;
            else
                ++off;
        };
        if (IsArrayObject(groups)) {
            const GAArray list(groups);
            for (int32_t i = 0; i < list.GetCount(); ++i) {
                GAObject group;
                list.Get(group, i);
                count(group);
            }
        } else if (IsDictObject(groups)) {
            count(groups);
        } else {
            return true;
        }
        const GAObject policy = ValueOf(membership, "P");
        if (NameIs(policy, "AllOn")) return off == 0;
        if (NameIs(policy, "AnyOff")) return off > 0;
        if (NameIs(policy, "AllOff")) return on == 0;
    } catch (const GException&) {
        return true;
    }
    return on > 0;
}
