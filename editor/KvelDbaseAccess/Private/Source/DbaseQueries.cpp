/*
 * Builds condition lists, hands queries to the server access and turns select and insert queries
 * into text and back. Running a query checks the access pointer and then passes the collected
 * parts on; a select keeps its description, while an insert and a delete empty their fields or
 * conditions once the access returns. The text form is nested: objects of two strings sit inside
 * pairs and lists, and each codec escapes its own delimiters within the elements it joins. Writers
 * and readers must agree on the order and number of elements, because these are found by position.
 */
#include "DbaseQueries.h"

#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "DbaseAccess.h"

namespace KvelDbaseLayer {

// ---- Enumerator names ----

const EnumNameTable& ClauseConditionNames() {
    // The first row is what both lookups fall back on, so moving kLess away from the front changes
    // how an unknown name or number reads. An enumerator without a row here would be written under
    // the first row's name.
    static const EnumNameTable table = {
        {kLess, "kLess"},           {kMore, "kMore"},           {kLessEqual, "kLessEqual"},
        {kMoreEqual, "kMoreEqual"}, {kEqual, "kEqual"},         {kNotEqual, "kNotEqual"},
        {kContains, "kContains"},   {kNotContain, "kNotContain"}, {kStartsWith, "kStartsWith"},
        {kEndsWith, "kEndsWith"},   {kIn, "kIn"},               {kIs, "kIs"},
        {kIsNull, "kIsNull"},       {kIsNotNull, "kIsNotNull"}, {kClauseConditionNone, "kClauseConditionNone"}};
    return table;
}

const EnumNameTable& ClauseOperatorNames() {
    static const EnumNameTable table = {{kAND, "kAND"}, {kOR, "kOR"}, {kClauseOperatorNone, "kClauseOperatorNone"}};
    return table;
}

const EnumNameTable& ClauseBracketNames() {
    static const EnumNameTable table = {
        {kBracketOpen, "kBracketOpen"}, {kBracketClose, "kBracketClose"}, {kBracketNone, "kBracketNone"}};
    return table;
}

std::string EnumNameFromValue(const EnumNameTable& table, int32_t value) {
    for (const auto& row : table)
        if (row.value == value) return row.name;
    // The table must have at least one row, as front() on an empty vector is undefined.
    return table.front().name;
}

int32_t EnumValueFromName(const EnumNameTable& table, const std::string& name) {
    for (const auto& row : table)
        if (name == row.name) return row.value;
    return table.front().value;
}

namespace {

template <typename E>
std::istream& ReadEnum(std::istream& in, E& value, const EnumNameTable& table) {
    std::string word;
    in >> word;
    // A failed read leaves the word empty, which matches no row, so value still gets the first
    // enumerator of the table.
    value = static_cast<E>(EnumValueFromName(table, word));
    return in;
}

// Goes through the stream operators below, so the text is the enumerator's name, such as "kEqual".
// Without those overloads an unscoped enum would print as an integer.
template <typename E>
std::string EnumContent(E value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename E>
void EnumFromContent(const std::string& content, E& value) {
    std::istringstream in(content);
    in >> value;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, ClauseCondition value) {
    return out << EnumNameFromValue(ClauseConditionNames(), value);
}
std::ostream& operator<<(std::ostream& out, ClauseOperator value) {
    return out << EnumNameFromValue(ClauseOperatorNames(), value);
}
std::ostream& operator<<(std::ostream& out, ClauseBracket value) {
    return out << EnumNameFromValue(ClauseBracketNames(), value);
}
std::istream& operator>>(std::istream& in, ClauseCondition& value) {
    return ReadEnum(in, value, ClauseConditionNames());
}
std::istream& operator>>(std::istream& in, ClauseOperator& value) {
    return ReadEnum(in, value, ClauseOperatorNames());
}
std::istream& operator>>(std::istream& in, ClauseBracket& value) { return ReadEnum(in, value, ClauseBracketNames()); }

std::string ContentToString(ClauseCondition value) { return EnumContent(value); }
std::string ContentToString(ClauseOperator value) { return EnumContent(value); }
std::string ContentToString(ClauseBracket value) { return EnumContent(value); }
std::string ContentToString(int value) { return std::to_string(value); }
void ContentFromString(const std::string& content, ClauseCondition& value) { EnumFromContent(content, value); }
void ContentFromString(const std::string& content, ClauseOperator& value) { EnumFromContent(content, value); }
void ContentFromString(const std::string& content, ClauseBracket& value) { EnumFromContent(content, value); }
void ContentFromString(const std::string& content, int& value) {
    std::istringstream in(content);
    // A failed read, including a number too large for int, gives 0. Text after the number is
    // ignored, so "12x" gives 12.
    int read = 0;
    value = (in >> read) ? read : 0;
}

// ---- The delimited-list codec ----

DelimitedListCodec::DelimitedListCodec(const std::string& open, const std::string& close)
    : fOpen(open.empty() ? "<" : open), fClose(close.empty() ? ">" : close) {
    while (std::string(1, fEscape) == fOpen || std::string(1, fEscape) == fClose) ++fEscape;
}

namespace {

// Puts the escape character before each match it finds. The insert moves the match one place to
// the right, so the search goes on at the old position plus the size plus one; for a one-character
// delimiter, a step less would find the same match again.
void InsertBefore(std::string& text, const std::string& what, char escape) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size() + 1))
        text.insert(at, 1, escape);
}

}  // namespace

