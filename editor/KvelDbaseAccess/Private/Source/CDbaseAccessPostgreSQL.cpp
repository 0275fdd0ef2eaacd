/*
 * Runs the layer's statements on a PostgreSQL server through libpq calls on one PGconn. Connect
 * and ConnectForRawSQL store the parameters and call Open, which sets up the connection and its
 * encoding; the statement methods need that done first. Statements whose rows do not matter go
 * through Run, which turns a bad result into an exception, while SelectSQL, ReadFirstColumn and
 * Update keep the PGresult themselves because they read from it. Texts that must outlive a result
 * or a connection are copied before it is released. Values enter a statement through Escape,
 * mostly by way of Quoted.
 */
#include "CDbaseAccessPostgreSQL.h"

#include <cstring>
#include <vector>

namespace KvelDbaseLayer {

namespace {

// A text shorter than the prefix gives false, not an exception, because compare stops at the
// text's end.
bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// A role's name, in UTF-8, as a quoted identifier.
std::string Identifier(const uni16string& name) {
    return CDbaseAccessPostgreSQL::QuotedIdentifier(CDbaseUnicodeString(name).GetText());
}

}  // namespace

std::string CDbaseAccessPostgreSQL::QuotedIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        // SQL reads the doubled quote as one character and not as the end of the name: a"b becomes
        // "a""b".
        if (c == '"') quoted += c;
    }
    return quoted + "\"";
}

CDbaseAccessPostgreSQL::CDbaseAccessPostgreSQL() : client(new CPostgreSQLClient()) {}

CDbaseAccessPostgreSQL::~CDbaseAccessPostgreSQL() {
    // Tests the pointer and not the flag: after a failed Open the PGconn still exists while
    // connected is false, and libpq wants it finished even then.
    if (connection != nullptr) client->finish(connection);
}

