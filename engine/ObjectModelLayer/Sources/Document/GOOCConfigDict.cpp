/*
 * Reads and edits one optional-content configuration. Group states are not cached: they are worked
 * out from "BaseState", "ON" and "OFF" in the dictionary at each call. The order tree is held in
 * memory instead: ReadOrder parses "Order" into child nodes, and changes to those nodes reach the
 * PDF when WriteOrder rebuilds the array. AddGroup and Commit are passed on to the implementation
 * object obtained from the factory.
 */
#include "GOOCConfigDict.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAString.h"
#include "GName.h"
#include "GOOCConfigDictImp.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"
#include "GOOCUsageApplication.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"

GOOCConfigDict::GOOCConfigDict(GOOCProperties* owner, const GADict& dict) : fOwner(owner), fDict(dict) {
    GAutoPtr<GOOCConfigDictImp> imp = GOObjectFactory::GetObjectImpFactory()->MakeOCConfigDictImp(this);
    // Ownership is asked for before Release gives the pointer up; the flag later decides whether
    // fImp is deleted here.
    fOwnsImp = imp.Owns();
    fImp = imp.Release();
    try {
        GAObject as;
        fDict.Get(as, GName("AS"));
        if (as.GetType() == kGAArray) {
            const GAArray array(as);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GADict entry;
                array.GetDict(entry, i);
                fUsage.Append(new GOOCUsageApplication(this, entry));
            }
        }
        ReadOrder();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the usage
        // applications and the implementation object are freed here.
        for (int32_t i = fUsage.Count() - 1; i >= 0; --i) delete fUsage[i];
        if (fOwnsImp) delete fImp;
        throw;
    }
}

GOOCConfigDict::~GOOCConfigDict() {
    for (int32_t i = fUsage.Count() - 1; i >= 0; --i) delete fUsage[i];
    fUsage.RemoveAll();
    if (fOwnsImp) delete fImp;
    fImp = nullptr;
    DeleteChildren();
}

int32_t GOOCConfigDict::GetBaseState() const {
    // An absent entry means on, and so does a name other than the two tested below.
    if (!fDict.Has(GName("BaseState"))) return kOn;
    GAName state;
    fDict.GetName(state, GName("BaseState"));
    if (state.Equals("OFF")) return kOff;
    if (state.Equals("Unchanged")) return kUnchanged;
    return kOn;
}

void GOOCConfigDict::GetOnGroups(GTable<GOOCGroup*>& out) const {
    GAObject on;
    fDict.Get(on, GName("ON"));
    fOwner->GetGroupsOfArray(out, on);
}

void GOOCConfigDict::GetOffGroups(GTable<GOOCGroup*>& out) const {
    GAObject off;
    fDict.Get(off, GName("OFF"));
    fOwner->GetGroupsOfArray(out, off);
}

bool GOOCConfigDict::ListedIn(const char* key, const GOOCGroup* group) const {
    GAObject value;
    fDict.Get(value, GName(key));
    if (value.GetType() != kGAArray) return false;
    const GAArray array(value);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        if (element.IsSameObject(group->GetDict())) return true;
    }
    return false;
}

bool GOOCConfigDict::IsGroupOn(const GOOCGroup* group) const {
    if (GetBaseState() == kOn) return !ListedIn("OFF", group);
    return ListedIn("ON", group);
}

// Gives each group the starting state, then flips those in the opposite list. With base ON and one
// of three groups in "OFF", two come out on and one off; "ON" is not read then.
void GOOCConfigDict::GetGroupStates(GOOCStateTable& out) const {
    out.RemoveAll();
    const bool startOn = GetBaseState() != kOff;
    GTable<GOOCGroup*> groups;
    fOwner->GetGroups(groups);
    for (int32_t i = 0; i < groups.Count(); ++i) out.Set(groups[i], startOn);
    GTable<GOOCGroup*> listed;
    if (startOn) {
        GetOffGroups(listed);
    } else {
        GetOnGroups(listed);
    }
    for (int32_t i = 0; i < listed.Count(); ++i) {
        if (listed[i]) out.Set(listed[i], !startOn);
    }
}

