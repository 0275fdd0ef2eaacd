#include "GName.h"

namespace {

struct GNameRegistry {
    GNameRegistry() : ids(7) {}

    int32_t Intern(const GBuffer& text) {
        int32_t id;
        if (ids.Get(text, id)) return id;
        // The tables and the dictionary stay in step even when memory runs out.
        id = texts.Count();
        texts.Append(text);
        try {
            hashes.Append(text.Hash());
            ids.Set(text, id);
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
