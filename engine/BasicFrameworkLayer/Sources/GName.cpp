#include "GName.h"

namespace {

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

    GDict<GBuffer, int32_t> ids;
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
