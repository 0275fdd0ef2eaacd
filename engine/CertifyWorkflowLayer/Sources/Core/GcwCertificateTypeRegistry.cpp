/*
 * Holds certificate types in a table of slots, with two dictionaries keyed by type id for the
 * client and the application behind each type. Registering asks the client to describe its type,
 * retires an earlier registration of the same id and appends a new slot. Lookups by id search the
 * slots or go straight to a dictionary, and all of them share one set of tables built at first
 * use.
 */
#include "GcwCertificateTypeRegistry.h"

#include <memory>

#include "GDict.h"
#include "GTable.h"
#include "GcwCertificateType.h"
#include "GcwClientInterface.h"

namespace {

// The flag records whether the registry must delete the client when the entry goes.
struct GcwTypeClient {
    GcwClientInterface* client;
    bool owned;
};

struct GcwTypeTables {
    GTable<GcwCertificateType*> types;  // owned; null for an empty slot
    GDict<GBuffer, GcwTypeClient> clients{7};
    GDict<GBuffer, int32_t> applications{7};

    ~GcwTypeTables() { Clear(); }

    void Clear() {
        for (int32_t i = 0; i < types.Count(); ++i) delete types[i];
        types.RemoveAll();
        for (int32_t i = clients.FirstEntry(); i >= 0; i = clients.NextEntry(i)) {
            if (clients.ValueAt(i).owned) delete clients.ValueAt(i).client;
        }
        clients.RemoveAll();
        applications.RemoveAll();
    }

    // Empties the slot and forgets its client; the client is deleted when
    // owned, unless it is `keep` (a client registering its type again).
    void Unregister(int32_t index, const GcwClientInterface* keep) {
        // Holds the type until the end of the method, because its id is still needed as the key
        // for both dictionaries. The slot must not be empty.
        std::unique_ptr<GcwCertificateType> type(types[index]);
        types[index] = nullptr;
        GcwTypeClient entry{nullptr, false};
        if (clients.Get(type->GetTypeID(), entry)) {
            clients.Remove(type->GetTypeID());
            if (entry.owned && entry.client != keep) delete entry.client;
        }
        applications.Remove(type->GetTypeID());
    }
};

GcwTypeTables& Tables() {
    static GcwTypeTables tables;
    return tables;
}

}  // namespace

namespace GcwCertificateTypeRegistry {

int32_t RegisterCertificateType(GcwClientInterface* client, bool takeOwnership, int32_t application) {
    if (!client) return -1;
    // Deletes an owned client on the refusal path below; it stays null when the caller keeps
    // ownership.
    std::unique_ptr<GcwClientInterface> owned(takeOwnership ? client : nullptr);
    GcwCertificateType type;
    client->DescribeType(type);
    GcwTypeTables& tables = Tables();
    const int32_t earlier = FindCertificateTypeIndex(type.GetTypeID());
    // Happens before the class kind is checked, so a refused type still ends the earlier
    // registration of its id. Passing the client as the one to keep stops it from being deleted
    // while it registers again.
    if (earlier >= 0) tables.Unregister(earlier, client);
    if (type.GetClassKind() == 0) return -1;
    // A type registered again gets a new index: with slots 0 to 2 in use, registering the type of
    // slot 1 again empties that slot and answers 3.
    const int32_t index = tables.types.Count();
    tables.types.Append(new GcwCertificateType(type));
    tables.clients.Set(type.GetTypeID(), GcwTypeClient{client, takeOwnership});
    // From here the clients table is responsible for an owned client.
    owned.release();
    tables.applications.Set(type.GetTypeID(), application);
    return index;
}

bool UnregisterCertificateType(int32_t index) {
    if (!GetCertificateType(index)) return false;
    Tables().Unregister(index, nullptr);
    return true;
}

int32_t FindCertificateTypeIndex(const GBuffer& typeId) {
    const GTable<GcwCertificateType*>& types = Tables().types;
    for (int32_t i = 0; i < types.Count(); ++i) {
        // Empty slots are null and must be skipped before the id is read.
        if (types[i] && types[i]->GetTypeID() == typeId) return i;
    }
    return -1;
}

const GcwCertificateType* FindCertificateType(const GBuffer& typeId) {
    // An unknown id gives index -1, which GetCertificateType turns into null.
    return GetCertificateType(FindCertificateTypeIndex(typeId));
}

const GcwCertificateType* GetCertificateType(int32_t index) {
    const GTable<GcwCertificateType*>& types = Tables().types;
    if (index < 0 || index >= types.Count()) return nullptr;
    return types[index];
}

int32_t GetCertificateTypeCount() { return Tables().types.Count(); }

GcwClientInterface* GetCertificateTypeClass(const GBuffer& typeId) {
    GcwTypeClient entry{nullptr, false};
    return Tables().clients.Get(typeId, entry) ? entry.client : nullptr;
}

int32_t GetCertificateTypeApplication(const GBuffer& typeId) {
    int32_t application = -1;
    return Tables().applications.Get(typeId, application) ? application : -1;
}

// The slots go too, so indices given out earlier become meaningless and the next registration
// starts at 0.
void ClearCertificateTypes() { Tables().Clear(); }

}  // namespace GcwCertificateTypeRegistry