// Doubles the escape character first and marks the delimiters second; the other way round, the
// inserted escapes would be doubled too. With "@" as escape and "<" as open, "a@<b" becomes
// "a@@<b" and then "a@@@<b", whose odd run of three tells Split that the delimiter is text.
std::string DelimitedListCodec::Escape(const std::string& text) const {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        result += c;
        if (c == fEscape) result += c;
    }
    InsertBefore(result, fOpen, fEscape);
    // With equal delimiters a second pass would add a second escape, and the even run would make
    // the delimiter count as a real one again.
    if (fClose != fOpen) InsertBefore(result, fClose, fEscape);
    return result;
}

// Drops an escape and keeps the character after it, whatever it is, so "a@@@<b" turns back into
// "a@<b". A lone escape at the very end is dropped.
std::string DelimitedListCodec::Unescape(const std::string& text) const {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == fEscape && i + 1 < text.size()) ++i;
        else if (text[i] == fEscape) continue;
        result += text[i];
    }
    return result;
}

std::string DelimitedListCodec::Join(const std::vector<std::string>& elements) const {
    std::string result;
    for (const auto& element : elements) result += fOpen + Escape(element) + fClose;
    // An empty list is written as one empty element, the same text as a list holding one empty
    // string. ReadList takes it as the empty list, while a direct Split gives one empty string.
    return result.empty() ? fOpen + fClose : result;
}

// An odd run of escapes right before the position means that the last of them belongs to the
// delimiter; in an even run they pair up as escaped escapes. So "a@@<" holds a real "<" and "a@<"
// does not.
bool DelimitedListCodec::IsEscaped(const std::string& text, size_t position) const {
    size_t count = 0;
    while (position > count && text[position - count - 1] == fEscape) ++count;
    return count % 2 == 1;
}

size_t DelimitedListCodec::FindUnescaped(const std::string& text, const std::string& what, size_t from) const {
    for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1))
        if (!IsEscaped(text, at)) return at;
    return std::string::npos;
}

// Takes elements from left to right without counting nesting: delimiters inside an element are
// escaped, so the first unescaped close ends it. Text between elements is skipped, and an open
// without a close ends the scan with the elements found so far. Each call removes one level of
// escapes, which leaves a nested object ready for the next Split.
std::vector<std::string> DelimitedListCodec::Split(const std::string& text) const {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t open = FindUnescaped(text, fOpen, from);
        if (open == std::string::npos) break;
        const size_t start = open + fOpen.size();
        const size_t close = FindUnescaped(text, fClose, start);
        if (close == std::string::npos) break;
        parts.push_back(Unescape(text.substr(start, close - start)));
        from = close + fClose.size();
    }
    return parts;
}

// ---- Condition elements ----

CWhereClause CWhereClause::Condition(const std::string& field, const CDbaseType& value, ClauseCondition condition,
                                     int32_t flags) {
    // Operator and bracket stay at their none values, which is what makes IsOperator and IsBracket
    // false for a condition.
    CWhereClause clause;
    clause.field = field;
    clause.value = DbaseTypeRef(value.Clone());
    clause.condition = condition;
    clause.flags = flags;
    return clause;
}

