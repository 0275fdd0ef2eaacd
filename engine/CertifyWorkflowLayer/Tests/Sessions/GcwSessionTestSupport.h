#pragma once
// Helpers of the session tests: a session manager's stand-in over one
// certified document, which counts the history verifications it runs.
#include <cstdint>
#include <functional>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwSessionHost.h"

namespace gcwtest {

class TestHost : public GcwSessionHost {
public:
    explicit TestHost(const GADoc& doc = GADoc()) : fDoc(doc) {}

    GADoc GetCertifiedDocument() const override { return fDoc; }
    GAObject GetSessionRecord(int32_t index) override {
        GADict history;
        GAArray sessions;
        if (!GcwHistoryFormat1::FindHistory(fDoc, history) ||
            !GcwHistoryValues::GetArray(history, GcwHistoryKeys::kSessions, sessions))
            return GAObject();
        return GcwHistoryValues::Get(sessions, index);
    }
    void VerifyHistoryOnce() override {
        if (fVerified) return;
        fVerified = true;
        ++fVerifications;
        if (fOnVerify) fOnVerify();
    }
    // A new session list: the next request verifies again.
    void Rebuild() { fVerified = false; }

    void SetDocument(const GADoc& doc) { fDoc = doc; }
    int32_t Verifications() const { return fVerifications; }
    void OnVerify(std::function<void()> action) { fOnVerify = std::move(action); }

private:
    GADoc fDoc;
    bool fVerified = false;
    int32_t fVerifications = 0;
    std::function<void()> fOnVerify;
};

}  // namespace gcwtest