void GOOCConfigDict::SetGroupState(GOOCGroup* group, bool on) {
    // Read first, so that a "BaseState" that is no name raises before the group or the lists are
    // changed.
    const int32_t base = GetBaseState();
    group->StateChanged(on);
    const GADict& groupDict = group->GetDict();
    const char* const removeFrom = on ? "OFF" : "ON";
    const char* const addTo = on ? "ON" : "OFF";
    GAObject list;
    fDict.Get(list, GName(removeFrom));
    if (list.GetType() == kGAArray) GAArray(list).Remove(groupDict);
    // The base state needs no entry: with base ON, turning a group on only takes it out of "OFF",
    // while turning it off also lists it there. With base Unchanged both states are written down.
    if ((on && base == kOn) || (!on && base == kOff)) return;
    fDict.Get(list, GName(addTo));
    if (list.GetType() != kGAArray) {
        list = GAArray(fDict.GetDoc(), kGAIndirect);
        fDict.Put(GName(addTo), list);
    }
    const GAArray array(list);
    // Taken out before it is appended, so that repeating the call does not list the group twice.
    array.Remove(groupDict);
    array.Append(groupDict);
}

GString GOOCConfigDict::GetName() const {
    GAObject name;
    fDict.Get(name, GName("Name"));
    GString text;
    if (name.GetType() == kGAString) GAString(name).GetText(text);
    return text;
}

void GOOCConfigDict::SetName(const GString& name) {
    fDict.Put(GName("Name"), GAString(fDict.GetDoc(), name, kGADirect));
}

void GOOCConfigDict::GetOrderObject(GAObject& out) const { fDict.Get(out, GName("Order")); }

void GOOCConfigDict::ReadOrder() {
    // The old children and label go first, so a repeated call rebuilds the tree instead of adding
    // to it, and a missing "Order" leaves it empty.
    DeleteChildren();
    SetLabel(GString());
    GAObject order;
    fDict.Get(order, GName("Order"));
    if (order.GetType() != kGAArray) return;
    GTable<const void*> path;
    int32_t nodes = 0;
    ParseOrder(this, GAArray(order), 0, path, nodes);
}

void GOOCConfigDict::ParseOrder(GOOCOrderNode* node, const GAArray& array, int32_t depth, GTable<const void*>& path,
                                int32_t& nodes) {
    // The path holds just the arrays from the root down to this one, and the entry is taken off
    // again at the end. An array used in two sibling branches is thus read twice, while one nested
    // in itself is skipped. The root array has depth 0, so arrays down to depth 63 are read.
    path.Append(array.GetObjectImp());
    int32_t start = 0;
    GAObject first;
    array.Get(first, 0);
    // A string is a label only in first place; later strings are counted but otherwise ignored.
    if (first.GetType() == kGAString) {
        GString label;
        GAString(first).GetText(label);
        node->SetLabel(label);
        start = 1;
    }
    for (int32_t i = start; i < array.GetCount(); ++i) {
        // Every element read counts, whatever it is, so that the work stays
        // bounded too.
        if (nodes >= kMaxOrderNodes) break;
        ++nodes;
        GAObject element;
        array.Get(element, i);
        if (element.GetType() == kGADict) {
            node->AppendChild(new GOOCOrderNode(node, fOwner->GetGroupOfObject(element)));
        } else if (element.GetType() == kGAArray) {
            // An array that contains itself, or nests beyond any real
            // layer panel, is left out of the tree.
            if (depth + 1 >= kMaxOrderDepth || path.Find(element.GetObjectImp()) >= 0) continue;
            GOOCOrderNode* child = new GOOCOrderNode(node, nullptr);
            // Attached before it is filled, so the child already belongs to the tree if parsing
            // its array raises.
            node->AppendChild(child);
            ParseOrder(child, GAArray(element), depth + 1, path, nodes);
        }
    }
    path.RemoveAt(path.Count() - 1);
}

