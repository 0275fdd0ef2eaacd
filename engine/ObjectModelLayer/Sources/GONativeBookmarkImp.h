#pragma once
// A bookmark over the native PDF object layer.
#include "GOBookmarkImp.h"

class GOBookmark;

class GONativeBookmarkImp : public GOBookmarkImp {
public:
    explicit GONativeBookmarkImp(GOBookmark* served) : fServed(served) {}
    ~GONativeBookmarkImp() override;

    GOBookmark* GetServed() const { return fServed; }

private:
    GOBookmark* fServed;  // not owned: the served object owns this one
};
