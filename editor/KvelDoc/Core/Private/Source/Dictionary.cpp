/*
 * Keeps trees of typed values in two nesting containers, one looked up by key and one by index.
 * The dictionary holds a variant in each map entry, the list a std::any per element, and one set
 * of templates serves both. Find or At turns a key or index into a pointer, null when nothing is
 * there; Typed, FloatOf and IsFloat then decide what the caller gets. KindOf and TypedOrNull,
 * overloaded per storage, are the only helpers that know the difference. Writing recurses from
 * container to value and back.
 */
#include "Dictionary.h"

#include <ostream>
#include <stdexcept>
#include <utility>
#include <variant>

namespace KvelDoc {

// The value in place in the dictionary's entry: a dictionary of names and
// strings, converted from a PDF file, holds thousands of them, and a box
// of its own for each cost as much again as the entries.
struct StoredValue {
    // The order of the alternatives is a contract with KindOf, which switches on their index. With
    // int32_t first, an entry just made by fEntries[key] holds the integer 0 until a setter puts
    // its own value there.
    std::variant<int32_t, double, bool, std::string, List, Dictionary> value;
};

namespace {

// Typed and FloatOf both end here, so a caller cannot tell a missing key from a value of another
// kind by the exception; GetValueKind can.
[[noreturn]] void TypeError() { throw std::logic_error("TypeException"); }

// The types are compared exactly, so a box must hold one of these six types and no relative of it,
// such as a float or a string literal. An empty box has the type void and gives kNone.
ValueKind KindOf(const std::any& value) {
    const std::type_info& type = value.type();
    if (type == typeid(int32_t)) return ValueKind::kInteger;
    if (type == typeid(double)) return ValueKind::kReal;
    if (type == typeid(bool)) return ValueKind::kBoolean;
    if (type == typeid(std::string)) return ValueKind::kString;
    if (type == typeid(List)) return ValueKind::kList;
    if (type == typeid(Dictionary)) return ValueKind::kDictionary;
    return ValueKind::kNone;
}

// The cases follow the order of the variant's alternatives and must change with it. The default
// also covers a variant left without a value by an exception.
ValueKind KindOf(const StoredValue& stored) {
    switch (stored.value.index()) {
    case 0: return ValueKind::kInteger;
    case 1: return ValueKind::kReal;
    case 2: return ValueKind::kBoolean;
    case 3: return ValueKind::kString;
    case 4: return ValueKind::kList;
    case 5: return ValueKind::kDictionary;
    default: return ValueKind::kNone;
    }
}

// Given a pointer, any_cast answers a mismatch with null instead of throwing std::bad_any_cast,
// which leaves TypeError as the one way a wrong kind is reported.
template <class T>
const T* TypedOrNull(const std::any* value) {
    return std::any_cast<T>(value);
}

template <class T>
const T* TypedOrNull(const StoredValue* stored) {
    return std::get_if<T>(&stored->value);
}

// A null pointer, meaning no such key or index, and a value of another kind are treated alike. The
// reference is to the stored value itself, so it must not be used after that value is replaced.
template <class T, class Stored>
const T& Typed(const Stored* value) {
    const T* typed = value ? TypedOrNull<T>(value) : nullptr;
    if (!typed) TypeError();
    return *typed;
}

// Every int32_t fits a double exactly, so a stored integer 3 is answered as 3.0. Nothing converts
// the other way: asking for an integer where 3.0 is stored throws.
template <class Stored>
double FloatOf(const Stored* value) {
    if (value) {
        if (const double* real = TypedOrNull<double>(value)) return *real;
        if (const int32_t* integer = TypedOrNull<int32_t>(value)) return *integer;
    }
    TypeError();
}

// Accepts just the two kinds FloatOf converts, so a float look-up that follows a true answer does
// not throw.
template <class Stored>
bool IsFloat(const Stored* value) {
    if (!value) return false;
    const ValueKind kind = KindOf(*value);
    return kind == ValueKind::kReal || kind == ValueKind::kInteger;
}

// The dereferences rely on KindOf having just confirmed the type. Reals follow the stream's
// current precision, six digits by default, so 0.12345678 comes out as 0.123457. A nested
// container's Write calls back here, and the recursion goes as deep as the nesting.
template <class Stored>
void WriteValue(std::ostream& out, const Stored& value) {
    switch (KindOf(value)) {
    case ValueKind::kInteger: out << *TypedOrNull<int32_t>(&value); break;
    case ValueKind::kReal: out << *TypedOrNull<double>(&value); break;
    case ValueKind::kBoolean: out << (*TypedOrNull<bool>(&value) ? "true" : "false"); break;
    case ValueKind::kString: out << '(' << *TypedOrNull<std::string>(&value) << ')'; break;
    case ValueKind::kList: TypedOrNull<List>(&value)->Write(out); break;
    case ValueKind::kDictionary: TypedOrNull<Dictionary>(&value)->Write(out); break;
    case ValueKind::kNone: break;
    }
}

}  // namespace

// Dictionary

Dictionary::Dictionary() = default;
// Defined here, where StoredValue is complete; the header only declares it. The variant copies the
// container it holds, which is what makes a copy of the dictionary a copy of the whole tree.
Dictionary::Dictionary(const Dictionary& other) = default;
Dictionary& Dictionary::operator=(const Dictionary& other) = default;
Dictionary::Dictionary(Dictionary&& other) noexcept = default;
Dictionary& Dictionary::operator=(Dictionary&& other) noexcept = default;
Dictionary::~Dictionary() = default;

// lower_bound finds the first key not less than the one asked for, so the equality test tells a
// hit from its successor: "B" among "A" and "C" lands on "C" and gives null. Unlike operator[],
// this adds no entry.
const StoredValue* Dictionary::Find(const std::string& key) const {
    const auto at = fEntries.lower_bound(key);
    return at != fEntries.end() && at->first == key ? &at->second : nullptr;
}

// The keys are copies, so the caller may change the dictionary while walking them.
std::vector<std::string> Dictionary::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(fEntries.size());
    for (const auto& entry : fEntries) keys.push_back(entry.first);
    return keys;
}

