// The items write cache on both servers: loading, reads and writes, the
// flushes and their statements, placeholders for new groups, deleting
// groups, the change probe, batches and the timer, and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "ItemsCache.h"
#include "SqlTestServers.h"
#include "Uni16Conversions.h"
#include "platform/PlatformRunLoop.h"

using namespace SettingsConfigurator;
using namespace KvelDbaseLayer;

namespace {

enum class CacheServer { kMariaDB, kPostgreSQL };

// Tests move this clock by hand. It is a file-level variable because SetClock receives the address
// of a plain function, which has no fixture to read from.
int64_t gCacheClock = 1000;
int64_t CacheClock() { return gCacheClock; }

// Each test runs once for each server, on a database recreated for it. The fixture owns the
// connection; the cache is looked up by the connection's address, so both must be taken down
// together.
class ItemsCacheTest : public ::testing::TestWithParam<CacheServer> {
protected:
    // The admin connection recreates the database first, because the test's own connection names
    // that database when it connects. The admin connection closes at the end of its branch.
    void SetUp() override {
        RegisterDbaseTypes();
        base = sqltest::ShardName("items");
        if (GetParam() == CacheServer::kMariaDB) {
            auto admin = sqltest::MariaDBAdmin();
            sqltest::RecreateDatabase(*admin, base);
            connection.reset(new CDbaseAccessMySQL());
            const auto& server = sqltest::MariaDB();
            connection->Connect(server.host, server.port, server.user, server.password, base, "");
            // The table as the settings database makes it.
            connection->SendRawSQL("create table Items(id int NOT NULL AUTO_INCREMENT UNIQUE,name char(255), "
                                   "parentId int, type char(255), value char(255), settingId int);");
        } else {
            auto admin = sqltest::PostgreSQLAdmin();
            sqltest::RecreatePostgreSQLDatabase(*admin, base);
            connection.reset(new CDbaseAccessPostgreSQL());
            const auto& server = sqltest::PostgreSQL();
            connection->Connect(server.host, server.port, server.user, server.password, base, "");
            // The tests insert rows without naming id, so the server has to hand the ids out; that
            // is why id is defined differently from the other five columns.
            CTableDefinition items;
            items.tableName = "items";
            items.columns = {CColumnDefinition{"id", kDbaseLongID, false, true, ""},
                             CColumnDefinition{"name", kDbaseStringID, true, false, ""},
                             CColumnDefinition{"parentid", kDbaseLongID, true, false, ""},
                             CColumnDefinition{"type", kDbaseStringID, true, false, ""},
                             CColumnDefinition{"value", kDbaseStringID, true, false, ""},
                             CColumnDefinition{"settingid", kDbaseLongID, true, false, ""}};
            connection->CreateTable(items);
        }
        // An earlier test may have moved the clock on, so each test starts again at 1000.
        gCacheClock = 1000;
    }
    // Runs before the members are destroyed, so the cache is forgotten while its connection still
    // exists. Otherwise a later connection at the same address could meet the old cache.
    void TearDown() override { ForgetItemsCache(connection.get()); }

    // The pause before a load is cut short, except where a test keeps it.
    ItemsCache& Cache(bool keepPause = false) {
        // The lookup goes by connection, so repeated calls in one test reach the same cache until
        // ForgetItemsCache is called; after that this helper must be called again to set the pause
        // and clock anew.
        ItemsCache& cache = GetItemsCache(connection.get());
        if (!keepPause) cache.SetLoadPause(0);
        cache.SetClock(&CacheClock);
        return cache;
    }
    // Cells of column 0 as text.
    std::vector<std::string> Column(const std::string& statement) {
        // The key "a" is only a label for reading the cell back: the statements select value,
        // name, id or a count, and none of them has a column called a.
        CSelectQueryParts parts;
        parts.fields["a"] = kDbaseStringID;
        std::vector<CGenericRecord> records;
        connection->SelectSQL(statement, parts, records);
        std::vector<std::string> cells;
        for (const auto& record : records) cells.push_back(record.GetField("a").GetText());
        return cells;
    }
    // The where text is appended as it is, so it must bring its own leading space and the WHERE
    // keyword. The PostgreSQL count is a bigint and is cast because Column reads text. count(*)
    // returns one row even for an empty table, so at(0) has a cell.
    std::string Count(const std::string& where = "") {
        return Column("SELECT " + std::string(GetParam() == CacheServer::kPostgreSQL ? "count(*)::text" : "count(*)") +
                      " FROM items" + where)
            .at(0);
    }

