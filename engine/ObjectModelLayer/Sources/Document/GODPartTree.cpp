/*
 * Reads the level names and the top part from the catalog, and keeps a register of living nodes.
 * Nodes enter and leave it from their constructor and destructor; the tree's destructor uses it to
 * detach those that remain.
 */
#include "GODPartTree.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODPartNode.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GUTF8Encoding.h"

GODPartTree::GODPartTree(GODocument* document) : fDocument(document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GAObject root;
    catalog.Get(root, GName("DPartRoot"));
    if (root.GetType() == kGANull) return;
    fDPartRoot = GADict(root);
    GAObject names;
    fDPartRoot.Get(names, GName("NodeNameList"));
    if (names.GetType() != kGANull) {
        const GAArray array(names);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAName name;
            array.GetName(name, i);
            GBuffer bytes;
            name.GetString(bytes);
            fLevelNames.Append(GString(bytes, GUTF8Encoding::Instance()));
        }
    }
    GAObject top;
    fDPartRoot.Get(top, GName("DPartRootNode"));
    if (top.GetType() == kGANull) return;
    const GADict topDict(top);
    // Comes last because nodes use the tree while it is still being built: LoadParent compares
    // "Parent" with fDPartRoot.
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->GetDPartNode(fRoot, this, topDict);
}

GODPartTree::~GODPartTree() {
    // Released while fNodes is intact, since nodes freed here call RemoveNode.
    fRoot = nullptr;
    // Nodes the factory still caches outlive the tree: they forget it.
    for (int32_t i = fNodes.FirstEntry(); i >= 0; i = fNodes.NextEntry(i)) fNodes.KeyAt(i)->DetachFromTree();
}

GString GODPartTree::GetLevelName(int32_t level) const {
    // With three names, levels 0 to 2 have one and level 3 gives an empty string.
    if (level < 0 || level >= fLevelNames.Count()) return GString();
    return fLevelNames[level];
}

// The table serves as a set; only its keys are used.
void GODPartTree::AddNode(GODPartNode* node) { fNodes.Set(node, true); }

void GODPartTree::RemoveNode(GODPartNode* node) { fNodes.Remove(node); }
