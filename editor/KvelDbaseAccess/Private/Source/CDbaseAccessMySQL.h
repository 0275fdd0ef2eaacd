/*
 * Declares the access object for a MySQL server, which holds a client object, the MYSQL handle of
 * one connection and a flag for whether that connection is open. It implements the pure virtual
 * methods of CDbaseAccess; the table locks, the literals for lists, field names, NULL and relative
 * days, and the stored parameters come from the base. Text enters a statement through Quoted,
 * which puts quotes round what Escape returns. Escaping follows the connection's character set, so
 * a literal belongs to the connection that will run it.
 */
#pragma once
// The MySQL form of the server access, over the MariaDB client library.
// Every failure writes one debug-log entry (category "KvelDbaseAccess",
// level 1) before it is thrown; no entry and no message holds a password.
#include <memory>

#include "DbaseAccess.h"
#include "MySQLClient.h"

namespace KvelDbaseLayer {

// The base class deletes copying, so the client and the handle have one owner. A second connection
// comes from CloneConnection, not from a copy of this object.
class CDbaseAccessMySQL : public CDbaseAccess {
public:
    CDbaseAccessMySQL();
    ~CDbaseAccessMySQL() override;

    void Connect(const std::string& host, int32_t port, const std::string& user, const std::string& password,
                 const std::string& database, const std::string& version) override;
    void ConnectForRawSQL(const std::string& host, int32_t port, const std::string& user,
                          const std::string& password, const std::string& database) override;
    void SendRawSQL(const std::string& statement) override;
    int32_t SendMultipleRawSQL(const std::string& statements) override;
    void Disconnect() override;
    // Returns the flag and sends nothing to the server, so the answer is as old as the last change
    // of the flag.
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
    // An overload declared here hides every base overload of the same name. The using line above
    // brings back those for lists, field names, NULL and relative days, so they can be called on
    // this class directly.
    std::string GetSQLLiteral(const CDbaseBlob& value) override;
    std::string GetSQLLiteral(const CDbaseNumberType<float>& value) override;
    std::string GetSQLLiteral(const CDbaseNumberType<long>& value) override;
    std::string GetSQLLiteral(const CDbaseUnicodePassword& value) override;
    std::string GetSQLLiteral(const CDbasePassword& value) override;
    std::string GetSQLLiteral(const CDbaseLimitedUnicodeString& value) override;
    std::string GetSQLLiteral(const CDbaseUnicodeString& value) override;
    std::string GetSQLLiteral(const CDbaseString& value) override;
    std::string GetSQLLiteral(const CDbaseDate& value) override;
    int32_t GetLastErrorNumber() override;
    std::string GetLastErrorText() override;
    // No using line is needed for this name, because each GetSQLType overload of the base is
    // overridden here. A new one in the base would need one.
    std::string GetSQLType(int32_t keyColumnCode) override;
    std::string GetSQLType(const CDbaseBlob& value) override;
    std::string GetSQLType(const CDbaseLimitedUnicodeString& value) override;
    std::string GetSQLType(const CDbaseUnicodeString& value) override;
    std::string GetSQLType(const CDbaseString& value) override;
    std::string GetSQLType(const CDbaseDate& value) override;
    std::string GetSQLType(const CDbaseNumberType<float>& value) override;
    std::string GetSQLType(const CDbaseNumberType<long>& value) override;
    uint32_t GetConnectionID() override;

    // A statement (or an error text about it) as a log entry may show it:
    // cut before "IDENTIFIED BY ", where a password would follow.
    static std::string WithoutPassword(const std::string& text);

private:
    MYSQL* Handle();
    // The library's escaping for this connection's character set.
    std::string Escape(const char* bytes, size_t length);
    // The size goes along with the pointer, so a zero byte does not cut the text short. The outer
    // quotes are added after escaping; escaped as well, they would no longer delimit the value.
    std::string Quoted(const std::string& text) { return "'" + Escape(text.data(), text.size()) + "'"; }
    int Run(const std::string& statement);
    void Open(const std::string& databaseName, bool forRawSQL);
    void ReadFirstCells(const std::string& statement, const char* logFormat, std::vector<std::string>& names);

    // Destroyed after the destructor's body has run, so that body can still use it.
    std::unique_ptr<CMySQLClient> client;
    // A plain pointer, so unlike the client it is not released just because the object goes away.
    MYSQL* connection = nullptr;
    bool connected = false;
};

}  // namespace KvelDbaseLayer
