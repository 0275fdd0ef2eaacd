/*
 * Keeps a tree of named collections, with their imports and settings, in SQL tables and loads it
 * piece by piece on demand. Lookups search the objects already loaded, then ask the database and
 * keep what they find, so repeated calls share one object. Creating, renaming and deleting write
 * to the tables at once, while imports change in memory and are written by SaveImports, from
 * SaveSubtree or the destructor. A parent holds references to its children, which point back with
 * a plain pointer. Settings hold a reference to their collection, a cycle that UnloadSettingsTree
 * breaks.
 */
#include "CollectionMySQL.h"

#include <algorithm>

#include "CDbaseAccessPostgreSQL.h"
#include "ConfiguratorMySQL.h"
#include "DebugLog.h"
#include "ItemsCache.h"
#include "SqlStoreSupport.h"

namespace SettingsConfigurator {

using namespace KvelDbaseLayer;

namespace {

// Walks the children by index in the list of names. The base class drives the walk through SizeOf
// and ElementAt, and a child object is loaded when it is reached, not when the walk starts.
class CollectionIteratorImplMySQL
    : public IndexIteratorImpl<CollectionIteratorImpl, CollectionMySQL, CollectionIteratorImplMySQL> {
public:
    using IndexIteratorImpl::IndexIteratorImpl;
    static size_t SizeOf(CollectionMySQL& owner) { return owner.ChildNames().size(); }
    static RefPtr<Collection> ElementAt(CollectionMySQL& owner, size_t index) {
        return owner.GetCollection(owner.ChildNames()[index]);
    }
};

class ImportCollectionIteratorImplMySQL
    : public IndexIteratorImpl<ImportCollectionIteratorImpl, CollectionMySQL, ImportCollectionIteratorImplMySQL> {
public:
    using IndexIteratorImpl::IndexIteratorImpl;
    // Reads the list as it stands, without the load that ChildNames does, so LoadContents must
    // have run on the owner before.
    static size_t SizeOf(CollectionMySQL& owner) { return owner.importNames.size(); }
    static uni16string ElementAt(CollectionMySQL& owner, size_t index) { return owner.importNames[index]; }
};

class SettingsInCollectionIteratorImplMySQL
    : public IndexIteratorImpl<SettingsInCollectionIteratorImpl, CollectionMySQL,
                               SettingsInCollectionIteratorImplMySQL> {
public:
    using IndexIteratorImpl::IndexIteratorImpl;
    static size_t SizeOf(CollectionMySQL& owner) { return owner.settingNames.size(); }
    // Goes through GetSetting, so visiting a setting loads it and leaves it in loadedSettings.
    static RefPtr<Setting> ElementAt(CollectionMySQL& owner, size_t index) {
        return owner.GetSetting(owner.settingNames[index]);
    }
};

// Ids pass through here into SQL text; the result is digits with at most a minus sign and needs no
// quoting.
std::string Decimal(int32_t value) { return std::to_string(value); }

}  // namespace

CollectionMySQL::~CollectionMySQL() {
    // Nothing may leave a destructor: a failed write of the imports is
    // logged and lost.
    try {
        if (access) SaveImports();
    } catch (const CDbaseException& e) {
        WriteLogEntry("SettingsConfigurator", 1, __FILE__, __LINE__, "saving the imports of a collection: %d, %s",
                      e.errorNumber, e.what());
    }
    // Just a collection without a parent is registered as a root. After DetachTree the pointer is
    // null and the configurator is not called.
    if (parent == nullptr && sqlConfigurator != nullptr) sqlConfigurator->DropRootCollection(this);
    // Callers may still hold children after this object is gone, so their plain pointers back to
    // it are cleared.
    for (auto& child : loadedChildren) child->parent = nullptr;
}

RefPtr<Collection> CollectionMySQL::GetParent() {
    // A root may have no parent or be its own parent; both are reported as no parent, so that
    // climbing the tree ends.
    if (parent == nullptr || parent == this) return RefPtr<Collection>();
    return RefPtr<Collection>(parent);
}

const std::vector<uni16string>& CollectionMySQL::ChildNames() {
    if (!childNamesLoaded) LoadChildNames();
    return childNames;
}

// Builds a child from values of its row and hands on the shared connection and configurators. The
// id has to be set before LoadContents, whose queries select by it. Listing the child in
// loadedChildren is what lets later lookups return the same object.
RefPtr<CollectionMySQL> CollectionMySQL::MakeChild(int32_t childId, int32_t childParentId,
                                                   const uni16string& childName) {
    RefPtr<CollectionMySQL> child(new CollectionMySQL());
    child->id = childId;
    child->parentId = childParentId;
    child->name = childName;
    child->access = access;
    child->sqlConfigurator = sqlConfigurator;
    child->configurator = configurator;
    child->LoadContents();
    child->parent = this;
    loadedChildren.push_back(child);
    return child;
}

// Finds direct children: first among the loaded objects, then in the list of names, and last in
// the table. A name missing from the list gives null without a query for its row.
RefPtr<Collection> CollectionMySQL::GetCollection(const uni16string& childName) {
    for (const auto& child : loadedChildren)
        if (child->name == childName) return RefPtr<Collection>(child.Get());
    if (!childNamesLoaded) LoadChildNames();
    if (std::find(childNames.begin(), childNames.end(), childName) == childNames.end()) return RefPtr<Collection>();
    // The row is selected by name alone, and its parent is compared afterwards, so a collection
    // hanging elsewhere in the tree gives null.
    const auto rows = SelectRows(access.Get(), "Collections", {"id", "parentId", "name"}, {{"name", NameToUtf8(childName)}});
    if (rows.empty()) return RefPtr<Collection>();
    const std::string parentText = rows[0].GetField("parentId").GetText();
    // A NULL parent is read as 0, the same as a row that stores 0.
    const int32_t rowParent = parentText == "NULL" ? 0 : NumberOf(parentText);
    if (rowParent != id) return RefPtr<Collection>();
    const int32_t childId = NumberOf(rows[0].GetField("id").GetText());
    // A damaged table whose parents form a cycle: the row of an ancestor is
    // never made its own descendant, so that every walk down the tree ends.
    for (CollectionMySQL* ancestor = this; ancestor != nullptr;
         ancestor = ancestor->parent == ancestor ? nullptr : ancestor->parent)
        if (ancestor->id == childId) return RefPtr<Collection>();
    return RefPtr<Collection>(MakeChild(childId, rowParent, NameFromUtf8(rows[0].GetField("name").GetText())).Get());
}

// Unlike GetCollection this looks beyond the children: the table is searched by name whatever the
// parent. The result 0 means that no such row exists, and SaveImports relies on that.
int32_t CollectionMySQL::GetCollectionId(const uni16string& collectionName) {
    for (const auto& child : loadedChildren)
        if (child->name == collectionName) return child->id;
    const auto rows = SelectRows(access.Get(), "Collections", {"id", "parentId"}, {{"name", NameToUtf8(collectionName)}});
    return rows.empty() ? 0 : NumberOf(rows[0].GetField("id").GetText());
}

void CollectionMySQL::LoadChildNames() {
    childNames.clear();
    childNamesLoaded = true;
    // The extra condition is written into the column text and keeps out a root that is its own
    // parent, which would otherwise appear among its own children.
    for (const auto& row : SelectRows(access.Get(), "Collections", {"name"}, {{"parentId != id and parentId", Decimal(id)}}))
        childNames.push_back(NameFromUtf8(row.GetField("name").GetText()));
}

// Replaces both lists with what the tables hold, so imports added in memory and not yet saved
// would be lost by a second call. AddImport and RemoveImport therefore load before they change the
// list.
void CollectionMySQL::LoadContents() {
    contentsLoaded = true;
    importNames.clear();
    settingNames.clear();
    // The link table gives the ids of the imports, and the join turns them into names. Collection
    // names are converted from UTF-8, while setting names are kept as the bytes read.
    for (const auto& row : SelectRows(access.Get(), "Collections,collectionimports", {"Collections.name"},
                                      {{"collectionimports.importId = Collections.id and collectionimports.collectionId",
                                        Decimal(id)}}))
        importNames.push_back(NameFromUtf8(row.GetField("Collections.name").GetText()));
    for (const auto& row : SelectRows(access.Get(), "collectionsettings,settings", {"settings.name"},
                                      {{"collectionsettings.settingId = settings.id and collectionsettings.collectionId",
                                        Decimal(id)}}))
        settingNames.push_back(row.GetField("settings.name").GetText());
}

// Asks the table on each call and leaves the cached childNames alone. The second condition drops a
// collection that is its own parent.
std::vector<uni16string> CollectionMySQL::GetCollectionNames() {
    std::vector<uni16string> names;
    for (const auto& row : SelectRows(access.Get(), "collections", {"collections.name"},
                                      {{"collections.parentId", Decimal(id)},
                                       {"collections.id", Decimal(id), kNotEqual}}))
        names.push_back(NameFromUtf8(row.GetField("collections.name").GetText()));
    return names;
}

// The iterator holds a reference, so the collection lives as long as the walk. The const is cast
// away because walking may load names and children; true asks for the start and false for the end.
CollectionIterator CollectionMySQL::CollectionsBegin() const {
    return CollectionIterator(new CollectionIteratorImplMySQL(RefPtr<CollectionMySQL>(const_cast<CollectionMySQL*>(this)), true));
}
CollectionIterator CollectionMySQL::CollectionsBegin() { return static_cast<const CollectionMySQL*>(this)->CollectionsBegin(); }
CollectionIterator CollectionMySQL::CollectionsEnd() const {
    return CollectionIterator(new CollectionIteratorImplMySQL(RefPtr<CollectionMySQL>(const_cast<CollectionMySQL*>(this)), false));
}
CollectionIterator CollectionMySQL::CollectionsEnd() { return static_cast<const CollectionMySQL*>(this)->CollectionsEnd(); }

// Changes the list in memory, and the table follows at the next SaveImports. A name already listed
// is not added again.
void CollectionMySQL::AddImport(const uni16string& importName) {
    if (!contentsLoaded) LoadContents();
    if (std::find(importNames.begin(), importNames.end(), importName) == importNames.end())
        importNames.push_back(importName);
}

void CollectionMySQL::RemoveImport(const uni16string& importName) {
    if (!contentsLoaded) LoadContents();
    const auto found = std::find(importNames.begin(), importNames.end(), importName);
    // An unknown name is ignored. The row of a removed import goes later, when SaveImports clears
    // the rows and writes back what is left.
    if (found != importNames.end()) importNames.erase(found);
}

ImportCollectionIterator CollectionMySQL::ImportsBegin() const {
    return ImportCollectionIterator(
        new ImportCollectionIteratorImplMySQL(RefPtr<CollectionMySQL>(const_cast<CollectionMySQL*>(this)), true));
}
ImportCollectionIterator CollectionMySQL::ImportsBegin() { return static_cast<const CollectionMySQL*>(this)->ImportsBegin(); }
ImportCollectionIterator CollectionMySQL::ImportsEnd() const {
    return ImportCollectionIterator(
        new ImportCollectionIteratorImplMySQL(RefPtr<CollectionMySQL>(const_cast<CollectionMySQL*>(this)), false));
}
ImportCollectionIterator CollectionMySQL::ImportsEnd() { return static_cast<const CollectionMySQL*>(this)->ImportsEnd(); }

// Rewrites the imports from scratch, so importNames must be complete: a row whose name is missing
// from it does not come back after the delete.
void CollectionMySQL::SaveImports() {
    access->SendRawSQL("delete from collectionimports where collectionId = " + Decimal(id) + ";");
    for (const auto& importName : importNames) {
        int32_t importId = GetCollectionId(importName);
        // An import may name a collection that does not exist yet. A row without a parent is made
        // for it, so that the link has an id to point to, and the id is read back by name.
        if (importId == 0) {
            access->SendRawSQL("insert into Collections (name, parentId) values (" + Literal(NameToUtf8(importName)) +
                               ", NULL);");
            importId = GetCollectionId(importName);
        }
        // All links of this collection were deleted above, so a row found here comes from an
        // earlier name in this loop that led to the same id.
        if (SelectRows(access.Get(), "collectionimports", {"collectionId", "importId"},
                       {{"importId", Decimal(importId)}, {"collectionId", Decimal(id)}})
                .empty())
            access->SendRawSQL("insert into collectionimports values (" + Decimal(id) + "," + Decimal(importId) + ");");
    }
}

// Returns the existing child of that name, or null if the name is used elsewhere in the tree.
// Otherwise it adopts or inserts a row and loads it through GetCollection.
RefPtr<Collection> CollectionMySQL::DoCreateCollection(const uni16string& childName) {
    if (RefPtr<Collection> existing = GetCollection(childName)) {
        if (static_cast<CollectionMySQL*>(existing.Get())->parentId == id) return existing;
    }
    if (FindCollection(childName)) return RefPtr<Collection>();
    const auto rows = SelectRows(access.Get(), "Collections", {"id", "parentId", "name"}, {{"name", NameToUtf8(childName)}});
    if (!rows.empty()) {
        const std::string parentText = rows[0].GetField("parentId").GetText();
        // A row without a parent, such as one SaveImports made for an import, is taken over
        // instead of inserted again. It keeps its id, so links that point to it stay valid.
        if (parentText == "NULL" || parentText.empty() || NumberOf(parentText) == 0)
            access->SendRawSQL("update Collections set parentId = '" + Decimal(id) + "' where id = '" +
                               Decimal(NumberOf(rows[0].GetField("id").GetText())) + "';");
    } else {
        CInsertQuery<CGenericRecord> insert(access.Get());
        insert.tableName = "collections";
        insert.SetField("name", CDbaseString(NameToUtf8(childName)));
        insert.SetField("parentid", CDbaseNumberType<long>(id));
        insert.Execute(true);
    }
    // Has to come before the lookup, because GetCollection gives null for a name that is not in
    // the list.
    childNames.push_back(childName);
    return GetCollection(childName);
}

// A name any collection of the tree has is refused, as creating one refuses
// it: collection names stay unique.
void CollectionMySQL::Rename(const uni16string& newName) {
    // A root is not renamed. The check also guarantees that parent can be used below.
    if (!GetParent()) return;
    if (!GetCollection(newName) && !FindCollection(newName)) {
        name = newName;
        access->SendRawSQL("update collections set name = " + Literal(NameToUtf8(newName, 256)) +
                           " where id = " + Decimal(id) + ";");
    }
    // The parent caches its children's names and would go on finding this one under the old name,
    // so it reads them again.
    parent->LoadChildNames();
}

void CollectionMySQL::DeleteCollection(const uni16string& childName) {
    // The collection of this name is kept: the call returns before anything is touched.
    if (childName == u"SettingsConfigurator") return;
    access->SendRawSQL("delete from Collections where name = " + Literal(NameToUtf8(childName)) + ";");
    if (sqlConfigurator != nullptr) sqlConfigurator->Purge(2);
    for (auto child = loadedChildren.begin(); child != loadedChildren.end(); ++child)
        if ((*child)->name == childName) {
            // Its settings hold it: the subtree lets them go, so that the
            // objects go with the last reference callers hold.
            (*child)->UnloadSettingsTree();
            (*child)->parent = nullptr;
            // Erasing invalidates the iterator, so the loop must end here. The child's pointer
            // back was cleared first, as a caller may hold the child longer.
            loadedChildren.erase(child);
            break;
        }
    const auto listed = std::find(childNames.begin(), childNames.end(), childName);
    // The name is missing from the list if the names were never loaded, which is no error.
    if (listed != childNames.end()) childNames.erase(listed);
}

// Looks among the loaded settings first and then joins through the link table, so a setting of the
// same name in another collection is not found. Null means that this collection has none.
RefPtr<Setting> CollectionMySQL::GetSetting(const std::string& settingName) {
    for (const auto& setting : loadedSettings)
        if (setting->name == settingName) return RefPtr<Setting>(setting.Get());
    const auto rows = SelectRows(access.Get(), "settings,collectionsettings",
                                 {"settings.id", "settings.name", "settings.isDefault", "settings.doesInherit",
                                  "settings.baseGroupId"},
                                 {{"settings.id = collectionsettings.settingId and collectionsettings.collectionId",
                                   Decimal(id)},
                                  {"settings.name", settingName}});
    if (rows.empty()) return RefPtr<Setting>();
    RefPtr<SettingMySQL> setting(new SettingMySQL());
    setting->id = NumberOf(rows[0].GetField("settings.id").GetText());
    setting->baseGroupId = NumberOf(rows[0].GetField("settings.baseGroupId").GetText());
    setting->name = rows[0].GetField("settings.name").GetText();
    setting->doesInherit = NumberOf(rows[0].GetField("settings.doesInherit").GetText()) != 0;
    setting->isDefault = NumberOf(rows[0].GetField("settings.isDefault").GetText()) != 0;
    // This reference and the entry in loadedSettings keep each other alive until DropCollection or
    // an erase from the list breaks the ring.
    setting->collection = RefPtr<CollectionMySQL>(this);
    setting->access = access;
    // Comes after the id and the connection have been set, since the imports belong to that id.
    setting->LoadImports();
    loadedSettings.push_back(setting);
    return RefPtr<Setting>(setting.Get());
}

// The new row is found by the id its insert gave, never by the -1 marker
// that two clients may write at once: MariaDB's automatic id; PostgreSQL
// returns the id of the row the insert made.
RefPtr<Setting> CollectionMySQL::CreateSetting(const std::string& settingName) {
    if (RefPtr<Setting> existing = GetSetting(settingName)) return existing;
    DbaseFieldMap fields;
    fields["name"] = DbaseTypeRef(new CDbaseString(settingName));
    fields["isdefault"] = DbaseTypeRef(new CDbaseNumberType<long>(0));
    fields["doesinherit"] = DbaseTypeRef(new CDbaseNumberType<long>(1));
    // Stays -1 until the root item exists, since the item in turn needs the setting's id.
    fields["basegroupid"] = DbaseTypeRef(new CDbaseNumberType<long>(-1));
    int32_t settingId = 0;
    if (dynamic_cast<CDbaseAccessPostgreSQL*>(access.Get()) != nullptr) {
        CSelectQuery<CGenericRecord> insert(access.Get());
        insert.AddField("id", kDbaseStringID, "");
        // The id is cast to text because the field was declared as a string above.
        insert.ExecuteSQL(BuildInsertSQL("settings", fields, access.Get()) + " RETURNING id::text", access.Get());
        if (insert.GetRecordCount() == 1) settingId = NumberOf(insert.GetRecord(0).GetField("id").GetText());
    } else {
        settingId = access->Insert("settings", fields, true);
    }
    // No usable id means the insert did not report a row, and nothing further is written.
    if (settingId <= 0) return RefPtr<Setting>();
    const std::string settingIdText = Decimal(settingId);
    // Each setting starts with one root item: parent 0, no type and no value.
    CInsertQuery<CGenericRecord> root(access.Get());
    root.tableName = "items";
    root.SetField("name", CDbaseString("RootGroup"));
    root.SetField("parentid", CDbaseNumberType<long>(0));
    root.SetField("type", CDbaseNULL());
    root.SetField("value", CDbaseNULL());
    root.SetField("settingid", CDbaseNumberType<long>(settingId));
    root.Execute(true);
    // The setting is new and the item just inserted is its first, so the first row is the root
    // item.
    const auto items = SelectRows(access.Get(), "items", {"items.id"}, {{"items.settingId", settingIdText}});
    if (items.empty()) return RefPtr<Setting>();
    const std::string rootIdText = items[0].GetField("items.id").GetText();
    access->SendRawSQL("update settings set baseGroupId = " + Decimal(NumberOf(rootIdText)) + " where id = " +
                       settingIdText);
    // GetSetting joins through this table, so the setting belongs to the collection from here on.
    access->SendRawSQL("insert into collectionsettings values(" + Decimal(id) + "," + settingIdText + ");");
    RefPtr<SettingMySQL> setting(new SettingMySQL());
    setting->id = settingId;
    setting->baseGroupId = NumberOf(rootIdText);
    setting->name = settingName;
    setting->doesInherit = true;
    setting->collection = RefPtr<CollectionMySQL>(this);
    setting->access = access;
    setting->LoadImports();
    // Listed before the search for another default, which would otherwise
    // make a second object of the new row.
    loadedSettings.push_back(setting);
    settingNames.push_back(settingName);
    RefPtr<Collection> top = GetTopCollection();
    // The setting becomes the default if the search from the top finds no other one of that name.
    // This sets the object alone; the row was inserted with 0 and is not updated here.
    setting->isDefault = !(top && top->FindDefaultSetting(settingName));
    return RefPtr<Setting>(setting.Get());
}

// Removes the setting from memory first and from the tables afterwards. A name this collection
// does not have ends the call before any delete.
void CollectionMySQL::DeleteSetting(const std::string& settingName) {
    FlushAndClearItems(access.Get());
    RefPtr<Setting> setting = GetSetting(settingName);
    if (!setting) return;
    const int32_t settingId = static_cast<SettingMySQL*>(setting.Get())->id;
    // Lets go of the local reference, so that erasing the list entry frees the object before its
    // rows are deleted, unless a caller still holds it.
    setting.Reset();
    for (auto loaded = loadedSettings.begin(); loaded != loadedSettings.end(); ++loaded)
        if ((*loaded)->name == settingName) {
            loadedSettings.erase(loaded);
            break;
        }
    const auto listed = std::find(settingNames.begin(), settingNames.end(), settingName);
    if (listed != settingNames.end()) settingNames.erase(listed);
    // Rows that refer to the setting go first and its own row last, so no link, item or import is
    // left pointing to a missing setting. Each text ends in an equals sign that the id completes.
    for (const char* statement : {"delete from collectionsettings where collectionsettings.settingId  =",
                                  "delete from items where items.settingId  =",
                                  "delete from settingimports where settingimports.settingId  =",
                                  "delete from settings where settings.id  ="})
        access->SendRawSQL(statement + Decimal(settingId) + ";");
}

// Holds a reference to the collection like the other iterators; the list of names must have been
// loaded before.
SettingsInCollectionIterator CollectionMySQL::SettingsBegin() const {
    return SettingsInCollectionIterator(
        new SettingsInCollectionIteratorImplMySQL(RefPtr<CollectionMySQL>(const_cast<CollectionMySQL*>(this)), true));
}
SettingsInCollectionIterator CollectionMySQL::SettingsBegin() { return static_cast<const CollectionMySQL*>(this)->SettingsBegin(); }
SettingsInCollectionIterator CollectionMySQL::SettingsEnd() const {
    return SettingsInCollectionIterator(
        new SettingsInCollectionIteratorImplMySQL(RefPtr<CollectionMySQL>(const_cast<CollectionMySQL*>(this)), false));
}
SettingsInCollectionIterator CollectionMySQL::SettingsEnd() { return static_cast<const CollectionMySQL*>(this)->SettingsEnd(); }

// Writes the imports, then the loaded settings, then the loaded children in the same way. Parts
// that were never loaded have no object here and are left as the tables have them.
void CollectionMySQL::SaveSubtree() {
    SaveImports();
    for (const auto& setting : loadedSettings) setting->SaveRow();
    for (const auto& child : loadedChildren) child->SaveSubtree();
}

// Reads again the rows of loaded settings throughout the loaded tree; the lists of names and
// imports are not refreshed.
void CollectionMySQL::ReloadSubtree() {
    for (const auto& setting : loadedSettings) setting->ReloadRow();
    for (const auto& child : loadedChildren) child->ReloadSubtree();
}

// Each child got its own copy of these pointers in MakeChild, so they must be cleared down the
// whole loaded tree. Afterwards the destructors no longer call the configurator.
void CollectionMySQL::DetachTree() {
    sqlConfigurator = nullptr;
    configurator = nullptr;
    for (const auto& child : loadedChildren) child->DetachTree();
}

void CollectionMySQL::UnloadSettingsTree() {
    // Settings that callers hold lose their link to the collection before the list lets them go.
    // DeleteCollection calls this while loadedChildren still holds the child, so giving up these
    // references cannot destroy the collection halfway through.
    for (const auto& setting : loadedSettings) setting->DropCollection();
    loadedSettings.clear();
    for (const auto& child : loadedChildren) child->UnloadSettingsTree();
}

}  // namespace SettingsConfigurator
