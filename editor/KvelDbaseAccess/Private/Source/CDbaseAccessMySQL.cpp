#include "CDbaseAccessMySQL.h"

#include <cstring>
#include <vector>

#include "DebugLog.h"

namespace KvelDbaseLayer {

namespace {

const char kCategory[] = "KvelDbaseAccess";
const char kSourceFile[] = "KvelDbaseAccess/Private/Source/CDbaseAccessMySQL";

#define KVEL_DBASE_LOG(...) WriteLogEntry(kCategory, 1, kSourceFile, __LINE__, __VA_ARGS__)

// The exception for a number, as the operation that failed maps it.
struct ErrorMap {
    int32_t number;
    enum Kind { kTableExists, kNoDatabase, kHostNotPrivileged, kTooManyConnections, kDuplicate, kHostNotFound } kind;
};

[[noreturn]] void Throw(int32_t number, const std::string& message, std::initializer_list<ErrorMap> map = {}) {
    for (const auto& entry : map) {
        if (entry.number != number) continue;
        switch (entry.kind) {
            case ErrorMap::kTableExists: throw CDbaseTableExistsException(number, message);
            case ErrorMap::kNoDatabase: throw CDbaseNoDatabaseException(number, message);
            case ErrorMap::kHostNotPrivileged: throw HostNotPrivilegedException(number, message);
            case ErrorMap::kTooManyConnections: throw TooManyConnectionsException(number, message);
            case ErrorMap::kDuplicate: throw DuplicateRecordException(number, message);
            case ErrorMap::kHostNotFound: throw HostNotFoundException(number, message);
        }
    }
    throw CDbaseException(number, message);
}

// After a statement: when the connection reports an error, the operation's
// log entry (with the name first when the format has one), then the
// exception its number maps to.
void CheckErrors(CDbaseAccess& access, int line, const char* format, const char* name,
                 std::initializer_list<ErrorMap> map = {}) {
    const int32_t number = access.GetLastErrorNumber();
    if (number == 0) return;
    const std::string text = access.GetLastErrorText();
    if (name != nullptr) {
        WriteLogEntry(kCategory, 1, kSourceFile, line, format, name, number, text.c_str());
    } else {
        WriteLogEntry(kCategory, 1, kSourceFile, line, format, number, text.c_str());
    }
    Throw(number, text, map);
}

}  // namespace

std::string CDbaseAccessMySQL::WithoutPassword(const std::string& text) {
    const size_t at = text.find("IDENTIFIED BY ");
    return at == std::string::npos ? text : text.substr(0, at);
}

CDbaseAccessMySQL::CDbaseAccessMySQL() : client(new CMySQLClient()) { connection = client->init(nullptr); }

CDbaseAccessMySQL::~CDbaseAccessMySQL() {
    // A handle that never connected holds memory of its own as well.
    if (connection != nullptr) client->close(connection);
}

MYSQL* CDbaseAccessMySQL::Handle() {
    if (connection == nullptr) connection = client->init(nullptr);
    return connection;
}

std::string CDbaseAccessMySQL::Escape(const char* bytes, size_t length) {
    std::vector<char> buffer(2 * length + 1);
    const unsigned long written = client->real_escape_string(Handle(), buffer.data(), bytes, length);
    // The library refuses (for a character set it cannot escape in) rather
    // than let a value through unescaped.
    if (written == static_cast<unsigned long>(-1))
        throw CDbaseException(-1, "A value cannot be escaped for this connection");
    return std::string(buffer.data(), written);
}

int CDbaseAccessMySQL::Run(const std::string& statement) {
    return client->real_query(Handle(), statement.data(), statement.size());
}

int32_t CDbaseAccessMySQL::GetLastErrorNumber() { return static_cast<int32_t>(client->errno_(Handle())); }
std::string CDbaseAccessMySQL::GetLastErrorText() { return client->error(Handle()); }

void CDbaseAccessMySQL::Open(const std::string& databaseName, bool forRawSQL) {
    if (connected) Disconnect();
    MYSQL* handle = Handle();
    if (client->real_connect(handle, host.c_str(), user.c_str(), password.c_str(), databaseName.c_str(),
                             static_cast<unsigned int>(port), nullptr, 0) == nullptr) {
        const int32_t number = GetLastErrorNumber();
        const std::string text = GetLastErrorText();
        if (forRawSQL) {
            KVEL_DBASE_LOG("connect for rawSQL error %d, %s", number, text.c_str());
            // This client library reports a host that does not answer with
            // 2002 where others give 2003.
            Throw(number, text,
                  {{1040, ErrorMap::kTooManyConnections},
                   {1130, ErrorMap::kHostNotPrivileged},
                   {2002, ErrorMap::kHostNotFound},
                   {2003, ErrorMap::kHostNotFound},
                   {2005, ErrorMap::kHostNotFound}});
        }
        KVEL_DBASE_LOG("connect DB error number: %d, %s", number, text.c_str());
        Throw(number, text,
              {{1049, ErrorMap::kNoDatabase}, {1130, ErrorMap::kHostNotPrivileged}, {2005, ErrorMap::kHostNotFound}});
    }
    // Values are sent and read as UTF-8: a connection in another character
    // set would have the server convert them as if they were in it.
    const char* charset = client->character_set_name(handle);
    if ((charset == nullptr || std::strcmp(charset, "utf8mb4") != 0) &&
        client->set_character_set(handle, "utf8mb4") != 0) {
        const int32_t number = GetLastErrorNumber();
        const std::string text = GetLastErrorText();
        KVEL_DBASE_LOG(forRawSQL ? "connect for rawSQL error %d, %s" : "connect DB error number: %d, %s", number,
                       text.c_str());
        client->close(handle);
        connection = nullptr;
        Throw(number, text);
    }
    connected = true;
}

void CDbaseAccessMySQL::Connect(const std::string& newHost, int32_t newPort, const std::string& newUser,
                                const std::string& newPassword, const std::string& newDatabase,
                                const std::string& newVersion) {
    StoreParameters(newHost, newPort, newUser, newPassword, newDatabase);
    version = newVersion;
    Open(database + version, false);
    if (version.empty()) return;
    const VersionCheck check = CheckVersion();
    if (check.passed) return;
    if (check.notOneRow) {
        KVEL_DBASE_LOG("The version of the table not present");
    } else {
        KVEL_DBASE_LOG("%s", ("The version of the table structure is wrong " + check.versionRead + ", " + version).c_str());
    }
    throw CDbaseException(-1, check.message);
}

void CDbaseAccessMySQL::ConnectForRawSQL(const std::string& newHost, int32_t newPort, const std::string& newUser,
                                         const std::string& newPassword, const std::string& newDatabase) {
    StoreParameters(newHost, newPort, newUser, newPassword, newDatabase);
    Open(database, true);
}

void CDbaseAccessMySQL::Disconnect() {
    if (!connected) return;
    client->close(connection);
    connection = nullptr;
    connected = false;
}

CDbaseAccess* CDbaseAccessMySQL::CloneConnection() {
    std::unique_ptr<CDbaseAccessMySQL> copy(new CDbaseAccessMySQL());
    copy->Connect(host, port, user, password, database, version);
    return copy.release();
}

void CDbaseAccessMySQL::SendRawSQL(const std::string& statement) {
    Run(statement);
    const int32_t number = GetLastErrorNumber();
    if (number != 0) {
        const bool secret = statement.find("IDENTIFIED BY ") != std::string::npos;
        const std::string text = secret ? WithoutPassword(GetLastErrorText()) : GetLastErrorText();
        KVEL_DBASE_LOG("send rawSQL \"%s\" error %d, %s", WithoutPassword(statement).c_str(), number, text.c_str());
        Throw(number, text);
    }
    if (MYSQL_RES* result = client->store_result(Handle())) client->free_result(result);
}

int32_t CDbaseAccessMySQL::SendMultipleRawSQL(const std::string& statements) {
    const std::string shown = WithoutPassword(statements);
    const bool secret = shown.size() != statements.size();
    const auto fail = [&](const char* format) {
        const int32_t number = GetLastErrorNumber();
        const std::string text = secret ? WithoutPassword(GetLastErrorText()) : GetLastErrorText();
        KVEL_DBASE_LOG(format, shown.c_str(), number, text.c_str());
        Throw(number, text);
    };
    client->set_server_option(Handle(), MYSQL_OPTION_MULTI_STATEMENTS_ON);
    if (GetLastErrorNumber() != 0) fail("send MULTIPLE rawSQL SETOPTION \"%s\" error %d, %s");
    Run(statements);
    if (GetLastErrorNumber() != 0) fail("send MULTIPLE rawSQL \"%s\" error %d, %s");
    for (;;) {
        if (MYSQL_RES* result = client->store_result(Handle())) client->free_result(result);
        const int next = client->next_result(Handle());
        if (next > 0) fail("send MULTIPLE rawSQL GETSTATUS \"%s\" error %d, %s");
        if (next != 0) break;
    }
    client->set_server_option(Handle(), MYSQL_OPTION_MULTI_STATEMENTS_OFF);
    if (GetLastErrorNumber() != 0) fail("send MULTIPLE rawSQL SETSERVER_BACK \"%s\" error %d, %s");
    return 0;
}

void CDbaseAccessMySQL::CreateDatabase(const std::string& name) { Run(BuildCreateDatabaseSQL(name)); }
void CDbaseAccessMySQL::DropDatabase(const std::string& name) { Run(BuildDropDatabaseSQL(name)); }

void CDbaseAccessMySQL::ReadFirstCells(const std::string& statement, const char* logFormat,
                                       std::vector<std::string>& names) {
    Run(statement);
    CheckErrors(*this, __LINE__, logFormat, nullptr);
    MYSQL_RES* result = client->store_result(Handle());
    if (result == nullptr) return;
    while (MYSQL_ROW row = client->fetch_row(result)) {
        const unsigned long* lengths = client->fetch_lengths(result);
        if (client->num_fields(result) > 0 && row[0] != nullptr) names.emplace_back(row[0], lengths[0]);
    }
    client->free_result(result);
}

void CDbaseAccessMySQL::GetDatabaseList(std::vector<std::string>& names) {
    ReadFirstCells("SHOW DATABASES", "get DATABASE list error %d, %s", names);
}

void CDbaseAccessMySQL::GetTableList(std::vector<std::string>& names) {
    ReadFirstCells("SHOW TABLES", "get TABLE list error %d, %s", names);
}

// The account gets its rights on the named databases only: no rights on
// every database and no right to grant beyond them. The server creates no
// account in a GRANT, so each is made first (its password set there too).
void CDbaseAccessMySQL::GrantUser(const uni16string& newUser, const uni16string& newPassword,
                                  const std::vector<std::string>& databases, const std::vector<std::string>& hosts,
                                  bool withPassword) {
    const std::string userLiteral = GetSQLLiteral(CDbaseUnicodeString(newUser));
    const std::string identified =
        withPassword ? "IDENTIFIED BY " + GetSQLLiteral(CDbaseUnicodeString(newPassword)) + " " : std::string();
    for (const auto& base : databases) {
        for (const auto& hostName : hosts) {
            const std::string account = userLiteral + "@'" + Escape(hostName.data(), hostName.size()) + "' ";
            SendRawSQL("CREATE USER IF NOT EXISTS " + account + identified);
            SendRawSQL("GRANT INSERT, SELECT, UPDATE, DELETE, CREATE, DROP, LOCK TABLES ON " + base + ".* " + "TO " +
                       account + identified + "WITH GRANT OPTION");
        }
    }
}

// Every account of that name, whatever its host; DROP USER takes effect at
// once, where removing the account's row would wait for the next reload of
// the grant tables.
void CDbaseAccessMySQL::DeleteUser(const uni16string& name) {
    const std::string userLiteral = GetSQLLiteral(CDbaseUnicodeString(name));
    CSelectQueryParts parts;
    parts.fields["host"] = kDbaseStringID;
    std::vector<CGenericRecord> accounts;
    SelectSQL("SELECT host FROM mysql.user WHERE user = " + userLiteral + " ", parts, accounts);
    for (const auto& account : accounts) {
        const std::string hostName = account.GetField("host").GetText();
        SendRawSQL("DROP USER " + userLiteral + "@'" + Escape(hostName.data(), hostName.size()) + "'");
    }
}

std::string CDbaseAccessMySQL::GetServerVersion(int32_t* number) {
    const char* info = client->get_server_info(Handle());
    if (number != nullptr) *number = static_cast<int32_t>(client->get_server_version(Handle()));
    return info != nullptr ? info : "";
}

void CDbaseAccessMySQL::Select(const CSelectQueryParts& parts, std::vector<CGenericRecord>& records) {
    records.clear();
    SelectSQL(BuildSelectSQL(parts, this), parts, records);
}

int32_t CDbaseAccessMySQL::SelectSQL(const std::string& statement, const CSelectQueryParts& parts,
                                     std::vector<CGenericRecord>& records) {
    if (Run(statement) == 0) {
        if (MYSQL_RES* result = client->use_result(Handle())) {
            const unsigned int columns = client->num_fields(result);
            while (MYSQL_ROW row = client->fetch_row(result)) {
                const unsigned long* lengths = client->fetch_lengths(result);
                CGenericRecord record;
                unsigned int cell = 0;
                // A row with fewer cells than fields leaves the rest absent.
                for (auto field = parts.fields.begin(); field != parts.fields.end() && cell < columns;
                     ++field, ++cell) {
                    const bool isNull = row[cell] == nullptr;
                    DbaseTypeRef value(
                        CreateDbaseType(field->second, isNull ? std::string() : std::string(row[cell], lengths[cell])));
                    if (!value) continue;
                    if (isNull) value->SetNull(true);
                    record.GetData().SetField(field->first, value);
                }
                records.push_back(record);
            }
            client->free_result(result);
        }
    }
    CheckErrors(*this, __LINE__, "select query error %d, %s", nullptr);
    return 0;
}

void CDbaseAccessMySQL::CreateTableSelect(const std::string& table, const std::string& tableType,
                                          const CSelectQueryParts& parts, std::vector<CDbaseFieldName> indexColumns) {
    std::string statement = "CREATE TABLE " + table;
    if (!indexColumns.empty()) {
        statement += " (";
        for (size_t i = 0; i < indexColumns.size(); ++i) {
            if (i != 0) statement += ",";
            statement += " INDEX (" + GetSQLLiteral(indexColumns[i]) + ") ";
        }
        statement += ")";
    }
    // The server names the storage engine with ENGINE; it refuses TYPE.
    if (!tableType.empty()) statement += " ENGINE = " + tableType;
    statement += " " + BuildSelectSQL(parts, this);
    Run(statement);
    CheckErrors(*this, __LINE__, "CREATE TABLE error %d, %s", nullptr, {{1050, ErrorMap::kTableExists}});
}

void CDbaseAccessMySQL::CreateTable(const CTableDefinition& definition) {
    Run(BuildCreateTableSQL(definition, this));
    CheckErrors(*this, __LINE__, "CREATE TABLE error %d, %s", nullptr, {{1050, ErrorMap::kTableExists}});
}

void CDbaseAccessMySQL::DropTable(const std::string& table) {
    Run("DROP TABLE IF EXISTS " + table);
    CheckErrors(*this, __LINE__, "DROP TABLE %s error %d, %s", table.c_str());
}

void CDbaseAccessMySQL::CreateIndex(const CIndexDefinition& index) {
    std::string columns;
    for (size_t i = 0; i < index.columns.size(); ++i) columns += (i != 0 ? "," : "") + index.columns[i];
    Run("CREATE INDEX " + index.indexName + " ON " + index.tableName + " (" + columns + ");");
    CheckErrors(*this, __LINE__, "CREATE INDEX %s error %d, %s", index.indexName.c_str());
}

void CDbaseAccessMySQL::DropIndex(const std::string& index, const std::string& table) {
    Run("DROP INDEX " + index + " ON " + table + ";");
    CheckErrors(*this, __LINE__, "DROP INDEX %s error %d, %s", index.c_str());
}

int32_t CDbaseAccessMySQL::Insert(const std::string& table, const DbaseFieldMap& fields, bool throwOnError) {
    const std::string statement = BuildInsertSQL(table, fields, this);
    if (statement.empty()) return 0;
    const int32_t id = Run(statement) == 0 ? static_cast<int32_t>(client->insert_id(Handle()) & 0xFFFFFFFFu) : 0;
    if (throwOnError)
        CheckErrors(*this, __LINE__, "insert query error %d, %s", nullptr, {{1062, ErrorMap::kDuplicate}});
    return id;
}

void CDbaseAccessMySQL::Delete(const std::string& table, const CWhereClauseList& where) {
    if (table.empty()) return;
    Run(BuildDeleteSQL(table, where, this));
    CheckErrors(*this, __LINE__, "delete query error %d, %s", nullptr);
}

int32_t CDbaseAccessMySQL::Update(const std::string& table, const DbaseFieldMap& fields,
                                  const CWhereClauseList& where) {
    if (table.empty() || fields.empty()) return 0;
    Run(BuildUpdateSQL(table, fields, where, this));
    const int32_t rows = static_cast<int32_t>(client->affected_rows(Handle()) & 0xFFFFFFFFu);
    CheckErrors(*this, __LINE__, "update query error %d, %s", nullptr, {{1062, ErrorMap::kDuplicate}});
    return rows;
}

void CDbaseAccessMySQL::OptimizeTable(const std::string& table) {
    Run("OPTIMIZE TABLE " + table + ";");
    CheckErrors(*this, __LINE__, "OPTIMIZE TABLE %s error %d, %s", table.c_str());
    if (MYSQL_RES* result = client->store_result(Handle())) client->free_result(result);
}

std::string CDbaseAccessMySQL::GetSQLLiteral(const CDbaseBlob& value) {
    return "'" + Escape(value.GetTextData(), value.GetTextLength()) + "'";
}
std::string CDbaseAccessMySQL::GetSQLLiteral(const CDbaseNumberType<float>& value) {
    const std::string text = value.GetNumberText();
    return Escape(text.data(), text.size());
}
std::string CDbaseAccessMySQL::GetSQLLiteral(const CDbaseNumberType<long>& value) {
    const std::string text = value.GetNumberText();
    return Escape(text.data(), text.size());
}
std::string CDbaseAccessMySQL::GetSQLLiteral(const CDbaseUnicodePassword& value) {
    return "PASSWORD(" + Quoted(value.GetText()) + ")";
}
std::string CDbaseAccessMySQL::GetSQLLiteral(const CDbasePassword& value) {
    return "PASSWORD(" + Quoted(value.GetText()) + ")";
}
std::string CDbaseAccessMySQL::GetSQLLiteral(const CDbaseLimitedUnicodeString& value) {
    return Quoted(value.GetText());
}
std::string CDbaseAccessMySQL::GetSQLLiteral(const CDbaseUnicodeString& value) { return Quoted(value.GetText()); }
std::string CDbaseAccessMySQL::GetSQLLiteral(const CDbaseString& value) { return Quoted(value.GetText()); }
std::string CDbaseAccessMySQL::GetSQLLiteral(const CDbaseDate& value) { return Quoted(value.GetPartsText()); }

std::string CDbaseAccessMySQL::GetSQLType(int32_t keyColumnCode) {
    return keyColumnCode == 0 ? "int(11)" : "varchar(255)";
}
std::string CDbaseAccessMySQL::GetSQLType(const CDbaseBlob&) { return "longblob"; }
std::string CDbaseAccessMySQL::GetSQLType(const CDbaseLimitedUnicodeString&) {
    return "varchar(" + std::to_string(CDbaseLimitedUnicodeString::GetMaxLength()) + ") unicode";
}
std::string CDbaseAccessMySQL::GetSQLType(const CDbaseUnicodeString&) { return "varchar(1024) unicode"; }
std::string CDbaseAccessMySQL::GetSQLType(const CDbaseString&) { return "varchar(256)"; }
std::string CDbaseAccessMySQL::GetSQLType(const CDbaseDate&) { return "datetime"; }
std::string CDbaseAccessMySQL::GetSQLType(const CDbaseNumberType<float>&) { return "int(11)"; }
std::string CDbaseAccessMySQL::GetSQLType(const CDbaseNumberType<long>&) { return "int(11)"; }

uint32_t CDbaseAccessMySQL::GetConnectionID() { return static_cast<uint32_t>(client->thread_id(Handle())); }

}  // namespace KvelDbaseLayer