CWhereClause CWhereClause::Operator(ClauseOperator clauseOperator) {
    CWhereClause clause;
    clause.clauseOperator = clauseOperator;
    return clause;
}

CWhereClause CWhereClause::Bracket(ClauseBracket bracket) {
    CWhereClause clause;
    clause.bracket = bracket;
    return clause;
}

// ---- Records ----

CGenericRecord::CGenericRecord() : fData(new CRawRecordData()) {}

const CDbaseType& CGenericRecord::GetField(const std::string& field) const {
    // Kept until the process ends: callers hold references to it.
    static const CDbaseNULL* const missing = new CDbaseNULL();
    const auto& fields = fData->GetFields();
    const auto found = fields.find(field);
    // An entry holding a null reference is treated like a missing one, because the return
    // dereferences it.
    if (found == fields.end() || !found->second) return *missing;
    return *found->second;
}

// ---- The text form ----

namespace {

// The three codecs have different delimiters, so a list inside a part needs no escapes for its
// braces. All of them use "@" as escape, so an "@" in the content is doubled again at each level
// it passes through.
const DelimitedListCodec& PartCodec() {
    static const DelimitedListCodec codec("[", "]");
    return codec;
}
const DelimitedListCodec& ObjectCodec() {
    static const DelimitedListCodec codec("<", ">");
    return codec;
}
const DelimitedListCodec& ListCodec() {
    static const DelimitedListCodec codec("{", "}");
    return codec;
}

// The text "t" becomes "<generic><t>". ReadText, ReadInt and ReadUnsigned take the content and do
// not look at the tag.
std::string GenericObject(const std::string& content) { return ObjectCodec().Join({"generic", content}); }
std::string ValueObject(const CDbaseType& value) {
    return ObjectCodec().Join({TypeIDToString(value), ContentToString(value)});
}
// The outer Join escapes the delimiters of both objects: "<generic><t>" stands in the pair as
// "<@<generic@>@<t@>>".
std::string PairText(const std::string& first, const std::string& second) {
    return ObjectCodec().Join({first, second});
}

// Anything but exactly two parts throws, so the readers that call this may index 0 and 1 without a
// check of their own.
std::vector<std::string> ObjectParts(const std::string& text) {
    std::vector<std::string> parts = ObjectCodec().Split(text);
    if (parts.size() != 2)
        throw CannotParseStringException("A string for one object should break down into two strings (type, content)");
    return parts;
}
std::string ReadText(const std::string& text) { return ObjectParts(text)[1]; }
int ReadInt(const std::string& text) {
    int value = 0;
    ContentFromString(ObjectParts(text)[1], value);
    return value;
}
uint32_t ReadUnsigned(const std::string& text) {
    std::istringstream in(ObjectParts(text)[1]);
    unsigned long value = 0;
    return (in >> value) ? static_cast<uint32_t>(value) : 0;
}
DbaseTypeRef ReadValue(const std::string& text) {
    const std::vector<std::string> parts = ObjectParts(text);
    return ValueFromStrings(parts[0], parts[1]);
}
// The two strings returned are object texts themselves, with one level of escapes removed, and
// still have to go through ReadText, ReadUnsigned or ReadValue.
std::pair<std::string, std::string> ReadPair(const std::string& text) {
    std::vector<std::string> parts = ObjectCodec().Split(text);
    if (parts.size() != 2)
        throw CannotParseStringException("A string for a pair should break down into four strings (type, content) X 2");
    return {parts[0], parts[1]};
}
// A single empty string means no elements, because that is how Join writes an empty list. The
// writers here put only object texts into lists, and those are not empty, so no real element is
// lost.
std::vector<std::string> ReadList(const std::string& text) {
    std::vector<std::string> parts = ListCodec().Split(text);
    if (parts.size() == 1 && parts[0].empty()) parts.clear();
    return parts;
}

// Operator and bracket elements have no value; they are written with a
// plain empty value, which reads back as no value.
std::string ClauseText(const CWhereClause& clause) {
    const CDbaseType empty;
    // ReadClause finds these six objects by position, so a change of their order or number has to
    // be made in both.
    return ObjectCodec().Join({GenericObject(clause.field), ValueObject(clause.value ? *clause.value : empty),
                               GenericObject(ContentToString(clause.condition)),
                               GenericObject(ContentToString(clause.clauseOperator)),
                               GenericObject(ContentToString(clause.bracket)),
                               GenericObject(ContentToString(static_cast<int>(clause.flags)))});
}

CWhereClause ReadClause(const std::string& text) {
    const std::vector<std::string> parts = ObjectCodec().Split(text);
    if (parts.size() != 6) throw CannotParseStringException("A string for a whereclause should break down into six objects");
    CWhereClause clause;
    clause.field = ReadText(parts[0]);
    // ObjectParts is used here and not ReadValue, because the test for the empty value needs the
    // type and the content separately.
    const std::vector<std::string> value = ObjectParts(parts[1]);
    // The empty plain value stands for none.
    if (!(value[0] == TypeIDToString(CDbaseType()) && value[1].empty())) clause.value = ValueFromStrings(value[0], value[1]);
    ContentFromString(ReadText(parts[2]), clause.condition);
    ContentFromString(ReadText(parts[3]), clause.clauseOperator);
    ContentFromString(ReadText(parts[4]), clause.bracket);
    clause.flags = ReadInt(parts[5]);
    return clause;
}

std::string ClauseListText(const CWhereClauseList& clauses) {
    std::vector<std::string> elements;
    for (const auto& clause : clauses) elements.push_back(ClauseText(clause));
    return ListCodec().Join(elements);
}

// The condition list goes in as one element, a text in braces, which ReadLeftJoin passes to
// ReadList once Split has removed its outer escapes.
std::string LeftJoinText(const CLeftJoin& join) {
    return ObjectCodec().Join({GenericObject(join.tableName), ClauseListText(join.onClauses)});
}

CLeftJoin ReadLeftJoin(const std::string& text) {
    const std::vector<std::string> parts = ObjectCodec().Split(text);
    if (parts.size() != 2) throw CannotParseStringException("A string for a leftJoin should break down into two objects");
    CLeftJoin join;
    join.tableName = ReadText(parts[0]);
    for (const auto& element : ReadList(parts[1])) join.onClauses.push_back(ReadClause(element));
    return join;
}

// Takes a map with string keys; the key becomes a generic object and write supplies the object
// text for the value. A std::map iterates in key order, so the text does not depend on the order
// of insertion.
template <typename Map, typename Write>
std::string PairListText(const Map& map, Write write) {
    std::vector<std::string> elements;
    for (const auto& entry : map) elements.push_back(PairText(GenericObject(entry.first), write(entry.second)));
    return ListCodec().Join(elements);
}

// Parse reads this back as a number and compares it with 0, so another non-zero number would count
// as true as well.
std::string BoolObject(bool value) { return GenericObject(value ? "1" : "0"); }

}  // namespace

