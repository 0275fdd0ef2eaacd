#pragma once
// Interned names (PDF dictionary keys and other atoms) reduced to an integer
// id. Ids are process-wide, handed out in order of first use from 0 and never
// reused; two names are equal exactly when their ids are.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GTable.h"

class GName {
public:
    // Interns the bytes. A name's first use copies them into the registry,
    // so the caller's buffer may go away afterwards; later uses only look
    // them up.
    explicit GName(const GBuffer& text);
    // Interns the NUL-terminated string, as above.
    explicit GName(const char* text);

    int32_t GetID() const { return fID; }
    // The name's bytes; the reference holds until the next new name is interned.
    const GBuffer& GetText() const { return GetNameTable()[fID]; }

    bool operator==(const GName& other) const { return fID == other.fID; }
    bool operator!=(const GName& other) const { return fID != other.fID; }

    // The texts of all names, indexed by id.
    static const GTable<GBuffer>& GetNameTable();
    // The GBuffer::Hash values of all names, indexed by id.
    static const GTable<uint32_t>& GetHashTable();

private:
    int32_t fID;
};

// Names key dictionaries by their id.
template <>
struct GDictTraits<GName> {
    static size_t Hash(const GName& key) { return static_cast<uint32_t>(key.GetID()); }
    static bool Equal(const GName& a, const GName& b) { return a == b; }
};
