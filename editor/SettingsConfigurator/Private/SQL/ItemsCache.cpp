#include "ItemsCache.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "CDbaseAccessPostgreSQL.h"
#include "DebugLog.h"
#include "SettingsModel.h"
#include "SystemServices.h"
#include "Uni16Conversions.h"

namespace SettingsConfigurator {

using namespace KvelDbaseLayer;

namespace {

int32_t Number(const std::string& text) { return static_cast<int32_t>(std::atoi(text.c_str())); }

int64_t CalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

// The escaped, quoted literal of a text on this connection.
std::string Literal(CDbaseAccess& connection, const std::string& text) {
    return connection.GetSQLLiteral(CDbaseString(text));
}

// A placeholder batch's tag: random, so that two clients making batches at
// once never select each other's rows.
int32_t NewBatchTag() {
    uint32_t value = 0;
    while (value == 0) {
        if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) value = 0;
        value &= 0x7FFFFFFFu;
    }
    return static_cast<int32_t>(value);
}

std::map<CDbaseAccess*, std::unique_ptr<ItemsCache>>& Caches() {
    static auto* caches = new std::map<CDbaseAccess*, std::unique_ptr<ItemsCache>>();
    return *caches;
}

}  // namespace

ItemsCache& GetItemsCache(CDbaseAccess* connection) {
    auto& caches = Caches();
    auto found = caches.find(connection);
    if (found == caches.end()) found = caches.emplace(connection, std::make_unique<ItemsCache>(connection)).first;
    return *found->second;
}

void ForgetItemsCache(CDbaseAccess* connection) { Caches().erase(connection); }
void BeginItemsBatch(CDbaseAccess* connection) { GetItemsCache(connection).BeginBatch(); }
void EndItemsBatch(CDbaseAccess* connection) { GetItemsCache(connection).EndBatch(); }
void FlushAndClearItems(CDbaseAccess* connection) { GetItemsCache(connection).FlushAndClear(); }

ItemsCache::~ItemsCache() = default;

void ItemsCache::FlushWriteCacheTimer::Fire() {
    if (owner.batchCount != 0) return;
    try {
        owner.FlushDeletes();
        owner.FlushWrites();
    } catch (const CDbaseException& e) {
        WriteLogEntry("SettingsConfigurator", 1, __FILE__, __LINE__, "items cache flush error %d, %s", e.errorNumber,
                      e.what());
    }
}

void ItemsCache::EndBatch() {
    if (batchCount-- != 1) return;
    FlushDeletes();
    FlushWrites();
}

bool ItemsCache::IsPostgreSQL() const {
    return dynamic_cast<const CDbaseAccessPostgreSQL*>(settingsConnection) != nullptr;
}

bool ItemsCache::UpdateTimeNumber(const std::string& text, uint32_t& number) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6)
        return false;
    // A year of 372 days, months of 31, in wrap-around arithmetic: it only
    // has to grow with the time.
    uint32_t n = 12u * static_cast<uint32_t>(year - 1999) + static_cast<uint32_t>(month);
    n = n * 31u + static_cast<uint32_t>(day);
    n = n * 24u + static_cast<uint32_t>(hour);
    n = n * 60u + static_cast<uint32_t>(minute);
    number = n * 60u + static_cast<uint32_t>(second);
    return true;
}

// The change time of the items table of the connection's own database, asked
// on the settings connection itself.
bool ItemsCache::ReadUpdateTime(uint32_t& number) {
    CSelectQuery<CGenericRecord> query(settingsConnection);
    query.SetTable("INFORMATION_SCHEMA.TABLES");
    query.AddField("UPDATE_TIME", kDbaseStringID, "");
    query.AddWhereClause("TABLE_SCHEMA", CDbaseFieldName("DATABASE()"), kEqual, 0);
    query.AddAndWhereClause("TABLE_NAME", CDbaseString("items"), kEqual, 0);
    query.Execute();
    if (query.GetRecordCount() != 1) return false;
    const CDbaseType& time = query.GetRecord(0).GetField("UPDATE_TIME");
    return !time.IsNull() && UpdateTimeNumber(time.GetText(), number);
}

