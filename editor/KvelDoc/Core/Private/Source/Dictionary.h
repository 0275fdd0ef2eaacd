#pragma once
// A small tree of typed values shaped like PDF dictionaries and arrays: the
// neutral form of the structured private data stored with objects (marks of
// layers, paths and text frames, a page's piece data). Both containers are
// plain values: copying copies the whole tree.
//
// A typed look-up that fails (missing key, index out of range, a value of
// another kind) throws std::logic_error("TypeException") and changes nothing.
#include <any>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace KvelDoc {

class List;
// A dictionary's value, held in its entry.
struct StoredValue;

// The kind of a stored value.
enum class ValueKind { kNone, kInteger, kReal, kBoolean, kString, kList, kDictionary };

class Dictionary {
public:
    Dictionary();
    Dictionary(const Dictionary& other);
    Dictionary& operator=(const Dictionary& other);
    Dictionary(Dictionary&& other) noexcept;
    Dictionary& operator=(Dictionary&& other) noexcept;
    ~Dictionary();

    size_t size() const { return fEntries.size(); }
    bool empty() const { return fEntries.empty(); }
    // The keys in ascending byte order.
    std::vector<std::string> GetKeys() const;
    // kNone for a missing key.
    ValueKind GetValueKind(const std::string& key) const;

    bool HasKey(const std::string& key) const;
    bool HasStringValue(const std::string& key) const;
    bool HasIntegerValue(const std::string& key) const;
    bool HasBooleanValue(const std::string& key) const;
    bool HasDictionaryValue(const std::string& key) const;
    // A real or an integer.
    bool HasFloatValue(const std::string& key) const;

    const std::string& GetStringValue(const std::string& key) const;
    int32_t GetIntegerValue(const std::string& key) const;
    bool GetBooleanValue(const std::string& key) const;
    // The real, or the integer as a real.
    double GetFloatValue(const std::string& key) const;
    // The stored container itself: changes through it change the stored value.
    Dictionary& GetDictionaryValue(const std::string& key);
    const Dictionary& GetDictionaryValue(const std::string& key) const;
    List& GetListValue(const std::string& key);
    const List& GetListValue(const std::string& key) const;

    // Each replaces any value the key held.
    void SetIntegerValue(const std::string& key, int32_t value);
    void SetFloatValue(const std::string& key, double value);
    void SetStringValue(const std::string& key, const std::string& value);
    void SetBooleanValue(const std::string& key, bool value);
    // Store an empty container under the key and answer the stored one.
    List& CreateListValue(const std::string& key);
    Dictionary& CreateDictionaryValue(const std::string& key);

    // "<<", then "/key value " per entry in key order, then ">>".
    void Write(std::ostream& out) const;

private:
    const StoredValue* Find(const std::string& key) const;
    std::map<std::string, StoredValue> fEntries;
};

class List {
public:
    List();
    List(const List& other);
    List& operator=(const List& other);
    List(List&& other) noexcept;
    List& operator=(List&& other) noexcept;
    ~List();

    size_t size() const { return fValues.size(); }
    bool empty() const { return fValues.empty(); }
    // kNone out of range.
    ValueKind GetValueKind(size_t index) const;

    // False, not an error, out of range.
    bool HasFloatValue(size_t index) const;
    const std::string& GetStringValue(size_t index) const;
    int32_t GetIntegerValue(size_t index) const;
    bool GetBooleanValue(size_t index) const;
    double GetFloatValue(size_t index) const;
    Dictionary& GetDictionaryValue(size_t index);
    const Dictionary& GetDictionaryValue(size_t index) const;
    List& GetListValue(size_t index);
    const List& GetListValue(size_t index) const;

    void AppendIntegerValue(int32_t value);
    void AppendFloatValue(double value);
    void AppendBooleanValue(bool value);
    void AppendStringValue(const std::string& value);
    // Append an empty container and answer the appended one.
    List& AppendListValue();
    Dictionary& AppendDictionaryValue();

    // "[", then "value " per value, then "]".
    void Write(std::ostream& out) const;

private:
    const std::any* At(size_t index) const;
    // Each value in a box of its own, so that what a caller holds of one
    // stays where it is while the list grows.
    std::vector<std::any> fValues;
};

std::ostream& operator<<(std::ostream& out, const Dictionary& dictionary);
std::ostream& operator<<(std::ostream& out, const List& list);

}  // namespace KvelDoc
