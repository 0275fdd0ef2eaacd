/*
 * Builds SQL text from descriptions of queries and tables. Table, column and alias names are
 * copied in as given, while field and condition values go through GetSQLValue, so the CDbaseAccess
 * decides how they are written. BuildWhereSQL is shared by the update, delete and select builders,
 * for join and HAVING conditions as well as WHERE, and Joined writes their separated lists.
 * Nothing is executed here; the caller gets a string.
 */
#include "SQLStatements.h"

#include <cstdio>
#include <memory>

#include "DbaseAccess.h"

namespace KvelDbaseLayer {

std::string BuildCreateDatabaseSQL(const std::string& database) { return "CREATE DATABASE " + database; }
std::string BuildDropDatabaseSQL(const std::string& database) { return "DROP DATABASE " + database; }
std::string BuildDropTableSQL(const std::string& table) { return "DROP TABLE " + table; }

namespace {

// An element without a value (only a hostile or damaged text form makes
// one) compares with NULL.
std::string ValueText(const DbaseTypeRef& value, CDbaseAccess* access) {
    if (!value) return CDbaseNULL().GetSQLValue(*access);
    // GetSQLValue and not GetSQLLiteral, so that a value with its NULL flag set is written as
    // NULL.
    return value->GetSQLValue(*access);
}

std::string ConditionText(const CWhereClause& clause, bool caseInsensitiveLike, bool trimUnicode,
                          CDbaseAccess* access) {
    std::string field = clause.field;
    // Adding zero makes MySQL compare the column as a number: as texts "10" sorts before "9", as
    // numbers after it.
    if ((clause.flags & 1) != 0) field = "(0+" + clause.field + ")";
    // Starts again from the bare column name, so when both cases apply the TRIM form replaces the
    // numeric one.
    if (trimUnicode && clause.value && clause.value->GetTypeID() == kDbaseUnicodeStringID)
        field = "TRIM(" + clause.field + ")";
    // BINARY makes MySQL compare bytes, which tells upper from lower case.
    const std::string like = caseInsensitiveLike ? " LIKE " : " LIKE BINARY ";
    // The plain text is needed for the patterns, since the % signs must end up inside the literal;
    // adding them to a finished literal would put them outside its quotes.
    const std::string text = clause.value ? clause.value->GetText() : std::string();
    const auto pattern = [&](const std::string& before, const std::string& after) {
        // The complete pattern becomes a CDbaseString, so the access writes it like other strings.
        // With the text "abc", kContains passes "%abc%", kStartsWith "abc%" and kEndsWith "%abc".
        return CDbaseString(before + text + after).GetSQLValue(*access);
    };
    switch (clause.condition) {
        case kLess: return field + " < " + ValueText(clause.value, access);
        case kMore: return field + " > " + ValueText(clause.value, access);
        case kLessEqual: return field + " <= " + ValueText(clause.value, access);
        case kMoreEqual: return field + " >= " + ValueText(clause.value, access);
        case kEqual: return field + " = " + ValueText(clause.value, access);
        case kNotEqual: return field + " <> " + ValueText(clause.value, access);
        case kContains: return field + like + pattern("%", "%");
        case kNotContain: return field + " NOT " + like + pattern("%", "%");
        case kStartsWith: return field + like + pattern("", "%");
        case kEndsWith: return field + like + pattern("%", "");
        case kIs: return field + " IS " + ValueText(clause.value, access);
        // This case and the next ignore the clause's value, which may be missing.
        case kIsNull: return field + " IS " + CDbaseNULL().GetSQLValue(*access);
        case kIsNotNull: return field + " IS NOT " + CDbaseNULL().GetSQLValue(*access);
        // No parentheses are added here; the value's own literal has to bring them.
        case kIn: return field + " IN " + ValueText(clause.value, access);
        // A condition not listed above is treated as equality.
        default: return field + " = " + ValueText(clause.value, access);
    }
}

template <typename Container, typename Write>
std::string Joined(const Container& items, const std::string& separator, Write write) {
    std::string result;
    // The separator goes in front of every item but the first, so an empty container gives an
    // empty string and one item gives no separator.
    bool first = true;
    for (const auto& item : items) {
        if (!first) result += separator;
        first = false;
        result += write(item);
    }
    return result;
}

const auto kSame = [](const std::string& text) { return text; };

}  // namespace

std::string BuildWhereSQL(const CWhereClauseList& where, bool caseInsensitiveLike, bool trimUnicode,
                          CDbaseAccess* access) {
    std::string result;
    for (const auto& clause : where) {
        // Each list element yields one piece, tested in this order: a bracket hides the operator,
        // and an operator hides the condition. AND and OR must therefore be elements of their own
        // between conditions, as nothing is inserted for two neighbouring ones. The elements a=1,
        // AND, open, b=2, OR, c=3, close give "a = 1 AND  ( b = 2 OR c = 3 ) " if the numbers are
        // written plainly.
        if (clause.bracket == kBracketOpen) result += " ( ";
        else if (clause.bracket == kBracketClose) result += " ) ";
        else if (clause.clauseOperator == kAND) result += " AND ";
        else if (clause.clauseOperator == kOR) result += " OR ";
        else result += ConditionText(clause, caseInsensitiveLike, trimUnicode, access);
    }
    return result;
}

std::string BuildInsertSQL(const std::string& table, const DbaseFieldMap& fields, CDbaseAccess* access) {
    // An empty string tells the caller that there is nothing to insert.
    if (table.empty() || fields.empty()) return std::string();
    // Names and values come from two passes over the same map, whose order does not change in
    // between, so the nth value belongs to the nth name.
    return "INSERT INTO " + table + " (" +
           Joined(fields, ", ", [](const DbaseFieldMap::value_type& field) { return field.first; }) + ") VALUES (" +
           Joined(fields, ", ",
                  [access](const DbaseFieldMap::value_type& field) { return ValueText(field.second, access); }) +
           ")";
}

std::string BuildUpdateSQL(const std::string& table, const DbaseFieldMap& fields, const CWhereClauseList& where,
                           CDbaseAccess* access) {
    std::string result = "UPDATE " + table + " SET " +
                         Joined(fields, ", ", [access](const DbaseFieldMap::value_type& field) {
                             return field.first + "=" + ValueText(field.second, access);
                         });
    // Without conditions the WHERE is left out and the statement applies to every row. The two
    // false arguments choose LIKE BINARY and no trimming.
    if (!where.empty()) result += " WHERE " + BuildWhereSQL(where, false, false, access);
    return result;
}

std::string BuildDeleteSQL(const std::string& table, const CWhereClauseList& where, CDbaseAccess* access) {
    std::string result = "DELETE FROM " + table;
    // An empty condition list deletes all rows of the table.
    if (!where.empty()) result += " WHERE " + BuildWhereSQL(where, false, false, access);
    return result;
}

std::string BuildSelectSQL(const CSelectQueryParts& parts, CDbaseAccess* access) {
    // The parts are appended in the order SQL grammar demands: joins, WHERE, GROUP BY, HAVING,
    // ORDER BY, LIMIT.
    std::string result = "SELECT ";
    if (parts.distinct) result += "DISTINCT ";
    result += Joined(parts.fields, ", ", [&parts](const std::pair<const std::string, DbaseTypeID>& field) {
        // The alias is looked up by the exact field name; fields without one are written bare. The
        // type stored with the field plays no part in the text.
        const auto alias = parts.aliases.find(field.first);
        return alias == parts.aliases.end() ? field.first : field.first + " AS " + alias->second;
    });
    result += " FROM " + parts.tableName;
    if (!parts.indexNames.empty()) {
        // A hint value other than ignore or force falls back to USE INDEX. The hint belongs to the
        // main table and so has to come before the joins.
        result += parts.indexHint == kIgnoreIndex  ? " IGNORE INDEX ("
                  : parts.indexHint == kForceIndex ? " FORCE INDEX ("
                                                   : " USE INDEX (";
        result += Joined(parts.indexNames, ", ", kSame) + ") ";
    }
    for (const auto& join : parts.leftJoins)
        result += " LEFT JOIN " + join.tableName + " " + join.alias + " ON " +
                  BuildWhereSQL(join.onClauses, parts.caseInsensitiveLike, parts.trimUnicode, access);
    if (!parts.whereClauses.empty())
        result += " WHERE " + BuildWhereSQL(parts.whereClauses, parts.caseInsensitiveLike, parts.trimUnicode, access);
    if (!parts.groupBy.empty()) result += " GROUP BY " + Joined(parts.groupBy, ", ", kSame);
    if (!parts.havingClauses.empty())
        result +=
            " HAVING " + BuildWhereSQL(parts.havingClauses, parts.caseInsensitiveLike, parts.trimUnicode, access);
    if (!parts.orderBy.empty())
        result += " ORDER BY " + Joined(parts.orderBy, ", ", [](const std::pair<const std::string, uint32_t>& entry) {
                      // Another order value writes no direction, which leaves the server's
                      // default, ascending.
                      return entry.first + " " +
                             (entry.second == kAscending    ? "ASC"
                              : entry.second == kDescending ? "DESC"
                                                            : "");
                  });
    // A count of 0 means no limit, and the offset is then ignored as well. Offset 20 with count 10
    // writes " LIMIT 20,10", the rows 21 to 30.
    if (parts.limitCount != 0) {
        char limit[64];
        std::snprintf(limit, sizeof limit, " LIMIT %ld,%ld", static_cast<long>(parts.limitOffset),
                      static_cast<long>(parts.limitCount));
        result += limit;
    }
    return result;
}

std::string BuildCreateTableSQL(const CTableDefinition& definition, CDbaseAccess* access) {
    std::string result = "CREATE TABLE " + definition.tableName + "(";
    for (size_t i = 0; i < definition.columns.size(); ++i) {
        const CColumnDefinition& column = definition.columns[i];
        std::string type;
        std::string defaultLiteral;
        // Small numbers are type codes that the access translates itself. A tag made of four ASCII
        // characters is far larger, as its first character fills the top byte, so the two ranges
        // do not meet.
        if (column.type <= 100) {
            type = access->GetSQLType(static_cast<int32_t>(column.type));
        } else {
            // Creates a temporary value just to ask for its SQL type and default literal; an
            // unregistered tag gives null and leaves both empty.
            std::unique_ptr<CDbaseType> value(CreateDbaseType(column.type, column.defaultText));
            if (value) {
                type = value->GetSQLType(*access);
                defaultLiteral = value->GetSQLValue(*access);
            }
        }
        result += column.name + " " + type + " ";
        if (!column.allowNull) result += "NOT NULL ";
        if (!column.defaultText.empty()) result += "DEFAULT '" + defaultLiteral + "' ";
        if (column.autoIncrement) result += "AUTO_INCREMENT ";
        if (i + 1 < definition.columns.size()) result += ", ";
    }
    // The first round opens the key and the last one closes it, with ", " before each name or the
    // opening: the key a, b gives ", PRIMARY KEY (a, b)". An empty key writes nothing.
    for (size_t i = 0; i < definition.primaryKey.size(); ++i) {
        result += ", ";
        if (i == 0) result += "PRIMARY KEY (";
        result += definition.primaryKey[i];
        if (i + 1 == definition.primaryKey.size()) result += ")";
    }
    return result + ")";
}

}  // namespace KvelDbaseLayer
