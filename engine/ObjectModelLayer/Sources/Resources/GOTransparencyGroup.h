#pragma once
// What forms, form resources and pages say of their transparency group
// (the Group dictionary with S = Transparency): its blending colour space
// and its knockout and isolated flags.
class GOColorSpaceResource;

class GOTransparencyGroup {
public:
    virtual ~GOTransparencyGroup() {}

    virtual bool IsTransparencyGroup() const = 0;
    // Removes Group when it is a transparency group; any other Group stays.
    virtual void RemoveTransparencyGroup() = 0;
    // The group's colour space, or none.
    virtual GOColorSpaceResource* GetGroupColorSpace() = 0;
    // None removes CS; a space makes Group a transparency group.
    virtual void SetGroupColorSpace(GOColorSpaceResource* space) = 0;
    virtual bool IsKnockout() const = 0;
    virtual void SetKnockout(bool knockout) = 0;
    virtual bool IsIsolated() const = 0;
    virtual void SetIsolated(bool isolated) = 0;
};
