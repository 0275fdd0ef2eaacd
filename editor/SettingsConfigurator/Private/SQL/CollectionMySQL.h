#pragma once
// A collection of the SQL back end: one row of the collections table, with
// the names of its children, of the collections it imports and of its
// settings, and the child and setting objects made so far.
#include <string>
#include <vector>

#include "DbaseAccessRef.h"
#include "SettingMySQL.h"
#include "SettingsModel.h"

namespace SettingsConfigurator {

class ConfiguratorMySQL;

class CollectionMySQL : public Collection {
public:
    CollectionMySQL() = default;
    ~CollectionMySQL() override;

    uni16string GetName() override { return name; }
    void Rename(const uni16string& newName) override;
    RefPtr<Collection> GetParent() override;
    RefPtr<Collection> GetCollection(const uni16string& childName) override;
    void DeleteCollection(const uni16string& childName) override;
    std::vector<uni16string> GetCollectionNames() override;
    CollectionIterator CollectionsBegin() const override;
    CollectionIterator CollectionsBegin() override;
    CollectionIterator CollectionsEnd() const override;
    CollectionIterator CollectionsEnd() override;
    void AddImport(const uni16string& importName) override;
    void RemoveImport(const uni16string& importName) override;
    ImportCollectionIterator ImportsBegin() const override;
    ImportCollectionIterator ImportsBegin() override;
    ImportCollectionIterator ImportsEnd() const override;
    ImportCollectionIterator ImportsEnd() override;
    RefPtr<Setting> GetSetting(const std::string& settingName) override;
    RefPtr<Setting> CreateSetting(const std::string& settingName) override;
    void DeleteSetting(const std::string& settingName) override;
    SettingsInCollectionIterator SettingsBegin() const override;
    SettingsInCollectionIterator SettingsBegin() override;
    SettingsInCollectionIterator SettingsEnd() const override;
    SettingsInCollectionIterator SettingsEnd() override;
    RefPtr<Collection> DoCreateCollection(const uni16string& childName) override;

    int32_t GetCollectionId(const uni16string& collectionName);
    void LoadContents();
    void SaveImports();
    void LoadChildNames();
    void SaveSubtree();
    void ReloadSubtree();
    // Releases the settings of the whole loaded subtree, which hold their
    // collections.
    void UnloadSettingsTree();
    // The loaded subtree forgets its configurator.
    void DetachTree();
    const std::vector<uni16string>& ChildNames();

    ConfiguratorMySQL* sqlConfigurator = nullptr;
    int32_t id = 0;
    int32_t parentId = 0;
    uni16string name;
    bool contentsLoaded = false;
    std::vector<std::string> settingNames;
    std::vector<uni16string> importNames;
    std::vector<RefPtr<SettingMySQL>> loadedSettings;
    CDbaseAccessRef access;
    std::vector<RefPtr<CollectionMySQL>> loadedChildren;
    std::vector<uni16string> childNames;
    bool childNamesLoaded = false;
    CollectionMySQL* parent = nullptr;

private:
    RefPtr<CollectionMySQL> MakeChild(int32_t childId, int32_t childParentId, const uni16string& childName);
    std::string Literal(const std::string& text) { return access->GetSQLLiteral(KvelDbaseLayer::CDbaseString(text)); }
};

}  // namespace SettingsConfigurator
