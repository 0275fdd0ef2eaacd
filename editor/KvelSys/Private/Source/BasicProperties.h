#pragma once
// A store of values keyed by integers, for objects that carry extra facts
// their subclasses define (which keys mean what belongs to those classes).
#include <map>
#include <string>

#include "Uni16String.h"

namespace KvelProp {

// The base of one typed property value.
class StorageBase {
public:
    virtual bool IsSameType(const StorageBase& other) const = 0;
    virtual StorageBase* Clone() const = 0;
    virtual ~StorageBase() = default;
};

// The base of every property set.
class PropertiesBase {
public:
    virtual ~PropertiesBase() = default;
};

template <typename Key>
class BasicProperties : public PropertiesBase {
public:
    BasicProperties() = default;
    BasicProperties(const BasicProperties&) = default;
    BasicProperties& operator=(const BasicProperties&) = default;
    ~BasicProperties() override = default;

    void SetProperty(Key key, const KvelSys::Core::uni16string& value) { fValues[key] = value; }
    // False, `value` untouched, when the key has no value.
    bool GetProperty(Key key, KvelSys::Core::uni16string& value) const {
        const auto found = fValues.find(key);
        if (found == fValues.end()) return false;
        value = found->second;
        return true;
    }
    bool HasProperty(Key key) const { return fValues.count(key) != 0; }
    void RemoveProperty(Key key) { fValues.erase(key); }
    std::size_t PropertyCount() const { return fValues.size(); }

private:
    std::map<Key, KvelSys::Core::uni16string> fValues;
};

}  // namespace KvelProp
