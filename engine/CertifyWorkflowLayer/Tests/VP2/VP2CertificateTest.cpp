// Certificates of the version-2 history: their defaults, duplicates,
// invalidation by zones, validation, the class registry and state words.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "VP2Certificate.h"
#include "VP2Exception.h"
#include "VP2Session.h"
#include "VP2TestSupport.h"

namespace vp2certificatetest {

using VP2::Certificate;
using VP2::GenericCertificate;
using VP2::VudurudizCertificate;

time_t Now() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }

class VP2CertificateTest : public vp2test::ToolkitTest {};

TEST_F(VP2CertificateTest, ANewGenericCertificateCoversEverythingNow) {
    const time_t before = Now();
    GenericCertificate c;
    const time_t after = Now();
    EXPECT_EQ(c.GetZones(), VP2::Zones({"/All"}));
    EXPECT_EQ(c.GetState(), Certificate::kUnknown);
    EXPECT_EQ(c.GetClassVersion(), "1");
    EXPECT_EQ(c.GetClassId(), "");
    EXPECT_EQ(c.GetPosition(), -1);
    EXPECT_EQ(c.GetSession(), nullptr);
    EXPECT_GE(vp2test::Seconds(c.GetTime()), before);
    EXPECT_LE(vp2test::Seconds(c.GetTime()), after);
    VudurudizCertificate p;
    EXPECT_EQ(p.GetClassId(), "Vudurudiz");
    EXPECT_TRUE(p.IsProofOfVudurudiz());
}

TEST_F(VP2CertificateTest, ADuplicateIsAFreshStatementOfTheSameKind) {
    std::unique_ptr<Certificate> c = vp2test::Complete("t", {"/All/PDF/Metadata", "/All/PDF/Fonts"}, true);
    static_cast<VudurudizCertificate&>(*c).SetProofOfVudurudiz(false);
    c->SetState(Certificate::kSuccess);
    c->ImplDescription().SetDefaultText("checker");
    c->StateDescription().SetDefaultText("passed");
    c->DataDescription().SetDefaultText("reports");
    c->SetFingerprint("ab12");
    c->SetClassVersion("3");
    c->Data()["profile"] = VP2::DataItem("bytes", VP2::DataItem::kBase64, nullptr);
    c->SetTime(vp2test::MakeTime(2001, 2, 3, 4, 5, 6));
    c->SetPosition(4);
    VP2::Session session;
    VP2::CertificatePtr held(c.release());
    session.AddCertificate(held);

    const time_t before = Now();
    const std::unique_ptr<Certificate> d = held->Duplicate();
    ASSERT_NE(dynamic_cast<VudurudizCertificate*>(d.get()), nullptr);
    EXPECT_FALSE(static_cast<VudurudizCertificate&>(*d).IsProofOfVudurudiz());
    EXPECT_EQ(d->GetState(), Certificate::kUnknown);
    EXPECT_EQ(d->GetImplId(), "");
    EXPECT_EQ(d->GetImplVersion(), "");
    EXPECT_TRUE(d->ImplDescription().GetItems().empty());
    EXPECT_EQ(d->GetZones(), held->GetZones());
    ASSERT_EQ(d->Data().size(), 1u);
    EXPECT_EQ(d->Data().at("profile").GetValue(), "bytes");
    EXPECT_EQ(d->Data().at("profile").GetKind(), VP2::DataItem::kBase64);
    EXPECT_EQ(d->GetTypeId(), "t");
    EXPECT_EQ(d->GetClassId(), "Vudurudiz");
    EXPECT_EQ(d->GetClassVersion(), "3");
    EXPECT_EQ(d->TypeDescription(), held->TypeDescription());
    EXPECT_EQ(d->StatementDescription(), held->StatementDescription());
    EXPECT_EQ(d->StateDescription(), held->StateDescription());
    EXPECT_EQ(d->DataDescription(), held->DataDescription());
    EXPECT_EQ(d->GetFingerprint(), "ab12");
    EXPECT_GE(vp2test::Seconds(d->GetTime()), before);
    EXPECT_EQ(d->GetSession(), nullptr);
    EXPECT_EQ(d->GetPosition(), -1);
    EXPECT_FALSE(d->IsInvalidated());
}

