#pragma once
// The certificate types that clients of the certify workflow registered, by
// index from 0. An unregistered type leaves its slot empty, so the indices
// of the others never shift. For each type id the registry keeps the client
// that registered it and the identifier of the client's application. One
// process-wide registry, taking no locks (see the application registry).
#include <cstdint>

#include "GBuffer.h"

class GcwCertificateType;
class GcwClientInterface;

namespace GcwCertificateTypeRegistry {

// Asks the client for its type; unregisters a type registered before under
// the same type id; refuses a type of class kind 0 (-1); otherwise keeps the
// client (deleting it later when `takeOwnership`), appends a copy of the
// type and answers its index. A refused client is deleted when
// `takeOwnership`.
int32_t RegisterCertificateType(GcwClientInterface* client, bool takeOwnership, int32_t application);
// False for an index outside the table or an empty slot; otherwise deletes
// the type's client (when owned), empties the slot and answers true.
bool UnregisterCertificateType(int32_t index);
// The first non-empty slot whose type id equals `typeId`; -1 when none.
int32_t FindCertificateTypeIndex(const GBuffer& typeId);
const GcwCertificateType* FindCertificateType(const GBuffer& typeId);
// Null outside the table and for an empty slot.
const GcwCertificateType* GetCertificateType(int32_t index);
// The number of slots, empty ones included.
int32_t GetCertificateTypeCount();
GcwClientInterface* GetCertificateTypeClass(const GBuffer& typeId);
// -1 when the type id is not registered.
int32_t GetCertificateTypeApplication(const GBuffer& typeId);
// Deletes every type and every owned client.
void ClearCertificateTypes();

}  // namespace GcwCertificateTypeRegistry
