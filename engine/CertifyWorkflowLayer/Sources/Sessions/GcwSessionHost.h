#pragma once
// What a session asks of the session manager of its document: the
// certified document, the stored session records, and the verification of
// the stored history, which runs once per rebuild of the session list.
#include <cstdint>

#include "GADoc.h"
#include "GAObject.h"

class GcwSessionHost {
public:
    virtual ~GcwSessionHost() = default;

    virtual GADoc GetCertifiedDocument() const = 0;
    // Element `index` of the history's "Sessions", or the null object.
    virtual GAObject GetSessionRecord(int32_t index) = 0;
    // Verifies the history unless that was done since the list was rebuilt.
    virtual void VerifyHistoryOnce() = 0;
};