// ---- Select query ----

void CSelectQueryBase::AddField(const std::string& field, DbaseTypeID type, const std::string& alias) {
    // emplace does nothing for a known key, so a field added twice keeps its first type and its
    // first non-empty alias.
    fFields.emplace(field, type);
    if (!alias.empty()) fAliases.emplace(field, alias);
}

void CSelectQueryBase::AddWhereClause(const std::string& field, const CDbaseType& value, ClauseCondition condition,
                                      int32_t flags) {
    fWhereClauses.push_back(CWhereClause::Condition(field, value, condition, flags));
}

void CSelectQueryBase::AddAndWhereClause(const std::string& field, const CDbaseType& value,
                                         ClauseCondition condition, int32_t flags) {
    // The operator goes in even when the list is empty, so the first condition has to come from
    // AddWhereClause, which adds no operator. Two conditions joined this way make three elements:
    // condition, kAND, condition.
    fWhereClauses.push_back(CWhereClause::Operator(kAND));
    AddWhereClause(field, value, condition, flags);
}

namespace {
// Has to run before the pointer is used: a query without an access then fails with number -1 and
// not with a null dereference.
void RequireAccess(CDbaseAccess* access) {
    if (access == nullptr) throw CDbaseException(-1, "No database connection object!");
}
}  // namespace

void CSelectQueryBase::Execute() { Execute(fDbaseAccess); }

// The description is collected anew for each run, so changes made since the last run take effect.
// Nothing in it is cleared afterwards, unlike in an insert or a delete.
void CSelectQueryBase::Execute(CDbaseAccess* access) {
    RequireAccess(access);
    CSelectQueryParts parts;
    GetParts(parts);
    access->Select(parts, fRecords);
}

