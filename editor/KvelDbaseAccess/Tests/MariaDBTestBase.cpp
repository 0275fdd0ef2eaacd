/*
 * Gives each test a newly created database and two connections, one as administrator and one to
 * that database for the code under test. The database must exist before ConnectTo names it. Sent
 * reads the log through Rows, so both go over the administrator's connection.
 */
#include "MariaDBTestBase.h"

using namespace KvelDbaseLayer;

void MariaDBTest::SetUp() {
    RegisterDbaseTypes();
    admin = sqltest::MariaDBAdmin();
    base = sqltest::ShardName("db");
    sqltest::RecreateDatabase(*admin, base);
    ConnectTo(access, base);
}

void MariaDBTest::ConnectTo(CDbaseAccess& target, const std::string& name, const std::string& version) {
    const sqltest::Server& server = sqltest::MariaDB();
    target.Connect(server.host, server.port, server.user, server.password, name, version);
}

std::vector<std::string> MariaDBTest::Rows(const std::string& statement, size_t columns) {
    CSelectQueryParts parts;
    // Numbering from 10 keeps two digits for up to 90 columns, so names sort in column order; c2
    // would sort after c10.
    for (size_t i = 0; i < columns; ++i) parts.fields["c" + std::to_string(10 + i)] = kDbaseStringID;
    std::vector<CGenericRecord> records;
    admin->SelectSQL(statement, parts, records);
    std::vector<std::string> rows;
    for (const auto& record : records) {
        std::string row;
        for (size_t i = 0; i < columns; ++i) {
            const CDbaseType& cell = record.GetField("c" + std::to_string(10 + i));
            // NULL gets its own text and so differs from an empty string: 'a' and NULL give
            // "a|<NULL>".
            row += (i != 0 ? "|" : "") + (cell.IsNull() ? std::string("<NULL>") : cell.GetText());
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> MariaDBTest::Sent(uint32_t connectionId) {
    return Rows("SELECT argument FROM mysql.general_log WHERE thread_id = " + std::to_string(connectionId) +
                    " AND command_type = 'Query' ORDER BY event_time",
                1);
}
