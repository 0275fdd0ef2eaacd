#pragma once
// What a certificate asks of the manager of its certified document: the
// document, the ordered session list and the version-2 history. The
// session manager provides it.
#include <cstdint>

#include "GcwSessionHost.h"

class GcwSession;

namespace VP2 {
class Root;
}  // namespace VP2

class GcwCertifiedDocumentContext : public GcwSessionHost {
public:
    virtual int32_t GetSessionCount() const = 0;
    // Null outside 0 to GetSessionCount() - 1.
    virtual GcwSession* GetSessionAt(int32_t index) const = 0;
    // Null while the document has no version-2 history.
    virtual VP2::Root* GetVP2Root() const = 0;
};
