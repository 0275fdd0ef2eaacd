/*
 * Declares the access object for a PostgreSQL server, with the client, the PGconn and the flag
 * that its methods share. Both connect methods lead to Open, and most statement methods lead to
 * Run, which reports failure by exception. The GetSQLType and GetSQLLiteral overloads answer value
 * objects that need their column type or their text in this server's form. The two static builders
 * work without a connection, whereas literals that are escaped need an open one.
 */
#pragma once
// The PostgreSQL form of the server access, over libpq. It logs nothing;
// passwords reach the server only inside the connection string and, for a
// new role, hashed by libpq.
#include <memory>

#include "DbaseAccess.h"
#include "PostgreSQLClient.h"

namespace KvelDbaseLayer {

class CDbaseAccessPostgreSQL : public CDbaseAccess {
public:
    CDbaseAccessPostgreSQL();
    ~CDbaseAccessPostgreSQL() override;

    void Connect(const std::string& host, int32_t port, const std::string& user, const std::string& password,
                 const std::string& database, const std::string& version) override;
    void ConnectForRawSQL(const std::string& host, int32_t port, const std::string& user,
                          const std::string& password, const std::string& database) override;
    void SendRawSQL(const std::string& statement) override;
    int32_t SendMultipleRawSQL(const std::string& statements) override;
    void Disconnect() override;
    // Only Open and Disconnect change this flag. A link that drops in between leaves it true until
    // one of them runs, so a true answer does not prove that the next statement will arrive.
    bool IsConnected() override { return connected; }
    CDbaseAccess* CloneConnection() override;
    void CreateDatabase(const std::string& database) override;
    void DropDatabase(const std::string& database) override;
    void GetDatabaseList(std::vector<std::string>& names) override;
    void GrantUser(const uni16string& user, const uni16string& password, const std::vector<std::string>& databases,
                   const std::vector<std::string>& hosts, bool withPassword) override;
    void DeleteUser(const uni16string& user) override;
    std::string GetServerVersion(int32_t* number) override;
    void Select(const CSelectQueryParts& parts, std::vector<CGenericRecord>& records) override;
    int32_t SelectSQL(const std::string& statement, const CSelectQueryParts& parts,
                      std::vector<CGenericRecord>& records) override;
    void CreateTableSelect(const std::string& table, const std::string& tableType, const CSelectQueryParts& parts,
                           std::vector<CDbaseFieldName> indexColumns) override;
    void CreateTable(const CTableDefinition& definition) override;
    void DropTable(const std::string& table) override;
    void CreateIndex(const CIndexDefinition& index) override;
    void DropIndex(const std::string& index, const std::string& table) override;
    void GetTableList(std::vector<std::string>& names) override;
    int32_t Insert(const std::string& table, const DbaseFieldMap& fields, bool throwOnError) override;
    void Delete(const std::string& table, const CWhereClauseList& where) override;
    int32_t Update(const std::string& table, const DbaseFieldMap& fields, const CWhereClauseList& where) override;
    void OptimizeTable(const std::string& table) override;

    using CDbaseAccess::GetSQLLiteral;
    // The overloads declared here would hide the inherited ones for lists, field names, NULL and
    // relative days; the using line above keeps them callable on this class.
    std::string GetSQLLiteral(const CDbaseBlob& value) override;
    std::string GetSQLLiteral(const CDbaseNumberType<float>& value) override;
    std::string GetSQLLiteral(const CDbaseNumberType<long>& value) override;
    std::string GetSQLLiteral(const CDbaseUnicodePassword& value) override;
    std::string GetSQLLiteral(const CDbasePassword& value) override;
    std::string GetSQLLiteral(const CDbaseLimitedUnicodeString& value) override;
    std::string GetSQLLiteral(const CDbaseUnicodeString& value) override;
    std::string GetSQLLiteral(const CDbaseString& value) override;
    std::string GetSQLLiteral(const CDbaseDate& value) override;
    // PostgreSQL names its errors by a five-character SQLSTATE, not by a number, so 0 says nothing
    // about success. Run reads that state, and GetLastErrorText gives the message.
    int32_t GetLastErrorNumber() override { return 0; }
    std::string GetLastErrorText() override;
    // The code plays no part: each key column gets the same bounded text type.
    std::string GetSQLType(int32_t keyColumnCode) override { return "varchar(255)"; }
    std::string GetSQLType(const CDbaseBlob&) override { return "text"; }
    std::string GetSQLType(const CDbaseLimitedUnicodeString&) override;
    // In PostgreSQL this type has no declared length, unlike the varchar of the limited string
    // above.
    std::string GetSQLType(const CDbaseUnicodeString&) override { return "text"; }
    std::string GetSQLType(const CDbaseString&) override { return "text"; }
    std::string GetSQLType(const CDbaseDate&) override { return "date"; }
    std::string GetSQLType(const CDbaseNumberType<float>&) override { return "integer"; }
    std::string GetSQLType(const CDbaseNumberType<long>&) override { return "integer"; }
    uint32_t GetConnectionID() override { return 0; }

    // host='…' port='…' dbname='…' user='…' password='…' (each value
    // followed by "' ", a quote or backslash inside it after a backslash).
    static std::string BuildConnectionString(const std::string& host, int32_t port, const std::string& database,
                                             const std::string& user, const std::string& password);
    // A name as a double-quoted identifier, inner double quotes doubled.
    static std::string QuotedIdentifier(const std::string& name);
    // The text CreateTable sends.
    std::string BuildCreateTableText(const CTableDefinition& definition);

private:
    // Escaped by libpq for this connection (its encoding and
    // standard_conforming_strings).
    std::string Escape(const std::string& text);
    // libpq escapes for the inside of a single-quoted literal, so the two belong together: O'Neil
    // becomes 'O''Neil'. Names need QuotedIdentifier, whose rules differ.
    std::string Quoted(const std::string& text) { return "'" + Escape(text) + "'"; }
    // Sends the statement and checks its result; the SQLSTATE that gives
    // `Special` instead of CDbaseException.
    enum class Special { kNone, kDatabaseExists, kTableExists };
    // With the default, each SQLSTATE ends in CDbaseException; a caller names a special case only
    // where it wants that one told apart.
    void Run(const std::string& statement, Special special = Special::kNone);
    // Closes or releases what an earlier call left before it connects, so connecting twice on one
    // object is allowed.
    void Open(bool classify);
    void ReadFirstColumn(const std::string& statement, std::vector<std::string>& names);

    // Must outlive the connection, since finishing a PGconn goes through it. It does, because
    // members are destroyed only after the destructor's body has run.
    std::unique_ptr<CPostgreSQLClient> client;
    // Together with the flag this has three states: null and false before connecting or after
    // Disconnect, set and false after a failed attempt, set and true when open. The flag is not
    // true while the pointer is null.
    PGconn* connection = nullptr;
    bool connected = false;
};

}  // namespace KvelDbaseLayer
