#pragma once
// The document-part hierarchy of a PDF/VT document ("DPartRoot" of the
// catalog), read once when the tree is made. Nodes are made through the
// object factory, one per document-part dictionary.
#include <cstdint>

#include "GADict.h"
#include "GDict.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"

class GODPartNode;
class GODocument;

class GODPartTree : public GRefCount {
public:
    // Reads the catalog's "DPartRoot"; without it the tree has no root.
    // Object-layer exceptions pass to the caller.
    explicit GODPartTree(GODocument* document);
    ~GODPartTree() override;

    GODocument* GetDocument() const { return fDocument; }
    // The top document part, or null.
    GSharedObject<GODPartNode> GetRoot() const { return fRoot; }
    // "DPartRoot", an empty handle when absent.
    const GADict& GetDPartRoot() const { return fDPartRoot; }
    int32_t GetLevelCount() const { return fLevelNames.Count(); }
    // The name of a level; empty past the end of "NodeNameList".
    GString GetLevelName(int32_t level) const;

    // Nodes tell the tree they exist, so that a tree that goes first leaves
    // no node pointing at it.
    void AddNode(GODPartNode* node);
    void RemoveNode(GODPartNode* node);

private:
    GODocument* fDocument;  // not owned
    GSharedObject<GODPartNode> fRoot;
    GADict fDPartRoot;
    GTable<GString> fLevelNames;
    GDict<GODPartNode*, bool> fNodes;  // not counted
};