std::string CDbaseAccessPostgreSQL::BuildConnectionString(const std::string& host, int32_t port,
                                                          const std::string& database, const std::string& user,
                                                          const std::string& password) {
    const auto value = [](const std::string& text) {
        std::string quoted;
        for (char c : text) {
            if (c == '\'' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + "' ";
    };
    // With every value quoted, an empty one still gives a complete pair, password='', which does
    // not run into the next key.
    return "host='" + value(host) + "port='" + value(std::to_string(static_cast<uint32_t>(port))) + "dbname='" +
           value(database) + "user='" + value(user) + "password='" + value(password);
}

// Reads the stored parameters, so they must be set first. With classify false, each failure to
// connect is a plain CDbaseException; with true, a missing database and a refused user get their
// own types.
void CDbaseAccessPostgreSQL::Open(bool classify) {
    if (connected) {
        Disconnect();
    } else if (connection != nullptr) {
        // Left by an attempt that failed. Disconnect would return at once because connected is
        // false, so the old PGconn is released here before the pointer is overwritten.
        client->finish(connection);
        connection = nullptr;
    }
    connection = client->connectdb(BuildConnectionString(host, port, database, user, password).c_str());
    // The failed PGconn is kept, so GetLastErrorText can still read its message. The next Open or
    // the destructor releases it.
    if (client->status(connection) == CONNECTION_BAD) {
        const std::string message = client->errorMessage(connection);
        // libpq puts 'connection to server at "…", port … failed: ' in front
        // of the server's own message.
        std::string server = message;
        // In 'connection to server at "db", port 5432 failed: FATAL:  role "x" does not exist' the
        // searched text is 8 characters long, so failed + 8 is where FATAL starts. A message
        // without that opening is kept whole.
        const size_t failed = message.find("failed: ");
        if (StartsWith(message, "connection to server") && failed != std::string::npos)
            server = message.substr(failed + 8);
        // The type is chosen by the server's wording, including the two spaces after the colon.
        // Any other wording, such as a translated message, falls through to CDbaseException.
        if (classify && StartsWith(server, "FATAL:  database")) throw CDbaseNoDatabaseException(0, message);
        if (classify && (StartsWith(server, "FATAL:  role") || StartsWith(server, "FATAL:  user") ||
                         StartsWith(server, "FATAL:  password")))
            throw NoUserException(0, message);
        throw CDbaseException(0, message);
    }
    // Values are sent and read as UTF-8.
    if (std::strcmp(pg_encoding_to_char(client->clientEncoding(connection)), "UTF8") != 0 &&
        client->setClientEncoding(connection, "UTF8") != 0) {
        // Copied before finish because the text belongs to the connection. The pointer is nulled
        // afterwards so that neither the destructor nor a later Open finishes it again.
        const std::string message = client->errorMessage(connection);
        client->finish(connection);
        connection = nullptr;
        throw CDbaseException(0, message);
    }
    // Set last, so the flag is true only once the encoding is settled.
    connected = true;
}

void CDbaseAccessPostgreSQL::Connect(const std::string& newHost, int32_t newPort, const std::string& newUser,
                                     const std::string& newPassword, const std::string& newDatabase,
                                     const std::string& newVersion) {
    StoreParameters(newHost, newPort, newUser, newPassword, newDatabase);
    version = newVersion;
    Open(true);
    // An empty version asks for no check. The check runs a query, so it has to follow Open; if it
    // fails, the exception leaves the connection open until Disconnect, another Open or the
    // destructor.
    if (version.empty()) return;
    const VersionCheck check = CheckVersion();
    if (!check.passed) throw CDbaseException(-1, check.message);
}

void CDbaseAccessPostgreSQL::ConnectForRawSQL(const std::string& newHost, int32_t newPort, const std::string& newUser,
                                              const std::string& newPassword, const std::string& newDatabase) {
    // The version member is left alone: a later CloneConnection passes on what an earlier Connect
    // set, or empty text, which skips the check.
    StoreParameters(newHost, newPort, newUser, newPassword, newDatabase);
    Open(false);
}

void CDbaseAccessPostgreSQL::Disconnect() {
    if (!connected) return;
    client->finish(connection);
    connection = nullptr;
    connected = false;
}

CDbaseAccess* CDbaseAccessPostgreSQL::CloneConnection() {
    // The unique_ptr deletes the new object if Connect throws; on success release hands it to the
    // caller. The clone gets its own client and PGconn and repeats the version check.
    std::unique_ptr<CDbaseAccessPostgreSQL> copy(new CDbaseAccessPostgreSQL());
    copy->Connect(host, port, user, password, database, version);
    return copy.release();
}

std::string CDbaseAccessPostgreSQL::GetLastErrorText() {
    const char* text = client->errorMessage(connection);
    return text != nullptr ? text : "";
}

// Success is either COMMAND_OK, for a statement without rows, or TUPLES_OK, for one with rows,
// which are dropped here.
void CDbaseAccessPostgreSQL::Run(const std::string& statement, Special special) {
    PGresult* result = client->exec(connection, statement.c_str());
    // Without a result object there is no result status or message to read, so the exception takes
    // both from the connection.
    if (result == nullptr) throw CDbaseException(static_cast<int32_t>(client->status(connection)), GetLastErrorText());
    const ExecStatusType status = client->resultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string message = client->resultErrorMessage(result);
        // The field can be null, for example for an error libpq raises itself, and then counts as
        // an empty state. It points into the result, so it is copied before clear.
        const char* field = client->resultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string state = field != nullptr ? field : "";
        client->clear(result);
        // The special type needs both the caller's request and the matching state: 42P04 from a
        // statement sent by SendRawSQL stays a plain CDbaseException.
        if (special == Special::kDatabaseExists && state == "42P04") throw DatabaseExistsException(status, message);
        if (special == Special::kTableExists && state == "42P07") throw CDbaseTableExistsException(status, message);
        throw CDbaseException(status, message);
    }
    client->clear(result);
}

void CDbaseAccessPostgreSQL::SendRawSQL(const std::string& statement) { Run(statement); }

int32_t CDbaseAccessPostgreSQL::SendMultipleRawSQL(const std::string& statements) {
    // libpq takes several statements separated by semicolons in one call and runs them as one
    // transaction, unless the text has transaction commands of its own. An error stops the rest.
    Run(statements);
    return 0;
}

void CDbaseAccessPostgreSQL::CreateDatabase(const std::string& name) {
    Run(BuildCreateDatabaseSQL(name), Special::kDatabaseExists);
}

void CDbaseAccessPostgreSQL::DropDatabase(const std::string& name) { Run(BuildDropDatabaseSQL(name)); }

// Does not throw when the query fails: the list is emptied first, and a null result or one without
// columns leaves it so.
void CDbaseAccessPostgreSQL::ReadFirstColumn(const std::string& statement, std::vector<std::string>& names) {
    names.clear();
    PGresult* result = client->exec(connection, statement.c_str());
    if (result == nullptr) return;
    if (client->nfields(result) > 0)
        for (int row = 0; row < client->ntuples(result); ++row) names.emplace_back(client->getvalue(result, row, 0));
    client->clear(result);
}

void CDbaseAccessPostgreSQL::GetDatabaseList(std::vector<std::string>& names) {
    ReadFirstColumn("SELECT datname FROM pg_database", names);
}

void CDbaseAccessPostgreSQL::GetTableList(std::vector<std::string>& names) {
    ReadFirstColumn("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'", names);
}

// The password goes to the server hashed (SCRAM, by libpq), never as its
// text.
void CDbaseAccessPostgreSQL::GrantUser(const uni16string& newUser, const uni16string& newPassword,
                                       const std::vector<std::string>& databases, const std::vector<std::string>&,
                                       bool) {
    const std::string name = CDbaseUnicodeString(newUser).GetText();
    const std::string secret = CDbaseUnicodeString(newPassword).GetText();
    for (size_t i = 0; i < databases.size(); ++i) {
        // The hash is made with the bare role name, while the statement below needs the name as a
        // quoted identifier.
        char* hashed = client->encryptPasswordConn(connection, secret.c_str(), name.c_str(), "scram-sha-256");
        if (hashed == nullptr) throw CDbaseException(0, GetLastErrorText());
        // Copied first, then given back through libpq's own free function, since libpq allocated
        // the buffer.
        const std::string hash = hashed;
        client->freemem(hashed);
        Run("CREATE USER " + Identifier(newUser) + " WITH PASSWORD " + Quoted(hash) + " ");
    }
}

void CDbaseAccessPostgreSQL::DeleteUser(const uni16string& name) { Run("DROP ROLE " + Identifier(name)); }

std::string CDbaseAccessPostgreSQL::GetServerVersion(int32_t* number) {
    // 150003 gives "15.3"; 90603 gives "9.6.3", from 90603 / 10000 = 9, 906 % 100 = 6 and 90603 %
    // 100 = 3. The caller may pass null for the number if it wants only the text.
    const int v = client->serverVersion(connection);
    if (number != nullptr) *number = v;
    // From version 10 on the number is major × 10000 + minor, and the
    // version has two parts.
    if (v >= 100000) return std::to_string(v / 10000) + "." + std::to_string(v % 10000);
    return std::to_string(v / 10000) + "." + std::to_string((v / 100) % 100) + "." + std::to_string(v % 100);
}

void CDbaseAccessPostgreSQL::Select(const CSelectQueryParts& parts, std::vector<CGenericRecord>& records) {
    SelectSQL(BuildSelectSQL(parts, this), parts, records);
}

int32_t CDbaseAccessPostgreSQL::SelectSQL(const std::string& statement, const CSelectQueryParts& parts,
                                          std::vector<CGenericRecord>& records) {
    // Emptied before the statement is sent, so a failed query does not leave an earlier query's
    // rows with the caller.
    records.clear();
    PGresult* result = client->exec(connection, statement.c_str());
    if (result == nullptr) throw CDbaseException(static_cast<int32_t>(client->status(connection)), GetLastErrorText());
    const ExecStatusType status = client->resultStatus(result);
    // Stricter than Run: a statement that yields no row set, such as a plain UPDATE, ends in
    // COMMAND_OK and is an error here.
    if (status != PGRES_TUPLES_OK) {
        const std::string message = client->resultErrorMessage(result);
        client->clear(result);
        throw CDbaseException(status, message);
    }
    const int rows = client->ntuples(result);
    const int columns = client->nfields(result);
    records.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        CGenericRecord record;
        int column = 0;
        // A row with fewer cells than fields leaves the rest absent.
        for (auto field = parts.fields.begin(); field != parts.fields.end() && column < columns; ++field, ++column) {
            // Cells are matched to fields by position, not by name, so the statement must list its
            // columns in the order in which parts.fields iterates. libpq gives empty text for SQL
            // NULL, so here NULL and an empty string look alike.
            DbaseTypeRef value(CreateDbaseType(field->second, client->getvalue(result, row, column)));
            // A type code for which no value object is made leaves its field out of the record;
            // the column is still counted, so later fields stay aligned.
            if (value) record.GetData().SetField(field->first, value);
        }
        records.push_back(record);
    }
    client->clear(result);
    return 0;
}

