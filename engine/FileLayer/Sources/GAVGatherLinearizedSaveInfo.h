#pragma once
// Walks a page tree before a linearized save: lists the pages in page-tree
// order and moves the inheritable attributes ("Resources", "MediaBox",
// "CropBox", "Rotate") down into the pages, so that every page carries its
// own. A page keeps the values it has; a missing one comes from the nearest
// ancestor node that holds it. After the walk the nodes hold none of them.
// Only dictionaries whose "Type" is the name "Pages" or "Page" take part.
//
// The changes are ordinary edits of the document (recorded for undo when
// recording is on); they stay when the walk fails half-way.
#include "GAObject.h"
#include "GAVisitor.h"
#include "GDict.h"
#include "GName.h"
#include "GTable.h"

class GAVGatherLinearizedSaveInfo : public GAVisitor {
public:
    explicit GAVGatherLinearizedSaveInfo(GTable<GAObject>& pages);
    ~GAVGatherLinearizedSaveInfo() override;
    GAVGatherLinearizedSaveInfo(const GAVGatherLinearizedSaveInfo&) = delete;
    GAVGatherLinearizedSaveInfo& operator=(const GAVGatherLinearizedSaveInfo&) = delete;

    void BeginDict(const GADict& dict) override;
    void EndDict(const GADict& dict) override;

private:
    typedef GDict<GName, GAObject> Attributes;

    Attributes& Top() { return *fInherited[fInherited.Count() - 1]; }

    GTable<GAObject>& fPages;
    // The attributes in force at each open "Pages" node, outermost first;
    // the first table (empty) stands for the tree's outside.
    GTable<Attributes*> fInherited;
};
