#pragma once
// A bookmark over the native PDF object layer.
#include "GOBookmarkImp.h"

class GOBookmark;

class GONativeBookmarkImp : public GOBookmarkImp {
public:
    explicit GONativeBookmarkImp(GOBookmark* served) : fServed(served) {}
    ~GONativeBookmarkImp() override;

    GOBookmark* GetServed() const { return fServed; }

    void AppendChild(GOBookmark* item) override;
    void InsertBefore(GOBookmark* item) override;
    void InsertAfter(GOBookmark* item) override;
    void RemoveNext() override;
    void RemovePrevious() override;
    void RemoveFirstChild() override;
    void RemoveLastChild() override;
    void SetOpen(bool open) override;
    void SetFlags(int32_t flags) override;
    void SetColor(const GORGBValue& color) override;

    // Adds `delta` to the open ancestors of `item` up to and including the
    // first closed one, whose negative count moves away from zero. An
    // ancestor that was open goes on passing the change up also when its
    // count falls to 0. A "Parent" chain that comes back on itself ends the
    // walk.
    static void PropagateCount(GOBookmark* item, int32_t delta);

private:
    // Unlinks `removed`, the sibling of the served item on the given side.
    void RemoveSibling(bool next);
    // Unlinks the first or the last child.
    void RemoveEndChild(bool first);

    GOBookmark* fServed;  // not owned: the served object owns this one
};
