/*
 * Keeps a document's inks as two independent stores behind one pointer: an ordered list of entries
 * and a map of definitions by name. Adding an entry creates no definition, and setting a
 * definition lists no ink. Copies are deep, so no two objects share state. Equality and Merge
 * match entries by exact spelling, the map ignores case, and Find goes through the process-wide
 * separation manager.
 */
#include "SeparationInfo.h"

#include <map>
#include <utility>

namespace KvelDoc {

struct SeparationInfo::Impl {
    std::map<KvelSys::Core::uni16string, Definition, KvelColor::CaseInsensitiveLess> fDefinitions;
    Order fOrder;
};

SeparationInfo::SeparationInfo() : fImpl(std::make_unique<Impl>()) {}

// No move constructor is declared, so moving from an object copies it too and fImpl is never left
// null; the other members rely on that.
SeparationInfo::SeparationInfo(const SeparationInfo& other) : fImpl(std::make_unique<Impl>(*other.fImpl)) {}

SeparationInfo& SeparationInfo::operator=(const SeparationInfo& other) {
    if (this != &other) {
        auto copy = std::make_unique<Impl>(*other.fImpl);
        fImpl = std::move(copy);
    }
    return *this;
}

SeparationInfo::~SeparationInfo() = default;

bool SeparationInfo::operator==(const SeparationInfo& other) const {
    if (this == &other) return true;
    const Order& a = fImpl->fOrder;
    const Order& b = other.fImpl->fOrder;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].fName != b[i].fName) return false;
    return true;
}

bool SeparationInfo::GetDefinition(const KvelSys::Core::uni16string& name, KvelSys::Core::uni16string& storedName,
                                   KvelColor::Representation& representation, InkType& inkType) const {
    auto found = fImpl->fDefinitions.find(name);
    if (found == fImpl->fDefinitions.end()) return false;
    storedName = found->first;
    representation = found->second.fRepresentation;
    inkType = found->second.fInkType;
    return true;
}

void SeparationInfo::SetDefinition(const KvelSys::Core::uni16string& name,
                                   const KvelColor::Representation& representation, InkType inkType) {
    Definition& definition = fImpl->fDefinitions[name];
    definition.fRepresentation = representation;
    definition.fInkType = inkType;
}

SeparationInfo::iterator SeparationInfo::Begin() { return fImpl->fOrder.begin(); }
SeparationInfo::iterator SeparationInfo::End() { return fImpl->fOrder.end(); }
SeparationInfo::const_iterator SeparationInfo::Begin() const { return fImpl->fOrder.begin(); }
SeparationInfo::const_iterator SeparationInfo::End() const { return fImpl->fOrder.end(); }
size_t SeparationInfo::GetCount() const { return fImpl->fOrder.size(); }

void SeparationInfo::Append(const Entry& entry) { fImpl->fOrder.push_back(entry); }

SeparationInfo::iterator SeparationInfo::Insert(const_iterator position, const Entry& entry) {
    return fImpl->fOrder.insert(position, entry);
}

SeparationInfo::const_iterator SeparationInfo::Find(const KvelSys::Core::uni16string& name) const {
    const KvelColor::SeparationManager& manager = KvelColor::SeparationManager::Instance();
    // The comparison is with the registered spelling, not the entry's: an entry "gold" is found as
    // "Gold" when the manager holds "Gold".
    for (auto entry = fImpl->fOrder.cbegin(); entry != fImpl->fOrder.cend(); ++entry) {
        auto registered = manager.Find(entry->fName);
        if (registered != manager.end() && registered->second->GetName() == name) return entry;
    }
    return fImpl->fOrder.cend();
}

SeparationInfo SeparationInfo::Merge(const SeparationInfo& current, const SeparationInfo& incoming) {
    SeparationInfo result(current);
    if (&current == &incoming || current == incoming || incoming.fImpl->fOrder.empty()) return result;
    Order& order = result.fImpl->fOrder;
    // New names wait here until a name already in the order comes up. With current A B C and
    // incoming A X C Y, X waits until C is met and goes in before it, Y is still waiting at the
    // end, and the result is A B X C Y.
    Order pending;
    for (const Entry& entry : incoming.fImpl->fOrder) {
        auto found = std::find_if(order.begin(), order.end(),
                                  [&entry](const Entry& known) { return known.fName == entry.fName; });
        if (found == order.end()) {
            pending.push_back(entry);
        } else if (!pending.empty()) {
            // The insertion invalidates `found`, which is why the search starts afresh for each
            // incoming entry.
            order.insert(found, pending.begin(), pending.end());
            pending.clear();
        }
    }
    order.insert(order.end(), pending.begin(), pending.end());
    return result;
}

}  // namespace KvelDoc
