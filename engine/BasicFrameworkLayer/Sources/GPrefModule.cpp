/*
 * Keeps a module's table of text settings with its roll-back snapshot and modified flag, and the
 * process-wide list through which callers reach modules by id. Set, Remove and RemoveGroup raise
 * the flag, which a subclass's Save can test and clear. The typed readers go through GetString,
 * where IsShared decides whether the shared module or Lookup answers; the typed writers go through
 * SetString, which ends in Set on one module. Registration order decides which module wins a
 * lookup.
 */
#include "GPrefModule.h"

#include <exception>

#include "GASCIIEncoding.h"
#include "GEncoding.h"
#include "GException.h"
#include "GOutStream.h"
#include "GText2BinStream.h"

namespace {

// The module may be null, since Register does not refuse it; code that walks the registry has to
// test for that. An owned module is destroyed when its entry is replaced, unregistered or shut
// down.
struct RegistryEntry {
    int32_t id;
    GPrefModule* module;
    bool owned;
};

// Made on first use and never destroyed, so that modules registered or
// removed by late static destructors still find it.
GTable<RegistryEntry>& ModuleRegistry() {
    static GTable<RegistryEntry>* registry = new GTable<RegistryEntry>();
    return *registry;
}

// Register keeps one entry per id, so the first match is the only one. The index holds only until
// an entry is removed.
int32_t IndexOf(int32_t id) {
    GTable<RegistryEntry>& registry = ModuleRegistry();
    for (int32_t i = 0; i < registry.Count(); ++i) {
        if (registry[i].id == id) return i;
    }
    return -1;
}

// Never destroyed, because Get hands out references to it that static destructors may still use.
const GString& EmptyText() {
    static const GString* empty = new GString();
    return *empty;
}

const GBuffer& SharingGroup() {
    static const GBuffer* name = new GBuffer("PrefSharing");
    return *name;
}

GString PrefASCII(const GBuffer& bytes) { return GString(bytes, GASCIIEncoding::Instance()); }

}  // namespace

GPrefModule::GPrefModule(const GEncoding* encoding)
    : fTransactionDepth(0),
      fKeepChanges(false),
      fSnapshot(nullptr),
      fModified(false),
      fSnapshotModified(false),
      fGroups(new GPrefTable()),
      fEncoding(const_cast<GEncoding*>(encoding)) {
    // The module holds its own reference, given back by the destructor or by SetEncoding.
    if (fEncoding) fEncoding->AddRef();
}

GPrefModule::~GPrefModule() {
    delete fSnapshot;
    delete fGroups;
    if (fEncoding) fEncoding->Release();
}

// The result refers to the stored text, so copy it if the table may change while it is in use. An
// absent key and a stored empty text look alike here; Has tells them apart.
const GString& GPrefModule::Get(const GBuffer& group, const GBuffer& key) const {
    const GPrefGroup* keys = fGroups->Lookup(group);
    if (!keys) return EmptyText();
    const GString* value = keys->Lookup(key);
    return value ? *value : EmptyText();
}

// Raises the flag even when the new text equals the old one.
void GPrefModule::Set(const GBuffer& group, const GBuffer& key, const GString& value) {
    fModified = true;
    GPrefGroup* keys = fGroups->Lookup(group);
    // The pointer must be to the group inside the table, not to the temporary, or the key stored
    // next would be lost.
    if (!keys) keys = &fGroups->Set(group, GPrefGroup());
    keys->Set(key, value);
}

bool GPrefModule::Has(const GBuffer& group, const GBuffer& key) const {
    const GPrefGroup* keys = fGroups->Lookup(group);
    return keys && keys->Contains(key);
}

void GPrefModule::Flush() { Save(); }

void GPrefModule::Revert() { Load(); }

