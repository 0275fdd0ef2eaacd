/*
 * Supplies the parts of the server access that do not depend on a subclass's client library: lock
 * statements, literals put together from other literals or fixed text, the stored parameters and
 * the version check. What has to reach the server goes through the subclass's own methods.
 */
#include "DbaseAccess.h"

namespace KvelDbaseLayer {

std::string CDbaseAccess::BuildLockTablesSQL(const std::vector<CTableLock>& locks) {
    std::string statement = "LOCK TABLES ";
    for (size_t i = 0; i < locks.size(); ++i) {
        if (i != 0) statement += ", ";
        statement += locks[i].tableName + (locks[i].write != 0 ? " WRITE " : " READ ");
    }
    return statement;
}

// In MySQL a new LOCK TABLES first releases the session's earlier table locks, so all tables
// needed together belong in one call.
void CDbaseAccess::LockTables(const std::vector<CTableLock>& locks) { SendRawSQL(BuildLockTablesSQL(locks)); }

void CDbaseAccess::UnlockTables() { SendRawSQL("UNLOCK TABLES"); }

// An expression the server evaluates, not a quoted value: 7 gives midnight seven days from the
// server's current date, and a negative count gives a past day.
std::string CDbaseAccess::GetSQLLiteral(const RelativeDayCount& days) {
    return " CONCAT( DATE_ADD( CURDATE(), INTERVAL " + std::to_string(days.days) + " DAY), ' 00:00:00')";
}

namespace {

template <typename List>
std::string ListLiteral(const List& list, CDbaseAccess& access) {
    const auto values = list.GetList();
    // An empty pair of brackets is not valid SQL. IN (NULL) is, and it matches no row, as an empty
    // list should. Values 3 and 5 give "(3,5)".
    if (values.empty()) return "(NULL)";
    std::string literal = "(";
    for (size_t i = 0; i < values.size(); ++i) literal += values[i].GetSQLValue(access) + (i + 1 < values.size() ? "," : ")");
    return literal;
}

}  // namespace

std::string CDbaseAccess::GetSQLLiteral(const CDbaseList<CDbaseUnicodeString>& value) {
    return ListLiteral(value, *this);
}
std::string CDbaseAccess::GetSQLLiteral(const CDbaseList<CDbaseNumberType<long>>& value) {
    return ListLiteral(value, *this);
}
// Left without quotes, so the server reads a column and not a string.
std::string CDbaseAccess::GetSQLLiteral(const CDbaseFieldName& value) { return value.GetText(); }
std::string CDbaseAccess::GetSQLLiteral(const CDbaseNULL&) { return "NULL"; }

void CDbaseAccess::StoreParameters(const std::string& newHost, int32_t newPort, const std::string& newUser,
                                   const std::string& newPassword, const std::string& newDatabase) {
    host = newHost;
    port = newPort;
    user = newUser;
    password = newPassword;
    database = newDatabase;
}

CDbaseAccess::VersionCheck CDbaseAccess::CheckVersion() {
    VersionCheck check;
    CSelectQuery<CGenericRecord> query(this);
    query.SetTable("version");
    query.AddField("version.version", kDbaseStringID, "");
    query.AddWhereClause("version.product", CDbaseString("dbtables"), kEqual, 0);
    query.Execute();
    // No row and several rows fail alike; notOneRow tells this case from a version that differs.
    if (query.GetRecordCount() != 1) {
        check.passed = false;
        check.notOneRow = true;
        check.message = "Version table not present in the database. Please update to the latest version!";
        return check;
    }
    check.versionRead = query.GetRecord(0).GetField("version.version").GetText();
    // Compared as text, so "1.0" and "1.00" count as different.
    if (check.versionRead != version) {
        check.passed = false;
        check.message = "The version of the table structure in the database differs from the library (db=" +
                        check.versionRead + ", lib=" + version + "). Please update to the latest version!";
    }
    return check;
}

}  // namespace KvelDbaseLayer
