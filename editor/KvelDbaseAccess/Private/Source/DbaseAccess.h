/*
 * Gives the layer one interface to an SQL server, with the parts its subclasses share. A subclass
 * saves its parameters with StoreParameters, opens its own connection and can then call
 * CheckVersion, which compares the stored version with the one in the database. Value objects and
 * the connection work together through overloads: a value asks for its column type or literal, and
 * the overload for its class answers in the server's form. Thus the statement builders need not
 * know which server they write for.
 */
#pragma once
// The connection to one SQL server, whatever its kind: every statement the
// layer sends goes through it, and the field values ask it for their column
// types and literals. Failures are thrown as `CDbaseException`s.
#include <cstdint>
#include <string>
#include <vector>

#include "DbaseException.h"
#include "DbaseQueries.h"
#include "DbaseTypes.h"
#include "SQLStatements.h"

namespace KvelDbaseLayer {

// Input for CreateIndex. The order of the columns is part of the index: one on a and b serves
// lookups by a, but is of little use for b alone.
struct CIndexDefinition {
    std::string indexName;
    std::string tableName;
    std::vector<std::string> columns;
};

struct CTableLock {
    std::string tableName;
    // Any value other than 0 asks for a WRITE lock; the default asks for READ.
    int32_t write = 0;
};

class CDbaseAccess {
public:
    CDbaseAccess() = default;
    // An object stands for one live connection, and a copied handle would be closed twice, so
    // copying is ruled out.
    CDbaseAccess(const CDbaseAccess&) = delete;
    CDbaseAccess& operator=(const CDbaseAccess&) = delete;
    // Virtual because callers delete subclass objects through this type, such as those from
    // CloneConnection.
    virtual ~CDbaseAccess() = default;

    // The version is the table structure the caller expects; CheckVersion compares it with the
    // version table.
    virtual void Connect(const std::string& host, int32_t port, const std::string& user, const std::string& password,
                         const std::string& database, const std::string& version) = 0;
    virtual void ConnectForRawSQL(const std::string& host, int32_t port, const std::string& user,
                                  const std::string& password, const std::string& database) = 0;
    virtual void SendRawSQL(const std::string& statement) = 0;
    virtual int32_t SendMultipleRawSQL(const std::string& statements) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() = 0;
    // A second connection with the stored parameters, owned by the caller.
    virtual CDbaseAccess* CloneConnection() = 0;
    virtual void CreateDatabase(const std::string& database) = 0;
    virtual void DropDatabase(const std::string& database) = 0;
    virtual void GetDatabaseList(std::vector<std::string>& names) = 0;
    virtual void GrantUser(const uni16string& user, const uni16string& password,
                           const std::vector<std::string>& databases, const std::vector<std::string>& hosts,
                           bool withPassword) = 0;
    virtual void DeleteUser(const uni16string& user) = 0;
    virtual std::string GetServerVersion(int32_t* number) = 0;
    virtual void LockTables(const std::vector<CTableLock>& locks);
    virtual void UnlockTables();
    virtual void Select(const CSelectQueryParts& parts, std::vector<CGenericRecord>& records) = 0;
    // Runs a ready statement, while parts tells how to read its rows: the fields and their types.
    // Both must describe the same columns in the same order. Select is the form that builds the
    // statement from parts.
    virtual int32_t SelectSQL(const std::string& statement, const CSelectQueryParts& parts,
                              std::vector<CGenericRecord>& records) = 0;
    virtual void CreateTableSelect(const std::string& table, const std::string& tableType,
                                   const CSelectQueryParts& parts, std::vector<CDbaseFieldName> indexColumns) = 0;
    virtual void CreateTable(const CTableDefinition& definition) = 0;
    virtual void DropTable(const std::string& table) = 0;
    virtual void CreateIndex(const CIndexDefinition& index) = 0;
    virtual void DropIndex(const std::string& index, const std::string& table) = 0;
    virtual void GetTableList(std::vector<std::string>& names) = 0;
    virtual int32_t Insert(const std::string& table, const DbaseFieldMap& fields, bool throwOnError) = 0;
    virtual void Delete(const std::string& table, const CWhereClauseList& where) = 0;
    virtual int32_t Update(const std::string& table, const DbaseFieldMap& fields, const CWhereClauseList& where) = 0;
    virtual void OptimizeTable(const std::string& table) = 0;