void CDbaseAccessPostgreSQL::CreateTableSelect(const std::string&, const std::string&, const CSelectQueryParts&,
                                               std::vector<CDbaseFieldName>) {}

// Table t with one auto-increment column id that allows no NULL and is the primary key gives
// "CREATE TABLE t(id  SERIAL NOT NULL , PRIMARY KEY (id))". Default texts are escaped, so a
// definition that has them needs an open connection.
std::string CDbaseAccessPostgreSQL::BuildCreateTableText(const CTableDefinition& definition) {
    std::string text = "CREATE TABLE " + definition.tableName + "(";
    for (size_t i = 0; i < definition.columns.size(); ++i) {
        const CColumnDefinition& column = definition.columns[i];
        std::unique_ptr<CDbaseType> value(CreateDbaseType(column.type, column.defaultText));
        text += column.name + " ";
        if (column.autoIncrement) {
            text += " SERIAL ";
        } else if (value) {
            text += value->GetSQLType(*this) + " ";
        } else {
            // No registered class: no column type to ask for.
            throw CDbaseException(-1, "Column " + column.name + " has a type that names no value class");
        }
        if (!column.allowNull) text += "NOT NULL ";
        // The server converts the quoted text to the column's type.
        if (!column.defaultText.empty()) text += "DEFAULT " + Quoted(value->GetText()) + " ";
        if (i + 1 < definition.columns.size()) text += ", ";
    }
    // Keys a and b give ", PRIMARY KEY (a, b)": a comma goes before each, the opening text with
    // the first and the bracket after the last. Without keys nothing is added.
    for (size_t i = 0; i < definition.primaryKey.size(); ++i) {
        text += ", ";
        if (i == 0) text += "PRIMARY KEY (";
        text += definition.primaryKey[i];
        if (i + 1 == definition.primaryKey.size()) text += ")";
    }
    return text + ")";
}