void GOOCConfigDict::WriteNode(const GOOCOrderNode* node, const GAArray& array) const {
    // A copy is converted to measure the length; the stored label itself is what gets written.
    GString label = node->GetLabel();
    label.ConvertToUnicode();
    if (label.UnitLength() > 0) array.Append(GAString(fDict.GetDoc(), node->GetLabel(), kGADirect));
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        const GOOCOrderNode* child = node->GetChild(i);
        // The array nested under a group is the group's next sibling here, not its child: [A [B
        // C]] gives a node for A and then a groupless node holding B and C.
        if (child->GetGroup()) {
            array.Append(child->GetGroup()->GetDict());
        } else {
            const GAArray nested(fDict.GetDoc(), kGAIndirect);
            array.Append(nested);
            WriteNode(child, nested);
        }
    }
}

// An existing array is emptied and refilled rather than replaced, so references to it stay valid.
// Without children the entry is removed, even if the root has a label; out is then whatever the
// lookup gives for a missing entry.
void GOOCConfigDict::WriteOrder(GAObject& out) {
    GAObject order;
    fDict.Get(order, GName("Order"));
    if (order.GetType() == kGAArray) {
        if (GetChildCount() > 0) {
            const GAArray array(order);
            array.Clear();
            WriteNode(this, array);
        } else {
            fDict.Remove(GName("Order"));
        }
    } else if (GetChildCount() > 0) {
        const GAArray array(fDict.GetDoc(), kGAIndirect);
        fDict.Put(GName("Order"), array);
        WriteNode(this, array);
    }
    fDict.Get(out, GName("Order"));
}

void GOOCConfigDict::WriteOrder() {
    GAObject out;
    WriteOrder(out);
}

// Changes the array in the PDF but not the nodes in memory. Call ReadOrder before the next
// WriteOrder, which would otherwise rebuild the array without this group.
void GOOCConfigDict::AppendToOrder(GAObject& out, GOOCGroup* group) {
    GAObject order;
    fDict.Get(order, GName("Order"));
    if (order.GetType() != kGAArray) {
        order = GAArray(fDict.GetDoc(), kGAIndirect);
        fDict.Put(GName("Order"), order);
    }
    GAArray(order).Append(group->GetDict());
    out = order;
}

void GOOCConfigDict::AddGroup(GOOCGroup* group) { fImp->AddGroup(group); }

void GOOCConfigDict::Commit() { fImp->Commit(); }

void GOOCConfigDict::RemoveGroup(GOOCGroup* group) {
    RemoveFromArrayEntry(fDict, GName("ON"), group->GetDict(), true);
    RemoveFromArrayEntry(fDict, GName("OFF"), group->GetDict(), true);
    bool removed = false;
    // The search starts afresh after each deletion, because the queue may hold nodes below the
    // deleted one. It ends with a full pass that finds no node of the group.
    for (;;) {
        // Breadth first: the first node of the group nearest the root goes.
        GTable<GOOCOrderNode*> queue;
        queue.Append(this);
        bool found = false;
        for (int32_t q = 0; q < queue.Count() && !found; ++q) {
            GOOCOrderNode* node = queue[q];
            for (int32_t i = 0; i < node->GetChildCount(); ++i) {
                GOOCOrderNode* child = node->GetChild(i);
                if (child->GetGroup() == group) {
                    node->DeleteChild(i);
                    found = true;
                    break;
                }
                queue.Append(child);
            }
        }
        if (!found) break;
        removed = true;
    }
    // Committed once, after the last deletion, and not at all when the tree did not hold the
    // group.
    if (removed) Commit();
    for (int32_t i = 0; i < fUsage.Count(); ++i) fUsage[i]->RemoveGroup(group);
}
