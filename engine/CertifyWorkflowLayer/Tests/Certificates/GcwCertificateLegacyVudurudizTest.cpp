// The preflight statement of a format-1 session as a certificate: its
// statement by the profile in effect, states read from and written to the
// record's document state, and the record's streams as properties.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "GADict.h"
#include "GcwActiveSessionCertify1.h"
#include "GcwCertificateLegacyVudurudiz.h"
#include "GcwCertificateTestSupport.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwSessionTestSupport.h"
#include "GcwTestSupport.h"
#include "GMemoryInStream.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "OvTestSupport.h"

namespace gcwcertificatelegacytest {

namespace K = GcwHistoryKeys;
namespace V = GcwHistoryValues;
using gcwtest::Bytes;
using gcwtest::U8;
typedef GcwCertificateLegacyVudurudiz Legacy;

std::string RecordName(GcwActiveSessionCertify1& part, const char* key) {
    GADict record;
    part.GetRecordDict(record);
    GBuffer name;
    return V::GetName(record, key, name) ? Bytes(name) : std::string("<none>");
}

class GcwCertificateLegacyVudurudizTest : public gcwtest::CertificateTest {
protected:
    // The bytes of a profile file of that name.
    std::string ProfileBytes(const char* name) {
        // The inner block ends the life of the profile file object before its bytes are read back.
        // Another call writes to the same path.
        const std::string path = fScratch.File("profile.qvp");
        {
            GmProfileFile file(GPathName(path.c_str()), true);
            EXPECT_TRUE(file.GetProfile());
            file.GetProfile()->SetName(GString(name));
            EXPECT_TRUE(file.WriteToFile());
        }
        return ovtest::ReadFileBytes(path);
    }
    ovtest::ScratchDir fScratch;
};

TEST_F(GcwCertificateLegacyVudurudizTest, WithoutAProfileTheStatementSaysSoAndNothingIsHeld) {
    gcwtest::TestHost host(fDoc);
    GcwActiveSessionCertify1 part(&host, nullptr);
    // The order of the three calls matters: unforced there is nothing, forcing makes the
    // certificate, and from then on the unforced call returns that same object.
    EXPECT_EQ(part.GetLegacyVudurudizCertificate(false), nullptr);
    Legacy* c = part.GetLegacyVudurudizCertificate(true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(part.GetLegacyVudurudizCertificate(false), c);
    GString text;
    c->GetStatementDescription(text);
    EXPECT_EQ(U8(text), "Conforms to Vudurudiz Profile (no Vudurudiz Profile set)");
    c->GetDataDescription(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(c->HasProperty(Legacy::ProfileName()));
    EXPECT_TRUE(c->GetID().IsEmpty());
    EXPECT_EQ(Bytes(c->GetType().GetTypeID()), "com.palvenne.vudurudiz");
    EXPECT_EQ(Bytes(c->GetType().GetTypeVersion()), "1.0");
    EXPECT_EQ(U8(c->GetType().GetTypeDescription()), "Palvenne Vudurudiz Certificate v1.0");
    EXPECT_EQ(c->GetType().GetClassKind(), 2);
    // No sign-off database: no bytes, kind 3, not held; unknown names kind 0.
    GBuffer bytes("x");
    int32_t kind = 0;
    c->GetProperty(Legacy::SignOffDatabaseName(), bytes, kind);
    EXPECT_TRUE(bytes.IsEmpty());
    EXPECT_EQ(kind, 3);
    EXPECT_FALSE(c->HasProperty(Legacy::SignOffDatabaseName()));
    c->GetProperty(GName("Other"), bytes, kind);
    // An unknown name sets the kind to 0 here, unlike GcwCertificateInSession, which leaves the
    // caller's kind as it was.
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(c->HasProperty(GName("Other")));
    EXPECT_FALSE(c->IsInvalidated());
    GDate start;
    EXPECT_TRUE(c->GetTime(start));
}

TEST_F(GcwCertificateLegacyVudurudizTest, StatesAreTheRecordsDocumentState) {
    gcwtest::TestHost host(fDoc);
    GcwActiveSessionCertify1 part(&host, nullptr);
    Legacy* c = part.GetLegacyVudurudizCertificate(true);
    // The record has fewer states than the certificate, so setting is not reversible throughout:
    // warnings, 2, become document state 3 and read back as success, 3. Errors, 1, become 2 and
    // read back as 1. Information, 4, and the unlisted 9 fall to 1, which reads as 0.
    const struct {
        int32_t set;
        int32_t docState;
        int32_t read;
        const char* text;
    } cases[] = {{3, 3, 3, "Vudurudized successfully"}, {2, 3, 3, "Vudurudized successfully"},
                 {1, 2, 1, "Vudurudized with errors"},   {0, 1, 0, "Not preflighted"},
                 {4, 1, 0, "Not preflighted"},           {9, 1, 0, "Not preflighted"}};
    for (const auto& k : cases) {
        c->SetState(k.set);
        EXPECT_EQ(part.GetDocState(), k.docState) << k.set;
        EXPECT_EQ(c->GetState(), k.read) << k.set;
        GString text;
        c->GetStateDescription(text);
        EXPECT_EQ(U8(text), k.text) << k.set;
    }
    // Document state 3 set on the record reads as success.
    part.SetDocState(3);
    EXPECT_EQ(c->GetState(), 3);
}

TEST_F(GcwCertificateLegacyVudurudizTest, PropertiesAreTheRecordsStreamsAndDroppingDeletesThem) {
    gcwtest::TestHost host(fDoc);
    GcwActiveSessionCertify1 part(&host, nullptr);
    const std::string profile = ProfileBytes("Certified Print");
    std::unique_ptr<GInStream> data(
        new GMemoryInStream(new GBuffer(profile.data(), static_cast<int32_t>(profile.size()))));
    // The stream is handed over to the part. The profile now in effect is what lets the unforced
    // call below return a certificate.
    ASSERT_TRUE(part.SetProfile(std::move(data)));
    Legacy* c = part.GetLegacyVudurudizCertificate(false);
    ASSERT_NE(c, nullptr);
    GString text;
    c->GetStatementDescription(text);
    EXPECT_EQ(U8(text), "Conforms to Vudurudiz Profile Certified Print");
    c->GetDataDescription(text);
    EXPECT_EQ(U8(text), "Certified Print");
    // Nobody set this property on the certificate; it is held because the record has the profile's
    // stream.
    EXPECT_TRUE(c->HasProperty(Legacy::ProfileName()));

    // The kinds 1 and 2 passed here have no effect on the form: the data become streams of the
    // record, and the report reads back with kind 3.
    c->SetProperty(Legacy::ReportDatabase2Name(), GBuffer("report two"), 1);
    c->SetProperty(Legacy::SignOffDatabaseName(), GBuffer("sign-offs"), 2);
    EXPECT_TRUE(c->HasProperty(Legacy::ReportDatabase2Name()));
    EXPECT_FALSE(c->HasProperty(Legacy::ReportDatabase1Name()));
    EXPECT_TRUE(c->HasProperty(Legacy::SignOffDatabaseName()));
    GBuffer bytes;
    int32_t kind = 0;
    c->GetProperty(Legacy::ReportDatabase2Name(), bytes, kind);
    EXPECT_EQ(Bytes(bytes), "report two");
    EXPECT_EQ(kind, 3);
    c->GetProperty(Legacy::ProfileName(), bytes, kind);
    EXPECT_NE(Bytes(bytes).find("Certified Print"), std::string::npos);

    fDoc.SetModified(false);
    // A state other than the initial one is set first, so that document state 1 after the drop
    // shows a reset.
    c->SetState(3);
    // Dropping marks the streams the statement held with the name "Deleted" and does not remove
    // their keys, so a key that never had a stream remains distinguishable from a dropped one.
    part.DropLegacyVudurudizCertificate();
    EXPECT_TRUE(fDoc.IsModified());
    EXPECT_EQ(part.GetDocState(), 1);
    for (const char* key : {K::kNewProfile, K::kReportDatabase, K::kSignOffDatabase})
        EXPECT_EQ(RecordName(part, key), "Deleted") << key;
    // A version-1 database the statement did not hold is left alone.
    EXPECT_EQ(RecordName(part, K::kProfileDB), "<none>");
    // Without a profile in effect no certificate is made unless forced.
    EXPECT_EQ(part.GetLegacyVudurudizCertificate(false), nullptr);
}

}  // namespace gcwcertificatelegacytest
