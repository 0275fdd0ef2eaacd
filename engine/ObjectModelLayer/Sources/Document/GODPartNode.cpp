/*
 * Builds one document part from its dictionary, links it to its neighbours and moves its metadata
 * between the managed and suspect dictionaries. LoadParent sets a first parent and level;
 * LoadChildren then flattens "DParts" into one sibling chain, and a node that places a child
 * overrules what the child read for itself. Both get nodes from the object factory. Since parent
 * and previous links are not counted, each node lists its dependants and clears those links when
 * it goes.
 */
#include "GODPartNode.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAException.h"
#include "GADictIterator.h"
#include "GODPartTree.h"
#include "GOObjectFactory.h"

GODPartNode::GODPartNode(GODPartTree* tree, const GADict& dict) : fTree(tree), fDict(dict) {
    // Registered here so that the tree's destructor can reach this node and clear fTree.
    if (fTree) fTree->AddNode(this);
}

GODPartNode::~GODPartNode() {
    // Nothing may keep pointing here: the children, the next sibling and the
    // nodes that took this one as their parent forget it.
    for (int32_t i = 0; i < fDependants.Count(); ++i) fDependants[i]->fParent = nullptr;
    fDependants.RemoveAll();
    // Leaving the parent's list matters as much: the parent's destructor writes to every dependant
    // it still lists.
    if (fParent) {
        const int32_t index = fParent->fDependants.Find(this);
        if (index >= 0) fParent->fDependants.RemoveAt(index);
    }
    // The dependants were cleared above, so no child still names this node as its parent and
    // SetParent is not called on this path.
    ClearChildren();
    // Another holder can keep the next sibling alive after this node, so its plain back pointer is
    // cleared.
    if (fNext && fNext->fPrev == this) fNext->fPrev = nullptr;
    if (fTree) fTree->RemoveNode(this);
}

// The old parent's list is left before the new one is joined, so a node stands in one list of
// dependants at a time. A dependant need not be a child: LoadParent links a node that its parent
// has not placed.
void GODPartNode::SetParent(GODPartNode* parent) {
    if (parent == fParent) return;
    if (fParent) {
        const int32_t index = fParent->fDependants.Find(this);
        if (index >= 0) fParent->fDependants.RemoveAt(index);
    }
    fParent = parent;
    if (fParent) fParent->fDependants.Append(this);
}

// Stops at a node that already has the level, taking its descendants to be right too. Moving a
// node from level 0 to 2 gives its children level 3.
void GODPartNode::SetLevel(int32_t level) {
    if (level == fLevel) return;
    fLevel = level;
    for (int32_t i = 0; i < fChildren.Count(); ++i) fChildren[i]->SetLevel(level + 1);
}

bool GODPartNode::IsAncestorOrSelf(const GODPartNode* node) const {
    // Parent links never form a cycle: a link that would is not made.
    for (const GODPartNode* walk = this; walk; walk = walk->fParent) {
        if (walk == node) return true;
    }
    return false;
}

void GODPartNode::LoadParent() {
    GADict parent;
    fDict.GetDict(parent, GName("Parent"));
    if (!fTree || parent.IsSameObject(fTree->GetDPartRoot())) {
        SetParent(nullptr);
        fLevel = 0;
        return;
    }
    GSharedObject<GODPartNode> node;
    // The parent is counted only by this local handle. Should that be the last one, the parent's
    // destructor sets fParent back to null.
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->GetDPartNode(node, fTree, parent);
    // A "Parent" chain that comes back here makes this a top part.
    if (!node || node->IsAncestorOrSelf(this)) {
        SetParent(nullptr);
        fLevel = 0;
        return;
    }
    SetParent(node.Get());
    // A parent at level 1 puts this node at level 2.
    fLevel = node->fLevel + 1;
}

// Children that others still hold become unplaced, so that a later LoadChildren, here or in
// another node, can place them again.
void GODPartNode::ClearChildren() {
    for (int32_t i = 0; i < fChildren.Count(); ++i) {
        GODPartNode* child = fChildren[i].Get();
        child->fPlaced = false;
        child->fPrev = nullptr;
        // A child may have been given another parent since it was placed; that link is left alone.
        if (child->fParent == this) child->SetParent(nullptr);
    }
    // The sibling links go before the list, so no chain of next siblings
    // is released from inside another release.
    for (int32_t i = 0; i < fChildren.Count(); ++i) fChildren[i]->fNext = nullptr;
    fChildren.RemoveAll();
}

