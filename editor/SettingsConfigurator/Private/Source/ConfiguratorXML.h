#pragma once
// The settings store in a folder of small XML files that several
// workstations may share: every collection is a folder holding its child
// collections' folders, a folder "Settings Folder" with one file per setting
// and a file "ImportCollections" with its import list. Other processes'
// changes are noticed by modification times. Nothing is thrown: failures
// show as empty references, false results or unchanged state.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "SettingsModel.h"

namespace SettingsConfigurator {

class CollectionXML;
class SettingXML;

class ConfiguratorXML : public Configurator {
public:
    // Shared; the root is "SettingsConfigurator" in the shared settings
    // folder, or in the user's own settings folder when the shared one
    // cannot be made or written (said in one log line).
    ConfiguratorXML();
    ~ConfiguratorXML() override;

    bool Reload() override;
    bool Save() override;
    RefPtr<Collection> GetRootCollection() override;
    bool Synchronize() override;

    // Before the first GetRootCollection only: a folder holding
    // "ImportCollections" is the root itself, any other gets (or keeps) the
    // subfolder "SettingsConfigurator" as the root.
    bool SetRootFolder(const KvelSys::FileSpec& location);
    const KvelSys::FileSpec& GetRootFolder() const { return rootFolder; }

private:
    friend class CollectionXML;
    RefPtr<CollectionXML> Top();

    KvelSys::FileSpec rootFolder;
    RefPtr<CollectionXML> rootCollection;
};

class CollectionXML : public Collection {
public:
    using SettingMap = std::map<std::string, RefPtr<SettingXML>>;
    using FolderMap = std::map<uni16string, KvelSys::FileSpec>;

    explicit CollectionXML(const uni16string& name);
    ~CollectionXML() override;

    uni16string GetName() override;
    void Rename(const uni16string& newName) override;
    RefPtr<Collection> GetParent() override;
    RefPtr<Collection> GetCollection(const uni16string& name) override;
    void DeleteCollection(const uni16string& name) override;
    std::vector<uni16string> GetCollectionNames() override;
    CollectionIterator CollectionsBegin() const override;
    CollectionIterator CollectionsBegin() override;
    CollectionIterator CollectionsEnd() const override;
    CollectionIterator CollectionsEnd() override;
    void AddImport(const uni16string& name) override;
    void RemoveImport(const uni16string& name) override;
    ImportCollectionIterator ImportsBegin() const override;
    ImportCollectionIterator ImportsBegin() override;
    ImportCollectionIterator ImportsEnd() const override;
    ImportCollectionIterator ImportsEnd() override;
    RefPtr<Setting> GetSetting(const std::string& name) override;
    RefPtr<Setting> CreateSetting(const std::string& name) override;
    void DeleteSetting(const std::string& name) override;
    SettingsInCollectionIterator SettingsBegin() const override;
    SettingsInCollectionIterator SettingsBegin() override;
    SettingsInCollectionIterator SettingsEnd() const override;
    SettingsInCollectionIterator SettingsEnd() override;
    RefPtr<Collection> DoCreateCollection(const uni16string& name) override;
    virtual void ReadImports();
    virtual void WriteImports();

    const FolderMap& ChildFolders() const { return childFolders; }
    const SettingMap& Settings() const { return settings; }
    const std::vector<uni16string>& ImportNames() const { return importNames; }
    const KvelSys::FileSpec& Folder() const { return folder; }

private:
    friend class ConfiguratorXML;

    bool IsShared() const;
    // Binding to the folder, as a new collection object is made.
    void SetFolder(const KvelSys::FileSpec& spec);
    void PrepareFolder();
    RefPtr<CollectionXML> MakeChild(const uni16string& childName, const KvelSys::FileSpec& spec);
    KvelSys::FileSpec SettingsFolder();
    KvelSys::FileSpec ImportsFile() const;
    // The 8-bit names of the files of "Settings Folder".
    std::vector<std::string> SettingFileNames();
    bool HasChangedOnDisk();
    void RescanChildFolders();
    void ReloadFromDisk();
    void ReloadIfChanged();
    void ReloadSubtreeIfChanged();
    bool FolderExists();
    void RefreshSubtree();
    void FlushSettings(const std::string& name);
    // Saves the loaded settings of the subtree, children first: all, or
    // only the changed ones.
    void SaveAllSettings();
    void SaveChangedSettings();
    // The loaded settings of the subtree released (their entries stay, not
    // loaded), so that a dropped collection is not kept alive by the
    // settings that hold it.
    void UnloadSettings();
    // Drops loaded children for which `drop` answers true.
    template <typename Predicate>
    void DropChildren(Predicate drop);
    const FolderMap::value_type* FindChildFolder(const uni16string& childName) const;

    KvelSys::FileSpec folder;
    int64_t folderTime = -1;
    int64_t importsFileTime = -1;
    int64_t settingsFolderTime = -1;
    uni16string name;
    SettingMap settings;
    std::vector<uni16string> importNames;
    bool importsLoaded = false;
    FolderMap childFolders;
    std::vector<RefPtr<CollectionXML>> loadedChildren;
    CollectionXML* parent = nullptr;
};

}  // namespace SettingsConfigurator
