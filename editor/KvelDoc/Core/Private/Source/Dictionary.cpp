#include "Dictionary.h"

#include <ostream>
#include <stdexcept>

namespace KvelDoc {

namespace {

[[noreturn]] void TypeError() { throw std::logic_error("TypeException"); }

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

template <class T>
const T& Typed(const std::any* value) {
    const T* typed = value ? std::any_cast<T>(value) : nullptr;
    if (!typed) TypeError();
    return *typed;
}

double FloatOf(const std::any* value) {
    if (value) {
        if (const double* real = std::any_cast<double>(value)) return *real;
        if (const int32_t* integer = std::any_cast<int32_t>(value)) return *integer;
    }
    TypeError();
}

bool IsFloat(const std::any* value) {
    return value && (value->type() == typeid(double) || value->type() == typeid(int32_t));
}

void WriteValue(std::ostream& out, const std::any& value) {
    switch (KindOf(value)) {
    case ValueKind::kInteger: out << std::any_cast<int32_t>(value); break;
    case ValueKind::kReal: out << std::any_cast<double>(value); break;
    case ValueKind::kBoolean: out << (std::any_cast<bool>(value) ? "true" : "false"); break;
    case ValueKind::kString: out << '(' << std::any_cast<const std::string&>(value) << ')'; break;
    case ValueKind::kList: std::any_cast<const List&>(value).Write(out); break;
    case ValueKind::kDictionary: std::any_cast<const Dictionary&>(value).Write(out); break;
    case ValueKind::kNone: break;
    }
}

}  // namespace

// Dictionary

Dictionary::Dictionary() = default;
Dictionary::Dictionary(const Dictionary& other) = default;
Dictionary& Dictionary::operator=(const Dictionary& other) = default;
Dictionary::Dictionary(Dictionary&& other) noexcept = default;
Dictionary& Dictionary::operator=(Dictionary&& other) noexcept = default;
Dictionary::~Dictionary() = default;

const std::any* Dictionary::Find(const std::string& key) const {
    const auto at = fEntries.lower_bound(key);
    return at != fEntries.end() && at->first == key ? &at->second : nullptr;
}

std::vector<std::string> Dictionary::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(fEntries.size());
    for (const auto& entry : fEntries) keys.push_back(entry.first);
    return keys;
}

ValueKind Dictionary::GetValueKind(const std::string& key) const {
    const std::any* value = Find(key);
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
Dictionary& Dictionary::GetDictionaryValue(const std::string& key) {
    return const_cast<Dictionary&>(static_cast<const Dictionary&>(*this).GetDictionaryValue(key));
}
const List& Dictionary::GetListValue(const std::string& key) const { return Typed<List>(Find(key)); }
List& Dictionary::GetListValue(const std::string& key) {
    return const_cast<List&>(static_cast<const Dictionary&>(*this).GetListValue(key));
}

void Dictionary::SetIntegerValue(const std::string& key, int32_t value) { fEntries[key] = value; }
void Dictionary::SetFloatValue(const std::string& key, double value) { fEntries[key] = value; }
void Dictionary::SetStringValue(const std::string& key, const std::string& value) { fEntries[key] = value; }
void Dictionary::SetBooleanValue(const std::string& key, bool value) { fEntries[key] = value; }

List& Dictionary::CreateListValue(const std::string& key) {
    std::any& slot = fEntries[key];
    slot = List();
    return *std::any_cast<List>(&slot);
}

Dictionary& Dictionary::CreateDictionaryValue(const std::string& key) {
    std::any& slot = fEntries[key];
    slot = Dictionary();
    return *std::any_cast<Dictionary>(&slot);
}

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

void List::AppendIntegerValue(int32_t value) { fValues.emplace_back(value); }
void List::AppendFloatValue(double value) { fValues.emplace_back(value); }
void List::AppendBooleanValue(bool value) { fValues.emplace_back(value); }
void List::AppendStringValue(const std::string& value) { fValues.emplace_back(value); }

List& List::AppendListValue() {
    fValues.emplace_back(List());
    return *std::any_cast<List>(&fValues.back());
}

Dictionary& List::AppendDictionaryValue() {
    fValues.emplace_back(Dictionary());
    return *std::any_cast<Dictionary>(&fValues.back());
}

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
