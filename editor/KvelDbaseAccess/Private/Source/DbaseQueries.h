/*
 * Holds the data that describes a query and the types that carry it to the access. A caller fills
 * a query object, and Execute hands over either a CSelectQueryParts copy of a select or the table
 * name with the fields or conditions of an insert or delete. Condition lists are flat: an element
 * is a condition, an operator or a bracket, and the order in the vector gives the expression. A
 * query keeps a plain pointer to its access, which has to stay valid until the last Execute that
 * uses it.
 */
#pragma once
// Query objects: a select, an insert and a delete described as data, which
// a server access turns into SQL and runs, and the result rows of a select.
// The select and insert queries also have a text form of their own.
//
// Names (tables, fields, aliases, the field fragments of conditions) are
// written into SQL verbatim: they are program constants. Values travel as
// field values and are escaped by the access. `Parse` rebuilds a query from
// its text form, names included, and a plain `CDbaseType` value in that form
// is written verbatim too: `Parse` serves the program's own texts only and
// must never be given text from outside.
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "DbaseTypes.h"

namespace KvelDbaseLayer {

// The text form writes these by name and not by number, so renaming one changes how existing texts
// read. A new enumerator needs a row in ClauseConditionNames.
enum ClauseCondition : int32_t {
    kLess = 0,
    kMore = 1,
    kLessEqual = 2,
    kMoreEqual = 3,
    kEqual = 4,
    kNotEqual = 5,
    kContains = 6,
    kNotContain = 7,
    kStartsWith = 8,
    kEndsWith = 9,
    kIs = 10,
    kIsNull = 11,
    kIsNotNull = 12,
    kIn = 13,
    kClauseConditionNone = 14
};
enum ClauseOperator : int32_t { kAND = 0, kOR = 1, kClauseOperatorNone = 2 };
enum ClauseBracket : int32_t { kBracketOpen = 0, kBracketClose = 1, kBracketNone = 2 };
enum IndexHint : int32_t { kUseIndex = 0, kIgnoreIndex = 1, kForceIndex = 2 };
// The text form of a select stores these as numbers, so changing a value changes the meaning of
// existing texts.
enum SortOrder : uint32_t { kAscending = 0, kDescending = 1 };

struct EnumName {
    int32_t value;
    // A plain pointer, so the characters must outlive the table; the tables use string literals.
    const char* name;
};
typedef std::vector<EnumName> EnumNameTable;
const EnumNameTable& ClauseConditionNames();
const EnumNameTable& ClauseOperatorNames();
const EnumNameTable& ClauseBracketNames();
// The first row's name or value when nothing matches.
std::string EnumNameFromValue(const EnumNameTable& table, int32_t value);
int32_t EnumValueFromName(const EnumNameTable& table, const std::string& name);

std::ostream& operator<<(std::ostream& out, ClauseCondition value);
std::ostream& operator<<(std::ostream& out, ClauseOperator value);
std::ostream& operator<<(std::ostream& out, ClauseBracket value);
std::istream& operator>>(std::istream& in, ClauseCondition& value);
std::istream& operator>>(std::istream& in, ClauseOperator& value);
std::istream& operator>>(std::istream& in, ClauseBracket& value);

std::string ContentToString(ClauseCondition value);
std::string ContentToString(ClauseOperator value);
std::string ContentToString(ClauseBracket value);
std::string ContentToString(int value);
void ContentFromString(const std::string& content, ClauseCondition& value);
void ContentFromString(const std::string& content, ClauseOperator& value);
void ContentFromString(const std::string& content, ClauseBracket& value);
// A content without a number gives 0.
void ContentFromString(const std::string& content, int& value);

// Derives from std::exception directly, so a handler for CDbaseException does not catch it. The
// readers of the text form throw it, and both Parse methods catch it.
class CannotParseStringException : public std::exception {
public:
    explicit CannotParseStringException(const std::string& message) : fMessage(message) {}
    const char* what() const noexcept override { return fMessage.c_str(); }

private:
    std::string fMessage;
};

// Lists in one text: each element between an open and a close delimiter,
// the delimiters inside an element escaped.
class DelimitedListCodec {
public:
    // Empty delimiters fall back on "<" and ">". The escape character starts at "@" and moves to
    // the next character while it equals a whole delimiter: with "@" and "A" as delimiters it
    // becomes "B".
    DelimitedListCodec(const std::string& open, const std::string& close);
    // Join and Split apply Escape and Unescape to each element themselves, so their callers pass
    // and receive plain text.
    std::string Escape(const std::string& text) const;
    std::string Unescape(const std::string& text) const;
    std::string Join(const std::vector<std::string>& elements) const;
    std::vector<std::string> Split(const std::string& text) const;
    char GetEscape() const { return fEscape; }

private:
    bool IsEscaped(const std::string& text, size_t position) const;
    size_t FindUnescaped(const std::string& text, const std::string& what, size_t from) const;
    std::string fOpen;
    std::string fClose;
    char fEscape = '@';
};

typedef KvelSys::RefPointer<CDbaseType> DbaseTypeRef;
// Holds one value per field name, in name order.
typedef std::map<std::string, DbaseTypeRef> DbaseFieldMap;

// The kinds of element are told apart by which member is set. The bracket is tested first, so an
// element with a bracket is no operator even if clauseOperator is set too. When both tests fail,
// the element is read as a condition with field, value and flags.
struct CWhereClause {
    std::string field;
    // Operator and Bracket leave this unset, so it has to be tested before use, as the text form
    // does.
    DbaseTypeRef value;
    ClauseCondition condition = kClauseConditionNone;
    ClauseOperator clauseOperator = kClauseOperatorNone;
    ClauseBracket bracket = kBracketNone;
    int32_t flags = 0;

