#pragma once
// What the SQL collections, settings and groups share: selects whose fields
// are read as text and whose conditions compare with text values, names in
// UTF-8 through the store's buffers, and iterators by position in a name
// list that may grow while they walk it.
#include <string>
#include <utility>
#include <vector>

#include "DbaseAccess.h"
#include "SettingsModel.h"

namespace SettingsConfigurator {

struct SqlCondition {
    std::string field;
    std::string value;
    KvelDbaseLayer::ClauseCondition condition = KvelDbaseLayer::kEqual;
};

// The rows of the select, each field read as text.
std::vector<KvelDbaseLayer::CGenericRecord> SelectRows(KvelDbaseLayer::CDbaseAccess* access, const std::string& table,
                                                       const std::vector<std::string>& fields,
                                                       const std::vector<SqlCondition>& conditions);
// The C library's atoi.
int32_t NumberOf(const std::string& text);
// At most size - 1 bytes, cut before a character that does not fit whole.
std::string NameToUtf8(const uni16string& name, int32_t size = 1024);
// Empty for text that is not UTF-8 of one to three bytes a character, or
// that needs 1,024 units or more.
uni16string NameFromUtf8(const std::string& text);

// An iterator by index: `Derived` supplies
//   static size_t SizeOf(Owner& owner);
//   static Value ElementAt(Owner& owner, size_t index);
template <typename Base, typename Owner, typename Derived>
class IndexIteratorImpl : public Base {
public:
    using Value = typename Base::value_type;
    IndexIteratorImpl(const RefPtr<Owner>& owner, bool atStart)
        : owner(owner), position(atStart || !owner ? 0 : Derived::SizeOf(*owner)) {}
    Base* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    bool Equals(const Base& other) const override {
        const auto* same = dynamic_cast<const Derived*>(&other);
        return same != nullptr && same->owner.Get() == owner.Get() && same->position == position;
    }
    void Increment() override {
        if (owner && position < Derived::SizeOf(*owner)) ++position;
    }
    void Decrement() override {
        if (position > 0) --position;
    }
    Value Dereference() const override {
        if (!owner || position >= Derived::SizeOf(*owner)) return Value();
        return Derived::ElementAt(*owner, position);
    }

private:
    RefPtr<Owner> owner;
    size_t position;
};

}  // namespace SettingsConfigurator
