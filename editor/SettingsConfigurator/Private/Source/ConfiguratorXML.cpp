#include "ConfiguratorXML.h"

#include <algorithm>
#include <iostream>
#include <set>

#include "ApplicationFolders.h"
#include "FileEnumeration.h"
#include "FileSpecFunctions.h"
#include "SettingXML.h"
#include "SettingsFolderFiles.h"
#include "Uni16Conversions.h"
#include "XmlObject.h"
#include "platform/PlatformFiles.h"

namespace SettingsConfigurator {

// The iterators of the XML collections.

class CollectionIteratorImplXML
    : public ContainerIteratorImpl<CollectionIteratorImpl, CollectionXML, CollectionXML::FolderMap,
                                   CollectionIteratorImplXML> {
public:
    using ContainerIteratorImpl::ContainerIteratorImpl;
    static const CollectionXML::FolderMap& ContainerOf(CollectionXML& owner) { return owner.ChildFolders(); }
    static RefPtr<Collection> ElementAt(CollectionXML& owner, Position position) {
        // The key is copied: loading the child may rescan the map.
        const uni16string key = position->first;
        return owner.configurator ? owner.GetCollection(key) : RefPtr<Collection>();
    }
};

class ImportCollectionIteratorImplXML
    : public ContainerIteratorImpl<ImportCollectionIteratorImpl, CollectionXML, std::vector<uni16string>,
                                   ImportCollectionIteratorImplXML> {
public:
    using ContainerIteratorImpl::ContainerIteratorImpl;
    static const std::vector<uni16string>& ContainerOf(CollectionXML& owner) { return owner.ImportNames(); }
    static uni16string ElementAt(CollectionXML&, Position position) { return *position; }
};

class SettingsInCollectionIteratorImplXML
    : public ContainerIteratorImpl<SettingsInCollectionIteratorImpl, CollectionXML, CollectionXML::SettingMap,
                                   SettingsInCollectionIteratorImplXML> {
public:
    using ContainerIteratorImpl::ContainerIteratorImpl;
    static const CollectionXML::SettingMap& ContainerOf(CollectionXML& owner) { return owner.Settings(); }
    static RefPtr<Setting> ElementAt(CollectionXML& owner, Position position) {
        const std::string key = position->first;
        return owner.GetSetting(key);
    }
};

namespace {

constexpr char16_t kDefaultRootName[] = u"SettingsConfigurator";

std::string PathText(const KvelSys::FileSpec& spec) {
    std::string path;
    spec.GetPath(path);
    return path;
}

// "SettingsConfigurator" in the folder of that type, made and made
// writable; unset when it cannot be made or written.
KvelSys::FileSpec DefaultRootIn(uint32_t folderType) {
    KvelSys::FileSpec base;
    if (!KvelSys::FindFolder(base, folderType, true) || !base.IsSet()) return KvelSys::FileSpec();
    KvelSys::FileSpec root = SubfolderOf(base, kDefaultRootName);
    std::string path = PathText(root);
    if (!root.IsSet() || !ovplatform::HasAccess(path, 2 | 1)) return KvelSys::FileSpec();
    return root;
}

uni16string NameOfFolder(const KvelSys::FileSpec& spec) {
    uni16string name;
    spec.GetFolderName(name);
    return name;
}

uni16string NameOfFile(const KvelSys::FileSpec& spec) {
    uni16string name;
    spec.GetName(name);
    return name;
}

}  // namespace

// ConfiguratorXML

ConfiguratorXML::ConfiguratorXML() {
    shared = true;
    rootFolder = DefaultRootIn(KvelSys::Core::FourCharCode("appd"));
    if (rootFolder.IsSet()) return;
    // The folder shared by all users is usually not writable by an
    // ordinary user: the user's own settings folder serves instead.
    rootFolder = DefaultRootIn(KvelSys::Core::FourCharCode("UsAp"));
    std::clog << "SettingsConfigurator: the shared settings folder cannot be made or written; the settings are kept in "
              << (rootFolder.IsSet() ? PathText(rootFolder) : std::string("no folder")) << std::endl;
}

ConfiguratorXML::~ConfiguratorXML() {
    if (!rootCollection) return;
    // Settings hold their collections: released first, the tree can go.
    rootCollection->UnloadSettings();
    rootCollection->configurator = nullptr;
    rootCollection.Reset();
}

bool ConfiguratorXML::SetRootFolder(const KvelSys::FileSpec& location) {
    KvelSys::FileSpec place(location);
    if (rootCollection || !place.IsSet() || !place.Exists() || !place.IsFolder()) return false;
    KvelSys::FileSpec imports = FileIn(place, kImportsFileName);
    if (imports.IsSet() && imports.Exists() && !imports.IsFolder()) {
        rootFolder = place;
    } else {
        rootFolder = SubfolderOf(place, kDefaultRootName);
        if (!rootFolder.IsSet()) return false;
    }
    MakeWritable(rootFolder);
    return true;
}

RefPtr<CollectionXML> ConfiguratorXML::Top() {
    if (!rootCollection) {
        RefPtr<CollectionXML> top(new CollectionXML(NameOfFolder(rootFolder)));
        top->SetFolder(rootFolder);
        top->configurator = this;
        top->PrepareFolder();
        rootCollection = top;
    }
    return rootCollection;
}

RefPtr<Collection> ConfiguratorXML::GetRootCollection() { return Top(); }

bool ConfiguratorXML::Reload() {
    RefPtr<CollectionXML> top = Top();
    top->ReloadIfChanged();
    top->DropChildren([](CollectionXML& child) { return !child.FolderExists(); });
    const std::vector<RefPtr<CollectionXML>> children = top->loadedChildren;
    for (const RefPtr<CollectionXML>& child : children) child->ReloadSubtreeIfChanged();
    return true;
}

bool ConfiguratorXML::Save() {
    if (shared) return true;
    RefPtr<CollectionXML> top = Top();
    const std::vector<RefPtr<CollectionXML>> children = top->loadedChildren;
    for (const RefPtr<CollectionXML>& child : children) child->SaveAllSettings();
    for (auto& entry : top->settings) {
        if (!entry.second) continue;
        entry.second->Save();
        entry.second.Reset();
    }
    return true;
}

bool ConfiguratorXML::Synchronize() {
    RefPtr<CollectionXML> top = Top();
    const std::vector<RefPtr<CollectionXML>> children = top->loadedChildren;
    for (const RefPtr<CollectionXML>& child : children) child->SaveChangedSettings();
    for (auto& entry : top->settings) {
        if (!entry.second || !entry.second->IsChanged()) continue;
        entry.second->Save();
        entry.second.Reset();
    }
    top->RescanChildFolders();
    const std::vector<RefPtr<CollectionXML>> refreshed = top->loadedChildren;
    std::set<CollectionXML*> gone;
    for (const RefPtr<CollectionXML>& child : refreshed) {
        child->RefreshSubtree();
        if (!child->HasChangedOnDisk()) continue;
        if (top->childFolders.count(child->name) != 0)
            child->ReloadFromDisk();
        else
            gone.insert(child.Get());
    }
    top->DropChildren([&](CollectionXML& child) { return gone.count(&child) != 0; });
    return true;
}

// CollectionXML

CollectionXML::CollectionXML(const uni16string& collectionName) : name(collectionName) {}

CollectionXML::~CollectionXML() {
    // The parent and the configurator hold a collection while it is theirs,
    // so neither still lists it here.
    settings.clear();
    for (RefPtr<CollectionXML>& child : loadedChildren) child->parent = nullptr;
    loadedChildren.clear();
}

bool CollectionXML::IsShared() const { return configurator == nullptr || configurator->shared; }

KvelSys::FileSpec CollectionXML::SettingsFolder() { return SubfolderOf(folder, kSettingsFolderName); }

KvelSys::FileSpec CollectionXML::ImportsFile() const { return FileIn(folder, kImportsFileName); }

std::vector<std::string> CollectionXML::SettingFileNames() {
    std::vector<std::string> names;
    KvelSys::FileSpec settingsFolder = SettingsFolder();
    KvelSys::FileEnumeration walk;
    if (!settingsFolder.IsSet() || !walk.SetFolder(settingsFolder)) return names;
    for (bool more = walk.First(); more; more = walk.Next()) {
        KvelSys::FileSpec item = walk.GetCurrent();
        std::string path = PathText(item);
        ovplatform::FileInfo info;
        // Plain files only: a link or a device is no setting file.
        if (ovplatform::GetFileInfo(path, false, info) != 0 || !info.isRegular || info.isSymlink) continue;
        names.push_back(Uni16ToAnsi(NameOfFile(item)));
    }
    return names;
}

void CollectionXML::SetFolder(const KvelSys::FileSpec& spec) {
    folder = spec;
    if (!importsLoaded) {
        ReadImports();
        importsLoaded = true;
    }
    RescanChildFolders();
    SettingsFolder();
    MakeWritable(folder);
    for (const std::string& fileName : SettingFileNames()) settings[fileName] = RefPtr<SettingXML>();
}

void CollectionXML::PrepareFolder() {
    folderTime = ModificationStamp(folder);
    settingsFolderTime = ModificationStamp(SettingsFolder());
    KvelSys::FileSpec imports = ImportsFile();
    if (imports.IsSet() && !imports.Exists()) WriteImports();
    importsFileTime = ModificationStamp(ImportsFile());
}

bool CollectionXML::HasChangedOnDisk() {
    KvelSys::FileSpec imports = ImportsFile();
    if (!imports.IsSet() || !imports.Exists()) return true;
    const int64_t folderNow = ModificationStamp(folder);
    const int64_t importsNow = ModificationStamp(imports);
    const int64_t settingsNow = ModificationStamp(SettingsFolder());
    return folderNow != folderTime || importsNow != importsFileTime || settingsNow != settingsFolderTime;
}

void CollectionXML::RescanChildFolders() {
    // Updated in place: the entries of folders still there keep their
    // nodes, so iterators made before a rescan that found no change stay
    // valid and equal to those made after it.
    FolderMap found;
    KvelSys::FileEnumeration walk;
    if (folder.IsSet() && walk.SetFolder(folder)) {
        for (bool more = walk.First(); more; more = walk.Next()) {
            KvelSys::FileSpec item = walk.GetCurrent();
            // A symbolic link is never a child: a link to an ancestor would
            // make the tree endless.
            if (!IsPlainFolder(item)) continue;
            const uni16string childName = NameOfFolder(item);
            if (childName != kSettingsFolderName) found.emplace(childName, item);
        }
    }
    for (auto entry = childFolders.begin(); entry != childFolders.end();) {
        auto now = found.find(entry->first);
        if (now == found.end()) {
            entry = childFolders.erase(entry);
            continue;
        }
        if (entry->second != now->second) entry->second = now->second;
        ++entry;
    }
    for (auto& entry : found) childFolders.emplace(entry.first, entry.second);
}

void CollectionXML::ReloadFromDisk() {
    RescanChildFolders();
    importNames.clear();
    ReadImports();
    const std::vector<std::string> fileNames = SettingFileNames();
    const std::set<std::string> present(fileNames.begin(), fileNames.end());
    for (auto entry = settings.begin(); entry != settings.end();) {
        if (present.count(entry->first) == 0)
            entry = settings.erase(entry);
        else
            ++entry;
    }
    for (const std::string& fileName : fileNames) settings.emplace(fileName, RefPtr<SettingXML>());
}

void CollectionXML::ReloadIfChanged() {
    if (IsShared() && HasChangedOnDisk()) ReloadFromDisk();
}

void CollectionXML::ReloadSubtreeIfChanged() {
    ReloadIfChanged();
    const std::vector<RefPtr<CollectionXML>> children = loadedChildren;
    for (const RefPtr<CollectionXML>& child : children) child->ReloadSubtreeIfChanged();
}

bool CollectionXML::FolderExists() {
    KvelSys::FileSpec spec(folder);
    return spec.IsSet() && spec.Exists() && spec.IsFolder();
}

void CollectionXML::RefreshSubtree() {
    RescanChildFolders();
    const std::vector<RefPtr<CollectionXML>> children = loadedChildren;
    std::set<CollectionXML*> gone;
    for (const RefPtr<CollectionXML>& child : children) {
        child->RefreshSubtree();
        if (!child->HasChangedOnDisk()) continue;
        if (childFolders.count(child->name) != 0)
            child->ReloadFromDisk();
        else
            gone.insert(child.Get());
    }
    DropChildren([&](CollectionXML& child) { return gone.count(&child) != 0; });
}

template <typename Predicate>
void CollectionXML::DropChildren(Predicate drop) {
    std::vector<RefPtr<CollectionXML>> kept;
    std::vector<RefPtr<CollectionXML>> dropped;
    for (RefPtr<CollectionXML>& child : loadedChildren) (drop(*child) ? dropped : kept).push_back(child);
    loadedChildren.swap(kept);
    for (RefPtr<CollectionXML>& child : dropped) {
        child->UnloadSettings();
        child->parent = nullptr;
    }
}

void CollectionXML::UnloadSettings() {
    // Children first; the walk is as deep as the folder tree.
    const std::vector<RefPtr<CollectionXML>> children = loadedChildren;
    for (const RefPtr<CollectionXML>& child : children) child->UnloadSettings();
    for (auto& entry : settings) entry.second.Reset();
}

void CollectionXML::FlushSettings(const std::string& settingName) {
    if (!IsShared()) return;
    for (auto& entry : settings) {
        if (!entry.second) continue;
        if (entry.second->IsChanged())
            entry.second->Save();
        else if (entry.first == settingName && !entry.second->IsFileUnchanged())
            entry.second.Reset();
    }
}

void CollectionXML::SaveAllSettings() {
    const std::vector<RefPtr<CollectionXML>> children = loadedChildren;
    for (const RefPtr<CollectionXML>& child : children) child->SaveAllSettings();
    for (auto& entry : settings)
        if (entry.second) entry.second->Save();
}

void CollectionXML::SaveChangedSettings() {
    const std::vector<RefPtr<CollectionXML>> children = loadedChildren;
    for (const RefPtr<CollectionXML>& child : children) child->SaveChangedSettings();
    for (auto& entry : settings)
        if (entry.second && entry.second->IsChanged()) entry.second->Save();
}

RefPtr<Setting> CollectionXML::GetSetting(const std::string& settingName) {
    FlushSettings(settingName);
    auto entry = settings.find(settingName);
    if (entry != settings.end() && entry->second) return entry->second;
    const uni16string fileName = SettingFileName(settingName);
    if (!IsStorableName(fileName)) return RefPtr<Setting>();
    KvelSys::FileSpec file = FileIn(SettingsFolder(), fileName);
    if (!file.IsSet() || !file.Exists() || file.IsFolder()) return RefPtr<Setting>();
    RefPtr<SettingXML> setting(new SettingXML());
    setting->SetCollection(RefPtr<Collection>(this));
    setting->Rename(settingName);
    setting->Open(file);
    settings[settingName] = setting;
    return setting;
}

RefPtr<Setting> CollectionXML::CreateSetting(const std::string& settingName) {
    FlushSettings(settingName);
    auto entry = settings.find(settingName);
    if (entry != settings.end() && entry->second) return entry->second;
    KvelSys::FileSpec settingsFolder = SettingsFolder();
    RefPtr<SettingXML> setting(new SettingXML());
    setting->SetCollection(RefPtr<Collection>(this));
    setting->Rename(settingName);
    // A name that is no file name gives a setting without a file, which is
    // never written.
    const uni16string fileName = SettingFileName(settingName);
    setting->Open(IsStorableName(fileName) ? FileIn(settingsFolder, fileName) : KvelSys::FileSpec());
    settings[settingName] = setting;
    if (!GetTopCollection()->FindDefaultSetting(settingName)) {
        setting->SetDefault(true);
        setting->Save();
    }
    return setting;
}

void CollectionXML::DeleteSetting(const std::string& settingName) {
    settings.erase(settingName);
    const uni16string fileName = SettingFileName(settingName);
    if (!IsStorableName(fileName)) return;
    KvelSys::FileSpec file = FileIn(SettingsFolder(), fileName);
    if (!file.IsSet() || !file.Exists() || file.IsFolder()) return;
    MakeWritable(file);
    KvelSys::FileSpecFunctions functions;
    functions.Delete(file, false);
}

const CollectionXML::FolderMap::value_type* CollectionXML::FindChildFolder(const uni16string& childName) const {
    for (const auto& entry : childFolders)
        if (EqualNoCase(entry.first, childName)) return &entry;
    return nullptr;
}

RefPtr<CollectionXML> CollectionXML::MakeChild(const uni16string& childName, const KvelSys::FileSpec& spec) {
    RefPtr<CollectionXML> child(new CollectionXML(childName));
    child->SetFolder(spec);
    child->configurator = configurator;
    child->parent = this;
    child->PrepareFolder();
    loadedChildren.push_back(child);
    return child;
}

RefPtr<Collection> CollectionXML::GetCollection(const uni16string& childName) {
    for (const RefPtr<CollectionXML>& child : loadedChildren) {
        if (!EqualNoCase(child->name, childName)) continue;
        RefPtr<CollectionXML> found = child;
        found->ReloadIfChanged();
        return found;
    }
    const FolderMap::value_type* entry = FindChildFolder(childName);
    if (entry == nullptr) return RefPtr<Collection>();
    const FolderMap::value_type copy = *entry;
    return MakeChild(copy.first, copy.second);
}

RefPtr<Collection> CollectionXML::DoCreateCollection(const uni16string& childName) {
    if (configurator == nullptr) return RefPtr<Collection>();
    for (const RefPtr<CollectionXML>& child : loadedChildren) {
        if (!EqualNoCase(child->name, childName)) continue;
        RefPtr<CollectionXML> found = child;
        found->ReloadIfChanged();
        return found;
    }
    // The name becomes a folder name: one that is no file name, or the
    // settings folder's own, is refused before it reaches a path.
    if (!IsStorableName(childName) || childName == kSettingsFolderName) return RefPtr<Collection>();
    if (IsShared()) RescanChildFolders();
    const FolderMap::value_type* entry = FindChildFolder(childName);
    if (entry != nullptr) {
        const FolderMap::value_type copy = *entry;
        return MakeChild(copy.first, copy.second);
    }
    if (configurator->GetRootCollection()->FindCollectionInSubtree(childName)) return RefPtr<Collection>();
    KvelSys::FileSpec childFolder = SubfolderOf(folder, childName);
    if (!childFolder.IsSet()) return RefPtr<Collection>();
    childFolders[childName] = childFolder;
    return MakeChild(childName, childFolder);
}

void CollectionXML::DeleteCollection(const uni16string& childName) {
    const FolderMap::value_type* entry = FindChildFolder(childName);
    if (entry == nullptr) return;
    KvelSys::FileSpec childFolder = entry->second;
    KvelSys::FileSpecFunctions functions;
    functions.DeleteFolder(childFolder, false, false);
    bool removed = false;
    DropChildren([&](CollectionXML& child) {
        if (removed || !EqualNoCase(child.name, childName)) return false;
        removed = true;
        return true;
    });
    RescanChildFolders();
}

void CollectionXML::Rename(const uni16string& newName) {
    if (parent == nullptr) return;
    // The folder and the name must keep agreeing: a name that is no file
    // name, or a refused rename, changes neither.
    if (!IsStorableName(newName) || newName == kSettingsFolderName) return;
    KvelSys::FileSpec old(folder);
    KvelSys::FileSpecFunctions functions;
    if (!functions.RenameFolder(old, newName, 0)) return;
    KvelSys::FileSpec moved(parent->folder);
    if (!moved.MoveDown(newName, false)) return;
    folder = moved;
    name = newName;
    parent->RescanChildFolders();
}

uni16string CollectionXML::GetName() { return name; }

RefPtr<Collection> CollectionXML::GetParent() { return RefPtr<Collection>(parent); }

std::vector<uni16string> CollectionXML::GetCollectionNames() {
    std::vector<uni16string> names;
    KvelSys::FileEnumeration walk;
    if (!folder.IsSet() || !walk.SetFolder(folder)) return names;
    for (bool more = walk.First(); more; more = walk.Next()) {
        KvelSys::FileSpec item = walk.GetCurrent();
        if (!IsPlainFolder(item)) continue;
        const uni16string childName = NameOfFolder(item);
        if (childName != kSettingsFolderName) names.push_back(childName);
    }
    return names;
}

CollectionIterator CollectionXML::CollectionsBegin() const {
    return CollectionIterator(new CollectionIteratorImplXML(RefPtr<CollectionXML>(const_cast<CollectionXML*>(this)), true));
}

CollectionIterator CollectionXML::CollectionsBegin() {
    if (configurator != nullptr && configurator->shared) RescanChildFolders();
    return static_cast<const CollectionXML*>(this)->CollectionsBegin();
}

CollectionIterator CollectionXML::CollectionsEnd() const {
    return CollectionIterator(new CollectionIteratorImplXML(RefPtr<CollectionXML>(const_cast<CollectionXML*>(this)), false));
}

CollectionIterator CollectionXML::CollectionsEnd() { return static_cast<const CollectionXML*>(this)->CollectionsEnd(); }

void CollectionXML::AddImport(const uni16string& importName) {
    if (!importsLoaded) {
        ReadImports();
        importsLoaded = true;
    }
    for (const uni16string& known : importNames)
        if (EqualNoCase(known, importName)) return;
    importNames.push_back(importName);
    WriteImports();
}

void CollectionXML::RemoveImport(const uni16string& importName) {
    if (!importsLoaded) {
        ReadImports();
        importsLoaded = true;
    }
    for (auto it = importNames.begin(); it != importNames.end(); ++it) {
        if (!EqualNoCase(*it, importName)) continue;
        importNames.erase(it);
        WriteImports();
        return;
    }
}

ImportCollectionIterator CollectionXML::ImportsBegin() const {
    return ImportCollectionIterator(
        new ImportCollectionIteratorImplXML(RefPtr<CollectionXML>(const_cast<CollectionXML*>(this)), true));
}

ImportCollectionIterator CollectionXML::ImportsBegin() { return static_cast<const CollectionXML*>(this)->ImportsBegin(); }

ImportCollectionIterator CollectionXML::ImportsEnd() const {
    return ImportCollectionIterator(
        new ImportCollectionIteratorImplXML(RefPtr<CollectionXML>(const_cast<CollectionXML*>(this)), false));
}

ImportCollectionIterator CollectionXML::ImportsEnd() { return static_cast<const CollectionXML*>(this)->ImportsEnd(); }

SettingsInCollectionIterator CollectionXML::SettingsBegin() const {
    return SettingsInCollectionIterator(
        new SettingsInCollectionIteratorImplXML(RefPtr<CollectionXML>(const_cast<CollectionXML*>(this)), true));
}

SettingsInCollectionIterator CollectionXML::SettingsBegin() {
    return static_cast<const CollectionXML*>(this)->SettingsBegin();
}

SettingsInCollectionIterator CollectionXML::SettingsEnd() const {
    return SettingsInCollectionIterator(
        new SettingsInCollectionIteratorImplXML(RefPtr<CollectionXML>(const_cast<CollectionXML*>(this)), false));
}

SettingsInCollectionIterator CollectionXML::SettingsEnd() { return static_cast<const CollectionXML*>(this)->SettingsEnd(); }

void CollectionXML::ReadImports() {
    KvelSys::FileSpec imports = ImportsFile();
    if (!imports.IsSet()) return;
    if (!imports.Exists()) {
        WriteImports();
        return;
    }
    std::unique_ptr<Xml::Document> document = ReadDocument(imports);
    if (document) AppendImportNames(*document->root(), importNames);
}

void CollectionXML::WriteImports() { WriteDocument(ImportsFile(), ImportListElement(importNames)); }

}  // namespace SettingsConfigurator