    // This overload and those for lists, field names and NULL have a body in the base; the
    // remaining ones are pure, because quoting and escaping depend on the server.
    virtual std::string GetSQLLiteral(const RelativeDayCount& days);
    virtual std::string GetSQLLiteral(const CDbaseList<CDbaseUnicodeString>& value);
    virtual std::string GetSQLLiteral(const CDbaseList<CDbaseNumberType<long>>& value);
    virtual std::string GetSQLLiteral(const CDbaseFieldName& value);
    virtual std::string GetSQLLiteral(const CDbaseBlob& value) = 0;
    virtual std::string GetSQLLiteral(const CDbaseNumberType<float>& value) = 0;
    virtual std::string GetSQLLiteral(const CDbaseNumberType<long>& value) = 0;
    virtual std::string GetSQLLiteral(const CDbaseUnicodePassword& value) = 0;
    virtual std::string GetSQLLiteral(const CDbasePassword& value) = 0;
    virtual std::string GetSQLLiteral(const CDbaseLimitedUnicodeString& value) = 0;
    virtual std::string GetSQLLiteral(const CDbaseUnicodeString& value) = 0;
    virtual std::string GetSQLLiteral(const CDbaseNULL& value);
    virtual std::string GetSQLLiteral(const CDbaseString& value) = 0;
    virtual std::string GetSQLLiteral(const CDbaseDate& value) = 0;
    virtual int32_t GetLastErrorNumber() = 0;
    virtual std::string GetLastErrorText() = 0;
    virtual std::string GetSQLType(int32_t keyColumnCode) = 0;
    virtual std::string GetSQLType(const CDbaseBlob& value) = 0;
    virtual std::string GetSQLType(const CDbaseLimitedUnicodeString& value) = 0;
    virtual std::string GetSQLType(const CDbaseUnicodeString& value) = 0;
    virtual std::string GetSQLType(const CDbaseString& value) = 0;
    virtual std::string GetSQLType(const CDbaseDate& value) = 0;
    virtual std::string GetSQLType(const CDbaseNumberType<float>& value) = 0;
    virtual std::string GetSQLType(const CDbaseNumberType<long>& value) = 0;
    virtual uint32_t GetConnectionID() = 0;
    // Gives the stored parameter, which is set before the connection is tried, so a value here
    // does not mean that the server was reached.
    virtual std::string GetHost() { return host; }
    virtual int32_t GetPort() { return port; }

    // "LOCK TABLES a WRITE , b READ ".
    static std::string BuildLockTablesSQL(const std::vector<CTableLock>& locks);

protected:
    // Sets all five together, so that they describe one connection. The version is not among them,
    // and a connect method that wants the check has to set it itself before CheckVersion.
    void StoreParameters(const std::string& newHost, int32_t newPort, const std::string& newUser,
                         const std::string& newPassword, const std::string& newDatabase);
    // The version table's check: empty when it passes, else what the log
    // entry says, with the message of the exception to throw.
    struct VersionCheck {
        bool passed = true;
        // Filled whenever exactly one row was found, also when the check passes; empty if
        // notOneRow is true.
        std::string versionRead;
        bool notOneRow = false;
        std::string message;
    };
    // Reports a mismatch in its return value and leaves the throwing to the caller, which can log
    // first. It runs a query, so the connection must already be open.
    VersionCheck CheckVersion();

    // Kept after connecting because CloneConnection opens its second connection with them.
    std::string host;
    std::string user;
    std::string password;
    std::string database;
    std::string version;
    int32_t port = 0;
};

}  // namespace KvelDbaseLayer