ValueKind Dictionary::GetValueKind(const std::string& key) const {
    const StoredValue* value = Find(key);
    return value ? KindOf(*value) : ValueKind::kNone;
}

bool Dictionary::HasKey(const std::string& key) const { return Find(key) != nullptr; }
bool Dictionary::HasStringValue(const std::string& key) const { return GetValueKind(key) == ValueKind::kString; }
bool Dictionary::HasIntegerValue(const std::string& key) const { return GetValueKind(key) == ValueKind::kInteger; }
bool Dictionary::HasBooleanValue(const std::string& key) const { return GetValueKind(key) == ValueKind::kBoolean; }
bool Dictionary::HasDictionaryValue(const std::string& key) const {
    return GetValueKind(key) == ValueKind::kDictionary;
}
bool Dictionary::HasFloatValue(const std::string& key) const { return IsFloat(Find(key)); }

const std::string& Dictionary::GetStringValue(const std::string& key) const { return Typed<std::string>(Find(key)); }
int32_t Dictionary::GetIntegerValue(const std::string& key) const { return Typed<int32_t>(Find(key)); }
bool Dictionary::GetBooleanValue(const std::string& key) const { return Typed<bool>(Find(key)); }
double Dictionary::GetFloatValue(const std::string& key) const { return FloatOf(Find(key)); }
const Dictionary& Dictionary::GetDictionaryValue(const std::string& key) const {
    return Typed<Dictionary>(Find(key));
}
// The const overload does the look-up and the throwing; casting const away is allowed because this
// object is not const here.
Dictionary& Dictionary::GetDictionaryValue(const std::string& key) {
    return const_cast<Dictionary&>(static_cast<const Dictionary&>(*this).GetDictionaryValue(key));
}
const List& Dictionary::GetListValue(const std::string& key) const { return Typed<List>(Find(key)); }
List& Dictionary::GetListValue(const std::string& key) {
    return const_cast<List&>(static_cast<const Dictionary&>(*this).GetListValue(key));
}