    bool IsBracket() const { return bracket == kBracketOpen || bracket == kBracketClose; }
    bool IsOperator() const { return !IsBracket() && (clauseOperator == kAND || clauseOperator == kOR); }
    // Elements of a condition list.
    static CWhereClause Condition(const std::string& field, const CDbaseType& value, ClauseCondition condition,
                                  int32_t flags);
    static CWhereClause Operator(ClauseOperator clauseOperator);
    static CWhereClause Bracket(ClauseBracket bracket);
};
typedef std::vector<CWhereClause> CWhereClauseList;

struct CLeftJoin {
    std::string tableName;
    std::string alias;
    CWhereClauseList onClauses;
};

// Filled by CSelectQueryBase::GetParts. The maps and lists are copies, so adding to the query
// later does not change them.
struct CSelectQueryParts {
    std::string tableName;
    IndexHint indexHint = kUseIndex;
    std::vector<std::string> indexNames;
    std::map<std::string, DbaseTypeID> fields;
    // Uses the same keys as fields, so an alias is looked up by the text of its field. Fields
    // without an alias have no entry.
    std::map<std::string, std::string> aliases;
    CWhereClauseList whereClauses;
    std::map<std::string, uint32_t> orderBy;
    std::vector<std::string> groupBy;
    CWhereClauseList havingClauses;
    bool distinct = false;
    int32_t limitOffset = 0;
    int32_t limitCount = 0;
    std::vector<CLeftJoin> leftJoins;
    bool caseInsensitiveLike = false;
    bool trimUnicode = false;
};

class CRawRecordData : public KvelSys::RefObject {
public:
    // A second call for the same field replaces its value. A null reference can be stored, and
    // CGenericRecord::GetField then treats the field as missing.
    void SetField(const std::string& field, const DbaseTypeRef& value) { fFields[field] = value; }
    const std::map<std::string, DbaseTypeRef>& GetFields() const { return fFields; }

private:
    std::map<std::string, DbaseTypeRef> fFields;
};

// One result row. The constructor creates the data object, so GetData dereferences without a
// check; it gives a modifiable reference even from a const record.
class CGenericRecord {
public:
    CGenericRecord();
    // The value of exactly that field text, else one shared NULL value.
    const CDbaseType& GetField(const std::string& field) const;
    CRawRecordData& GetData() const { return *fData; }

private:
    KvelSys::RefPointer<CRawRecordData> fData;
};

class Serializable {
public:
    virtual std::string Serialize() const = 0;
    // Both implementations here keep parse failures to themselves, so a caller can notice one only
    // by looking at the query afterwards.
    virtual void Parse(const std::string& text) = 0;
};

// Collects a select step by step. The setters only store, and nothing reaches the access until
// Execute or ExecuteSQL; the rows are then read by index.
class CSelectQueryBase : public Serializable {
public:
    explicit CSelectQueryBase(CDbaseAccess* access) : fDbaseAccess(access) {}
    std::string Serialize() const override;
    void Parse(const std::string& text) override;
    virtual ~CSelectQueryBase() = default;

