#pragma once
// The page objects a grab on a page took, shared by every copy of the
// result: the table owns its objects, and the last owner of the table
// deletes it with them.
#include "GOObject.h"
#include "GPtrTable.h"
#include "GSmartPtr.h"

class GotGrabbedObjects {
public:
    typedef GSmartPtr<GPtrTable<GOObject>> Objects;

    explicit GotGrabbedObjects(const Objects& objects) : fObjects(objects) {}
    GotGrabbedObjects(const GotGrabbedObjects& other) = default;
    GotGrabbedObjects& operator=(const GotGrabbedObjects& other) = default;
    virtual ~GotGrabbedObjects();

    // One more owner of the same table.
    Objects Get() const { return fObjects; }

private:
    Objects fObjects;
};
