#pragma once
// One document part of a PDF/VT document-part tree, shared by a count and
// cached by the object factory under its dictionary.
//
// Ownership runs one way: a node holds its children and its next sibling;
// its parent and previous sibling are plain pointers, so that a tree is
// freed when its last holder lets go. Within one tree a dictionary is placed
// once: a part named again by "DParts" (twice, or by its own descendant) is
// left out, so the hierarchy stays a tree whatever the file says.
#include <cstdint>

#include "GADict.h"
#include "GAllocator.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GName.h"
#include "GString.h"
#include "GTable.h"

class GODPartTree;

class GODPartNode : public GRefCount, public GFastAllocatable {
public:
    // Keeps the dictionary; the factory then reads the parent and the children.
    GODPartNode(GODPartTree* tree, const GADict& dict);
    ~GODPartNode() override;

    // Reads "Parent": the factory's node for it, or none for the top part
    // (whose "Parent" is the tree's DPartRoot). GAExWrongObjectType when
    // "Parent" is no dictionary.
    void LoadParent();
    // Reads "DParts" (arrays of dictionaries, concatenated) into the child list.
    void LoadChildren();

    GODPartTree* GetTree() const { return fTree; }
    const GADict& GetDict() const { return fDict; }
    GODPartNode* GetParent() const { return fParent; }
    int32_t GetChildCount() const { return fChildren.Count(); }
    GODPartNode* GetChild(int32_t index) const;
    GODPartNode* GetNextSibling() const { return fNext.Get(); }
    GODPartNode* GetPrevSibling() const { return fPrev; }
    int32_t GetLevel() const { return fLevel; }
    // The tree's name of the node's level; empty when the list has none.
    GString GetLevelName() const;

    // The tree goes before the node (which the factory still caches).
    void DetachFromTree() { fTree = nullptr; }

    bool GetSkip() const { return fSkip; }
    void SetSkip(bool skip) { fSkip = skip; }

    // "DPM", an empty handle when absent.
    void GetDPM(GADict& out) const;
    bool HasManagedMetadata() const;
    // "GTS_Managed" of "DPM", an empty handle without managed metadata.
    void GetManagedMetadata(GADict& out) const;
    // "GTS_Suspect" of "DPM", made (with "DPM") when absent.
    void GetSuspectMetadata(GADict& out) const;
    // Moves the managed value of `key` to the suspect metadata.
    void MakeMetadataSuspect(const GName& key) const;
    // Moves every managed value to the suspect metadata and removes
    // "GTS_Managed".
    void MakeAllMetadataSuspect() const;

private:
    void ClearChildren();
    // Whether `node` is this node or one of its ancestors.
    bool IsAncestorOrSelf(const GODPartNode* node) const;
    // Makes `parent` (null allowed) the parent, keeping the parent's list
    // of dependants right.
    void SetParent(GODPartNode* parent);
    // The level of this node and, below it, of its descendants.
    void SetLevel(int32_t level);

    GODPartTree* fTree;  // not owned
    GADict fDict;
    int32_t fLevel = 0;
    GODPartNode* fParent = nullptr;  // not counted
    GTable<GSharedObject<GODPartNode>> fChildren;
    GSharedObject<GODPartNode> fNext;
    GODPartNode* fPrev = nullptr;  // not counted
    GTable<GODPartNode*> fDependants;  // nodes whose parent this is
    bool fSkip = false;
    bool fPlaced = false;   // in a child list
    bool fLoading = false;  // its children are being read
};
