#pragma once
// A setting of the SQL back end: one row of the settings table, with its
// flags, its root item and the collections it imports (settingimports).
#include <string>
#include <vector>

#include "DbaseAccessRef.h"
#include "GroupMySQL.h"
#include "SettingsModel.h"

namespace SettingsConfigurator {

class CollectionMySQL;

class SettingMySQL : public Setting {
public:
    SettingMySQL() = default;
    ~SettingMySQL() override;

    void Rename(const std::string& newName) override;
    std::string GetName() override { return name; }
    RefPtr<Collection> GetCollection() override;
    RefPtr<Group> GetRootGroup() override;
    void AddImport(const uni16string& importName) override;
    void RemoveImport(const uni16string& importName) override;
    ImportCollectionInSettingIterator ImportsBegin() const override;
    ImportCollectionInSettingIterator ImportsBegin() override;
    ImportCollectionInSettingIterator ImportsEnd() const override;
    ImportCollectionInSettingIterator ImportsEnd() override;
    bool DoesInherit() override { return doesInherit; }
    void SetInherit(bool inherit) override;
    bool IsDefault() override { return isDefault; }
    // Always false (the store's contract); the flag is written at once.
    bool SetDefault(bool value) override;

    void SaveRow();
    void ReloadRow();
    void LoadImports();
    // Lets the collection tree go: the setting no longer holds it.
    void DropCollection();

    RefPtr<CollectionMySQL> collection;
    int32_t id = 0;
    int32_t baseGroupId = 0;
    std::string name;
    bool doesInherit = false;
    bool isDefault = false;
    std::vector<uni16string> importNames;
    RefPtr<GroupMySQL> rootGroup;
    CDbaseAccessRef access;
};

}  // namespace SettingsConfigurator
