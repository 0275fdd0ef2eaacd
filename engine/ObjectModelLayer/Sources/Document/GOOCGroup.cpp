/*
 * Reads and writes a group's name straight in its dictionary, so no copy can go stale, and passes
 * name and state changes on to an implementation object made with the group. The group keeps no
 * on/off state of its own: visibility comes from the table the caller hands in.
 */
#include "GOOCGroup.h"

#include "GADoc.h"
#include "GAString.h"
#include "GName.h"
#include "GOOCGroupImp.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GString.h"

GOOCGroup::GOOCGroup(GOOCProperties* owner, const GADict& dict) : GOOCGroupBase(owner, dict) {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakeOCGroupImp(this).Release();
}

GOOCGroup::~GOOCGroup() { delete fImp; }

void GOOCGroup::GetName(GString& out) const {
    GAString name;
    fDict.GetString(name, GName("Name"));
    name.GetText(out);
}

GString GOOCGroup::GetName() const {
    GString name;
    GetName(name);
    return name;
}

void GOOCGroup::SetName(const GString& name) {
    fDict.Put(GName("Name"), GAString(fDict.GetDoc(), name, kGADirect));
    if (fImp) fImp->NameChanged(name);
}

void GOOCGroup::StateChanged(bool on) {
    if (fImp) fImp->StateChanged(on);
}

void GOOCGroup::GetDisplayName(GString& out) const {
    out = GString("'");
    out.Append(GetName());
    out.Append(GString("'"));
}

bool GOOCGroup::IsVisible(const GOOCStateTable& states) const {
    bool on = true;
    // The preset stands when the table has no entry for this group.
    states.Get(const_cast<GOOCGroup*>(this), on);
    return on;
}

void GOOCGroup::CollectGroups(GTable<GOOCGroup*>& groups) const {
    GOOCGroup* self = const_cast<GOOCGroup*>(this);
    if (groups.Find(self) < 0) groups.Append(self);
}