// PostgreSQL keeps no change time of a table: the probe is the items table's
// row count with its newest row version (the highest xmin), which every
// insert, update and delete changes.
bool ItemsCache::ProbeChanged() {
    if (IsPostgreSQL()) {
        CSelectQuery<CGenericRecord> query(settingsConnection);
        query.AddField("probe", kDbaseStringID, "");
        query.ExecuteSQL("SELECT count(*)::text || ':' || coalesce(max(xmin::text::bigint), 0)::text FROM items",
                         settingsConnection);
        if (query.GetRecordCount() != 1) return false;
        const std::string probe = query.GetRecord(0).GetField("probe").GetText();
        const bool changed = !lastProbe.empty() && probe != lastProbe;
        lastProbe = probe;
        return changed;
    }
    uint32_t number = 0;
    if (!ReadUpdateTime(number) || number <= lastUpdateTime) return false;
    lastUpdateTime = number;
    return true;
}

void ItemsCache::EnsureLoaded() {
    if (!flushTimer) flushTimer.reset(new FlushWriteCacheTimer(*this));
    flushTimer->Stop();
    flushTimer->Start();
    bool changed = false;
    if (loaded) {
        const int64_t seconds = now != nullptr ? now() : CalendarSeconds();
        if (batchCount == 0 && seconds > lastCheckTime + 5) {
            lastCheckTime = seconds;
            if (ProbeChanged()) {
                changed = true;
                FlushAndClear();
            }
        }
        if (loaded) return;
    }
    records.clear();
    childIndex.clear();
    if (!changed) ProbeChanged();
    KvelSys::SleepMilliseconds(loadPause);
    CSelectQuery<CGenericRecord> query(settingsConnection);
    query.SetTable("items");
    for (const char* field : {"id", "name", "parentid", "type", "value", "settingid"})
        query.AddField(field, kDbaseStringID, "");
    // A failing select leaves the cache unloaded: no empty table is served.
    query.Execute();
    std::vector<ItemRecord> loadedRecords;
    loadedRecords.reserve(query.GetRecordCount());
    for (uint32_t i = 0; i < query.GetRecordCount(); ++i) {
        const CGenericRecord row = query.GetRecord(i);
        ItemRecord record;
        record.id = Number(row.GetField("id").GetText());
        record.name = row.GetField("name").GetText();
        record.parentid = Number(row.GetField("parentid").GetText());
        record.type = row.GetField("type").GetText();
        record.value = row.GetField("value").GetText();
        record.settingid = Number(row.GetField("settingid").GetText());
        loadedRecords.push_back(record);
    }
    records.swap(loadedRecords);
    IndexRecords();
    dirty.clear();
    loaded = true;
}

void ItemsCache::IndexRecords() {
    childIndex.clear();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].parentid != -1 || !records[i].name.empty()) childIndex[records[i].parentid].push_back(i);
}

std::vector<size_t>* ItemsCache::Children(int32_t parent) {
    const auto found = childIndex.find(parent);
    return found == childIndex.end() ? nullptr : &found->second;
}

std::string ItemsCache::GetItemTypeName(int32_t parent, const std::string& name) {
    EnsureLoaded();
    if (const auto* children = Children(parent))
        for (size_t i : *children)
            if (!records[i].IsGroup() && records[i].name == name) return records[i].type;
    return std::string();
}

int32_t ItemsCache::FindChildGroupId(int32_t parent, const std::string& name) {
    EnsureLoaded();
    if (const auto* children = Children(parent))
        for (size_t i : *children)
            if (records[i].IsGroup() && CompareNoCase(records[i].name, name) == 0) return records[i].id;
    return -1;
}

std::string ItemsCache::GetItemValue(int32_t parent, const std::string& name, const std::string& type, bool& found) {
    EnsureLoaded();
    found = false;
    if (const auto* children = Children(parent))
        for (size_t i : *children)
            if (records[i].type == type && records[i].name == name) {
                found = true;
                return records[i].value;
            }
    return std::string();
}

void ItemsCache::SetItemValue(int32_t parent, const std::string& name, const std::string& type,
                              const std::string& value, int32_t settingId) {
    EnsureLoaded();
    if (const auto* children = Children(parent))
        for (size_t i : *children)
            if (records[i].type == type && records[i].name == name) {
                dirty.insert(i);
                records[i].value = value;
                return;
            }
    ItemRecord record;
    record.name = name;
    record.parentid = parent;
    record.type = type;
    record.value = value;
    record.settingid = settingId;
    records.push_back(record);
    childIndex[parent].push_back(records.size() - 1);
    dirty.insert(records.size() - 1);
    if (dirty.size() > 100) FlushWrites();
}

namespace {
void AppendNames(const std::vector<ItemRecord>& records, const std::vector<size_t>* children, bool groups,
                 std::vector<KvelSys::Core::uni16string>& names) {
    if (children == nullptr) return;
    for (size_t i : *children) {
        if (records[i].IsGroup() != groups) continue;
        KvelSys::Core::uni16string name;
        if (!KvelSys::Core::Utf8ToUni16String(records[i].name, name) || name.size() >= 1024) name.clear();
        names.push_back(name);
    }
}
}  // namespace

