#include "SettingMySQL.h"

#include <algorithm>

#include "CollectionMySQL.h"
#include "SqlStoreSupport.h"

namespace SettingsConfigurator {

using namespace KvelDbaseLayer;

namespace {

class ImportCollectionInSettingIteratorImplMySQL
    : public IndexIteratorImpl<ImportCollectionInSettingIteratorImpl, SettingMySQL,
                               ImportCollectionInSettingIteratorImplMySQL> {
public:
    using IndexIteratorImpl::IndexIteratorImpl;
    static size_t SizeOf(SettingMySQL& owner) { return owner.importNames.size(); }
    static uni16string ElementAt(SettingMySQL& owner, size_t index) { return owner.importNames[index]; }
};

std::string Literal(CDbaseAccess* access, const std::string& text) { return access->GetSQLLiteral(CDbaseString(text)); }

}  // namespace

SettingMySQL::~SettingMySQL() = default;

void SettingMySQL::DropCollection() { collection.Reset(); }

RefPtr<Collection> SettingMySQL::GetCollection() { return RefPtr<Collection>(collection.Get()); }

void SettingMySQL::Rename(const std::string& newName) {
    if (!collection) return;
    if (collection->GetSetting(newName)) return;
    name = newName;
}

RefPtr<Group> SettingMySQL::GetRootGroup() {
    if (!rootGroup) rootGroup = MakeRootGroup(access, baseGroupId, id);
    return RefPtr<Group>(rootGroup.Get());
}

void SettingMySQL::AddImport(const uni16string& importName) {
    for (const auto& listed : importNames)
        if (listed == importName) return;
    importNames.push_back(importName);
    if (!collection) return;
    int32_t importId = collection->GetCollectionId(importName);
    if (importId == 0) {
        CInsertQuery<CGenericRecord> insert(access.Get());
        insert.tableName = "collections";
        insert.SetField("name", CDbaseString(NameToUtf8(importName)));
        insert.SetField("parentid", CDbaseNULL());
        insert.Execute(true);
        importId = collection->GetCollectionId(importName);
    }
    if (SelectRows(access.Get(), "settingimports", {"settingId", "importId"},
                   {{"importId", std::to_string(importId)}, {"settingId", std::to_string(id)}})
            .empty())
        access->SendRawSQL("insert into settingimports values (" + std::to_string(id) + "," + std::to_string(importId) +
                           ");");
}

void SettingMySQL::RemoveImport(const uni16string& importName) {
    for (auto listed = importNames.begin(); listed != importNames.end(); ++listed)
        if (*listed == importName) {
            importNames.erase(listed);
            break;
        }
    access->SendRawSQL("delete from settingimports where settingId = " + std::to_string(id) +
                       " and importId in (select id from collections where name = " +
                       Literal(access.Get(), NameToUtf8(importName)) + ");");
}

ImportCollectionInSettingIterator SettingMySQL::ImportsBegin() const {
    return ImportCollectionInSettingIterator(
        new ImportCollectionInSettingIteratorImplMySQL(RefPtr<SettingMySQL>(const_cast<SettingMySQL*>(this)), true));
}
ImportCollectionInSettingIterator SettingMySQL::ImportsBegin() {
    return static_cast<const SettingMySQL*>(this)->ImportsBegin();
}
ImportCollectionInSettingIterator SettingMySQL::ImportsEnd() const {
    return ImportCollectionInSettingIterator(
        new ImportCollectionInSettingIteratorImplMySQL(RefPtr<SettingMySQL>(const_cast<SettingMySQL*>(this)), false));
}
ImportCollectionInSettingIterator SettingMySQL::ImportsEnd() { return static_cast<const SettingMySQL*>(this)->ImportsEnd(); }

void SettingMySQL::SetInherit(bool inherit) {
    doesInherit = inherit;
    SaveRow();
}

bool SettingMySQL::SetDefault(bool value) {
    if (!value) {
        isDefault = false;
        access->SendRawSQL("update settings set isDefault = 0 where id = '" + std::to_string(static_cast<uint32_t>(id)) +
                           "';");
        return false;
    }
    if (collection) {
        RefPtr<Collection> top = collection->GetTopCollection();
        // Each found default is cleared before the search runs again; a
        // search that finds the same setting twice stops.
        std::vector<Setting*> cleared;
        while (top) {
            RefPtr<Setting> found = top->FindDefaultSetting(name);
            if (!found) break;
            if (std::find(cleared.begin(), cleared.end(), found.Get()) != cleared.end()) break;
            cleared.push_back(found.Get());
            found->SetDefault(false);
        }
    }
    isDefault = true;
    access->SendRawSQL("update settings set isDefault = 1 where id = '" + std::to_string(static_cast<uint32_t>(id)) +
                       "';");
    return false;
}

void SettingMySQL::SaveRow() {
    access->SendRawSQL("update settings set name = " + Literal(access.Get(), name) + ", isDefault = " +
                       (isDefault ? "1" : "0") + ", doesInherit = " + (doesInherit ? "1" : "0") +
                       " where id = " + std::to_string(id) + ";");
}

void SettingMySQL::ReloadRow() {
    const auto rows = SelectRows(access.Get(), "settings", {"settings.name", "settings.isDefault", "settings.doesInherit"},
                                 {{"settings.id", std::to_string(id)}});
    if (rows.empty()) return;
    name = rows[0].GetField("settings.name").GetText();
    doesInherit = NumberOf(rows[0].GetField("settings.doesInherit").GetText()) != 0;
    isDefault = NumberOf(rows[0].GetField("settings.isDefault").GetText()) != 0;
}

void SettingMySQL::LoadImports() {
    for (const auto& row : SelectRows(access.Get(), "collections,settingimports", {"collections.name"},
                                      {{"collections.id = settingimports.importId and settingimports.settingId",
                                        std::to_string(id)}})) {
        const uni16string importName = NameFromUtf8(row.GetField("collections.name").GetText());
        if (std::find(importNames.begin(), importNames.end(), importName) == importNames.end())
            importNames.push_back(importName);
    }
}

}  // namespace SettingsConfigurator