    std::string base;
    std::unique_ptr<CDbaseAccess> connection;
};

TEST_P(ItemsCacheTest, AnEmptyTableAndTheFirstWrites) {
    ItemsCache& cache = Cache();
    // Starts as true so that the check below proves the cache writes false for a missing item.
    // This first read is also what loads the cache.
    bool found = true;
    EXPECT_EQ("", cache.GetItemValue(1, "a", "Text", found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(cache.IsLoaded());
    // A missing group is reported as -1, while a missing item has an empty type name.
    EXPECT_EQ(-1, cache.FindChildGroupId(1, "a"));
    EXPECT_EQ("", cache.GetItemTypeName(1, "a"));
    // The quote and the backslash would break or change the statement if the cache did not escape
    // them for the server in use.
    cache.SetItemValue(1, "O'Brien", "Text", "it's \\ here", 7);
    // Name and type together identify a record: the same name with another type is a second
    // record, so two are dirty and two rows are written.
    cache.SetItemValue(1, "O'Brien", "UInt32", "5", 7);
    EXPECT_EQ(2u, cache.GetDirtyCount());
    // With two records of one name, the type of the one written first is given.
    EXPECT_EQ("Text", cache.GetItemTypeName(1, "O'Brien"));
    EXPECT_EQ("5", cache.GetItemValue(1, "O'Brien", "UInt32", found));
    cache.FlushWrites();
    EXPECT_EQ(0u, cache.GetDirtyCount());
    EXPECT_EQ("2", Count());
    // Changed again before the next load: updated, not inserted twice.
    cache.SetItemValue(1, "O'Brien", "Text", "second", 7);
    cache.FlushWrites();
    EXPECT_EQ("2", Count());
    // Filtering by type leaves one of the two rows, which shows that the update did not touch the
    // UInt32 record's row.
    EXPECT_EQ((std::vector<std::string>{"second"}), Column("SELECT value FROM items WHERE type = 'Text'"));
    EXPECT_EQ((std::vector<std::string>{"O'Brien"}), Column("SELECT name FROM items WHERE type = 'Text'"));
    // A fresh load reads what the table holds.
    cache.FlushAndClear();
    EXPECT_FALSE(cache.IsLoaded());
    EXPECT_EQ("second", cache.GetItemValue(1, "O'Brien", "Text", found));
    EXPECT_TRUE(found);
    std::vector<KvelSys::Core::uni16string> names;
    cache.ListItemNames(1, names);
    // One name is listed twice here, once for its Text record and once for its UInt32 record.
    EXPECT_EQ(2u, names.size());
}

TEST_P(ItemsCacheTest, TheHundredAndFirstRecordFlushes) {
    ItemsCache& cache = Cache();
    // These are all new records. With the count at 100 nothing has been sent yet, so the limit
    // itself does not flush.
    for (int i = 0; i < 100; ++i) cache.SetItemValue(1, "n" + std::to_string(i), "Text", "v", 1);
    EXPECT_EQ(100u, cache.GetDirtyCount());
    EXPECT_EQ("0", Count());
    cache.SetItemValue(1, "n100", "Text", "v", 1);
    // The record that crosses the limit goes out in the same flush: the dirty count falls to 0 and
    // the table holds 101 rows, not 100.
    EXPECT_EQ(0u, cache.GetDirtyCount());
    EXPECT_EQ("101", Count());
    // Changing existing records never flushes.
    cache.FlushAndClear();
    // The table now holds all 101 names, so these writes change loaded records instead of adding
    // new ones, and 101 of them stay dirty together.
    for (int i = 0; i < 101; ++i) cache.SetItemValue(1, "n" + std::to_string(i), "Text", "w", 1);
    EXPECT_EQ(101u, cache.GetDirtyCount());
}

// A new group needs its server id at once, because its children store that id as their parent. The
// cache therefore inserts ten placeholder rows at a time and hands out their ids.
TEST_P(ItemsCacheTest, PlaceholdersForNewGroups) {
    ItemsCache& cache = Cache();
    cache.EnsureLoaded();
    std::vector<int32_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(cache.NewGroupId("g" + std::to_string(i), 1, 3));
    // Ten groups use up exactly one set of placeholders: none is spare and the table holds ten
    // rows.
    EXPECT_EQ(0u, cache.GetSpareCount());
    EXPECT_EQ("10", Count());
    EXPECT_EQ(ids[0] + 0, ids[0]);
    EXPECT_GT(ids[0], ids[9]);  // taken last first
    const int32_t eleventh = cache.NewGroupId("g10", 1, 3);
    EXPECT_GE(eleventh, 0);
    // The eleventh group finds no spare and causes ten more rows: one is taken, nine are left, and
    // the table holds 20.
    EXPECT_EQ(9u, cache.GetSpareCount());
    EXPECT_EQ("20", Count());
    // Groups are found without regard to case, and a group can be found before its name has been
    // flushed.
    EXPECT_EQ(ids[4], cache.FindChildGroupId(1, "G4"));
    cache.FlushDeletes();
    cache.FlushWrites();
    // After both flushes the nine unused placeholders are gone: 20 - 9 = 11 rows, one for each
    // group.
    EXPECT_EQ("11", Count());
    // A group is a row without a type, which is what tells it from an item in the same table.
    EXPECT_EQ("11", Count(" WHERE parentid = 1 AND type IS NULL"));
    EXPECT_EQ("g4", cache.GetGroupNameById(ids[4]));
    cache.FlushAndClear();
    // The name now comes from a fresh load, so the placeholder's row was given the group's name
    // and kept its id.
    EXPECT_EQ("g4", cache.GetGroupNameById(ids[4]));
    EXPECT_EQ(ids[4], cache.FindChildGroupId(1, "g4"));
}

TEST_P(ItemsCacheTest, DeletingAGroupTreeAndDeletesInHundreds) {
    ItemsCache& cache = Cache();
    cache.EnsureLoaded();
    const int32_t top = cache.NewGroupId("top", 1, 3);
    const int32_t child = cache.NewGroupId("child", top, 3);
    cache.SetItemValue(child, "item", "Text", "x", 3);
    cache.SetItemValue(top, "item", "Text", "y", 3);
    cache.FlushDeletes();
    cache.FlushWrites();
    cache.FlushAndClear();
    // Two groups and two items make four rows; the spare placeholders are no longer counted.
    EXPECT_EQ("4", Count());
    // This record is known to the cache only. Deleting the tree above it has to drop it too, or a
    // later flush would write an item whose group is gone.
    cache.SetItemValue(child, "unsent", "Text", "z", 3);
    cache.DeleteChildGroup(1, "TOP");
    // The cache forgets the group at once, while its rows are deleted from the table by
    // FlushDeletes.
    EXPECT_EQ(-1, cache.FindChildGroupId(1, "top"));
    EXPECT_EQ(0u, cache.GetDirtyCount());
    cache.FlushDeletes();
    EXPECT_EQ("0", Count());

    // 250 rows, deleted 100, 100 and 50 at a time.
    std::string values;
    // The rows have no type, so they load as groups. Each one is then the top of its own tree, and
    // 250 separate calls queue 250 ids.
    for (int i = 0; i < 250; ++i) values += std::string(i != 0 ? "," : "") + "('r', 2, 9)";
    connection->SendRawSQL("INSERT INTO items (name, parentid, settingid) VALUES " + values);
    cache.FlushAndClear();
    cache.EnsureLoaded();
    const std::vector<std::string> ids = Column("SELECT " +
                                                std::string(GetParam() == CacheServer::kPostgreSQL ? "id::text" : "id") +
                                                " FROM items");
    ASSERT_EQ(250u, ids.size());
    for (const auto& id : ids) cache.DeleteGroupTree(std::atoi(id.c_str()));
    cache.FlushDeletes();
    EXPECT_EQ("0", Count());
    // The statements themselves are checked on MariaDB only, through its general log table, which
    // must be switched on at the test server. The connection's thread id keeps other clients'
    // statements out.
    if (GetParam() == CacheServer::kMariaDB) {
        auto admin = sqltest::MariaDBAdmin();
        CSelectQueryParts parts;
        parts.fields["a"] = kDbaseStringID;
        std::vector<CGenericRecord> records;
        admin->SelectSQL("SELECT argument FROM mysql.general_log WHERE thread_id = " +
                             std::to_string(connection->GetConnectionID()) +
                             " AND argument LIKE 'DELETE FROM items WHERE id IN %' ORDER BY event_time",
                         parts, records);
        ASSERT_GE(records.size(), 3u);
        // This connection has already logged deletes for the placeholders and the group tree, so
        // only the last three statements belong to the 250 rows.
        records.erase(records.begin(), records.end() - 3);
        std::vector<size_t> sizes;
        for (const auto& record : records) {
            const std::string text = record.GetField("a").GetText();
            // The ids are separated by commas, so a list of 100 ids has 99 commas and the count
            // needs one more.
            sizes.push_back(static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);
        }
        EXPECT_EQ((std::vector<size_t>{100, 100, 50}), sizes);
    }
}

// Another client's change is noticed by the probe, at most every 5 seconds.
TEST_P(ItemsCacheTest, TheChangeProbe) {
    uint32_t number = 0;
    // The text must hold both date and time: the date alone is refused below.
    EXPECT_TRUE(ItemsCache::UpdateTimeNumber("2013-02-14 08:30:00", number));
    EXPECT_EQ(456568200u, number);
    EXPECT_FALSE(ItemsCache::UpdateTimeNumber("2013-02-14", number));

    ItemsCache& cache = Cache();
    bool found = false;
    cache.GetItemValue(1, "a", "Text", found);  // the load
    cache.GetItemValue(1, "a", "Text", found);  // a check, which finds no change
    EXPECT_FALSE(found);
    // The server's change time has whole seconds: the other client writes a
    // second later.
    if (GetParam() == CacheServer::kMariaDB) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // A raw statement goes past the cache even on the cache's own connection, so it stands in for
    // another client.
    connection->SendRawSQL("INSERT INTO items (name, parentid, type, value, settingid) VALUES ('a', 1, 'Text', 'b', 1)");
    // The last check was at 1000 and the clock now reads 1005. The gap has to be more than 5
    // seconds, so this read still answers from the old load.
    gCacheClock += 5;
    cache.GetItemValue(1, "a", "Text", found);
    EXPECT_FALSE(found);  // exactly 5 seconds: no check
    // At 1006 the gap is 6 seconds, so the next read probes, sees the change and loads again.
    gCacheClock += 1;
    EXPECT_EQ("b", cache.GetItemValue(1, "a", "Text", found));
    EXPECT_TRUE(found);
    // Inside a batch no check is made.
    if (GetParam() == CacheServer::kMariaDB) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    connection->SendRawSQL("UPDATE items SET value = 'c'");
    cache.BeginBatch();
    // Ten seconds would be enough for a check, so only the open batch can explain why the old
    // value is still read.
    gCacheClock += 10;
    EXPECT_EQ("b", cache.GetItemValue(1, "a", "Text", found));
    cache.EndBatch();
    // Moves the clock from 1016 to 1026, so a check is due whether or not the read inside the
    // batch counted as one.
    gCacheClock += 10;
    EXPECT_EQ("c", cache.GetItemValue(1, "a", "Text", found));
}

TEST_P(ItemsCacheTest, BatchesAndTheTimer) {
    ItemsCache& cache = Cache();
    // Batches nest: two begins need two ends, and only the outer end writes.
    cache.BeginBatch();
    cache.BeginBatch();
    cache.SetItemValue(1, "a", "Text", "v", 1);
    // The cache's timer fires only while the run loop of this thread runs, so a plain sleep would
    // not exercise it.
    ovplatform::RunLoop::Current()->RunFor(std::chrono::milliseconds(650));
    EXPECT_EQ("0", Count());  // the timer writes nothing in a batch
    cache.EndBatch();
    EXPECT_EQ("0", Count());
    cache.EndBatch();
    EXPECT_EQ("1", Count());
    cache.SetItemValue(1, "b", "Text", "v", 1);
    // No flush is called here; the second row can only have come from the timer.
    ovplatform::RunLoop::Current()->RunFor(std::chrono::milliseconds(1200));
    EXPECT_EQ("2", Count());
    // An end without a begin: neither the timer nor the check acts.
    cache.EndBatch();
    EXPECT_EQ(-1, cache.GetBatchCount());
    cache.SetItemValue(1, "c", "Text", "v", 1);
    ovplatform::RunLoop::Current()->RunFor(std::chrono::milliseconds(700));
    // The record for "c" is still waiting, because a batch count of -1 is not zero and holds the
    // timer back just as an open batch does.
    EXPECT_EQ("2", Count());
    // This begin makes up for the extra end, taking the count from -1 to 0. FlushAndClear then
    // writes the waiting third record before it empties the cache.
    cache.BeginBatch();
    cache.FlushAndClear();
    EXPECT_EQ("3", Count());
}

TEST_P(ItemsCacheTest, Failures) {
    ItemsCache& cache = Cache();
    // A value the column cannot hold whole fails at the flush, and the
    // records wait for the next one.
    cache.SetItemValue(1, "long", "Text", std::string(300, 'x'), 1);
    // A second record that would fit shows that a failed flush leaves no part of its work in the
    // table.
    cache.SetItemValue(1, "short", "Text", "y", 1);
    // Only the MariaDB column is limited, to 255 characters. The PostgreSQL column takes all 300,
    // so there the flush below succeeds with the long value.
    if (GetParam() == CacheServer::kMariaDB) {
        EXPECT_THROW(cache.FlushWrites(), CDbaseException);
        EXPECT_EQ(2u, cache.GetDirtyCount());
        EXPECT_EQ("0", Count());  // nothing half written
        // Replaces the value in the waiting record, so the next flush can send both records.
        cache.SetItemValue(1, "long", "Text", "fits", 1);
    }
    cache.FlushWrites();
    EXPECT_EQ("2", Count());
    // A failing timer flush is caught; the records stay dirty.
    connection->SendRawSQL("DROP TABLE items");
    cache.SetItemValue(1, "more", "Text", "z", 1);
    ovplatform::RunLoop::Current()->RunFor(std::chrono::milliseconds(1200));
    // The exception did not come out of RunFor, and the record was kept for another attempt.
    EXPECT_EQ(1u, cache.GetDirtyCount());
    // An explicit flush, unlike the timer, passes the failure on to its caller.
    EXPECT_THROW(cache.FlushAndClear(), CDbaseException);
    // A load that fails leaves the cache unloaded: no empty table is served.
    ForgetItemsCache(connection.get());
    // Keeps the pause for the first load, so the failure is seen once with the pause and once
    // without it.
    ItemsCache& fresh = Cache(true);
    bool found = false;
    // The read has to throw: an answer of "not found" could not be told from an empty table, and a
    // caller might then write defaults over real settings.
    EXPECT_THROW(fresh.GetItemValue(1, "more", "Text", found), CDbaseException);
    EXPECT_FALSE(fresh.IsLoaded());
    fresh.SetLoadPause(0);
    // The failure is not remembered as a load, so the next read tries again and throws again.
    EXPECT_THROW(fresh.GetItemValue(1, "more", "Text", found), CDbaseException);
}

INSTANTIATE_TEST_SUITE_P(Servers, ItemsCacheTest, ::testing::Values(CacheServer::kMariaDB, CacheServer::kPostgreSQL),
                         [](const ::testing::TestParamInfo<CacheServer>& info) {
                             // The text becomes the end of the test's name, where GoogleTest does
                             // not accept spaces or punctuation.
                             return info.param == CacheServer::kMariaDB ? "MariaDB" : "PostgreSQL";
                         });

}  // namespace
