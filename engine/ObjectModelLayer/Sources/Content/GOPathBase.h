#pragma once
// The path geometry shared by paths and clipping paths: the ordered table of
// their contours. A part of the classes that contain it, not an object of
// its own: its kind is added to their sets, and the operations marked
// "owner" are answered by the containing object.
//
// The table owns its sub-paths and is their owner: a sub-path reports its
// changes to the table (Changed) and takes its matrix from it. Removals
// keep live iterators of the table valid, so a visitor may take out the
// sub-path it is visiting while the owner walks the table.
#include <cstdint>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GRectBase.h"
#include "GTable.h"
#include "GOTypeSet.h"

class GOCloneStrategy;
class GOContent;
class GOSubPath;
class GOVisitor;

class GOPathBase {
public:
    static constexpr int32_t kKind = 20;
    static const GOTypeSet& ClassTypeSet();

    GOPathBase();
    GOPathBase(const GOPathBase&) = delete;
    GOPathBase& operator=(const GOPathBase&) = delete;
    // Deletes every sub-path.
    virtual ~GOPathBase();

    // Owner: the containing object's visit; nothing for a bare table.
    virtual void Accept(GOVisitor& visitor);
    // The union of the sub-paths' boxes in the owner's space; (0, 0, 0, 0)
    // for a table whose sub-paths have no box.
    virtual void GetBoundingBox(GRectBase<double>& out) const;
    // Owner: the containing object's kinds.
    virtual const GOTypeSet& GetTypeSet() const;
    // Takes `subPath` as the last one and becomes its owner.
    virtual void AppendSubPath(GOSubPath* subPath);
    // Replaces (and deletes) the sub-path at `index`; an index out of range appends.
    virtual void SetSubPath(int32_t index, GOSubPath* subPath);
    virtual int32_t GetNodeCount() const;
    virtual int32_t GetSubPathCount() const;
    // No range check: callers stay within 0 .. count - 1.
    virtual GOSubPath* GetSubPath(int32_t index);
    virtual const GOSubPath* GetSubPath(int32_t index) const;
    // -1 when absent.
    virtual int32_t IndexOf(const GOSubPath* subPath) const;
    // Takes the sub-path out without deleting it (the caller owns it); null,
    // and nothing else happens, for an index out of range.
    virtual GOSubPath* RemoveSubPathAt(int32_t index);
    // The same by identity; null when absent.
    virtual GOSubPath* RemoveSubPath(GOSubPath* subPath);
    virtual void DeleteSubPathAt(int32_t index);
    virtual void DeleteSubPath(GOSubPath* subPath);
    // Owner: the matrix the sub-paths are mapped by; the identity for a bare table.
    virtual void GetMatrix(GMatrixBase<double>& out) const;
    // Owner: its selection state; false for a bare table.
    virtual bool IsSelected() const;
    // Owner: the change announcement; nothing for a bare table.
    virtual void Changed();
    // Hands the parent to every sub-path.
    virtual void SetParent(GOContent* parent);

    // Drops the cached box of every sub-path (the matrix or the painting changed).
    void ClearCachedBoxes();
    // The path data of the sub-paths, in order, as the geometry takes them.
    void GetPathData(GTable<const GBuffer*>& out) const;

protected:
    // Appends plain copies of the sub-paths of `other`.
    void CopySubPaths(const GOPathBase& other);
    // Appends the clones of the sub-paths of `other`, each keeping its class.
    void CloneSubPaths(const GOPathBase& other, GOCloneStrategy& strategy);
    // Lets every sub-path accept the visitor, first to last, through a live
    // iterator; ends at once when the table goes away meanwhile, and then
    // answers true: the caller must not touch its object any more.
    bool AcceptSubPaths(GOVisitor& visitor);

private:
    GTable<GOSubPath*> fSubPaths;  // owned
    // Set by the destructor, so that a walk in progress stops.
    bool* fDestroyedFlag = nullptr;
};
