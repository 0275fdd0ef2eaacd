#include "SettingXML.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "SettingsFolderFiles.h"
#include "Uni16Conversions.h"
#include "XmlObject.h"

namespace SettingsConfigurator {

class ImportCollectionInSettingIteratorImplXML
    : public ContainerIteratorImpl<ImportCollectionInSettingIteratorImpl, SettingXML, std::vector<uni16string>,
                                   ImportCollectionInSettingIteratorImplXML> {
public:
    using ContainerIteratorImpl::ContainerIteratorImpl;
    static const std::vector<uni16string>& ContainerOf(SettingXML& owner) { return owner.ImportNames(); }
    static uni16string ElementAt(SettingXML&, Position position) { return *position; }
};

class GroupIteratorImplXML
    : public ContainerIteratorImpl<GroupIteratorImpl, GroupXML, GroupXML::ChildMap, GroupIteratorImplXML> {
public:
    using ContainerIteratorImpl::ContainerIteratorImpl;
    static const GroupXML::ChildMap& ContainerOf(GroupXML& owner) { return owner.Children(); }
    static RefPtr<Group> ElementAt(GroupXML&, Position position) { return position->second; }
};

namespace {

std::unique_ptr<Xml::Element> FlagElement(const char* elementName, bool on) {
    auto flag = std::make_unique<Xml::Element>(elementName);
    flag->setAttribute("Value", on ? "true" : "false");
    return flag;
}

bool FlagOf(const Xml::Element& root, const char* elementName) {
    const Xml::Element* flag = root.childElement(elementName, 0);
    return flag != nullptr && flag->getAttribute("Value") == "true";
}

std::string Lowered(std::string text) {
    ToLower(text);
    return text;
}

// The text before the first zero byte.
std::string UpToZero(const std::string& text) { return std::string(text.c_str()); }

}  // namespace

// SettingXML

SettingXML::SettingXML() = default;

SettingXML::~SettingXML() {
    KvelSys::FileSpec present(file);
    if (present.IsSet() && present.Exists()) Save();
    file.Clear();
    if (rootGroup) rootGroup->setting = nullptr;
    rootGroup.Reset();
    rootGroupElement.reset();
    collection.Reset();
}

void SettingXML::Rename(const std::string& newName) {
    if (CompareNoCase(newName, name) != 0) name = newName;
}

std::string SettingXML::GetName() { return name; }

RefPtr<Collection> SettingXML::GetCollection() { return collection; }

void SettingXML::SetCollection(RefPtr<Collection> owner) { collection = owner; }

RefPtr<Group> SettingXML::GetRootGroup() {
    if (!rootGroupElement) rootGroupElement = std::make_shared<Xml::Element>("RootGroup");
    if (!rootGroup) rootGroup = RefPtr<GroupXML>(new GroupXML(rootGroupElement, rootGroupElement.get(), nullptr, this, "RootGroup"));
    return rootGroup;
}

void SettingXML::AddImport(const uni16string& importName) {
    for (const uni16string& known : importNames)
        if (EqualNoCase(known, importName)) return;
    importNames.push_back(importName);
    MarkChanged();
}

void SettingXML::RemoveImport(const uni16string& importName) {
    for (auto it = importNames.begin(); it != importNames.end(); ++it) {
        if (!EqualNoCase(*it, importName)) continue;
        importNames.erase(it);
        MarkChanged();
        return;
    }
}

ImportCollectionInSettingIterator SettingXML::ImportsBegin() const {
    return ImportCollectionInSettingIterator(
        new ImportCollectionInSettingIteratorImplXML(RefPtr<SettingXML>(const_cast<SettingXML*>(this)), true));
}

ImportCollectionInSettingIterator SettingXML::ImportsBegin() { return static_cast<const SettingXML*>(this)->ImportsBegin(); }

ImportCollectionInSettingIterator SettingXML::ImportsEnd() const {
    return ImportCollectionInSettingIterator(
        new ImportCollectionInSettingIteratorImplXML(RefPtr<SettingXML>(const_cast<SettingXML*>(this)), false));
}

ImportCollectionInSettingIterator SettingXML::ImportsEnd() { return static_cast<const SettingXML*>(this)->ImportsEnd(); }

bool SettingXML::DoesInherit() { return doesInherit; }

void SettingXML::SetInherit(bool inherit) {
    if (inherit == doesInherit) return;
    doesInherit = inherit;
    MarkChanged();
}

bool SettingXML::IsDefault() { return isDefault; }

bool SettingXML::SetDefault(bool value) {
    const bool differs = value != isDefault;
    if (differs) MarkChanged();
    if (!value) {
        isDefault = false;
        return false;
    }
    RefPtr<Collection> top = collection ? collection->GetTopCollection() : RefPtr<Collection>();
    while (top) {
        RefPtr<Setting> found = top->FindDefaultSetting(name);
        if (!found) break;
        if (found.Get() == this)
            isDefault = false;
        else
            found->SetDefault(false);
    }
    isDefault = true;
    // The searches above may have saved this setting on the way (a shared
    // folder saves changed settings when they are looked up): the new flag
    // is still to be written.
    if (differs) MarkChanged();
    return true;
}

bool SettingXML::IsFileUnchanged() { return ModificationStamp(file) == fileTime; }

bool SettingXML::Open(const KvelSys::FileSpec& spec) {
    file = spec;
    fileTime = ModificationStamp(file);
    KvelSys::FileSpec present(file);
    if (present.IsSet() && present.Exists()) {
        if (Read()) return true;
        // Being written by another workstation, or damaged: what it holds is
        // not lost by writing over it; the setting has a new setting's values
        // in memory (Save refuses while the file stays unreadable).
        rootGroupElement = std::make_shared<Xml::Element>("RootGroup");
        return false;
    }
    // The file written here is no change by another process: its time is
    // the one to compare with, or the collection would drop this object at
    // its next look-up and read a second one from the same file.
    WriteNew();
    fileTime = ModificationStamp(file);
    return true;
}

bool SettingXML::Read() {
    if (!file.IsSet()) return false;
    const std::clock_t start = std::clock();
    std::unique_ptr<Xml::Document> document = ReadDocument(file);
    if (!document) return false;
    const long milliseconds = static_cast<long>((std::clock() - start) * 1000 / CLOCKS_PER_SEC);
    std::string path;
    file.GetPath(path);
    std::printf("Reading XML file %s, %ld", path.c_str(), milliseconds);
    Xml::Element& root = *document->root();
    name = root.getAttribute("Value");
    doesInherit = FlagOf(root, "Inherit");
    isDefault = FlagOf(root, "IsDefault");
    if (const Xml::Element* imports = root.childElement("ImportCollections", 0))
        AppendImportNames(*imports, importNames);
    if (Xml::Element* group = root.childElement("RootGroup", 0))
        rootGroupElement.reset(static_cast<Xml::Element*>(root.removeChild(group).release()));
    else
        rootGroupElement = std::make_shared<Xml::Element>("RootGroup");
    return true;
}

std::unique_ptr<Xml::Element> SettingXML::BuildDocument(bool asNew) const {
    auto root = std::make_unique<Xml::Element>("SettingType");
    root->setAttribute("Value", name);
    root->appendChild(FlagElement("Inherit", asNew ? true : doesInherit));
    root->appendChild(FlagElement("IsDefault", asNew ? false : isDefault));
    root->appendChild(ImportListElement(asNew ? std::vector<uni16string>() : importNames));
    if (asNew) {
        auto group = std::make_unique<Xml::Element>("RootGroup");
        group->setAttribute("Name", "RootGroup");
        root->appendChild(std::move(group));
    } else {
        root->appendChild(rootGroupElement ? rootGroupElement->clone() : std::make_unique<Xml::Element>("RootGroup"));
    }
    return root;
}

bool SettingXML::WriteNew() {
    rootGroupElement = std::make_shared<Xml::Element>("RootGroup");
    WriteDocument(file, BuildDocument(true));
    return true;
}

bool SettingXML::Save() {
    if (!changed) return true;
    if (!file.IsSet()) return false;
    std::unique_ptr<Xml::Document> present = ReadDocument(file);
    if (!present) return false;
    if (CompareNoCase(present->root()->getAttribute("Value"), name) != 0) {
        // Renamed: written under the new name; the old file stays.
        KvelSys::FileSpec settingsFolder(file);
        settingsFolder.SetToFolder();
        const uni16string fileName = SettingFileName(name);
        KvelSys::FileSpec renamed = IsStorableName(fileName) ? FileIn(settingsFolder, fileName) : KvelSys::FileSpec();
        if (!renamed.IsSet()) return false;
        file = renamed;
    }
    // A file that cannot be put in place keeps the setting changed: the
    // next save trigger tries again.
    if (!WriteDocument(file, BuildDocument(false))) return false;
    changed = false;
    fileTime = ModificationStamp(file);
    if (rootGroup) rootGroup->ClearChanged();
    return true;
}

// GroupXML

GroupXML::GroupXML(std::shared_ptr<Xml::Element> groupTree, Xml::Element* groupElement, GroupXML* parentGroup,
                   SettingXML* owner, const std::string& groupKey)
    : tree(std::move(groupTree)), element(groupElement), parent(parentGroup), key(groupKey), setting(owner) {}

// The group taken off the list is held by its own reference before the
// list's goes, so that release never deletes it: g++ follows the release
// into its delete and takes the count read after it for a use after free.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
GroupXML::~GroupXML() {
    // Without recursion: a chain of nested groups of any depth can go.
    std::vector<RefPtr<GroupXML>> pending;
    for (auto& entry : children) {
        entry.second->parent = nullptr;
        pending.push_back(entry.second);
    }
    children.clear();
    while (!pending.empty()) {
        RefPtr<GroupXML> group = pending.back();
        pending.pop_back();
        if (group->GetReferenceCount() != 1) continue;
        for (auto& entry : group->children) {
            entry.second->parent = nullptr;
            pending.push_back(entry.second);
        }
        group->children.clear();
    }
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

void GroupXML::MarkChanged() {
    for (GroupXML* group = this; group != nullptr;) {
        GroupXML* next = group->changed ? nullptr : group->parent;
        if (group->parent == nullptr && group->setting != nullptr) group->setting->MarkChanged();
        group->changed = true;
        group = next;
    }
}

void GroupXML::ClearChanged() {
    std::vector<GroupXML*> pending{this};
    while (!pending.empty()) {
        GroupXML* group = pending.back();
        pending.pop_back();
        group->changed = false;
        for (auto& entry : group->children) pending.push_back(entry.second.Get());
    }
}

Xml::Element* GroupXML::FindItem(const std::string& itemName) const {
    for (const Xml::Object* node : element->children()) {
        if (!node->isElement()) continue;
        auto* item = const_cast<Xml::Element*>(static_cast<const Xml::Element*>(node));
        if (item->name() == "Item" && CompareNoCase(item->descendantText("Name"), itemName) == 0) return item;
    }
    return nullptr;
}

bool GroupXML::ValueOf(const std::string& itemName, const char* type, std::string& text) const {
    const Xml::Element* item = FindItem(itemName);
    const Xml::Element* value = item ? item->childElement("Value", 0) : nullptr;
    if (value == nullptr || value->getAttribute("Type") != type) return false;
    text = value->getText();
    return true;
}

bool GroupXML::StoreValue(const std::string& itemName, const char* type, const std::string& text) {
    MarkChanged();
    if (Xml::Element* item = FindItem(itemName)) {
        Xml::Element* value = item->childElement("Value", 0);
        if (value == nullptr) {
            // Not written by this store: the item gets its value element.
            item->appendChild(std::make_unique<Xml::Element>("Value"));
            value = item->childElement("Value", 0);
        }
        value->setAttribute("Type", type);
        value->setText(text);
        return true;
    }
    auto item = std::make_unique<Xml::Element>("Item");
    item->appendChild(std::make_unique<Xml::Element>("Name", itemName));
    auto value = std::make_unique<Xml::Element>("Value", text);
    value->setAttribute("Type", type);
    item->appendChild(std::move(value));
    element->appendChild(std::move(item));
    itemNames.push_back(Utf8ToUni16(itemName));
    return true;
}

ItemType GroupXML::GetItemType(const std::string& itemName) {
    for (const Xml::Object* node : element->children()) {
        if (!node->isElement()) continue;
        const auto* item = static_cast<const Xml::Element*>(node);
        if (item->name() != "Item" || CompareNoCase(item->descendantText("Name"), itemName) != 0) continue;
        const Xml::Element* value = item->childElement("Value", 0);
        const int32_t code = ItemTypeOfTag(value ? value->getAttribute("Type") : std::string());
        if (code >= 0) return static_cast<ItemType>(code);
    }
    return kItemUnknown;
}

bool GroupXML::DeleteItem(const std::string& itemName) {
    Xml::Element* item = FindItem(itemName);
    if (item == nullptr) return false;
    element->removeChild(item);
    itemNamesLoaded = false;
    MarkChanged();
    return true;
}

void GroupXML::LoadChildren() {
    if (childrenLoaded) return;
    for (const Xml::Object* node : element->children()) {
        if (!node->isElement()) continue;
        auto* group = const_cast<Xml::Element*>(static_cast<const Xml::Element*>(node));
        if (group->name() != "Group") continue;
        const std::string childKey = Lowered(group->getAttribute("Name"));
        RefPtr<GroupXML>& slot = children[childKey];
        if (slot) slot->parent = nullptr;
        slot = RefPtr<GroupXML>(new GroupXML(tree, group, this, nullptr, childKey));
    }
    childrenLoaded = true;
    childNames.clear();
}

RefPtr<Group> GroupXML::GetGroup(const std::string& groupName) {
    LoadChildren();
    auto entry = children.find(Lowered(groupName));
    return entry == children.end() ? RefPtr<Group>() : RefPtr<Group>(entry->second);
}

RefPtr<Group> GroupXML::CreateGroup(const std::string& groupName) {
    if (RefPtr<Group> found = GetGroup(groupName)) return found;
    MarkChanged();
    auto group = std::make_unique<Xml::Element>("Group");
    group->setAttribute("Name", groupName);
    Xml::Element* added = group.get();
    element->appendChild(std::move(group));
    const std::string childKey = Lowered(groupName);
    RefPtr<GroupXML> child(new GroupXML(tree, added, this, nullptr, childKey));
    children[childKey] = child;
    childNames.clear();
    return child;
}

bool GroupXML::DeleteGroup(const std::string& groupName) {
    LoadChildren();
    auto entry = children.find(Lowered(groupName));
    if (entry == children.end()) return true;
    RefPtr<GroupXML> child = entry->second;
    children.erase(entry);
    child->parent = nullptr;
    std::shared_ptr<Xml::Element> subtree(static_cast<Xml::Element*>(element->removeChild(child->element).release()));
    std::vector<GroupXML*> pending{child.Get()};
    while (!pending.empty()) {
        GroupXML* group = pending.back();
        pending.pop_back();
        group->tree = subtree;
        for (auto& grandchild : group->children) pending.push_back(grandchild.second.Get());
    }
    childNames.clear();
    MarkChanged();
    return true;
}

std::vector<uni16string> GroupXML::GetGroupNames() {
    LoadChildren();
    if (childNames.size() == children.size()) return childNames;
    childNames.clear();
    for (auto& entry : children) childNames.push_back(entry.second->GetName());
    return childNames;
}

GroupIterator GroupXML::GroupsBegin() const {
    auto* self = const_cast<GroupXML*>(this);
    self->LoadChildren();
    return GroupIterator(new GroupIteratorImplXML(RefPtr<GroupXML>(self), true));
}

GroupIterator GroupXML::GroupsBegin() { return static_cast<const GroupXML*>(this)->GroupsBegin(); }

GroupIterator GroupXML::GroupsEnd() const {
    auto* self = const_cast<GroupXML*>(this);
    self->LoadChildren();
    return GroupIterator(new GroupIteratorImplXML(RefPtr<GroupXML>(self), false));
}

GroupIterator GroupXML::GroupsEnd() { return static_cast<const GroupXML*>(this)->GroupsEnd(); }

uni16string GroupXML::GetName() { return element ? Utf8ToUni16(element->getAttribute("Name")) : uni16string(); }

void GroupXML::Rename(const uni16string& newName) {
    const std::string utf8 = KvelSys::Core::Uni16ToUtf8String(newName);
    element->setAttribute("Name", utf8);
    const std::string oldKey = key;
    key = Lowered(utf8);
    if (parent == nullptr) return;
    auto entry = parent->children.find(oldKey);
    if (entry != parent->children.end() && entry->second.Get() == this) {
        RefPtr<GroupXML> self = entry->second;
        parent->children.erase(entry);
        RefPtr<GroupXML>& slot = parent->children[key];
        if (slot && slot.Get() != this) slot->parent = nullptr;
        slot = self;
    }
    parent->childNames.clear();
}

RefPtr<Group> GroupXML::FindSettingGroup(const std::string& groupName, RefPtr<Setting> owner) {
    if (!owner) return RefPtr<Group>();
    RefPtr<Group> root = owner->GetRootGroup();
    auto* xmlRoot = dynamic_cast<GroupXML*>(root.Get());
    if (xmlRoot != nullptr && xmlRoot->element != nullptr) {
        for (const Xml::Object* node : xmlRoot->element->children()) {
            if (!node->isElement()) continue;
            auto* group = const_cast<Xml::Element*>(static_cast<const Xml::Element*>(node));
            if (group->getAttribute("Name") == groupName)
                return RefPtr<Group>(new GroupXML(xmlRoot->tree, group, nullptr, nullptr, Lowered(groupName)));
        }
    }
    return FindInheritedSettingGroup(groupName, owner);
}

void GroupXML::LoadItemNames() {
    if (itemNamesLoaded) return;
    itemNames.clear();
    for (const Xml::Object* node : element->children()) {
        if (!node->isElement()) continue;
        const auto* item = static_cast<const Xml::Element*>(node);
        if (item->name() == "Item") itemNames.push_back(Utf8ToUni16(item->descendantText("Name")));
    }
    itemNamesLoaded = true;
}

std::vector<uni16string> GroupXML::GetItemNames() {
    LoadItemNames();
    return itemNames;
}

bool GroupXML::SetText(const std::string& itemName, const std::string& value) {
    const std::string text = UpToZero(value);
    if (CompareNoCase(GetText(itemName), text) == 0) return true;
    return StoreValue(itemName, "Text", text);
}

std::string GroupXML::GetText(const std::string& itemName) {
    std::string text;
    return ValueOf(itemName, "Text", text) ? text : std::string();
}

bool GroupXML::SetUnicode(const std::string& itemName, const uni16string& value) {
    if (EqualNoCase(GetUnicode(itemName), value)) return true;
    return StoreValue(itemName, "Unicode", Utf8Cut(value, 1024));
}

uni16string GroupXML::GetUnicode(const std::string& itemName) {
    std::string text;
    if (!ValueOf(itemName, "Unicode", text)) return uni16string();
    char16_t buffer[1024];
    if (Utf8ToUni16Buffer(text.c_str(), buffer, 1024) < 0) return uni16string();
    return uni16string(buffer);
}

bool GroupXML::SetUInt32(const std::string& itemName, uint32_t value) {
    return StoreValue(itemName, "UInt32", std::to_string(value));
}

uint32_t GroupXML::GetUInt32(const std::string& itemName) {
    std::string text;
    if (!ValueOf(itemName, "UInt32", text)) return 0;
    uint32_t value = 0;
    // Unsigned arithmetic: every text reads as some value modulo 2^32.
    for (char c : text) value = value * 10u + static_cast<uint32_t>(static_cast<int32_t>(c) - 48);
    return value;
}

bool GroupXML::SetFloat(const std::string& itemName, double value) {
    // The shortest text that reads back as the same double: sizes in metres
    // (an A4 height of 0.297) must not be rounded on the way to the file.
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return StoreValue(itemName, "Float", std::string(text, end.ptr));
}

double GroupXML::GetFloat(const std::string& itemName) {
    std::string text;
    if (!ValueOf(itemName, "Float", text)) return 0;
    std::istringstream in(text);
    double value = 0;
    if (!(in >> value)) return 0;
    return value;
}

bool GroupXML::SetBool(const std::string& itemName, bool value) {
    return StoreValue(itemName, "Bool", value ? "true" : "false");
}

bool GroupXML::GetBool(const std::string& itemName) {
    std::string text;
    return ValueOf(itemName, "Bool", text) && text == "true";
}

bool GroupXML::SetBinary(const std::string& itemName, const std::string& value) {
    return StoreValue(itemName, "Binary", UpToZero(value));
}

std::string GroupXML::GetBinary(const std::string& itemName) {
    std::string text;
    return ValueOf(itemName, "Binary", text) ? text : std::string();
}

}  // namespace SettingsConfigurator
