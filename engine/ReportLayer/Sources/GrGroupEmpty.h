/*
 * Keeps no state of its own, so cloning is just making a new group and reading has nothing to
 * restore.
 */
#pragma once
// The group of nothing: refuses every value and shows nothing.
#include "GrValueGroup.h"

class GrGroupEmpty : public GrValueGroup {
public:
    GrGroupEmpty() = default;
    GAutoPtr<GrValueGroup> NewEmpty() const override;
    GAutoPtr<GrValueGroup> Clone() const override { return NewEmpty(); }
    bool CanAdd(const GrValue&, int32_t) const override { return false; }
    void Add(const GrValue&, int32_t) override {}
    void ToText(GString& out) const override { out = GString(""); }
    void Read(const GAObject&) override {}
    // A default-made object, not a typed dictionary: there is no content to store.
    GAObject Write(const GADoc&) const override { return GAObject(); }
};