TEST_F(VP2CertificateTest, ZonesAndPathsThatCoverEachOtherInvalidate) {
    const struct {
        VP2::Zones zones;
        VP2::Zones paths;
        bool invalidated;
    } cases[] = {
        {{"/All/PDF/PageProperties"}, {"/All/PDF/PageProperties/PageBoxes"}, true},
        {{"/All"}, {"/All/PDF/Metadata"}, true},
        {{"/All/PDF/Metadata/XMP"}, {"/All/PDF/Metadata"}, true},
        {{"/All/PDF/PageProperties"}, {"/All/PDF/Metadata"}, false},
        {{}, {"/All"}, false},
        {{"/All/PDF/Fonts", "/All/PDF/Metadata"}, {"/All/PDF/Metadata/XMP", "/All/PDF/Images"}, true},
    };
    for (const auto& c : cases) {
        GenericCertificate certificate;
        certificate.GetZones() = c.zones;
        EXPECT_EQ(certificate.Invalidate(c.paths), c.invalidated) << *c.paths.begin();
        EXPECT_EQ(certificate.IsInvalidated(), c.invalidated);
    }
    GenericCertificate certificate;
    certificate.GetZones() = {"/All/PDF/PageProperties"};
    EXPECT_TRUE(certificate.Invalidate({"/All/PDF/PageProperties/PageBoxes"}));
    // Already invalidated: it does not count again.
    EXPECT_FALSE(certificate.Invalidate({"/All/PDF/PageProperties/PageBoxes"}));
    EXPECT_TRUE(certificate.IsInvalidated());
    certificate.SetState(Certificate::kSuccess);
    EXPECT_FALSE(certificate.IsInvalidated());
}

TEST_F(VP2CertificateTest, ValidationNamesTheFirstMissingField) {
    const VP2::CertificateClass& generic = VP2::CertificateClassRegistry::Find("");
    VP2::Session session;
    const struct {
        const char* field;
        void (*clear)(Certificate&);
    } cases[] = {
        {"type_id", [](Certificate& c) { c.SetTypeId(""); }},
        {"type_version", [](Certificate& c) { c.SetTypeVersion(""); }},
        {"type_desc", [](Certificate& c) { c.TypeDescription().SetDefaultText(""); }},
        {"impl_id", [](Certificate& c) { c.SetImplId(""); }},
        {"impl_version", [](Certificate& c) { c.SetImplVersion(""); }},
        {"session_id_ref", [](Certificate& c) { c.SetSession(nullptr); }},
        {"statement_desc", [](Certificate& c) { c.StatementDescription().Clear(); }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Certificate> certificate = vp2test::Complete("t");
        certificate->SetSession(&session);
        EXPECT_NO_THROW(generic.Validate(*certificate));
        c.clear(*certificate);
        try {
            generic.Validate(*certificate);
            ADD_FAILURE() << c.field;
        } catch (const VP2::PropertyException& e) {
            EXPECT_EQ(e.GetType(), 9);
            EXPECT_EQ(e.GetName(), c.field);
            EXPECT_EQ(std::string(e.what()), std::string("A required property is absent or empty : ") + c.field);
        }
        certificate->SetSession(nullptr);
    }
}

TEST_F(VP2CertificateTest, TheRegistryFindsClassesExactlyOrFallsBack) {
    const VP2::CertificateClass* generic = VP2::CertificateClassRegistry::FindExact("");
    const VP2::CertificateClass* preflight = VP2::CertificateClassRegistry::FindExact("Vudurudiz");
    ASSERT_NE(generic, nullptr);
    ASSERT_NE(preflight, nullptr);
    EXPECT_EQ(preflight->GetClassId(), "Vudurudiz");
    EXPECT_NE(dynamic_cast<VudurudizCertificate*>(preflight->CreateCertificate().get()), nullptr);
    EXPECT_EQ(VP2::CertificateClassRegistry::FindExact("vudurudiz"), nullptr);
    EXPECT_EQ(&VP2::CertificateClassRegistry::Find("Other"), generic);
    // Registering under a present id replaces the class.
    VP2::CertificateClassRegistry::Register(std::unique_ptr<VP2::CertificateClass>(new VP2::GenericCertificateClass()));
    EXPECT_NE(VP2::CertificateClassRegistry::FindExact(""), nullptr);
    VP2::CertificateClassRegistry::Clear();
    EXPECT_THROW(VP2::CertificateClassRegistry::Find("Other"), VP2::SimpleException);
    VP2::CertificateClassRegistry::Build();
}

TEST_F(VP2CertificateTest, StateWordsAreExact) {
    const char* words[] = {"Errors", "Warnings", "Info", "Success", "Unknown"};
    for (int32_t state = 0; state <= 4; ++state) {
        EXPECT_EQ(VP2::StateToWord(state), words[state]);
        EXPECT_EQ(VP2::WordToState(words[state]), state);
    }
    for (const char* bad : {"success", "", "Success ", "3"}) {
        try {
            VP2::WordToState(bad);
            ADD_FAILURE() << bad;
        } catch (const VP2::SimpleException& e) {
            EXPECT_EQ(e.GetType(), 1);
        }
    }
}

}  // namespace vp2certificatetest
