/*
 * Keeps the OCGs array and the configurations in step as groups come and go. An added group enters
 * OCGs before the default configuration's order.
 */
#include "GONativeOCPropertiesImp.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"

GONativeOCPropertiesImp::~GONativeOCPropertiesImp() = default;

GOOCGroup* GONativeOCPropertiesImp::CreateGroup(const GString& name) {
    GAArray ocgs;
    fDict.GetArray(ocgs, GName("OCGs"));
    const GADoc doc = fDict.GetDoc();
    // Indirect, so that OCGs and the configurations can refer to one shared dictionary.
    const GADict dict(doc, kGAIndirect);
    dict.Put(GName("Type"), GAName(doc, GBuffer("OCG"), kGADirect));
    ocgs.Append(dict);
    GOOCGroup* group = GetGroup(dict);
    group->SetName(name);
    GetDefaultConfig()->AddGroup(group);
    return group;
}

GOOCGroup* GONativeOCPropertiesImp::AddGroup(const GADict& dict, bool addToOrder) {
    GAArray ocgs;
    fDict.GetArray(ocgs, GName("OCGs"));
    // Appended without a look for duplicates; the caller passes a group not yet listed.
    ocgs.Append(dict);
    GOOCGroup* group = GetGroup(dict);
    if (addToOrder) GetDefaultConfig()->AddGroup(group);
    return group;
}

void GONativeOCPropertiesImp::RemoveGroup(GOOCGroup* group) {
    RemoveFromArrayEntry(fDict, GName("OCGs"), group->GetDict(), false);
    GTable<GOOCConfigDict*> configs;
    GetConfigs(configs);
    // The group must leave the other configurations too, not just the default one.
    for (int32_t i = 0; i < configs.Count(); ++i) configs[i]->RemoveGroup(group);
}