void GPrefModule::BeginTransaction() {
    if (fTransactionDepth == 0) {
        // Copied before any other member changes, so a failed copy leaves the module as it was,
        // with no transaction begun. Nested begins only raise the depth and share this one
        // snapshot.
        GPrefTable* snapshot = new GPrefTable(*fGroups);
        delete fSnapshot;
        fSnapshot = snapshot;
        fSnapshotModified = fModified;
        fKeepChanges = false;
    }
    ++fTransactionDepth;
}

bool GPrefModule::IsModified() const { return fModified; }

void GPrefModule::SetModified(bool modified) { fModified = modified; }

void GPrefModule::EndTransaction(bool keep) {
    // Without a matching begin there is no snapshot to return to.
    if (fTransactionDepth <= 0) return;
    // One vote to keep is enough, at whatever level. Begin, Begin, EndTransaction(true),
    // EndTransaction(false) takes the depth through 1, 2, 1, 0; the flag is true from the first
    // end on, so the last end keeps the changes of both levels.
    fKeepChanges = fKeepChanges || keep;
    if (--fTransactionDepth > 0) return;
    if (!fKeepChanges) {
        // Swaps the contents, not the pointers, so a reference obtained from Groups still names
        // the module's table. The snapshot then holds the rejected changes and is deleted below.
        fGroups->Swap(*fSnapshot);
        fModified = fSnapshotModified;
    }
    delete fSnapshot;
    fSnapshot = nullptr;
}

void GPrefModule::SetPermanent(const GBuffer& group, const GBuffer& key, const GString& value) {
    Set(group, key, value);
    // The value goes into the snapshot too, with its group made there if needed, so a roll-back
    // brings in a table that already has it. The snapshot's flag is raised as well; otherwise the
    // roll-back could mark the module unmodified and Save would skip the value.
    if (fTransactionDepth > 0 && fSnapshot) {
        GPrefGroup* keys = fSnapshot->Lookup(group);
        if (!keys) keys = &fSnapshot->Set(group, GPrefGroup());
        keys->Set(key, value);
        fSnapshotModified = true;
    }
}

void GPrefModule::RemoveGroup(const GBuffer& group) {
    fModified = true;
    fGroups->Remove(group);
}

void GPrefModule::SetEncoding(const GEncoding* encoding) {
    GEncoding* next = const_cast<GEncoding*>(encoding);
    // The new reference is taken before the old one is released, because both may be the same
    // object and this module may hold its last reference.
    if (next) next->AddRef();
    if (fEncoding) fEncoding->Release();
    fEncoding = next;
}

void GPrefModule::GetGroupNames(GTable<GBuffer>& names) const {
    // A negative index ends the walk over a table.
    for (int32_t i = fGroups->FirstEntry(); i >= 0; i = fGroups->NextEntry(i)) names.Append(fGroups->KeyAt(i));
}

bool GPrefModule::GetGroup(const GBuffer& group, GPrefGroup& out) const {
    out.RemoveAll();
    const GPrefGroup* keys = fGroups->Lookup(group);
    if (!keys) return false;
    for (int32_t i = keys->FirstEntry(); i >= 0; i = keys->NextEntry(i)) out.Set(keys->KeyAt(i), keys->ValueAt(i));
    return true;
}

void GPrefModule::GetKeys(const GBuffer& group, GTable<GBuffer>& keys) const {
    const GPrefGroup* found = fGroups->Lookup(group);
    if (!found) return;
    for (int32_t i = found->FirstEntry(); i >= 0; i = found->NextEntry(i)) keys.Append(found->KeyAt(i));
}

void GPrefModule::Remove(const GBuffer& group, const GBuffer& key) {
    fModified = true;
    GPrefGroup* keys = fGroups->Lookup(group);
    if (keys) keys->Remove(key);
}

// Merges rather than replaces: keys found only in this module stay, and keys in both take the
// other's text. Values pass through the virtual Set, so an override sees each one and the flag is
// raised. An empty group in the other module is not created here.
void GPrefModule::CopyFrom(const GPrefModule& other) {
    if (&other == this) return;
    const GPrefTable& groups = *other.fGroups;
    for (int32_t g = groups.FirstEntry(); g >= 0; g = groups.NextEntry(g)) {
        const GPrefGroup& keys = groups.ValueAt(g);
        for (int32_t k = keys.FirstEntry(); k >= 0; k = keys.NextEntry(k)) {
            Set(groups.KeyAt(g), keys.KeyAt(k), keys.ValueAt(k));
        }
    }
}

