#pragma once
// The settings store as every caller sees it: a configurator holding a tree
// of collections; in each collection named settings with a default flag, an
// inherit flag and imported collections; in each setting a tree of groups
// with typed items. Both back ends implement these classes; the searches
// over defaults, imports and parents are written here once for both.
//
// Collection names are 16-bit strings; setting names 8-bit; group and item
// names 8-bit UTF-8 when passed in and 16-bit when handed out. Names compare
// exactly unless an operation says otherwise. Everything runs on one thread:
// the reference counts are plain integers.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "RefObject.h"
#include "Uni16String.h"

namespace SettingsConfigurator {

using KvelSys::Core::uni16string;

template <typename T>
using RefPtr = KvelSys::RefPointer<T>;

// Item type codes and their stored tags ("Unknown" to "Binary").
enum ItemType : int32_t {
    kItemUnknown = 0,
    kItemGroup = 1,
    kItemText = 2,
    kItemUnicode = 3,
    kItemUInt32 = 4,
    kItemFloat = 5,
    kItemBool = 6,
    kItemBinary = 7,
};
// The tag of a code ("Unknown" for codes out of range), and the code of a
// tag (-1 for a text that is no tag).
const char* ItemTypeTag(int32_t code);
int32_t ItemTypeOfTag(const std::string& tag);

class Collection;
class Setting;
class Group;

// One iteration family: an implementation class that a handle owns. The
// element past the end is a null reference or an empty string.
template <typename Value, typename Family>
class IteratorImplOf {
public:
    using value_type = Value;
    IteratorImplOf() = default;
    IteratorImplOf(const IteratorImplOf&) = default;
    IteratorImplOf& operator=(const IteratorImplOf&) = delete;
    virtual ~IteratorImplOf() = default;
    // Same class, same owner, same position; the caller owns it.
    virtual IteratorImplOf* Clone() const = 0;
    virtual bool Equals(const IteratorImplOf& other) const = 0;
    virtual bool NotEquals(const IteratorImplOf& other) const { return !Equals(other); }
    virtual void Increment() = 0;
    virtual void Decrement() = 0;
    virtual Value Dereference() const = 0;
};

struct CollectionFamily;
struct ImportCollectionFamily;
struct SettingsInCollectionFamily;
struct ImportCollectionInSettingFamily;
struct GroupFamily;

using CollectionIteratorImpl = IteratorImplOf<RefPtr<Collection>, CollectionFamily>;
using ImportCollectionIteratorImpl = IteratorImplOf<uni16string, ImportCollectionFamily>;
using SettingsInCollectionIteratorImpl = IteratorImplOf<RefPtr<Setting>, SettingsInCollectionFamily>;
using ImportCollectionInSettingIteratorImpl = IteratorImplOf<uni16string, ImportCollectionInSettingFamily>;
using GroupIteratorImpl = IteratorImplOf<RefPtr<Group>, GroupFamily>;

// Holds exactly one implementation (or none) and owns it; a copy holds a
// clone. Used as a forward iterator over [begin, end).
template <typename Impl>
class IteratorHandle {
public:
    using value_type = typename Impl::value_type;

    explicit IteratorHandle(Impl* impl = nullptr) : fImpl(impl) {}
    IteratorHandle(const IteratorHandle& other) : fImpl(other.fImpl ? other.fImpl->Clone() : nullptr) {}
    IteratorHandle& operator=(const IteratorHandle& other) {
        if (this != &other) fImpl.reset(other.fImpl ? other.fImpl->Clone() : nullptr);
        return *this;
    }
    IteratorHandle(IteratorHandle&&) noexcept = default;
    IteratorHandle& operator=(IteratorHandle&&) noexcept = default;
    ~IteratorHandle() = default;

    bool operator==(const IteratorHandle& other) const {
        if (!fImpl || !other.fImpl) return fImpl == other.fImpl;
        return fImpl->Equals(*other.fImpl);
    }
    bool operator!=(const IteratorHandle& other) const {
        if (!fImpl || !other.fImpl) return fImpl != other.fImpl;
        return fImpl->NotEquals(*other.fImpl);
    }
    IteratorHandle& operator++() {
        if (fImpl) fImpl->Increment();
        return *this;
    }
    IteratorHandle& operator--() {
        if (fImpl) fImpl->Decrement();
        return *this;
    }
    value_type operator*() const { return fImpl ? fImpl->Dereference() : value_type(); }
    const Impl* GetImpl() const { return fImpl.get(); }

private:
    std::unique_ptr<Impl> fImpl;
};

using CollectionIterator = IteratorHandle<CollectionIteratorImpl>;
using ImportCollectionIterator = IteratorHandle<ImportCollectionIteratorImpl>;
using SettingsInCollectionIterator = IteratorHandle<SettingsInCollectionIteratorImpl>;
using ImportCollectionInSettingIterator = IteratorHandle<ImportCollectionInSettingIteratorImpl>;
using GroupIterator = IteratorHandle<GroupIteratorImpl>;

// The implementation that most back ends need: a position in a container
// that its owner keeps. `Derived` supplies
//   static const Container& ContainerOf(Owner& owner);
//   static Value ElementAt(Owner& owner, typename Container::const_iterator position);
// An implementation without an owner stands at the end of an empty container.
template <typename Base, typename Owner, typename Container, typename Derived>
class ContainerIteratorImpl : public Base {
public:
    using Position = typename Container::const_iterator;
    using Value = typename Base::value_type;