    void SetTable(const std::string& table) { fTableName = table; }
    void AddField(const std::string& field, DbaseTypeID type, const std::string& alias);
    void AddWhereClause(const std::string& field, const CDbaseType& value, ClauseCondition condition, int32_t flags);
    void AddAndWhereClause(const std::string& field, const CDbaseType& value, ClauseCondition condition,
                           int32_t flags);
    void Execute();
    // Uses the given access for this run without storing it, so a later Execute without an
    // argument still uses the one from the constructor.
    void Execute(CDbaseAccess* access);
    void ExecuteSQL(const std::string& sql, CDbaseAccess* access);
    uint32_t GetRecordCount() const { return static_cast<uint32_t>(fRecords.size()); }
    CGenericRecord GetRecord(uint32_t index) const;
    void GetParts(CSelectQueryParts& parts) const;

    // Parts that only the statement builder and the text form read.
    void SetDistinct(bool on) { fDistinct = on; }
    void SetCaseInsensitiveLike(bool on) { fCaseInsensitiveLike = on; }
    void SetTrimUnicode(bool on) { fTrimUnicode = on; }
    void SetLimit(int32_t offset, int32_t count) {
        fLimitOffset = offset;
        fLimitCount = count;
    }
    // A field that is already in the map keeps its first order.
    void AddOrderBy(const std::string& field, uint32_t order) { fOrderBy.emplace(field, order); }
    void AddGroupBy(const std::string& field) { fGroupBy.push_back(field); }
    void SetIndexHint(IndexHint hint, const std::vector<std::string>& names) {
        fIndexHint = hint;
        fIndexNames = names;
    }
    void AddLeftJoin(const CLeftJoin& join) { fLeftJoins.push_back(join); }
    void AddHavingClause(const CWhereClause& clause) { fHavingClauses.push_back(clause); }
    // Appends the element as it is, which allows brackets and kOR. For two conditions joined by
    // kOR in brackets, add five elements: open bracket, condition, kOR, condition, close bracket.
    void AddClause(const CWhereClause& clause) { fWhereClauses.push_back(clause); }

private:
    // Not owned, as nothing here deletes it. It may be null while the query is being filled, but
    // an Execute that uses it then throws.
    CDbaseAccess* fDbaseAccess;
    std::map<std::string, DbaseTypeID> fFields;
    std::map<std::string, std::string> fAliases;
    std::string fTableName;
    IndexHint fIndexHint = kUseIndex;
    std::vector<std::string> fIndexNames;
    std::vector<CLeftJoin> fLeftJoins;
    CWhereClauseList fWhereClauses;
    CWhereClauseList fHavingClauses;
    std::map<std::string, uint32_t> fOrderBy;
    std::vector<std::string> fGroupBy;
    bool fDistinct = false;
    bool fCaseInsensitiveLike = false;
    bool fTrimUnicode = false;
    int32_t fLimitOffset = 0;
    int32_t fLimitCount = 0;
    std::vector<CGenericRecord> fRecords;
};

// The rows come back as CGenericRecord whatever Record is; the behaviour is all in the base.
template <typename Record>
class CSelectQuery : public CSelectQueryBase {
public:
    explicit CSelectQuery(CDbaseAccess* access) : CSelectQueryBase(access) {}
};

// Describes one row at a time. Execute empties the fields, so the same object can be filled again
// for the next row of the table.
class CInsertQueryBase : public Serializable {
public:
    explicit CInsertQueryBase(CDbaseAccess* access) : fDbaseAccess(access) {}
    std::string Serialize() const override;
    void Parse(const std::string& text) override;

    void SetField(const std::string& name, const CDbaseType& value);
    int32_t Execute(bool throwOnError);
    // Refers to the live map, so a reference kept by the caller shows no fields after Execute
    // returns.
    const DbaseFieldMap& GetFields() const { return fields; }

    std::string tableName;

private:
    CDbaseAccess* fDbaseAccess;
    DbaseFieldMap fields;
};

template <typename Record>
class CInsertQuery : public CInsertQueryBase {
public:
    explicit CInsertQuery(CDbaseAccess* access) : CInsertQueryBase(access) {}
};

// Joins its conditions with kAND by itself, unlike the select query, whose callers choose the
// operators. Brackets and kOR cannot be added through it.
class CDeleteQuery {
public:
    explicit CDeleteQuery(CDbaseAccess* access) : fDbaseAccess(access) {}
    void AddWhereClause(const std::string& field, const CDbaseType& value, ClauseCondition condition, int32_t flags);
    void Execute();
    // Refers to the live list, operators included, which Execute empties once the delete has
    // returned.
    const CWhereClauseList& GetWhereClauses() const { return whereClauses; }

    std::string tableName;

private:
    CDbaseAccess* fDbaseAccess;
    CWhereClauseList whereClauses;
};

}  // namespace KvelDbaseLayer
