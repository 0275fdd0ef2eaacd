#include "GName.h"

namespace {

// Names that differ in their last characters alone ("G1" to "G99999") have
// text hashes close together: in the registry's table, probed linearly,
// they pile up, and finding one took tens of steps, each hashing the text
// it passed. The table places names by the text hash mixed; the hash a
// name keeps (which orders dictionaries) stays the text hash.
struct GNameRegistryTraits {
    static size_t Hash(const GBuffer& key) {
        uint32_t h = key.Hash();
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        h ^= h >> 16;
        return h;
    }
    static bool Equal(const GBuffer& a, const GBuffer& b) { return a == b; }
};

struct GNameRegistry {
    GNameRegistry() : ids(7) {}

    int32_t Intern(const GBuffer& text) {
        int32_t id;
        if (ids.Get(text, id)) return id;
        // A new name keeps bytes of its own: the caller's bytes may go away
        // while the name lives on. Only a name's first use pays for the copy.
        GBuffer copy;
        if (!text.IsOwned()) copy.Assign(text.Data(), text.Length());
        const GBuffer& own = text.IsOwned() ? text : copy;
        // The tables and the dictionary stay in step even when memory runs out.
        id = texts.Count();
        texts.Append(own);
        try {
            hashes.Append(own.Hash());
            ids.Set(own, id);
        } catch (...) {
            if (hashes.Count() > id) hashes.RemoveAt(id);
            texts.RemoveAt(id);
            throw;
        }
        return id;
    }

    GDict<GBuffer, int32_t, GNameRegistryTraits> ids;
    GTable<GBuffer> texts;
    GTable<uint32_t> hashes;
};

// Made on first use, exactly once; it lives until the process exits.
GNameRegistry& TheNameRegistry() {
    static GNameRegistry registry;
    return registry;
}

}  // namespace

GName::GName(const GBuffer& text) : fID(TheNameRegistry().Intern(text)) {}

GName::GName(const char* text) {
    GBuffer reference;
    reference.AttachCString(text);
    fID = TheNameRegistry().Intern(reference);
}

const GTable<GBuffer>& GName::GetNameTable() { return TheNameRegistry().texts; }

const GTable<uint32_t>& GName::GetHashTable() { return TheNameRegistry().hashes; }
