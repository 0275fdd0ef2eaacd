#pragma once
// An optional-content group (OCG dictionary).
#include "GOOCGroupBase.h"

class GOOCGroupImp;

class GOOCGroup : public GOOCGroupBase {
public:
    GOOCGroup(GOOCProperties* owner, const GADict& dict);
    ~GOOCGroup() override;

    // "Name"; GAExWrongObjectType when it is missing or no string.
    void GetName(GString& out) const;
    GString GetName() const;
    // Stores "Name" as a text string and tells the implementation.
    void SetName(const GString& name);
    // Tells the implementation (the configuration changed the state).
    void StateChanged(bool on);

    bool IsMemberDict() const override { return false; }
    void GetDisplayName(GString& out) const override;
    // The table's entry; on when it has none.
    bool IsVisible(const GOOCStateTable& states) const override;
    bool Contains(const GOOCGroup* group) const override { return group == this; }
    void CollectGroups(GTable<GOOCGroup*>& groups) const override;

    GOOCGroupImp* GetImp() const { return fImp; }

private:
    GOOCGroupImp* fImp = nullptr;  // owned
};
