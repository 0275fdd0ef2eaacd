#pragma once
// A store of typed values under keys, for objects that carry extra facts
// their subclasses or other modules define (which keys mean what belongs to
// those). Each value is owned by the store and clones itself, so a copied
// store shares nothing with its source.
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "Uni16String.h"

namespace KvelProp {

// The base of one typed property value.
class StorageBase {
public:
    virtual bool IsSameType(const StorageBase& other) const = 0;
    virtual StorageBase* Clone() const = 0;
    virtual ~StorageBase() = default;
};

// One value of type T.
template <typename T>
class Value : public StorageBase {
public:
    Value() : fValue() {}
    explicit Value(const T& value) : fValue(value) {}

    bool IsSameType(const StorageBase& other) const override { return dynamic_cast<const Value*>(&other) != nullptr; }
    StorageBase* Clone() const override { return new Value(*this); }

    T& Get() { return fValue; }
    const T& Get() const { return fValue; }

private:
    T fValue;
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
    BasicProperties(const BasicProperties& other) { CopyFrom(other); }
    BasicProperties& operator=(const BasicProperties& other) {
        if (this != &other) {
            BasicProperties copy(other);
            fValues.swap(copy.fValues);
        }
        return *this;
    }
    ~BasicProperties() override = default;

    // Assigns in place when the key holds a T, else stores a new value
    // (replacing one of another type).
    template <typename T>
    void Set(const Key& key, const T& value) {
        auto found = fValues.find(key);
        if (found != fValues.end()) {
            if (auto* same = dynamic_cast<Value<T>*>(found->second.get())) {
                same->Get() = value;
                return;
            }
            found->second.reset(new Value<T>(value));
            return;
        }
        fValues.emplace(key, std::unique_ptr<StorageBase>(new Value<T>(value)));
    }

    // The stored T, a default T inserted first when the key has no value;
    // std::bad_cast when the key holds a value of another type.
    template <typename T>
    T& Get(const Key& key) {
        auto found = fValues.find(key);
        if (found == fValues.end())
            found = fValues.emplace(key, std::unique_ptr<StorageBase>(new Value<T>())).first;
        return dynamic_cast<Value<T>&>(*found->second).Get();
    }

    // Null when the key has no T.
    template <typename T>
    const T* Find(const Key& key) const {
        const auto found = fValues.find(key);
        if (found == fValues.end()) return nullptr;
        const auto* value = dynamic_cast<const Value<T>*>(found->second.get());
        return value ? &value->Get() : nullptr;
    }

    bool Has(const Key& key) const { return fValues.count(key) != 0; }
    template <typename T>
    bool Has(const Key& key) const {
        return Find<T>(key) != nullptr;
    }

    // Inserts false when the key has no value.
    bool GetBool(const Key& key) { return Get<bool>(key); }
    void SetBool(const Key& key, bool value) { Set<bool>(key, value); }

    // The 16-bit text forms of Set and Find.
    void SetProperty(const Key& key, const KvelSys::Core::uni16string& value) { Set(key, value); }
    // False, `value` untouched, when the key has no text.
    bool GetProperty(const Key& key, KvelSys::Core::uni16string& value) const {
        const auto* found = Find<KvelSys::Core::uni16string>(key);
        if (!found) return false;
        value = *found;
        return true;
    }
    bool HasProperty(const Key& key) const { return Has(key); }
    void RemoveProperty(const Key& key) { fValues.erase(key); }
    std::size_t PropertyCount() const { return fValues.size(); }

private:
    void CopyFrom(const BasicProperties& other) {
        for (const auto& entry : other.fValues)
            fValues.emplace_hint(fValues.end(), entry.first, std::unique_ptr<StorageBase>(entry.second->Clone()));
    }

    std::map<Key, std::unique_ptr<StorageBase>> fValues;
};

}  // namespace KvelProp