// The statement is passed on unchanged, together with the parts collected from this query.
void CSelectQueryBase::ExecuteSQL(const std::string& sql, CDbaseAccess* access) {
    RequireAccess(access);
    CSelectQueryParts parts;
    GetParts(parts);
    access->SelectSQL(sql, parts, fRecords);
}

// An index past the end gives an empty record, whose GetField returns the shared NULL value for
// every name.
CGenericRecord CSelectQueryBase::GetRecord(uint32_t index) const {
    return index < fRecords.size() ? fRecords[index] : CGenericRecord();
}

// Every member of parts is overwritten, so the caller need not reset it. A new member of
// CSelectQueryParts has to be copied here too, or the access will see only its default.
void CSelectQueryBase::GetParts(CSelectQueryParts& parts) const {
    parts.tableName = fTableName;
    parts.indexHint = fIndexHint;
    parts.indexNames = fIndexNames;
    parts.fields = fFields;
    parts.aliases = fAliases;
    parts.whereClauses = fWhereClauses;
    parts.orderBy = fOrderBy;
    parts.groupBy = fGroupBy;
    parts.havingClauses = fHavingClauses;
    parts.distinct = fDistinct;
    parts.limitOffset = fLimitOffset;
    parts.limitCount = fLimitCount;
    parts.leftJoins = fLeftJoins;
    parts.caseInsensitiveLike = fCaseInsensitiveLike;
    parts.trimUnicode = fTrimUnicode;
}

// Writes twelve parts, the tag included. Parse checks that count and reads by position, so an
// added or moved part needs a new tag and a matching branch there.
std::string CSelectQueryBase::Serialize() const {
    std::vector<std::string> joins;
    for (const auto& join : fLeftJoins) joins.push_back(LeftJoinText(join));
    // Field types and sort orders are written as plain numbers, unlike the enumerators of a
    // condition, which are written by name.
    const auto unsignedObject = [](uint32_t value) { return GenericObject(std::to_string(value)); };
    return PartCodec().Join({"{SelectQuery-2}", GenericObject(fTableName), PairListText(fFields, unsignedObject),
                             PairListText(fAliases, [](const std::string& alias) { return GenericObject(alias); }),
                             ListCodec().Join(joins), ClauseListText(fWhereClauses),
                             PairListText(fOrderBy, unsignedObject), BoolObject(fDistinct),
                             BoolObject(fCaseInsensitiveLike), BoolObject(fTrimUnicode),
                             GenericObject(std::to_string(fLimitOffset)), GenericObject(std::to_string(fLimitCount))});
}

// A text whose tag and part count do not match is ignored and leaves the query as it was. Once
// reading starts, each list is cleared just before it is refilled. A part that throws
// CannotParseStringException ends the parse quietly, and what was replaced up to then stays
// replaced. The access pointer and the records are not touched.
void CSelectQueryBase::Parse(const std::string& text) {
    const std::vector<std::string> parts = PartCodec().Split(text);
    int version = 0;
    // Version 1 has eleven parts because it lacks the alias list; version 2 has twelve.
    if (parts.size() == 11 && parts[0] == "{SelectQuery-1}") version = 1;
    if (parts.size() == 12 && parts[0] == "{SelectQuery-2}") version = 2;
    if (version == 0) return;
    try {
        // Index 0 is the tag. A running index lets both versions share the code after the alias
        // block: the joins are at 3 in version 1 and at 4 in version 2.
        size_t next = 1;
        fTableName = ReadText(parts[next++]);
        fFields.clear();
        for (const auto& element : ReadList(parts[next++])) {
            const auto pair = ReadPair(element);
            fFields.emplace(ReadText(pair.first), ReadUnsigned(pair.second));
        }
        if (version == 2) {
            fAliases.clear();
            for (const auto& element : ReadList(parts[next++])) {
                const auto pair = ReadPair(element);
                fAliases.emplace(ReadText(pair.first), ReadText(pair.second));
            }
        }
        fLeftJoins.clear();
        for (const auto& element : ReadList(parts[next++])) fLeftJoins.push_back(ReadLeftJoin(element));
        fWhereClauses.clear();
        for (const auto& element : ReadList(parts[next++])) fWhereClauses.push_back(ReadClause(element));
        fOrderBy.clear();
        for (const auto& element : ReadList(parts[next++])) {
            const auto pair = ReadPair(element);
            fOrderBy.emplace(ReadText(pair.first), ReadUnsigned(pair.second));
        }
        fDistinct = ReadInt(parts[next++]) != 0;
        fCaseInsensitiveLike = ReadInt(parts[next++]) != 0;
        fTrimUnicode = ReadInt(parts[next++]) != 0;
        fLimitOffset = ReadInt(parts[next++]);
        fLimitCount = ReadInt(parts[next++]);
    } catch (const CannotParseStringException&) {
    }
}