void ItemsCache::ListGroupNames(int32_t parent, std::vector<KvelSys::Core::uni16string>& names) {
    EnsureLoaded();
    AppendNames(records, Children(parent), true, names);
}

void ItemsCache::ListItemNames(int32_t parent, std::vector<KvelSys::Core::uni16string>& names) {
    EnsureLoaded();
    AppendNames(records, Children(parent), false, names);
}

std::string ItemsCache::GetGroupNameById(int32_t id) {
    if (loaded)
        for (const auto& record : records)
            if (record.id == id) return record.name;
    CSelectQuery<CGenericRecord> query(settingsConnection);
    query.SetTable("items");
    query.AddField("items.name", kDbaseStringID, "");
    query.AddWhereClause("items.type is NULL and items.id", CDbaseString(std::to_string(id)), kEqual, 0);
    query.Execute();
    return query.GetRecordCount() > 0 ? query.GetRecord(0).GetField("items.name").GetText() : std::string();
}

int32_t ItemsCache::NewGroupId(const std::string& name, int32_t parent, int32_t settingId) {
    if (sparePool.empty()) {
        const int32_t tag = NewBatchTag();
        std::string text = "BEGIN; ";
        for (int i = 0; i < 10; ++i)
            text += "INSERT INTO items (name, parentid, settingid) VALUES ('Rezerazir_Spare', " +
                    std::to_string(kSpareParentId) + ", " + std::to_string(tag) + "); ";
        text += "COMMIT;";
        settingsConnection->SendMultipleRawSQL(text);
        CSelectQuery<CGenericRecord> query(settingsConnection);
        query.SetTable("items");
        query.AddField("items.id", kDbaseStringID, "");
        query.AddWhereClause("items.type is NULL and items.parentId", CDbaseNumberType<long>(kSpareParentId), kEqual,
                             0);
        query.AddAndWhereClause("items.settingid", CDbaseNumberType<long>(tag), kEqual, 0);
        query.Execute();
        for (uint32_t i = 0; i < query.GetRecordCount(); ++i)
            sparePool.push_back(Number(query.GetRecord(i).GetField("items.id").GetText()));
        for (int32_t id : sparePool) {
            ItemRecord placeholder;
            placeholder.id = id;
            records.push_back(placeholder);
            pendingDeletes.push_back(id);
        }
    }
    if (sparePool.empty()) {
        CInsertQuery<CGenericRecord> insert(settingsConnection);
        insert.tableName = "items";
        insert.SetField("name", CDbaseString(name));
        insert.SetField("parentid", CDbaseNumberType<long>(parent));
        insert.SetField("type", CDbaseNULL());
        insert.SetField("value", CDbaseNULL());
        insert.SetField("settingid", CDbaseNumberType<long>(settingId));
        insert.Execute(true);
        CSelectQuery<CGenericRecord> query(settingsConnection);
        query.SetTable("items");
        query.AddField("items.id", kDbaseStringID, "");
        query.AddWhereClause("items.type is NULL and items.parentId", CDbaseNumberType<long>(parent), kEqual, 0);
        query.AddAndWhereClause("items.name", CDbaseString(name), kEqual, 0);
        query.Execute();
        return query.GetRecordCount() > 0 ? Number(query.GetRecord(0).GetField("items.id").GetText()) : -1;
    }
    const int32_t id = sparePool.back();
    sparePool.pop_back();
    const auto queued = std::find(pendingDeletes.begin(), pendingDeletes.end(), id);
    if (queued != pendingDeletes.end()) pendingDeletes.erase(queued);
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].id != id) continue;
        dirty.insert(i);
        records[i].name = name;
        records[i].parentid = parent;
        records[i].settingid = settingId;
        childIndex[parent].push_back(i);
        if (dirty.size() > 100) FlushWrites();
        return id;
    }
    return -1;
}

void ItemsCache::DeleteChildGroup(int32_t parent, const std::string& name) {
    EnsureLoaded();
    for (const auto& record : records)
        if (record.parentid == parent && record.IsGroup() && CompareNoCase(record.name, name) == 0) {
            if (record.id >= 0) DeleteGroupTree(record.id);
            return;
        }
}

void ItemsCache::RemoveFromIndex(int32_t parent, size_t index) {
    auto* children = Children(parent);
    if (children == nullptr) return;
    const auto at = std::find(children->begin(), children->end(), index);
    if (at != children->end()) children->erase(at);
}