void CDbaseAccessPostgreSQL::CreateTable(const CTableDefinition& definition) {
    Run(BuildCreateTableText(definition), Special::kTableExists);
}

void CDbaseAccessPostgreSQL::DropTable(const std::string& table) { Run(BuildDropTableSQL(table)); }

void CDbaseAccessPostgreSQL::CreateIndex(const CIndexDefinition& index) {
    std::string columns;
    // Columns a and b give "a,b"; their order is kept, as it decides which lookups the index can
    // serve.
    for (size_t i = 0; i < index.columns.size(); ++i) columns += (i != 0 ? "," : "") + index.columns[i];
    Run("CREATE INDEX " + index.indexName + " ON " + index.tableName + " (" + columns + ");");
}

void CDbaseAccessPostgreSQL::DropIndex(const std::string& index, const std::string&) {
    // PostgreSQL finds an index by its own name within the schema, so the table is not needed.
    Run("DROP INDEX " + index + ";");
}

int32_t CDbaseAccessPostgreSQL::Insert(const std::string& table, const DbaseFieldMap& fields, bool) {
    const std::string statement = BuildInsertSQL(table, fields, this);
    // An empty statement means there is nothing to send. The last parameter has no effect: a
    // failed insert throws from Run whatever it says.
    if (statement.empty()) return 0;
    Run(statement);
    return 0;
}

void CDbaseAccessPostgreSQL::Delete(const std::string& table, const CWhereClauseList& where) {
    if (table.empty()) return;
    Run(BuildDeleteSQL(table, where, this));
}