    ContainerIteratorImpl(const RefPtr<Owner>& owner, bool atStart) : owner(owner) {
        const Container& items = Items();
        position = atStart ? items.begin() : items.end();
    }

    Base* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    bool Equals(const Base& other) const override {
        if (typeid(other) != typeid(*this)) return false;
        const auto& same = static_cast<const ContainerIteratorImpl&>(other);
        return same.owner == owner && same.position == position;
    }
    void Increment() override {
        if (position != Items().end()) ++position;
    }
    void Decrement() override {
        if (position != Items().begin()) --position;
    }
    Value Dereference() const override {
        if (!owner || position == Items().end()) return Value();
        return Derived::ElementAt(*owner, position);
    }

protected:
    const Container& Items() const {
        static const Container kEmpty;
        return owner ? Derived::ContainerOf(*owner) : kEmpty;
    }

    RefPtr<Owner> owner;
    Position position;
};

class Configurator;

// A search over a collection, the collections its setting and it import, and
// its parents (Collection::Search). Not copyable; one search per visitor.
class SearchVisitor {
public:
    explicit SearchVisitor(const std::string& settingName);
    SearchVisitor(const SearchVisitor&) = delete;
    SearchVisitor& operator=(const SearchVisitor&) = delete;
    // Each setting named `settingName` that the search reaches; false stops it.
    virtual bool VisitSetting(RefPtr<Setting> setting);
    // Each collection reached through an import, before it is searched.
    virtual bool VisitCollection(RefPtr<Collection> collection);
    virtual ~SearchVisitor();

    // False, changing nothing, when a collection of that name was searched.
    bool AddVisited(RefPtr<Collection> collection);

    std::vector<uni16string> visitedCollections;
    std::string settingName;
};

class Configurator {
public:
    Configurator() = default;
    Configurator(const Configurator&) = delete;
    Configurator& operator=(const Configurator&) = delete;
    virtual ~Configurator();
    // The state of every object made so far brought back to the store's.
    virtual bool Reload() = 0;
    // The pending changes of every object made so far written.
    virtual bool Save() = 0;
    // Made on first use and kept.
    virtual RefPtr<Collection> GetRootCollection() = 0;
    virtual bool SetShared(bool on);
    virtual bool Synchronize();
    virtual void BeginBatch();
    virtual void EndBatch();

    bool shared = false;
};

class Collection : public KvelSys::RefObject {
public:
    Collection() = default;
    ~Collection() override;
    virtual uni16string GetName() = 0;
    virtual void Rename(const uni16string& newName) = 0;
    virtual RefPtr<Collection> GetParent() = 0;
    virtual RefPtr<Collection> GetCollection(const uni16string& name) = 0;
    // Null for the reserved default name (any letter case), else the back
    // end's DoCreateCollection.
    virtual RefPtr<Collection> CreateCollection(const uni16string& name);
    virtual void DeleteCollection(const uni16string& name) = 0;
    virtual std::vector<uni16string> GetCollectionNames() = 0;
    virtual CollectionIterator CollectionsBegin() const = 0;
    virtual CollectionIterator CollectionsBegin() = 0;
    virtual CollectionIterator CollectionsEnd() const = 0;
    virtual CollectionIterator CollectionsEnd() = 0;
    virtual void AddImport(const uni16string& name) = 0;
    virtual void RemoveImport(const uni16string& name) = 0;
    virtual ImportCollectionIterator ImportsBegin() const = 0;
    virtual ImportCollectionIterator ImportsBegin() = 0;
    virtual ImportCollectionIterator ImportsEnd() const = 0;
    virtual ImportCollectionIterator ImportsEnd() = 0;
    virtual RefPtr<Setting> GetSetting(const std::string& name) = 0;
    virtual RefPtr<Setting> CreateSetting(const std::string& name) = 0;
    virtual void DeleteSetting(const std::string& name) = 0;
    virtual SettingsInCollectionIterator SettingsBegin() const = 0;
    virtual SettingsInCollectionIterator SettingsBegin() = 0;
    virtual SettingsInCollectionIterator SettingsEnd() const = 0;
    virtual SettingsInCollectionIterator SettingsEnd() = 0;
    virtual RefPtr<Collection> DoCreateCollection(const uni16string& name) = 0;

    // The first default setting of the name in a pre-order walk of the subtree.
    RefPtr<Setting> FindDefaultSetting(const std::string& name);
    RefPtr<Collection> FindCollectionInSubtree(const uni16string& name);
    // FindCollectionInSubtree from the top of the tree.
    RefPtr<Collection> FindCollection(const uni16string& name);
    // Only a name in the import list resolves.
    RefPtr<Collection> ResolveImport(const uni16string& name);
    // False once the visitor stopped the search.
    bool Search(SearchVisitor& visitor);
    // The top of the tree: GetParent followed until it gives null.
    RefPtr<Collection> GetTopCollection();

