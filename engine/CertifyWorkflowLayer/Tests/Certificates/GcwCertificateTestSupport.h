#pragma once
// Helpers of the certificate tests: a workflow that answers the status of
// the certificates a test names (and refuses the others, as the workflow
// does for an id no certificate tool knows), a manager's stand-in over one
// document and a version-2 history kept in its private data, and sessions
// of the list by kind.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GOLexerTestSupport.h"
#include "GcwCertificateIDException.h"
#include "GcwCertifiedDocumentContext.h"
#include "GcwHistorySession.h"
#include "GcwPrivateDataReaderWriter.h"
#include "GcwSession.h"
#include "GcwStrings.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GflFlavorData.h"
#include "VP2HistoryXMP.h"
#include "VP2Root.h"

namespace gcwtest {

inline std::string Bytes(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}
inline GBuffer Buffer(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }

class StatusWorkflow : public GcwtCertifyWorkflowCoreImp {
public:
    struct Facts {
        int32_t sessionState = 1;
        bool invalidated = false;
        int32_t state = 0;
    };

    void GetCertificateStatus(const GADoc&, const GBuffer& id, int32_t& sessionState, bool& invalidated,
                              int32_t& state) override {
        asked.push_back(Bytes(id));
        const auto found = known.find(Bytes(id));
        if (found == known.end()) throw GcwCertificateIDException(id);
        sessionState = found->second.sessionState;
        invalidated = found->second.invalidated;
        state = found->second.state;
    }

    std::map<std::string, Facts> known;
    std::vector<std::string> asked;
};

// A session of the list answering to one kind.
class KindSession : public GcwSessionComposite {
public:
    KindSession(const GName& kind, GcwSessionCertify1* format1, GcwSessionCertify2* format2)
        : GcwSessionComposite(format1, format2), fKind(kind) {}
    int32_t GetState() override { return 1; }
    bool HasPrivateDict() override { return false; }
    bool GetPrivateFileID(int32_t, GString&) override { return false; }
    bool IsKindOf(const GName& kind) override { return kind == fKind; }

private:
    GName fKind;
};

class TestContext : public GcwCertifiedDocumentContext {
public:
    explicit TestContext(const GADoc& doc)
        : fDoc(doc), fRoot(std::unique_ptr<VP2::PrivateDataReaderWriter>(new GcwPrivateDataReaderWriter(doc))) {}

    GADoc GetCertifiedDocument() const override { return fDoc; }
    GAObject GetSessionRecord(int32_t) override { return GAObject(); }
    void VerifyHistoryOnce() override {}
    int32_t GetSessionCount() const override { return static_cast<int32_t>(sessions.size()); }
    GcwSession* GetSessionAt(int32_t index) const override {
        return index >= 0 && index < GetSessionCount() ? sessions[static_cast<size_t>(index)] : nullptr;
    }
    VP2::Root* GetVP2Root() const override { return const_cast<VP2::Root*>(&fRoot); }

    VP2::Root& Root() { return fRoot; }
    std::vector<GcwSession*> sessions;

private:
    GADoc fDoc;
    VP2::Root fRoot;
};

// The workflow, its texts and the version-2 toolkit around each test.
class CertificateTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                       "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
        GcwRegisterStrings();
        VP2::Toolkit::Start();
        fWorkflow = new StatusWorkflow();
        SetCertifyWorkflow(fWorkflow);
    }
    void TearDown() override {
        SetCertifyWorkflow(nullptr);
        VP2::Toolkit::Stop();
        GflFlavorData::SetFlavorData(nullptr);
        LexerTest::TearDown();
    }

    StatusWorkflow* fWorkflow = nullptr;
};

}  // namespace gcwtest
