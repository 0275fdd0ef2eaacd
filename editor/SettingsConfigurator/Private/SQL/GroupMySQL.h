#pragma once
// A group of the SQL back end: one row of the items table whose type is
// NULL. Its items and subgroups are read from and written to the items
// cache of its connection; deleting an item and renaming go to the server.
#include <string>
#include <vector>

#include "DbaseAccessRef.h"
#include "SettingsModel.h"

namespace SettingsConfigurator {

class GroupMySQL : public Group {
public:
    GroupMySQL(const CDbaseAccessRef& access, int32_t id, int32_t settingId, const std::string& name,
               GroupMySQL* parent);
    ~GroupMySQL() override;

    ItemType GetItemType(const std::string& name) override;
    using Group::GetGroup;
    RefPtr<Group> GetGroup(const std::string& name) override;
    RefPtr<Group> CreateGroup(const std::string& name) override;
    bool DeleteGroup(const std::string& name) override;
    bool DeleteItem(const std::string& name) override;
    std::vector<uni16string> GetGroupNames() override;
    GroupIterator GroupsBegin() const override;
    GroupIterator GroupsBegin() override;
    GroupIterator GroupsEnd() const override;
    GroupIterator GroupsEnd() override;
    uni16string GetName() override;
    void Rename(const uni16string& newName) override;
    // The setting's top-level group of that name, else the inherited one.
    RefPtr<Group> FindSettingGroup(const std::string& name, RefPtr<Setting> setting) override;
    std::vector<uni16string> GetItemNames() override;
    bool SetText(const std::string& name, const std::string& value) override;
    std::string GetText(const std::string& name) override;
    bool SetUnicode(const std::string& name, const uni16string& value) override;
    uni16string GetUnicode(const std::string& name) override;
    bool SetUInt32(const std::string& name, uint32_t value) override;
    uint32_t GetUInt32(const std::string& name) override;
    bool SetFloat(const std::string& name, double value) override;
    double GetFloat(const std::string& name) override;
    bool SetBool(const std::string& name, bool value) override;
    bool GetBool(const std::string& name) override;
    bool SetBinary(const std::string& name, const std::string& value) override;
    std::string GetBinary(const std::string& name) override;

    void ResetNameLists();
    int32_t GetId() const { return id; }
    // The names of the child groups, filled on first use.
    const std::vector<uni16string>& GroupNames();

private:
    ItemsCache& Cache() { return GetItemsCache(access.Get()); }
    bool Store(const std::string& name, const char* type, const std::string& text);
    bool Lookup(const std::string& name, const char* type, std::string& text);

    std::vector<RefPtr<GroupMySQL>> children;
    GroupMySQL* parent;
    std::string name;
    int32_t id;
    int32_t settingId;
    CDbaseAccessRef access;
    std::vector<uni16string> groupNames;
    bool groupNamesFilled = false;
    std::vector<uni16string> itemNames;
    bool itemNamesFilled = false;
};

// A setting's root group, null when no group row has that id.
RefPtr<GroupMySQL> MakeRootGroup(const CDbaseAccessRef& access, int32_t rootId, int32_t settingId);

}  // namespace SettingsConfigurator
