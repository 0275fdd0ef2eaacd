#pragma once
// A setting of the XML store: one file in its collection's "Settings
// Folder" (root "SettingType" with the name, "Inherit", "IsDefault",
// "ImportCollections" and "RootGroup"), and the groups that present the
// elements below "RootGroup" with their typed items. Item and group names
// match without regard to case.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "SettingsModel.h"

namespace Xml {
class Element;
class Object;
}

namespace SettingsConfigurator {

class GroupXML;

class SettingXML : public Setting {
public:
    SettingXML();
    ~SettingXML() override;

    void Rename(const std::string& newName) override;
    std::string GetName() override;
    RefPtr<Collection> GetCollection() override;
    RefPtr<Group> GetRootGroup() override;
    void AddImport(const uni16string& name) override;
    void RemoveImport(const uni16string& name) override;
    ImportCollectionInSettingIterator ImportsBegin() const override;
    ImportCollectionInSettingIterator ImportsBegin() override;
    ImportCollectionInSettingIterator ImportsEnd() const override;
    ImportCollectionInSettingIterator ImportsEnd() override;
    bool DoesInherit() override;
    void SetInherit(bool inherit) override;
    bool IsDefault() override;
    bool SetDefault(bool isDefault) override;
    virtual void SetCollection(RefPtr<Collection> owner);
    // Binds the setting to its file: reads it, or writes a new one when
    // there is none. A file that is there but cannot be read is never
    // overwritten: the setting then holds a new setting's values in memory.
    virtual bool Open(const KvelSys::FileSpec& spec);
    virtual bool Read();
    // Writes the file when the setting changed. False, the setting staying
    // changed, when the present file is missing, unreadable or not well
    // formed, or when the new file could not be put in place.
    virtual bool Save();
    virtual bool WriteNew();

    void MarkChanged() { changed = true; }
    bool IsChanged() const { return changed; }
    // Whether the file's modification time is still the one recorded.
    bool IsFileUnchanged();
    const std::vector<uni16string>& ImportNames() const { return importNames; }
    const KvelSys::FileSpec& File() const { return file; }

private:
    // The document of the setting file for the present state.
    std::unique_ptr<Xml::Element> BuildDocument(bool asNew) const;

    std::string name;
    RefPtr<Collection> collection;
    bool doesInherit = true;
    bool isDefault = false;
    // Shared with the group objects, so that a group held past its setting
    // (or past its own deletion) works on a tree that still exists.
    std::shared_ptr<Xml::Element> rootGroupElement;
    std::vector<uni16string> importNames;
    RefPtr<GroupXML> rootGroup;
    KvelSys::FileSpec file;
    int64_t fileTime = -1;
    bool changed = false;
};

class GroupXML : public Group {
public:
    using ChildMap = std::map<std::string, RefPtr<GroupXML>>;

    GroupXML(std::shared_ptr<Xml::Element> tree, Xml::Element* element, GroupXML* parent, SettingXML* setting,
             const std::string& key);
    ~GroupXML() override;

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

    void MarkChanged();
    void ClearChanged();
    const ChildMap& Children() const { return children; }

private:
    friend class SettingXML;
    void LoadChildren();
    void LoadItemNames();
    Xml::Element* FindItem(const std::string& name) const;
    // The value text of the item of that name when its type is `type`.
    bool ValueOf(const std::string& name, const char* type, std::string& text) const;
    bool StoreValue(const std::string& name, const char* type, const std::string& text);

    // The tree that holds `element`: the setting's, or the subtree of a
    // group deleted from its parent.
    std::shared_ptr<Xml::Element> tree;
    Xml::Element* element;
    std::vector<uni16string> itemNames;
    ChildMap children;
    std::vector<uni16string> childNames;
    GroupXML* parent;
    std::string key;
    bool changed = false;
    SettingXML* setting;
    bool childrenLoaded = false;
    bool itemNamesLoaded = false;
};

}  // namespace SettingsConfigurator
