#include "GroupMySQL.h"

#include <cstdio>
#include <cstdlib>

#include "SqlStoreSupport.h"
#include "Uni16Conversions.h"

namespace SettingsConfigurator {

using namespace KvelDbaseLayer;

namespace {

// In full, for the names of groups.
uni16string FromUtf8(const std::string& text) {
    uni16string out;
    if (!KvelSys::Core::Utf8ToUni16String(text, out)) out.clear();
    return out;
}

std::string ToUtf8(const uni16string& text, int32_t size) { return NameToUtf8(text, size); }

// The child groups by position in the group's name list.
class GroupIteratorImplMySQL : public IndexIteratorImpl<GroupIteratorImpl, GroupMySQL, GroupIteratorImplMySQL> {
public:
    using IndexIteratorImpl::IndexIteratorImpl;
    static size_t SizeOf(GroupMySQL& owner) { return owner.GroupNames().size(); }
    static RefPtr<Group> ElementAt(GroupMySQL& owner, size_t index) {
        return owner.GetGroup(KvelSys::Core::Uni16ToUtf8String(owner.GroupNames()[index]));
    }
};

}  // namespace

GroupMySQL::GroupMySQL(const CDbaseAccessRef& access, int32_t id, int32_t settingId, const std::string& name,
                       GroupMySQL* parent)
    : parent(parent), name(name), id(id), settingId(settingId), access(access) {}

GroupMySQL::~GroupMySQL() {
    for (auto& child : children) child->parent = nullptr;
}

RefPtr<GroupMySQL> MakeRootGroup(const CDbaseAccessRef& access, int32_t rootId, int32_t settingId) {
    const std::string name = GetItemsCache(access.Get()).GetGroupNameById(rootId);
    if (name.empty()) return RefPtr<GroupMySQL>();
    RefPtr<GroupMySQL> root(new GroupMySQL(access, rootId, settingId, name, nullptr));
    root->ResetNameLists();
    return root;
}

void GroupMySQL::ResetNameLists() {
    groupNames.clear();
    itemNames.clear();
    groupNamesFilled = false;
    itemNamesFilled = false;
}

ItemType GroupMySQL::GetItemType(const std::string& itemName) {
    const int32_t code = ItemTypeOfTag(Cache().GetItemTypeName(id, itemName));
    return code >= kItemText && code <= kItemBinary ? static_cast<ItemType>(code) : kItemUnknown;
}

RefPtr<Group> GroupMySQL::GetGroup(const std::string& groupName) {
    const int32_t g = Cache().FindChildGroupId(id, groupName);
    for (const auto& child : children)
        if (child->id == g) return RefPtr<Group>(child.Get());
    if (g < 0) return RefPtr<Group>();
    RefPtr<GroupMySQL> child(new GroupMySQL(access, g, settingId, groupName, this));
    child->ResetNameLists();
    children.push_back(child);
    return RefPtr<Group>(child.Get());
}

RefPtr<Group> GroupMySQL::CreateGroup(const std::string& groupName) {
    if (RefPtr<Group> existing = GetGroup(groupName)) return existing;
    const int32_t g = Cache().NewGroupId(groupName, id, settingId);
    if (g < 0) return RefPtr<Group>();
    RefPtr<GroupMySQL> child(new GroupMySQL(access, g, settingId, groupName, this));
    if (groupNamesFilled) groupNames.push_back(FromUtf8(groupName));
    children.push_back(child);
    return RefPtr<Group>(child.Get());
}

bool GroupMySQL::DeleteGroup(const std::string& groupName) {
    for (auto child = children.begin(); child != children.end(); ++child)
        if (CompareNoCase((*child)->name, groupName) == 0) {
            (*child)->parent = nullptr;
            children.erase(child);
            break;
        }
    if (groupNamesFilled)
        for (auto entry = groupNames.begin(); entry != groupNames.end(); ++entry)
            if (CompareNoCase(ToUtf8(*entry, 1024), groupName) == 0) {
                groupNames.erase(entry);
                break;
            }
    Cache().DeleteChildGroup(id, groupName);
    return true;
}

bool GroupMySQL::DeleteItem(const std::string& itemName) {
    access->SendRawSQL("delete from items where name = " + access->GetSQLLiteral(CDbaseString(itemName)) +
                       " and parentId = " + std::to_string(id) + " and type is not NULL;");
    return true;
}

const std::vector<uni16string>& GroupMySQL::GroupNames() {
    if (!groupNamesFilled) {
        groupNames.clear();
        groupNamesFilled = true;
        Cache().ListGroupNames(id, groupNames);
    }
    return groupNames;
}

std::vector<uni16string> GroupMySQL::GetGroupNames() { return GroupNames(); }

GroupIterator GroupMySQL::GroupsBegin() const {
    return GroupIterator(new GroupIteratorImplMySQL(RefPtr<GroupMySQL>(const_cast<GroupMySQL*>(this)), true));
}
GroupIterator GroupMySQL::GroupsBegin() { return static_cast<const GroupMySQL*>(this)->GroupsBegin(); }
GroupIterator GroupMySQL::GroupsEnd() const {
    return GroupIterator(new GroupIteratorImplMySQL(RefPtr<GroupMySQL>(const_cast<GroupMySQL*>(this)), false));
}
GroupIterator GroupMySQL::GroupsEnd() { return static_cast<const GroupMySQL*>(this)->GroupsEnd(); }

uni16string GroupMySQL::GetName() { return FromUtf8(name); }

void GroupMySQL::Rename(const uni16string& newName) {
    const std::string utf8 = ToUtf8(newName, static_cast<int32_t>(3 * newName.size() + 1));
    Cache().FlushAndClear();
    access->SendRawSQL("update items set name = " + access->GetSQLLiteral(CDbaseString(utf8)) + " where id = '" +
                       std::to_string(id) + "' ");
    name = utf8;
    if (parent != nullptr) parent->ResetNameLists();
}

RefPtr<Group> GroupMySQL::FindSettingGroup(const std::string& groupName, RefPtr<Setting> setting) {
    if (!setting) return RefPtr<Group>();
    RefPtr<Group> root = setting->GetRootGroup();
    if (auto* sqlRoot = dynamic_cast<GroupMySQL*>(root.Get())) {
        const int32_t g = Cache().FindChildGroupId(sqlRoot->id, groupName);
        if (g >= 0) {
            RefPtr<GroupMySQL> found(new GroupMySQL(access, g, sqlRoot->settingId, groupName, nullptr));
            found->ResetNameLists();
            return RefPtr<Group>(found.Get());
        }
    }
    return FindInheritedSettingGroup(groupName, setting);
}

std::vector<uni16string> GroupMySQL::GetItemNames() {
    if (!itemNamesFilled) {
        itemNames.clear();
        itemNamesFilled = true;
        Cache().ListItemNames(id, itemNames);
    }
    return itemNames;
}

bool GroupMySQL::Store(const std::string& itemName, const char* type, const std::string& text) {
    itemNamesFilled = false;
    Cache().SetItemValue(id, itemName, type, text, settingId);
    return true;
}

bool GroupMySQL::Lookup(const std::string& itemName, const char* type, std::string& text) {
    bool found = false;
    text = Cache().GetItemValue(id, itemName, type, found);
    return found;
}

bool GroupMySQL::SetText(const std::string& itemName, const std::string& value) { return Store(itemName, "Text", value); }
std::string GroupMySQL::GetText(const std::string& itemName) {
    std::string text;
    return Lookup(itemName, "Text", text) ? text : std::string();
}

bool GroupMySQL::SetUnicode(const std::string& itemName, const uni16string& value) {
    return Store(itemName, "Unicode", ToUtf8(value, 1024));
}
uni16string GroupMySQL::GetUnicode(const std::string& itemName) {
    std::string text;
    if (!Lookup(itemName, "Unicode", text)) return uni16string();
    uni16string value;
    if (!KvelSys::Core::Utf8ToUni16String(text, value) || value.size() >= 1024) value.clear();
    return value;
}

bool GroupMySQL::SetUInt32(const std::string& itemName, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return Store(itemName, "UInt32", text);
}
uint32_t GroupMySQL::GetUInt32(const std::string& itemName) {
    std::string text;
    if (!Lookup(itemName, "UInt32", text)) return 0;
    unsigned int value = 0;
    return std::sscanf(text.c_str(), "%u", &value) == 1 ? value : 0;
}

bool GroupMySQL::SetFloat(const std::string& itemName, double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return Store(itemName, "Float", text);
}
double GroupMySQL::GetFloat(const std::string& itemName) {
    std::string text;
    if (!Lookup(itemName, "Float", text)) return 0;
    return std::strtod(text.c_str(), nullptr);
}

bool GroupMySQL::SetBool(const std::string& itemName, bool value) {
    return Store(itemName, "Bool", value ? "true" : "false");
}
bool GroupMySQL::GetBool(const std::string& itemName) {
    std::string text;
    return Lookup(itemName, "Bool", text) && text == "true";
}

bool GroupMySQL::SetBinary(const std::string& itemName, const std::string& value) {
    return Store(itemName, "Binary", value);
}
std::string GroupMySQL::GetBinary(const std::string& itemName) {
    std::string text;
    return Lookup(itemName, "Binary", text) ? text : std::string();
}

}  // namespace SettingsConfigurator