// operator[] makes the entry if the key is new. emplace destroys the previous value first, so a
// reference obtained earlier to a list, dictionary or string under this key no longer holds.
void Dictionary::SetIntegerValue(const std::string& key, int32_t value) { fEntries[key].value.emplace<int32_t>(value); }
void Dictionary::SetFloatValue(const std::string& key, double value) { fEntries[key].value.emplace<double>(value); }
void Dictionary::SetStringValue(const std::string& key, const std::string& value) {
    // Copied before the entry's old value goes: the text may be part of it.
    std::string copy(value);
    fEntries[key].value = std::move(copy);
}
void Dictionary::SetBooleanValue(const std::string& key, bool value) { fEntries[key].value.emplace<bool>(value); }

// This is not a get-or-create: a list already stored under the key is replaced by an empty one.
List& Dictionary::CreateListValue(const std::string& key) { return fEntries[key].value.emplace<List>(); }

Dictionary& Dictionary::CreateDictionaryValue(const std::string& key) {
    return fEntries[key].value.emplace<Dictionary>();
}

// An integer 1 under "A" and true under "B" give "<</A 1 /B true >>"; the blank after each value
// stays before the closing brackets too.
void Dictionary::Write(std::ostream& out) const {
    out << "<<";
    for (const auto& entry : fEntries) {
        out << '/' << entry.first << ' ';
        WriteValue(out, entry.second);
        out << ' ';
    }
    out << ">>";
}

// List

List::List() = default;
List::List(const List& other) = default;
List& List::operator=(const List& other) = default;
List::List(List&& other) noexcept = default;
List& List::operator=(List&& other) noexcept = default;
List::~List() = default;

// The index is unsigned, so one comparison is enough: a -1 converted to size_t becomes its largest
// value and is out of range.
const std::any* List::At(size_t index) const { return index < fValues.size() ? &fValues[index] : nullptr; }

ValueKind List::GetValueKind(size_t index) const {
    const std::any* value = At(index);
    return value ? KindOf(*value) : ValueKind::kNone;
}

bool List::HasFloatValue(size_t index) const { return IsFloat(At(index)); }
const std::string& List::GetStringValue(size_t index) const { return Typed<std::string>(At(index)); }
int32_t List::GetIntegerValue(size_t index) const { return Typed<int32_t>(At(index)); }
bool List::GetBooleanValue(size_t index) const { return Typed<bool>(At(index)); }
double List::GetFloatValue(size_t index) const { return FloatOf(At(index)); }
const Dictionary& List::GetDictionaryValue(size_t index) const { return Typed<Dictionary>(At(index)); }
Dictionary& List::GetDictionaryValue(size_t index) {
    return const_cast<Dictionary&>(static_cast<const List&>(*this).GetDictionaryValue(index));
}
const List& List::GetListValue(size_t index) const { return Typed<List>(At(index)); }
List& List::GetListValue(size_t index) { return const_cast<List&>(static_cast<const List&>(*this).GetListValue(index)); }

// The parameter's type decides the type in the box. It has to stay one that KindOf knows, or the
// value would read back as kNone.
void List::AppendIntegerValue(int32_t value) { fValues.emplace_back(value); }
void List::AppendFloatValue(double value) { fValues.emplace_back(value); }
void List::AppendBooleanValue(bool value) { fValues.emplace_back(value); }
void List::AppendStringValue(const std::string& value) { fValues.emplace_back(value); }

// The box has just been filled with a List, so the cast by pointer cannot give null here.
List& List::AppendListValue() {
    fValues.emplace_back(List());
    return *std::any_cast<List>(&fValues.back());
}

Dictionary& List::AppendDictionaryValue() {
    fValues.emplace_back(Dictionary());
    return *std::any_cast<Dictionary>(&fValues.back());
}

// The integer 1 and the string "a" give "[1 (a) ]".
void List::Write(std::ostream& out) const {
    out << '[';
    for (const std::any& value : fValues) {
        WriteValue(out, value);
        out << ' ';
    }
    out << ']';
}

std::ostream& operator<<(std::ostream& out, const Dictionary& dictionary) {
    dictionary.Write(out);
    return out;
}

std::ostream& operator<<(std::ostream& out, const List& list) {
    list.Write(out);
    return out;
}

}  // namespace KvelDoc
