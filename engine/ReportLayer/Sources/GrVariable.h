#pragma once
// A variable of a message text: the group that says which of its logged
// values a text shows (one value, all values, a range, the occurrences).
#include "GAllocator.h"
#include "GAutoPtr.h"
#include "GNonCopyable.h"
#include "GrValueGroup.h"

class GrVariable : public GFastAllocatable, public GNonCopyable {
public:
    // The variable takes the group.
    explicit GrVariable(GAutoPtr<GrValueGroup> group) : fGroup(group) {}
    const GrValueGroup& GetGroup() const { return *fGroup; }

private:
    GAutoPtr<GrValueGroup> fGroup;
};