void ItemsCache::Blank(size_t index) {
    dirty.erase(index);
    records[index] = ItemRecord();
}

// Iterative, and every record is blanked before its children are looked at,
// so that a damaged table whose parents form a cycle cannot make it loop.
void ItemsCache::DeleteGroupTree(int32_t id) {
    std::vector<int32_t> work = {id};
    while (!work.empty()) {
        const int32_t g = work.back();
        work.pop_back();
        if (g < 0) continue;
        pendingDeletes.push_back(g);
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].id == g) {
                RemoveFromIndex(records[i].parentid, i);
                Blank(i);
            }
            if (records[i].parentid == g) {
                const int32_t child = records[i].id;
                RemoveFromIndex(g, i);
                Blank(i);
                if (child >= 0) work.push_back(child);
            }
        }
    }
}

void ItemsCache::FlushWrites() {
    if (dirty.empty()) return;
    std::vector<int32_t> ids;
    for (size_t i : dirty)
        if (records[i].id >= 0) ids.push_back(records[i].id);
    if (!ids.empty()) {
        std::vector<CDbaseNumberType<long>> list;
        for (int32_t id : ids) list.emplace_back(id);
        CSelectQuery<CGenericRecord> query(settingsConnection);
        query.SetTable("items");
        query.AddField("id", kDbaseLongID, "");
        query.AddWhereClause("id", CDbaseList<CDbaseNumberType<long>>(list), kIn, 0);
        query.Execute();
        if (query.GetRecordCount() != ids.size()) {
            std::set<int32_t> present;
            for (uint32_t i = 0; i < query.GetRecordCount(); ++i)
                present.insert(static_cast<int32_t>(
                    static_cast<const CDbaseNumberType<long>&>(query.GetRecord(i).GetField("id")).GetValue()));
            for (size_t i : dirty)
                if (records[i].id >= 0 && present.count(records[i].id) == 0) {
                    records[i].id = -1;
                    records[i].inserted = false;
                }
        }
    }
    CDbaseAccess& connection = *settingsConnection;
    // A group's type and value are NULL, never empty texts.
    const auto nullable = [&](const ItemRecord& record, const std::string& text) {
        return record.IsGroup() ? std::string("NULL") : Literal(connection, text);
    };
    std::string text = "BEGIN; ";
    std::vector<size_t> inserting;
    for (size_t i : dirty) {
        const ItemRecord& record = records[i];
        if (record.id < 0 && !record.inserted) {
            text += "INSERT INTO items (name, parentid, settingid, type, value) VALUES (" + Literal(connection, record.name) +
                    ", " + std::to_string(record.parentid) + ", " + std::to_string(record.settingid) + ", " +
                    nullable(record, record.type) + ", " + nullable(record, record.value) + ") ";
            inserting.push_back(i);
        } else if (!record.IsGroup()) {
            text += "update items set value = " + Literal(connection, record.value) + " where name = " +
                    Literal(connection, record.name) + " and parentId = " + std::to_string(record.parentid) +
                    " and type = " + Literal(connection, record.type) + " ";
        } else {
            text += "update items set name = " + Literal(connection, record.name) +
                    ", parentid = " + std::to_string(record.parentid) + ", settingid = " +
                    std::to_string(record.settingid) + " where id = " + std::to_string(record.id);
        }
        text += "; ";
    }
    text += "COMMIT;";
    try {
        connection.SendMultipleRawSQL(text);
    } catch (const CDbaseException&) {
        // The transaction the failed text opened must not take in the
        // statements that follow on this connection.
        try {
            connection.SendRawSQL("ROLLBACK");
        } catch (const CDbaseException&) {
        }
        throw;
    }
    for (size_t i : inserting) records[i].inserted = true;
    dirty.clear();
}

void ItemsCache::FlushDeletes() {
    while (!pendingDeletes.empty()) {
        std::vector<CDbaseNumberType<long>> batch;
        while (!pendingDeletes.empty() && batch.size() < 100) {
            batch.emplace_back(pendingDeletes.back());
            pendingDeletes.pop_back();
        }
        CDeleteQuery remove(settingsConnection);
        remove.tableName = "items";
        remove.AddWhereClause("id", CDbaseList<CDbaseNumberType<long>>(batch), kIn, 0);
        remove.Execute();
    }
    sparePool.clear();
}

void ItemsCache::FlushAndClear() {
    FlushDeletes();
    FlushWrites();
    records.clear();
    childIndex.clear();
    loaded = false;
}

}  // namespace SettingsConfigurator
