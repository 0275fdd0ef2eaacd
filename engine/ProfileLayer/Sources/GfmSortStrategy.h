#pragma once
// How one folder of the file database orders its children: alphabetically
// by stored name in the user's locale, or in the order of the folder's
// sorting file. Moves go through the observed tree when there is one, so
// that its observers see them.
#include "GNonCopyable.h"
#include "GSharedObject.h"
#include "GfmFileBase.h"

class GfmSortingInfoFile;

class GfmSortStrategy : public GNonCopyable {
public:
    GfmSortStrategy(GfmFileNode* node, GfmFileTree* tree) : fNode(node), fTree(tree) {}
    virtual ~GfmSortStrategy();

    // A child was added or its entry replaced, or renamed on disk.
    virtual void ChildChanged(int32_t index) = 0;
    virtual void ChildRenamed(int32_t index) = 0;
    // The user asks to move a child.
    virtual void ChildMoved(int32_t from, int32_t to) = 0;
    virtual void Sort() = 0;

    void MoveChild(int32_t from, int32_t to);
    GfmFileNode* GetNode() const { return fNode; }

protected:
    GfmFileNode* fNode;
    GfmFileTree* fTree;
};

class GfmAlphabeticSortStrategy : public GfmSortStrategy {
public:
    GfmAlphabeticSortStrategy(GfmFileNode* node, GfmFileTree* tree) : GfmSortStrategy(node, tree) {}

    void ChildChanged(int32_t) override { Sort(); }
    void ChildRenamed(int32_t) override { Sort(); }
    // Alphabetic order stays: the request has no lasting effect.
    void ChildMoved(int32_t, int32_t) override { Sort(); }
    void Sort() override;
};

class GfmManualSortStrategy : public GfmSortStrategy {
public:
    GfmManualSortStrategy(GfmFileNode* node, GfmFileTree* tree, GfmSortingInfoFile* file);
    ~GfmManualSortStrategy() override;

    void ChildChanged(int32_t) override;
    void ChildRenamed(int32_t) override;
    void ChildMoved(int32_t from, int32_t to) override;
    // Listed children first, in the listed order; the others behind them in
    // their previous order. A list that no longer fits the children is
    // rebuilt and the sorting file becomes dirty.
    void Sort() override;

    GfmSortingInfoFile* GetSortingFile() const { return fFile.Get(); }

private:
    GSharedObject<GfmSortingInfoFile> fFile;
};