    // Not owned; set by the back end.
    Configurator* configurator = nullptr;

private:
    // Resolves and searches each imported name in turn (the imports of a
    // setting or of this collection).
    template <typename Resolver>
    bool SearchImports(const std::vector<uni16string>& names, Resolver resolve, SearchVisitor& visitor);
};

class Setting : public KvelSys::RefObject {
public:
    Setting() = default;
    ~Setting() override;
    virtual void Rename(const std::string& newName) = 0;
    virtual std::string GetName() = 0;
    virtual RefPtr<Collection> GetCollection() = 0;
    virtual RefPtr<Group> GetRootGroup() = 0;
    virtual void AddImport(const uni16string& name) = 0;
    virtual void RemoveImport(const uni16string& name) = 0;
    virtual ImportCollectionInSettingIterator ImportsBegin() const = 0;
    virtual ImportCollectionInSettingIterator ImportsBegin() = 0;
    virtual ImportCollectionInSettingIterator ImportsEnd() const = 0;
    virtual ImportCollectionInSettingIterator ImportsEnd() = 0;
    virtual bool DoesInherit() = 0;
    virtual void SetInherit(bool inherit) = 0;
    virtual bool IsDefault() = 0;
    virtual bool SetDefault(bool isDefault) = 0;

    RefPtr<Collection> ResolveImport(const uni16string& name);
};

class Group : public KvelSys::RefObject {
public:
    Group() = default;
    ~Group() override;
    virtual ItemType GetItemType(const std::string& name) = 0;
    virtual RefPtr<Group> GetGroup(const std::string& name) = 0;
    virtual RefPtr<Group> CreateGroup(const std::string& name) = 0;
    virtual bool DeleteGroup(const std::string& name) = 0;
    virtual bool DeleteItem(const std::string& name) = 0;
    virtual std::vector<uni16string> GetGroupNames() = 0;
    virtual GroupIterator GroupsBegin() const = 0;
    virtual GroupIterator GroupsBegin() = 0;
    virtual GroupIterator GroupsEnd() const = 0;
    virtual GroupIterator GroupsEnd() = 0;
    virtual uni16string GetName() = 0;
    virtual void Rename(const uni16string& newName) = 0;
    virtual RefPtr<Group> FindSettingGroup(const std::string& name, RefPtr<Setting> setting) = 0;
    virtual std::vector<uni16string> GetItemNames() = 0;
    virtual bool SetText(const std::string& name, const std::string& value) = 0;
    virtual std::string GetText(const std::string& name) = 0;
    virtual bool SetUnicode(const std::string& name, const uni16string& value) = 0;
    virtual uni16string GetUnicode(const std::string& name) = 0;
    virtual bool SetUInt32(const std::string& name, uint32_t value) = 0;
    virtual uint32_t GetUInt32(const std::string& name) = 0;
    virtual bool SetFloat(const std::string& name, double value) = 0;
    virtual double GetFloat(const std::string& name) = 0;
    virtual bool SetBool(const std::string& name, bool value) = 0;
    virtual bool GetBool(const std::string& name) = 0;
    virtual bool SetBinary(const std::string& name, const std::string& value) = 0;
    virtual std::string GetBinary(const std::string& name) = 0;

    // The name in UTF-8, at most 1,023 bytes (cut before the first
    // character that does not fit).
    RefPtr<Group> GetGroup(const uni16string& name);
};

// The inherited lookup of FindSettingGroup beyond the setting's own root
// group: when the setting inherits, the nearest ancestor collection with a
// setting of its name answers (through that setting's root group).
RefPtr<Group> FindInheritedSettingGroup(const std::string& name, RefPtr<Setting> setting);

// The localized text of "stgs/misc/DEFAULT" in "SettingsConfiguratorLib";
// "Default" when no table holds it.
uni16string GetDefaultCollectionName();

// The registry of configurators, which owns them. Registering another
// configurator (or null) under a key deletes the one held there.
void RegisterConfigurator(const std::string& key, Configurator* configurator);
// Reloads the configurator before handing it out; null when none.
Configurator* GetConfigurator(const std::string& key);

// Group and item names compared without regard to case (C toupper of each
// byte as a signed char): -1, 0 or 1.
int32_t CompareNoCase(const std::string& a, const std::string& b);
void ToLower(std::string& s);

// The text in UTF-8 through a buffer of `bufferSize` bytes: cut before the
// first character that does not fit.
std::string Utf8Cut(const uni16string& text, int32_t bufferSize);
// The 16-bit text of UTF-8 bytes, empty for an invalid sequence.
uni16string Utf8ToUni16(const std::string& text);
// Equal ignoring letter case (CompareUni16 with flag 1).
bool EqualNoCase(const uni16string& a, const uni16string& b);

}  // namespace SettingsConfigurator
