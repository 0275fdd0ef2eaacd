/*
 * Owns the ordered contours of a path and answers questions about the whole path by looping over
 * them. An edit updates the table first and then calls the virtual Changed, so the containing
 * object hears of it with the new contents in place. AcceptSubPaths lets a visitor change or even
 * destroy the table during the walk. For that, the walk and the destructor share fDestroyedFlag,
 * which points to a local variable of the innermost walk.
 */
#include "GOPathBase.h"

#include "GOSubPath.h"

const GOTypeSet& GOPathBase::ClassTypeSet() {
    static const GOTypeSet set(kKind);
    return set;
}

GOPathBase::GOPathBase() = default;

GOPathBase::~GOPathBase() {
    // Set before the sub-paths go, while the member can still be read; the flag itself lives on
    // the stack of the walk and outlasts this object.
    if (fDestroyedFlag) *fDestroyedFlag = true;
    fSubPaths.DeleteAll();
}

void GOPathBase::Accept(GOVisitor&) {}

void GOPathBase::GetBoundingBox(GRectBase<double>& out) const {
    out = GRectBase<double>();
    for (int32_t i = fSubPaths.Count() - 1; i >= 0; --i) {
        GRectBase<double> box;
        fSubPaths[i]->GetBoundingBox(box);
        // The first box found replaces the empty start value, so the origin is not drawn into the
        // union. Walking backwards, (0, 0, 10, 10) and (5, -5, 20, 8) start from the second and
        // give (0, -5, 20, 10).
        if (out.IsEmpty()) {
            out = box;
        } else if (!box.IsEmpty()) {
            // A box of exactly (0, 0, 0, 0) is no box: it adds nothing.
            if (box.left < out.left) out.left = box.left;
            if (box.bottom < out.bottom) out.bottom = box.bottom;
            if (box.right > out.right) out.right = box.right;
            if (box.top > out.top) out.top = box.top;
        }
    }
}

const GOTypeSet& GOPathBase::GetTypeSet() const { return ClassTypeSet(); }

void GOPathBase::AppendSubPath(GOSubPath* subPath) {
    if (!subPath) return;
    fSubPaths.Append(subPath);
    subPath->SetOwner(this);
    Changed();
}

void GOPathBase::SetSubPath(int32_t index, GOSubPath* subPath) {
    if (!subPath) return;
    if (index < 0 || index >= fSubPaths.Count()) {
        AppendSubPath(subPath);
        return;
    }
    GOSubPath* old = fSubPaths[index];
    fSubPaths[index] = subPath;
    subPath->SetOwner(this);
    // Setting the sub-path already at this index must not delete it.
    if (old != subPath) delete old;
    Changed();
}

int32_t GOPathBase::GetNodeCount() const {
    int32_t count = 0;
    for (int32_t i = 0; i < fSubPaths.Count(); ++i) count += fSubPaths[i]->GetNodeCount();
    return count;
}

int32_t GOPathBase::GetSubPathCount() const { return fSubPaths.Count(); }

GOSubPath* GOPathBase::GetSubPath(int32_t index) { return fSubPaths[index]; }

const GOSubPath* GOPathBase::GetSubPath(int32_t index) const { return fSubPaths[index]; }

int32_t GOPathBase::IndexOf(const GOSubPath* subPath) const {
    return fSubPaths.Find(const_cast<GOSubPath*>(subPath));
}

GOSubPath* GOPathBase::RemoveSubPathAt(int32_t index) {
    if (index < 0 || index >= fSubPaths.Count()) return nullptr;
    GOSubPath* subPath = fSubPaths[index];
    fSubPaths.RemoveAt(index);
    Changed();
    return subPath;
}

GOSubPath* GOPathBase::RemoveSubPath(GOSubPath* subPath) {
    const int32_t index = subPath ? fSubPaths.Find(subPath) : -1;
    GOSubPath* removed = nullptr;
    if (index >= 0) {
        removed = fSubPaths[index];
        fSubPaths.RemoveAt(index);
    }
    // Announced even when nothing was removed, unlike RemoveSubPathAt, which stays silent on a bad
    // index.
    Changed();
    return removed;
}

void GOPathBase::DeleteSubPathAt(int32_t index) { delete RemoveSubPathAt(index); }

void GOPathBase::DeleteSubPath(GOSubPath* subPath) { delete RemoveSubPath(subPath); }

void GOPathBase::GetMatrix(GMatrixBase<double>& out) const { out = GMatrixBase<double>(); }

bool GOPathBase::IsSelected() const { return false; }

void GOPathBase::Changed() {}

void GOPathBase::SetParent(GOContent* parent) {
    for (int32_t i = fSubPaths.Count() - 1; i >= 0; --i) fSubPaths[i]->SetParent(parent);
}

void GOPathBase::ClearCachedBoxes() {
    for (int32_t i = 0; i < fSubPaths.Count(); ++i) fSubPaths[i]->ClearCachedBox();
}

void GOPathBase::GetPathData(GTable<const GBuffer*>& out) const {
    out.RemoveAll();
    out.Reserve(fSubPaths.Count());
    // Stores addresses, not copies: the entries are good only while the sub-paths live.
    for (int32_t i = 0; i < fSubPaths.Count(); ++i) out.Append(&fSubPaths[i]->GetPathData());
}

void GOPathBase::CopySubPaths(const GOPathBase& other) {
    for (int32_t i = 0; i < other.fSubPaths.Count(); ++i) AppendSubPath(new GOSubPath(*other.fSubPaths[i]));
}

void GOPathBase::CloneSubPaths(const GOPathBase& other, GOCloneStrategy& strategy) {
    for (int32_t i = 0; i < other.fSubPaths.Count(); ++i)
        AppendSubPath(static_cast<GOSubPath*>(other.fSubPaths[i]->Clone(strategy)));
}

bool GOPathBase::AcceptSubPaths(GOVisitor& visitor) {
    bool destroyed = false;
    // Walks can nest when a visitor starts another one on the same table; the outer walk's flag is
    // kept here to be restored or informed.
    bool* outer = fDestroyedFlag;
    fDestroyedFlag = &destroyed;
    try {
        GTable<GOSubPath*>::Iterator it(fSubPaths);
        while (it.Next()) {
            it.Current()->Accept(visitor);
            // Tested before the iterator or any member is used again.
            if (destroyed) break;
        }
    } catch (...) {
        if (destroyed) {
            if (outer) *outer = true;
        } else {
            fDestroyedFlag = outer;
        }
        throw;
    }
    if (destroyed) {
        // The table is gone (its iterators were detached): tell the walks around this one.
        if (outer) *outer = true;
        return true;
    }
    // Only a surviving object may have its member written back.
    fDestroyedFlag = outer;
    return false;
}