void GODPartNode::LoadChildren() {
    ClearChildren();
    GAObject parts;
    fDict.Get(parts, GName("DParts"));
    if (parts.GetType() == kGANull) return;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return;
    // The flag is cleared by a destructor so that an exception from a malformed array cannot leave
    // the node marked as loading, which would bar it from being placed.
    struct Loading {
        explicit Loading(bool& flag) : fFlag(flag) { fFlag = true; }
        ~Loading() { fFlag = false; }
        bool& fFlag;
    } loading(fLoading);
    const GAArray outer(parts);
    // The inner arrays only group the parts: [[A B] [C]] gives the children A, B, C, and C follows
    // B as its next sibling.
    for (int32_t i = 0; i < outer.GetCount(); ++i) {
        GAArray inner;
        outer.GetArray(inner, i);
        for (int32_t j = 0; j < inner.GetCount(); ++j) {
            GADict dict;
            inner.GetDict(dict, j);
            GSharedObject<GODPartNode> child;
            factory->GetDPartNode(child, fTree, dict);
            // A part already in the hierarchy (named twice, or by its own
            // descendant) is not placed again.
            if (!child || child->fPlaced || child->fLoading || IsAncestorOrSelf(child.Get())) continue;
            child->fPlaced = true;
            child->SetParent(this);
            // The child may already have loaded descendants, so the level is passed down and not
            // just stored.
            child->SetLevel(fLevel + 1);
            if (!fChildren.IsEmpty()) {
                GODPartNode* last = fChildren[fChildren.Count() - 1].Get();
                child->fPrev = last;
                last->fNext = child;
            }
            fChildren.Append(child);
        }
    }
}

GODPartNode* GODPartNode::GetChild(int32_t index) const {
    if (index < 0 || index >= fChildren.Count()) return nullptr;
    return fChildren[index].Get();
}

GString GODPartNode::GetLevelName() const { return fTree ? fTree->GetLevelName(fLevel) : GString(); }

void GODPartNode::GetDPM(GADict& out) const {
    GAObject dpm;
    fDict.Get(dpm, GName("DPM"));
    // A "DPM" that is no dictionary is treated like a missing one.
    out = dpm.GetType() == kGADict ? GADict(dpm) : GADict();
}

bool GODPartNode::HasManagedMetadata() const {
    GADict dpm;
    GetDPM(dpm);
    return dpm.IsValid() && dpm.Has(GName("GTS_Managed"));
}

void GODPartNode::GetManagedMetadata(GADict& out) const {
    // Asked first, so that GetDict is not called on a missing "DPM" or key.
    if (!HasManagedMetadata()) {
        out = GADict();
        return;
    }
    GADict dpm;
    GetDPM(dpm);
    dpm.GetDict(out, GName("GTS_Managed"));
}

// Although const, this writes to the document: each missing dictionary is made as an indirect
// object and entered in the one above it. Callers that only want to look change the file.
void GODPartNode::GetSuspectMetadata(GADict& out) const {
    const GADoc doc = fDict.GetDoc();
    GAObject dpmObject;
    fDict.Get(dpmObject, GName("DPM"));
    if (dpmObject.GetType() == kGANull) {
        dpmObject = GADict(doc, kGAIndirect);
        fDict.Put(GName("DPM"), dpmObject);
    }
    const GADict dpm(dpmObject);
    GAObject suspect;
    dpm.Get(suspect, GName("GTS_Suspect"));
    if (suspect.GetType() == kGANull) {
        suspect = GADict(doc, kGAIndirect);
        dpm.Put(GName("GTS_Suspect"), suspect);
    }
    out = GADict(suspect);
}

void GODPartNode::MakeMetadataSuspect(const GName& key) const {
    GADict managed;
    GetManagedMetadata(managed);
    GAObject value;
    if (managed.IsValid()) {
        // Read before the removal, after which the managed dictionary no longer has the value.
        managed.Get(value, key);
        managed.Remove(key);
    }
    GADict suspect;
    GetSuspectMetadata(suspect);
    suspect.Put(key, value);
}

void GODPartNode::MakeAllMetadataSuspect() const {
    if (!HasManagedMetadata()) return;
    GADict managed;
    GetManagedMetadata(managed);
    // The keys are collected first because moving a value removes its entry from the dictionary
    // being iterated.
    GTable<GName> keys;
    {
        GADictIterator it(managed);
        GName key("GTS_Managed");
        while (it.NextKey(key)) keys.Append(key);
    }
    for (int32_t i = 0; i < keys.Count(); ++i) MakeMetadataSuspect(keys[i]);
    GADict dpm;
    GetDPM(dpm);
    // Removed last: MakeMetadataSuspect looks up "GTS_Managed" again for each key and would find
    // no values without it.
    dpm.Remove(GName("GTS_Managed"));
}