// For a group G with key k and text v the lines are #BEGINPREFS, an empty line, G, #BEGINDICT, k
// and v parted by a space, #ENDDICT, an empty line and #ENDPREFS, where G, k and v are quoted.
// Group names and keys are taken as ASCII bytes; values are strings already.
void GPrefModule::WriteTo(GOutStream& out) const {
    GText2BinStream text(out, fEncoding);
    text.WriteCString("#BEGINPREFS");
    text.WriteLineEnd();
    for (int32_t g = fGroups->FirstEntry(); g >= 0; g = fGroups->NextEntry(g)) {
        const GPrefGroup& keys = fGroups->ValueAt(g);
        // A group emptied by Remove is therefore gone once the text is written and read back.
        if (keys.Count() == 0) continue;
        text.WriteLineEnd();
        text.WriteQuotedString(PrefASCII(fGroups->KeyAt(g)));
        text.WriteLineEnd();
        text.WriteCString("#BEGINDICT");
        text.WriteLineEnd();
        for (int32_t k = keys.FirstEntry(); k >= 0; k = keys.NextEntry(k)) {
            text.WriteQuotedString(PrefASCII(keys.KeyAt(k)));
            text.WriteCString(" ");
            text.WriteQuotedString(keys.ValueAt(k));
            text.WriteLineEnd();
        }
        text.WriteCString("#ENDDICT");
        text.WriteLineEnd();
    }
    text.WriteLineEnd();
    text.WriteCString("#ENDPREFS");
    text.WriteLineEnd();
}

// ---------------------------------------------------------------------------
// The registry

void GPrefModule::Register(int32_t id, GPrefModule* module, bool owned) {
    GTable<RegistryEntry>& registry = ModuleRegistry();
    const int32_t index = IndexOf(id);
    if (index < 0) {
        registry.Append(RegistryEntry{id, module, owned});
        return;
    }
    RegistryEntry& entry = registry[index];
    // Registering the same module again only updates its ownership; destroying it here would leave
    // the entry pointing at a dead object.
    GPrefModule* old = entry.owned && entry.module != module ? entry.module : nullptr;
    entry.module = module;
    entry.owned = owned;
    // Destroyed last, when the entry already names the new module, so a destructor that looks up
    // the id does not find the dying one.
    delete old;
}

void GPrefModule::Unregister(int32_t id) {
    GTable<RegistryEntry>& registry = ModuleRegistry();
    const int32_t index = IndexOf(id);
    if (index < 0) return;
    // Copied because the entry is removed before its module is destroyed; the destructor then
    // finds no entry for it.
    const RegistryEntry entry = registry[index];
    registry.RemoveAt(index);
    if (entry.owned) delete entry.module;
}

GPrefModule* GPrefModule::GetModule(int32_t id) {
    const int32_t index = IndexOf(id);
    return index < 0 ? nullptr : ModuleRegistry()[index].module;
}

bool GPrefModule::HasValue(int32_t id, const GBuffer& group, const GBuffer& key) {
    GPrefModule* module = GetModule(id);
    return module && module->Has(group, key);
}

// Returns a copy, which unlike the result of Get stays valid when the module changes or goes away.
GString GPrefModule::GetValue(int32_t id, const GBuffer& group, const GBuffer& key) {
    GPrefModule* module = GetModule(id);
    return module ? module->Get(group, key) : GString();
}

void GPrefModule::RemoveValue(int32_t id, const GBuffer& group, const GBuffer& key) {
    if (GPrefModule* module = GetModule(id)) module->Remove(group, key);
}

