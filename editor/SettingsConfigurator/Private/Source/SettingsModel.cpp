/*
 * Implements the searches over collections, settings and groups purely through the abstract
 * methods of the model, and adds the process-wide configurator registry and the text helpers.
 * Collection::Search goes from a collection to the imports of its setting, then to its own
 * imports, then to its parent; the one SearchVisitor passed along collects the names already
 * searched and can stop the whole chain by answering false. Lookups that find nothing give a null
 * reference. Import names are resolved from the top of the tree, so they can reach any branch.
 */
#include "SettingsModel.h"

#include <cctype>
#include <map>

#include "Localization.h"
#include "Uni16Conversions.h"

namespace SettingsConfigurator {

namespace {

// Indexed by ItemType code, so the order must follow the enum: index 4 is "UInt32", as kItemUInt32
// is 4. The texts are the stored tags, so changing one would make data saved with it
// unrecognizable.
const char* const kItemTypeTags[] = {"Unknown", "Group", "Text", "Unicode", "UInt32", "Float", "Bool", "Binary"};

std::map<std::string, Configurator*>& Registry() {
    // Never destroyed: configurators still registered at the end of the
    // process are not deleted.
    static auto* registry = new std::map<std::string, Configurator*>();
    return *registry;
}

// Copies the names before anything is searched. The iterators may stand in the owner's live
// container, and a visitor called during the search could change that list.
template <typename Iterator>
std::vector<uni16string> NamesIn(Iterator begin, Iterator end) {
    std::vector<uni16string> names;
    for (; begin != end; ++begin) names.push_back(*begin);
    return names;
}

}  // namespace

const char* ItemTypeTag(int32_t code) {
    return code >= kItemUnknown && code <= kItemBinary ? kItemTypeTags[code] : kItemTypeTags[kItemUnknown];
}

// The match is exact: "UInt32" gives 4 but "uint32" gives -1. The -1 keeps a foreign text apart
// from the real tag "Unknown", which is 0.
int32_t ItemTypeOfTag(const std::string& tag) {
    for (int32_t code = kItemUnknown; code <= kItemBinary; ++code)
        if (tag == kItemTypeTags[code]) return code;
    return -1;
}

// SearchVisitor

SearchVisitor::SearchVisitor(const std::string& name) : settingName(name) {}

SearchVisitor::~SearchVisitor() = default;

bool SearchVisitor::VisitSetting(RefPtr<Setting>) { return true; }

bool SearchVisitor::VisitCollection(RefPtr<Collection>) { return true; }

// Collections are told apart by exact name, not by object, so two of the same name in different
// branches count as one and only the first reached is searched.
bool SearchVisitor::AddVisited(RefPtr<Collection> collection) {
    const uni16string name = collection->GetName();
    for (const uni16string& visited : visitedCollections)
        if (visited == name) return false;
    visitedCollections.push_back(name);
    return true;
}

// Configurator

Configurator::~Configurator() = default;

// The result is the new state, not success: switching sharing off answers false.
bool Configurator::SetShared(bool on) {
    shared = on;
    return on;
}

bool Configurator::Synchronize() { return Save(); }

void Configurator::BeginBatch() {}

void Configurator::EndBatch() {}

// Collection

Collection::~Collection() = default;

RefPtr<Collection> Collection::CreateCollection(const uni16string& name) {
    // The reserved name is the localized one, so what is refused depends on the language; with the
    // fallback text, "default" and "DEFAULT" are both refused.
    if (EqualNoCase(name, GetDefaultCollectionName())) return RefPtr<Collection>();
    return DoCreateCollection(name);
}

RefPtr<Collection> Collection::GetTopCollection() {
    RefPtr<Collection> top(this);
    for (RefPtr<Collection> parent = top->GetParent(); parent; parent = top->GetParent()) top = parent;
    return top;
}

RefPtr<Setting> Collection::FindDefaultSetting(const std::string& name) {
    RefPtr<Setting> own = GetSetting(name);
    // A setting of the name without the default flag does not end the walk; the children are still
    // searched.
    if (own && own->IsDefault()) return own;
    for (CollectionIterator child = CollectionsBegin(), end = CollectionsEnd(); child != end; ++child) {
        RefPtr<Collection> collection = *child;
        if (!collection) continue;
        RefPtr<Setting> found = collection->FindDefaultSetting(name);
        if (found) return found;
    }
    return RefPtr<Setting>();
}

RefPtr<Collection> Collection::FindCollectionInSubtree(const uni16string& name) {
    if (GetName() == name) return RefPtr<Collection>(this);
    // Direct children are asked before any branch is entered. With children A and X, where A holds
    // another X, the direct X is found, not the one below A.
    RefPtr<Collection> direct = GetCollection(name);
    if (direct) return direct;
    for (CollectionIterator child = CollectionsBegin(), end = CollectionsEnd(); child != end; ++child) {
        RefPtr<Collection> collection = *child;
        if (!collection) continue;
        RefPtr<Collection> found = collection->FindCollectionInSubtree(name);
        if (found) return found;
    }
    return RefPtr<Collection>();
}

RefPtr<Collection> Collection::FindCollection(const uni16string& name) {
    return GetTopCollection()->FindCollectionInSubtree(name);
}

RefPtr<Collection> Collection::ResolveImport(const uni16string& name) {
    for (ImportCollectionIterator import = ImportsBegin(), end = ImportsEnd(); import != end; ++import)
        if (*import == name) return FindCollection(name);
    return RefPtr<Collection>();
}

template <typename Resolver>
bool Collection::SearchImports(const std::vector<uni16string>& names, Resolver resolve, SearchVisitor& visitor) {
    for (const uni16string& name : names) {
        RefPtr<Collection> imported = resolve(name);
        // A name that resolves to nothing is skipped and does not fail the search. VisitCollection
        // runs before the visited check in Search, so a visitor can be told of one collection
        // several times although it is searched once.
        if (!imported) continue;
        if (!visitor.VisitCollection(imported)) return false;
        if (!imported->Search(visitor)) return false;
    }
    return true;
}

bool Collection::Search(SearchVisitor& visitor) {
    RefPtr<Collection> self(this);
    // Ends cycles: if A imports B and B imports A, the second arrival at A returns true, which
    // means carry on, not stop.
    if (!visitor.AddVisited(self)) return true;
    RefPtr<Setting> setting = GetSetting(visitor.settingName);
    if (setting) {
        if (!visitor.VisitSetting(setting)) return false;
        const std::vector<uni16string> names = NamesIn(setting->ImportsBegin(), setting->ImportsEnd());
        if (!SearchImports(names, [&](const uni16string& name) { return setting->ResolveImport(name); }, visitor))
            return false;
    }
    const std::vector<uni16string> names = NamesIn(ImportsBegin(), ImportsEnd());
    if (!SearchImports(names, [&](const uni16string& name) { return ResolveImport(name); }, visitor)) return false;
    // Only an existing setting with its inherit flag off blocks the parents; a collection without
    // the setting passes the search upward. The imports above are searched in either case.
    if (!setting || setting->DoesInherit()) {
        RefPtr<Collection> parent = GetParent();
        RefPtr<Collection> top = configurator ? configurator->GetRootCollection() : RefPtr<Collection>();
        // The upward walk stops short of the configurator's root collection: in root, A, B, a
        // search begun in B goes on to A and ends there. Without a configurator, top is null and
        // the root is searched too.
        if (parent && parent != top) return parent->Search(visitor);
    }
    return true;
}

// Setting

Setting::~Setting() = default;

RefPtr<Collection> Setting::ResolveImport(const uni16string& name) {
    for (ImportCollectionInSettingIterator import = ImportsBegin(), end = ImportsEnd(); import != end; ++import) {
        if (*import != name) continue;
        RefPtr<Collection> collection = GetCollection();
        return collection ? collection->FindCollection(name) : RefPtr<Collection>();
    }
    return RefPtr<Collection>();
}

// Group

Group::~Group() = default;

RefPtr<Group> Group::GetGroup(const uni16string& name) { return GetGroup(Utf8Cut(name, 1024)); }

RefPtr<Group> FindInheritedSettingGroup(const std::string& name, RefPtr<Setting> setting) {
    if (!setting || !setting->DoesInherit()) return RefPtr<Group>();
    RefPtr<Collection> collection = setting->GetCollection();
    const std::string settingName = setting->GetName();
    // Unlike Collection::Search, this walk includes the root collection.
    for (RefPtr<Collection> ancestor = collection ? collection->GetParent() : RefPtr<Collection>(); ancestor;
         ancestor = ancestor->GetParent()) {
        RefPtr<Setting> same = ancestor->GetSetting(settingName);
        if (!same) continue;
        RefPtr<Group> root = same->GetRootGroup();
        // The nearest setting of the name decides, even when its answer is null; this loop tries
        // no further ancestor. Passing that setting along makes its own inherit flag count in the
        // next lookup.
        return root ? root->FindSettingGroup(name, same) : RefPtr<Group>();
    }
    return RefPtr<Group>();
}

// Free functions

uni16string GetDefaultCollectionName() {
    static const char kKey[] = "stgs/misc/DEFAULT";
    const uni16string text = KvelSys::Localization::GetLocalizedString(kKey, "SettingsConfiguratorLib", "");
    // The lookup answers the key itself when no table holds it.
    if (text.empty() || text == AnsiStringToUni16(kKey)) return u"Default";
    return text;
}

void RegisterConfigurator(const std::string& key, Configurator* configurator) {
    auto& registry = Registry();
    auto entry = registry.find(key);
    if (entry != registry.end()) {
        // Registering the same object again must change nothing; going on would delete it and then
        // store the dead pointer.
        if (entry->second == configurator) return;
        Configurator* old = entry->second;
        // The entry goes before the object is deleted, so the registry never holds a pointer to a
        // destroyed configurator. Pointers handed out earlier by GetConfigurator become invalid
        // here.
        registry.erase(entry);
        delete old;
    }
    if (configurator != nullptr) registry[key] = configurator;
}

Configurator* GetConfigurator(const std::string& key) {
    auto& registry = Registry();
    auto entry = registry.find(key);
    if (entry == registry.end() || entry->second == nullptr) return nullptr;
    // The result of Reload is not looked at: the configurator is handed out even when reloading
    // answers false.
    entry->second->Reload();
    return entry->second;
}

int32_t CompareNoCase(const std::string& a, const std::string& b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        // The byte as a signed char value, as the C library is given it;
        // negative values other than EOF are passed as their unsigned byte.
        const int ua = std::toupper(static_cast<unsigned char>(a[i]));
        const int ub = std::toupper(static_cast<unsigned char>(b[i]));
        // Bytes from 0x80 up count as negative and sort before ASCII: in the C locale, 0xC3 is -61
        // and comes before 'A', which is 65.
        if (ua != ub) return static_cast<signed char>(ua) < static_cast<signed char>(ub) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // With an equal common part the shorter text comes first: "ab" against "ABC" gives -1.
    return a.size() < b.size() ? -1 : 1;
}

void ToLower(std::string& s) {
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string Utf8Cut(const uni16string& text, int32_t bufferSize) {
    // The size includes the terminating zero, so 2048 leaves room for 2047 bytes, and it must be
    // at least 1 for the string below to find its end.
    std::vector<char> buffer(static_cast<size_t>(bufferSize), '\0');
    ::Uni16ToUtf8(text.c_str(), buffer.data(), bufferSize);
    return std::string(buffer.data());
}

uni16string Utf8ToUni16(const std::string& text) {
    uni16string out;
    KvelSys::Core::Utf8ToUni16String(text, out);
    return out;
}

bool EqualNoCase(const uni16string& a, const uni16string& b) {
    return KvelSys::Core::CompareUni16(a.c_str(), b.c_str(), 1) == 0;
}

}  // namespace SettingsConfigurator
