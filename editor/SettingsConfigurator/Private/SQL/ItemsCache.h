#pragma once
// The items table of one settings connection, held in memory: groups and
// their typed items are read from it, and their writes are collected and
// sent later in one transaction (a moment after the last use, when the
// last batch closes, when more than 100 records wait, and before the cache
// is dropped). Another client's changes are noticed by a probe of the table
// at most every 5 seconds, which reloads the whole table.
//
// One thread only: the UI thread, whose run loop also fires the flush timer.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DbaseAccess.h"
#include "KvelUIOneShotTimer.h"
#include "Uni16String.h"

namespace SettingsConfigurator {

using KvelDbaseLayer::CDbaseAccess;

// The parentid of the placeholder rows that new groups take their ids from.
constexpr int32_t kSpareParentId = 1908058788;

struct ItemRecord {
    int32_t id = -1;
    std::string name;
    int32_t parentid = -1;
    // Empty for a group.
    std::string type;
    std::string value;
    int32_t settingid = -1;
    // Sent as a new row since the last load: its id is not known, so a
    // later write addresses it by name, parent and type.
    bool inserted = false;

    bool IsGroup() const { return type.empty(); }
};

class ItemsCache {
public:
    class FlushWriteCacheTimer : public KvelUI::KvelUIOneShotTimer {
    public:
        explicit FlushWriteCacheTimer(ItemsCache& cache) : KvelUIOneShotTimer(0.5), owner(cache) {}
        // Writes what waits unless a batch is open; a failure is logged and
        // the records stay for the next flush.
        void Fire() override;

    private:
        ItemsCache& owner;
    };

    explicit ItemsCache(CDbaseAccess* connection) : settingsConnection(connection) {}
    ~ItemsCache();
    ItemsCache(const ItemsCache&) = delete;
    ItemsCache& operator=(const ItemsCache&) = delete;

    CDbaseAccess* GetConnection() const { return settingsConnection; }
    void EnsureLoaded();
    // The table's change time on MySQL as one number (see UpdateTimeNumber).
    bool ReadUpdateTime(uint32_t& number);
    // "2013-02-14 08:30:00" as a number that grows with the time; false when
    // the text is not of that form.
    static bool UpdateTimeNumber(const std::string& text, uint32_t& number);

    std::string GetItemTypeName(int32_t parent, const std::string& name);
    int32_t FindChildGroupId(int32_t parent, const std::string& name);
    std::string GetItemValue(int32_t parent, const std::string& name, const std::string& type, bool& found);
    void SetItemValue(int32_t parent, const std::string& name, const std::string& type, const std::string& value,
                      int32_t settingId);
    void ListGroupNames(int32_t parent, std::vector<KvelSys::Core::uni16string>& names);
    void ListItemNames(int32_t parent, std::vector<KvelSys::Core::uni16string>& names);
    std::string GetGroupNameById(int32_t id);
    int32_t NewGroupId(const std::string& name, int32_t parent, int32_t settingId);
    void DeleteChildGroup(int32_t parent, const std::string& name);
    void DeleteGroupTree(int32_t id);
    void FlushWrites();
    void FlushDeletes();
    void FlushAndClear();

    void BeginBatch() { ++batchCount; }
    void EndBatch();

    bool IsLoaded() const { return loaded; }
    size_t GetDirtyCount() const { return dirty.size(); }
    size_t GetSpareCount() const { return sparePool.size(); }
    int32_t GetBatchCount() const { return batchCount; }
    // For tests: the pause before a load (1000 ms), and the clock of the
    // change check (whole seconds).
    void SetLoadPause(int32_t milliseconds) { loadPause = milliseconds; }
    void SetClock(int64_t (*clock)()) { now = clock; }

private:
    bool IsPostgreSQL() const;
    // The probe of the table: true when it tells of a change since the last
    // one (and remembers what it saw).
    bool ProbeChanged();
    void IndexRecords();
    void RemoveFromIndex(int32_t parent, size_t index);
    void Blank(size_t index);
    std::vector<size_t>* Children(int32_t parent);

    std::unique_ptr<FlushWriteCacheTimer> flushTimer;
    int32_t batchCount = 0;
    std::vector<ItemRecord> records;
    std::map<int32_t, std::vector<size_t>> childIndex;
    bool loaded = false;
    uint32_t lastUpdateTime = 0;
    std::string lastProbe;
    int64_t lastCheckTime = 0;
    std::vector<int32_t> pendingDeletes;
    std::set<size_t> dirty;
    std::vector<int32_t> sparePool;
    CDbaseAccess* settingsConnection;
    int32_t loadPause = 1000;
    int64_t (*now)() = nullptr;
};

// The connection's cache, made on first use.
ItemsCache& GetItemsCache(CDbaseAccess* connection);
// Drops the connection's cache without writing; its owner calls it before
// the connection is destroyed.
void ForgetItemsCache(CDbaseAccess* connection);
void BeginItemsBatch(CDbaseAccess* connection);
void EndItemsBatch(CDbaseAccess* connection);
void FlushAndClearItems(CDbaseAccess* connection);

}  // namespace SettingsConfigurator
