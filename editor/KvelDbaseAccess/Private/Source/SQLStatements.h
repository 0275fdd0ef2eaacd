#pragma once
// The SQL text of the query descriptions, the same for every server: names
// are copied in as they are given (program constants only); every value is
// written through the access (`GetSQLValue`), which escapes it.
#include <cstdint>
#include <string>
#include <vector>

#include "DbaseQueries.h"

namespace KvelDbaseLayer {

struct CColumnDefinition {
    std::string name;
    // A column type code up to 100, or a DbaseTypeID.
    uint32_t type = 0;
    bool allowNull = true;
    bool autoIncrement = false;
    std::string defaultText;
};

struct CTableDefinition {
    std::string tableName;
    std::vector<CColumnDefinition> columns;
    std::vector<std::string> primaryKey;
};

std::string BuildCreateDatabaseSQL(const std::string& database);
std::string BuildDropDatabaseSQL(const std::string& database);
std::string BuildDropTableSQL(const std::string& table);
// Empty when the table name or the field map is empty.
std::string BuildInsertSQL(const std::string& table, const DbaseFieldMap& fields, CDbaseAccess* access);
std::string BuildUpdateSQL(const std::string& table, const DbaseFieldMap& fields, const CWhereClauseList& where,
                           CDbaseAccess* access);
std::string BuildDeleteSQL(const std::string& table, const CWhereClauseList& where, CDbaseAccess* access);
std::string BuildSelectSQL(const CSelectQueryParts& parts, CDbaseAccess* access);
std::string BuildWhereSQL(const CWhereClauseList& where, bool caseInsensitiveLike, bool trimUnicode,
                          CDbaseAccess* access);
std::string BuildCreateTableSQL(const CTableDefinition& definition, CDbaseAccess* access);

}  // namespace KvelDbaseLayer