GString GPrefModule::Lookup(const GBuffer& group, const GBuffer& key) {
    GTable<RegistryEntry>& registry = ModuleRegistry();
    for (int32_t i = 0; i < registry.Count(); ++i) {
        const RegistryEntry& entry = registry[i];
        if (entry.id == kSharedModule || !entry.module) continue;
        // Presence decides, not content: a key stored with an empty text ends the search, and
        // later modules are not asked.
        if (entry.module->Has(group, key)) return entry.module->Get(group, key);
    }
    return GString();
}

bool GPrefModule::HasAnywhere(const GBuffer& group, const GBuffer& key) {
    GTable<RegistryEntry>& registry = ModuleRegistry();
    for (int32_t i = 0; i < registry.Count(); ++i) {
        if (registry[i].module && registry[i].module->Has(group, key)) return true;
    }
    return false;
}

// The marks are read through Lookup, so one stored in the shared module itself has no effect. If
// "PrefSharing" maps "Fonts" to "true", GetString for group "Fonts" asks module -2 alone and gives
// the empty text when the key is absent there, even if the user's module has it.
bool GPrefModule::IsShared(const GBuffer& group) {
    if (group == SharingGroup()) return false;
    return Lookup(SharingGroup(), group) == GString("true");
}

// ---------------------------------------------------------------------------
// Typed access

GString GPrefModule::GetString(const GBuffer& group, const GBuffer& key) {
    return IsShared(group) ? GetValue(kSharedModule, group, key) : Lookup(group, key);
}

void GPrefModule::GetString(const GBuffer& group, const GBuffer& key, GString& out) { out = GetString(group, key); }

int32_t GPrefModule::GetInt(const GBuffer& group, const GBuffer& key) { return GetString(group, key).ToInt(); }

bool GPrefModule::GetBool(const GBuffer& group, const GBuffer& key) {
    return GetString(group, key) == GString("true");
}

void GPrefModule::SetString(int32_t id, const GBuffer& group, const GBuffer& key, const GString& value) {
    // Only the user's id is redirected; a write under id 4 goes to module 4 even for a shared
    // group.
    if (id == kUserModule && IsShared(group)) id = kSharedModule;
    if (GPrefModule* module = GetModule(id)) module->Set(group, key, value);
}

void GPrefModule::SetString(int32_t id, const GBuffer& group, const GBuffer& key, const char* value) {
    SetString(id, group, key, GString(value));
}

void GPrefModule::SetString(int32_t id, const GBuffer& group, const GBuffer& key, const GBuffer& value) {
    SetString(id, group, key, PrefASCII(value));
}

void GPrefModule::SetBool(int32_t id, const GBuffer& group, const GBuffer& key, bool value) {
    SetString(id, group, key, GString(value ? "true" : "false"));
}

void GPrefModule::SetInt(int32_t id, const GBuffer& group, const GBuffer& key, int32_t value) {
    SetString(id, group, key, GString(value));
}

void GPrefModule::SetIfAbsent(int32_t id, const GBuffer& group, const GBuffer& key, const GString& value) {
    if (HasValue(id, group, key)) return;
    SetString(id, group, key, value);
}

void GPrefModule::ShutDown() {
    GTable<RegistryEntry>& registry = ModuleRegistry();
    std::exception_ptr failure;
    // A module's Flush could register or remove modules: walk by index and
    // read the count afresh.
    for (int32_t i = 0; i < registry.Count(); ++i) {
        if (!registry[i].module) continue;
        try {
            registry[i].module->Flush();
        } catch (const GException&) {
            // Later failures are dropped, so that the walk goes on and the first one is reported.
            if (!failure) failure = std::current_exception();
        }
    }
    // The registry is emptied before the modules are destroyed, so a destructor that looks up or
    // unregisters a module finds no entry and cannot cause a second delete.
    GTable<RegistryEntry> entries(registry);
    registry.RemoveAll();
    for (int32_t i = 0; i < entries.Count(); ++i) {
        if (entries[i].owned) delete entries[i].module;
    }
    if (failure) std::rethrow_exception(failure);
}
