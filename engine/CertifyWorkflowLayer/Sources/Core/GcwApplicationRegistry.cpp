/*
 * Keeps descriptions of applications in one table that is built at first use, and hands out
 * pointers into it. Registration stores a private heap copy under the next number; lookups,
 * updates and removal then go by that number.
 */
#include "GcwApplicationRegistry.h"

#include <memory>

#include "GDict.h"

GString GcwApplicationInfo::GetDisplayText() const {
    GString text = name;
    text += GString(" ");
    text += longVersion.IsEmpty() ? version : longVersion;
    return text;
}

namespace {

// The descriptions live on the heap: the dictionary moves its values when it
// grows, and Find hands out pointers.
struct GcwApplicationTable {
    GDict<uint32_t, GcwApplicationInfo*> entries{7};
    int32_t largestGiven = 0;

    ~GcwApplicationTable() { RemoveAll(); }
    void RemoveAll() {
        // Deletes only the descriptions; the entries stay in place until the loop is done, so the
        // iteration remains valid.
        for (int32_t i = entries.FirstEntry(); i >= 0; i = entries.NextEntry(i)) delete entries.ValueAt(i);
        entries.RemoveAll();
        largestGiven = 0;
    }
};

GcwApplicationTable& Table() {
    static GcwApplicationTable table;
    return table;
}

}  // namespace

namespace GcwApplicationRegistry {

int32_t Register(const GcwApplicationInfo& info) {
    GcwApplicationTable& table = Table();
    // Counting from the largest number given, not from the entry count: after 1, 2 and 3 are given
    // and 3 is unregistered, the next is 4.
    const int32_t id = ++table.largestGiven;
    std::unique_ptr<GcwApplicationInfo> copy(new GcwApplicationInfo(info));
    GcwApplicationInfo* old = nullptr;
    if (table.entries.Get(static_cast<uint32_t>(id), old)) delete old;
    table.entries.Set(static_cast<uint32_t>(id), copy.release());
    return id;
}

bool Unregister(int32_t id) {
    GcwApplicationTable& table = Table();
    GcwApplicationInfo* info = nullptr;
    if (!table.entries.Get(static_cast<uint32_t>(id), info)) return false;
    // The entry goes before the object, so the table never holds a pointer to a deleted
    // description.
    table.entries.Remove(static_cast<uint32_t>(id));
    delete info;
    return true;
}

bool IsRegistered(int32_t id) { return Table().entries.Contains(static_cast<uint32_t>(id)); }

const GcwApplicationInfo* Find(int32_t id) {
    GcwApplicationInfo* info = nullptr;
    return Table().entries.Get(static_cast<uint32_t>(id), info) ? info : nullptr;
}

bool Update(int32_t id, const GcwApplicationInfo& info) {
    GcwApplicationInfo* stored = nullptr;
    if (!Table().entries.Get(static_cast<uint32_t>(id), stored)) return false;
    // Assigned in place, so pointers handed out by Find stay valid and show the new texts.
    stored->name = info.name;
    stored->product = info.product;
    stored->version = info.version;
    stored->longVersion = info.longVersion;
    return true;
}

void Clear() { Table().RemoveAll(); }

int32_t Count() { return Table().entries.Count(); }

}  // namespace GcwApplicationRegistry
