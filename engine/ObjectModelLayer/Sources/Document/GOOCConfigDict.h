#pragma once
// An optional-content configuration dictionary ("D" or an element of
// "Configs"): which groups are on, the "Order" tree the user sees, "Name".
// The configuration is itself the root of its order tree.
#include <cstdint>

#include "GADict.h"
#include "GOOCGroupBase.h"
#include "GOOCOrderNode.h"
#include "GTable.h"

class GAArray;
class GOOCConfigDictImp;
class GOOCProperties;
class GOOCUsageApplication;

class GOOCConfigDict : public GOOCOrderNode {
public:
    enum BaseState : int32_t { kOn = 0, kOff = 1, kUnchanged = 2 };
    // Nesting of "Order" arrays that is followed; deeper arrays are left out.
    static constexpr int32_t kMaxOrderDepth = 64;
    // Elements of "Order" arrays read while the tree is built: arrays shared
    // at every level (no cycle) would otherwise be copied once per path,
    // 2^depth times. What comes beyond it is left out.
    static constexpr int32_t kMaxOrderNodes = 1 << 18;

    GOOCConfigDict(GOOCProperties* owner, const GADict& dict);
    ~GOOCConfigDict() override;

    GOOCProperties* GetOwner() const { return fOwner; }
    const GADict& GetDict() const { return fDict; }
    const GTable<GOOCUsageApplication*>& GetUsageApplications() const { return fUsage; }

    // GAExWrongObjectType for a "BaseState" that is no name.
    int32_t GetBaseState() const;
    void GetOnGroups(GTable<GOOCGroup*>& out) const;
    void GetOffGroups(GTable<GOOCGroup*>& out) const;
    bool IsGroupOn(const GOOCGroup* group) const;
    // Every group of the document with its state under this configuration.
    void GetGroupStates(GOOCStateTable& out) const;
    void SetGroupState(GOOCGroup* group, bool on);
    GString GetName() const;
    void SetName(const GString& name);

    // "Order" as stored, the null object when absent.
    void GetOrderObject(GAObject& out) const;
    void ReadOrder();
    // Writes the tree to "Order"; `out` receives the entry afterwards.
    void WriteOrder(GAObject& out);
    void WriteOrder();
    void AppendToOrder(GAObject& out, GOOCGroup* group);

    void AddGroup(GOOCGroup* group);
    void Commit();
    // Removes the group from "ON", "OFF", every place of the order tree
    // (written back when one was found) and the usage applications.
    void RemoveGroup(GOOCGroup* group);

private:
    void ParseOrder(GOOCOrderNode* node, const GAArray& array, int32_t depth, GTable<const void*>& path,
                    int32_t& nodes);
    void WriteNode(const GOOCOrderNode* node, const GAArray& array) const;
    bool ListedIn(const char* key, const GOOCGroup* group) const;

    GOOCProperties* fOwner;  // not owned
    GADict fDict;
    GTable<GOOCUsageApplication*> fUsage;  // owned
    GOOCConfigDictImp* fImp = nullptr;
    bool fOwnsImp = false;
};