// ---- Insert query ----

void CInsertQueryBase::SetField(const std::string& name, const CDbaseType& value) {
    // emplace would keep an existing value, so the old entry is erased first and the last call for
    // a name wins.
    fields.erase(name);
    fields.emplace(name, DbaseTypeRef(value.Clone()));
}

int32_t CInsertQueryBase::Execute(bool throwOnError) {
    RequireAccess(fDbaseAccess);
    const int32_t id = fDbaseAccess->Insert(tableName, fields, throwOnError);
    // Reached whatever id Insert returned, so the next row starts without fields while tableName
    // stays. If Insert throws, the fields are kept.
    fields.clear();
    return id;
}

std::string CInsertQueryBase::Serialize() const {
    // The table name is written without escapes and Parse ends it at the first "|FIELDS:", so it
    // must not contain that marker. A table "t" without fields gives
    // "{InsertQuery-1}TABLE:t|FIELDS:{}".
    return "{InsertQuery-1}TABLE:" + tableName + "|FIELDS:" +
           PairListText(fields, [](const DbaseTypeRef& value) { return ValueObject(*value); });
}

// Each failed check throws to the handler at the end, so the caller sees no error. Up to the
// marker check the query is unchanged. After it the table name is replaced and the fields are
// refilled, and an unreadable field leaves the ones read before it in place.
void CInsertQueryBase::Parse(const std::string& text) {
    try {
        if (text.compare(0, 13, "{InsertQuery-") != 0 || text.size() < 13)
            throw CannotParseStringException("This parse method is for InsertQueries!!");
        // The tag up to the hyphen is 13 characters long, so in "{InsertQuery-1}" the version
        // digit is at 13 and b is 14.
        const size_t b = text.find('}', 13);
        if (b == std::string::npos || text.substr(13, b - 13) != "1")
            throw CannotParseStringException("I can only cope with version 1 serialized queries");
        if (text.compare(b + 1, 6, "TABLE:") != 0)
            throw CannotParseStringException("Serialized queries start with \"TABLE:\"");
        const size_t marker = text.find("|FIELDS:", b + 7);
        if (marker == std::string::npos)
            throw CannotParseStringException("This string does not have a tablename, I can't serialize");
        // b + 7 steps over the brace and the six characters of "TABLE:". In
        // "{InsertQuery-1}TABLE:t|FIELDS:{}" the name starts at 21, the marker is at 22 and the
        // list starts at 30.
        tableName = text.substr(b + 7, marker - (b + 7));
        fields.clear();
        for (const auto& element : ReadList(text.substr(marker + 8))) {
            const auto pair = ReadPair(element);
            const DbaseTypeRef value = ReadValue(pair.second);
            // Null values are left out because Serialize dereferences each value. A name that
            // comes twice keeps the last value.
            if (value) fields[ReadText(pair.first)] = value;
        }
    } catch (const std::exception&) {
    }
}

// ---- Delete query ----

void CDeleteQuery::AddWhereClause(const std::string& field, const CDbaseType& value, ClauseCondition condition,
                                  int32_t flags) {
    // The first condition gets no operator, and a later one is preceded by kAND, so callers never
    // add the operator themselves.
    if (!whereClauses.empty()) whereClauses.push_back(CWhereClause::Operator(kAND));
    whereClauses.push_back(CWhereClause::Condition(field, value, condition, flags));
}

void CDeleteQuery::Execute() {
    RequireAccess(fDbaseAccess);
    fDbaseAccess->Delete(tableName, whereClauses);
    // A second Execute passes an empty condition list unless new conditions have been added since.
    // If Delete throws, this line is not reached and they are kept.
    whereClauses.clear();
}

}  // namespace KvelDbaseLayer