int32_t CDbaseAccessPostgreSQL::Update(const std::string& table, const DbaseFieldMap& fields,
                                       const CWhereClauseList& where) {
    // Without a table or a column to set there is no valid UPDATE, so nothing is sent and no row
    // counts as changed.
    if (table.empty() || fields.empty()) return 0;
    const std::string statement = BuildUpdateSQL(table, fields, where, this);
    // Not sent through Run, which would clear the result before the row count could be read.
    PGresult* result = client->exec(connection, statement.c_str());
    if (result == nullptr) throw CDbaseException(static_cast<int32_t>(client->status(connection)), GetLastErrorText());
    const ExecStatusType status = client->resultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string message = client->resultErrorMessage(result);
        client->clear(result);
        throw CDbaseException(status, message);
    }
    // The count is text inside the result, hence the copy before clear. "12" is read as 1, then 1
    // * 10 + 2 = 12; empty text gives 0, and so does any character that is not a digit.
    const std::string count = client->cmdTuples(result);
    client->clear(result);
    uint32_t rows = 0;
    for (char c : count) {
        if (c < '0' || c > '9') return 0;
        rows = rows * 10 + static_cast<uint32_t>(c - '0');
    }
    return static_cast<int32_t>(rows);
}

// VACUUM FULL rewrites the table under an exclusive lock, and PostgreSQL refuses it inside a
// transaction block.
void CDbaseAccessPostgreSQL::OptimizeTable(const std::string& table) { Run("VACUUM FULL " + table + ";"); }

std::string CDbaseAccessPostgreSQL::Escape(const std::string& text) {
    // Room for every byte doubled plus the closing zero byte: a'b has 3 bytes, gets a buffer of 7
    // and comes out as a''b. The returned length, 4, leaves out the zero byte.
    std::vector<char> buffer(2 * text.size() + 1);
    int error = 0;
    const size_t written = client->escapeStringConn(connection, buffer.data(), text.data(), text.size(), &error);
    // Without a connection, or for bytes invalid in its encoding, libpq
    // escapes nothing: refused rather than let the value through as it is.
    if (error != 0) throw CDbaseException(-1, "A value cannot be escaped for this connection");
    return std::string(buffer.data(), written);
}

// The column for a blob is text, which cannot hold a zero byte.
std::string CDbaseAccessPostgreSQL::GetSQLLiteral(const CDbaseBlob& value) {
    const std::string& bytes = value.GetBytes();
    if (bytes.find('\0') != std::string::npos)
        throw CDbaseException(-1, "A blob that holds zero bytes cannot be stored on this server");
    return Quoted(bytes);
}
std::string CDbaseAccessPostgreSQL::GetSQLLiteral(const CDbaseNumberType<float>& value) {
    // Numbers stand in the statement without quotes, so this uses Escape and not Quoted; it still
    // needs a connection.
    return Escape(value.GetNumberText());
}
std::string CDbaseAccessPostgreSQL::GetSQLLiteral(const CDbaseNumberType<long>& value) {
    return Escape(value.GetNumberText());
}
std::string CDbaseAccessPostgreSQL::GetSQLLiteral(const CDbaseUnicodePassword& value) {
    return "PASSWORD(" + Quoted(value.GetText()) + ")";
}
std::string CDbaseAccessPostgreSQL::GetSQLLiteral(const CDbasePassword& value) {
    return "PASSWORD(" + Quoted(value.GetText()) + ")";
}
std::string CDbaseAccessPostgreSQL::GetSQLLiteral(const CDbaseLimitedUnicodeString& value) {
    return Quoted(value.GetText());
}
std::string CDbaseAccessPostgreSQL::GetSQLLiteral(const CDbaseUnicodeString& value) { return Quoted(value.GetText()); }
std::string CDbaseAccessPostgreSQL::GetSQLLiteral(const CDbaseString& value) { return Quoted(value.GetText()); }
std::string CDbaseAccessPostgreSQL::GetSQLLiteral(const CDbaseDate& value) { return Quoted(value.GetPartsText()); }

std::string CDbaseAccessPostgreSQL::GetSQLType(const CDbaseLimitedUnicodeString&) {
    // The width is the class's one maximum, not the length of the given value, so columns of this
    // type agree.
    return "varchar(" + std::to_string(CDbaseLimitedUnicodeString::GetMaxLength()) + ")";
}

}  // namespace KvelDbaseLayer
