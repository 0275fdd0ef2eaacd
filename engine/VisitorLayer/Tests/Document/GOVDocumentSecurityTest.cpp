// The security checks on files that qpdf encrypted for each revision and
// permission (qpdf --show-encryption as the oracle), and the permission
// dictionary check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GException.h"
#include "GOVDocumentSecurity.h"
#include "GOVDocumentSelections.h"
#include "GOVDocumentTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;

namespace {

// A corpus file encrypted by qpdf with an empty user password.
std::string DocSecurityEncrypt(ovtest::ScratchDir& scratch, const std::string& name,
                               const std::vector<std::string>& options) {
    // qpdf takes the user password, the owner password and the key length by position after
    // --encrypt, so the caller's options must begin with "40" or "128". The lone "--" ends the
    // encryption options and has to stand before the input and output paths. --allow-weak-crypto
    // lets qpdf write the RC4 files that the older revisions call for.
    std::vector<std::string> args = {"qpdf", "--allow-weak-crypto", "--encrypt", "", "owner"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("--");
    args.push_back(ovtest::CorpusDir() + "/160F-2019.pdf");
    const std::string out = scratch.File(name);
    args.push_back(out);
    // A failed run gives an empty path and no test failure of its own, so a caller has to assert
    // that the path is not empty before opening it.
    return ovtest::RunTool(args) == 0 ? out : std::string();
}


// The permission codes 1 to 9 that qpdf --show-encryption states as
// allowed. Fill-in and signing (7) is also granted by the annotate bit,
// which allows filling in form fields; qpdf reads the fill-in bit alone.
std::vector<int32_t> DocSecurityQpdfGranted(const std::string& shown) {
    // A denied permission is printed as "modify other: not allowed", so looking for the name
    // followed directly by ": allowed" cannot match a denial. A name that qpdf does not print at
    // all reads as denied too.
    const auto allowed = [&shown](const std::string& what) {
        return shown.find(what + ": allowed") != std::string::npos;
    };
    const bool low = allowed("print low resolution"), high = allowed("print high resolution");
    const bool annotate = allowed("modify annotations");
    // The entry at code - 1 answers for a code, so the order here must follow the codes. After
    // --print=low only the low line says allowed, which grants codes 1 and 3 but not 2.
    const bool granted[9] = {low || high,
                             high,
                             low,
                             allowed("modify other"),
                             allowed("extract for any purpose"),
                             annotate,
                             allowed("modify forms") || annotate,
                             allowed("extract for accessibility"),
                             allowed("modify document assembly")};
    std::vector<int32_t> out;
    for (int32_t code = 1; code <= 9; ++code)
        if (granted[code - 1]) out.push_back(code);
    return out;
}

}  // namespace

// Each revision gives its encryption kind; the type table selects by kind.
class GOVDocumentSecurityTest : public DocumentTest {};

TEST_F(GOVDocumentSecurityTest, EncryptionKindsOfEachRevision) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* revision;  // as qpdf --show-encryption states it
        int32_t kind;
        int32_t type;          // the type whose kind this is
    };
    // Each kind is a single bit, so it can be tested against the mask of a type. --force-V4 raises
    // an RC4 file from revision 3 to 4. The last two rows share "R = 4" and differ only in the
    // cipher, which is what separates kind 32 from 64.
    const std::vector<Case> cases = {
        {"r2.pdf", {"40"}, "R = 2", 8, 1},
        {"r3.pdf", {"128", "--use-aes=n"}, "R = 3", 16, 2},
        {"r4.pdf", {"128", "--use-aes=n", "--force-V4"}, "R = 4", 32, 8},
        {"r4aes.pdf", {"128", "--use-aes=y"}, "R = 4", 64, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = DocSecurityEncrypt(scratch, c.name, c.options);
        ASSERT_FALSE(file.empty());
        std::string shown;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", file}, shown), 0);
        EXPECT_NE(shown.find(c.revision), std::string::npos) << shown;
        std::unique_ptr<GODocument> opened;
        // The document is built inside the try but used after it, hence the pointer. A file that
        // does not open is recorded as a failure and costs only its own row; the remaining rows
        // still run.
        try {
            opened.reset(new GODocument(GPathName(file.c_str())));
        } catch (const GException& e) {
            ADD_FAILURE() << "open fails with " << e.GetID();
            continue;
        }
        GODocument& document = *opened;
        EXPECT_EQ(document.GetGADoc().GetEncryptionKind(), c.kind);
        // KindsOfType gives a mask of the kinds a type accepts. For r3.pdf the mask of type 2 must
        // contain bit 16.
        EXPECT_NE(GOVSelectByDocEncryption::KindsOfType(c.type) & c.kind, 0);
        // With true as the last argument the check reports a document that does not meet the type.
        // The row's own type is met, so nothing may be recorded.
        GOVCheckDocEncryption mustBe(c.type, GString(), true);
        RunVisitor(mustBe, document);
        EXPECT_TRUE(Logged(mustBe).empty());
        // The same file is held against type 0, "not encrypted", which it cannot meet. That must
        // leave one record and mark the check as failed.
        GOVCheckDocEncryption none(0, GString(), true);
        none.LinkNew();
        RunVisitor(none, document);
        EXPECT_EQ(Logged(none).size(), 1u);
        EXPECT_TRUE(none.HasFailed());
        // Type 6 accepts an unencrypted document as well as kinds 8, 16, 32 and 64. The rows have
        // no kind 4, so the right side is true and the log must be empty for each of them.
        GOVCheckDocEncryption noneOrStandard(6, GString(), true);
        RunVisitor(noneOrStandard, document);
        EXPECT_EQ(Logged(noneOrStandard).empty(), c.kind != 4);
    }
    // Unencrypted: type 0 passes, "must not be none" reports.
    GOVCheckDocEncryption none(0, GString(), true);
    RunVisitor(none, *fDocument);
    EXPECT_TRUE(Logged(none).empty());
    // False turns the requirement round: this document does meet type 0, and that is now what gets
    // reported.
    GOVCheckDocEncryption notNone(0, GString(), false);
    RunVisitor(notNone, *fDocument);
    EXPECT_EQ(Logged(notNone).size(), 1u);
}


// The permission codes read the bits qpdf wrote, as qpdf reads them.
TEST_F(GOVDocumentSecurityTest, PermissionsOfQpdfFiles) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    // With a 40-bit key --print and --modify take only y or n, while the 128-bit rows can name
    // levels such as low or none. The two noform rows belong together: with annotating still
    // allowed code 7 stays granted, and only denying both takes it away.
    const std::vector<Case> cases = {
        {"all.pdf", {"128", "--use-aes=y"}},
        {"lowprint.pdf", {"128", "--use-aes=y", "--print=low"}},
        {"noprint.pdf", {"128", "--use-aes=y", "--print=none"}},
        {"nomodify.pdf", {"128", "--use-aes=y", "--modify=none"}},
        {"noextract.pdf", {"128", "--use-aes=y", "--extract=n"}},
        {"noannotate.pdf", {"128", "--use-aes=y", "--annotate=n"}},
        {"noassemble.pdf", {"128", "--use-aes=y", "--assemble=n"}},
        {"noform.pdf", {"128", "--use-aes=y", "--form=n"}},
        {"noform-noannotate.pdf", {"128", "--use-aes=y", "--form=n", "--annotate=n"}},
        {"nomodifyother.pdf", {"128", "--use-aes=y", "--modify-other=n"}},
        {"r3noassemble.pdf", {"128", "--use-aes=n", "--assemble=n"}},
        {"r2noprint.pdf", {"40", "--print=n"}},
        {"r2nomodify.pdf", {"40", "--modify=n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = DocSecurityEncrypt(scratch, c.name, c.options);
        ASSERT_FALSE(file.empty());
        std::string shown;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", file}, shown), 0);
        // The expectation comes from what qpdf reads back and not from the options, because one
        // option such as --modify=none can clear several permissions at once.
        const std::vector<int32_t> expected = DocSecurityQpdfGranted(shown);
        GODocument document{GPathName(file.c_str())};
        const int32_t bits = document.GetGADoc().GetPermissionCode();
        for (int32_t code = 1; code <= 9; ++code) {
            SCOPED_TRACE(code);
            const bool granted = std::find(expected.begin(), expected.end(), code) != expected.end();
            // The selection's static function is judged on the raw permission bits and the check
            // below on the opened document, so both ways must agree with qpdf on each of the nine
            // codes.
            EXPECT_EQ(GOVSelectByDocPermissions::Grants(bits, code), granted) << bits << "\n" << shown;
            // State false makes the check report a permission that is granted, so its log is empty
            // exactly when qpdf denies the code.
            GOVCheckDocPermissions reportGranted(code, false);
            RunVisitor(reportGranted, document);
            EXPECT_EQ(Logged(reportGranted).empty(), !granted);
        }
    }
}

TEST_F(GOVDocumentSecurityTest, TheCodeGivesTheIdentityAndMessages) {
    GOVCheckDocPermissions check(1, false);
    EXPECT_EQ(check.GetIdentityCode(), 1155);
    // One class serves several identities, chosen by the permission code: 1 gives 1155 and 8 gives
    // 3102. The new identity is read after ApplyParameters has taken over the parameter.
    check.SetParameter(GBuffer("PermissionFlag"), GValue(int32_t(8)));
    check.ApplyParameters();
    EXPECT_EQ(check.GetIdentityCode(), 3102);
    // 12 lies outside the codes 1 to 9. The identity must stay at 3102 and not fall back to that
    // of the constructor's code.
    check.SetParameter(GBuffer("PermissionFlag"), GValue(int32_t(12)));
    check.ApplyParameters();
    EXPECT_EQ(check.GetIdentityCode(), 3102);
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    GOVCheckDocPermissions(5, true).SaveIdentity(stored);
    // The target starts with 1 and false, both unlike the saved 5 and true, so a value that was
    // not loaded would show.
    GOVCheckDocPermissions loaded(1, false);
    loaded.LoadIdentity(stored);
    EXPECT_EQ(loaded.GetPermission(), 5);
    EXPECT_TRUE(loaded.GetState());
}

TEST_F(GOVDocumentSecurityTest, AccessControlJudgesThePermissionDictionary) {
    GADict catalog;
    Doc().GetCatalog(catalog);
    const GADict perms(Doc(), kGADirect);
    catalog.Put(GName("Perms"), perms);
    const GADict signature(Doc(), kGADirect);
    perms.Put(GName("DocMDP"), signature);
    GOVCheckAccessControl standard;  // 13: DocMDP not allowed
    standard.LinkNew();
    RunVisitor(standard, *fDocument);
    EXPECT_EQ(Logged(standard, standard.GetKeyConfiguration()), std::vector<std::string>({"Instances=0", "Key=DocMDP"}));
    EXPECT_TRUE(standard.HasFailed());

    // Flags 0 object to the permission dictionary as a whole. The record is therefore looked up
    // under the dictionary configuration and not under the one for keys.
    GOVCheckAccessControl any(0);
    RunVisitor(any, *fDocument);
    EXPECT_EQ(Logged(any, any.GetDictionaryConfiguration()).size(), 1u);

    const GAArray references(Doc(), kGADirect);
    const GADict reference(Doc(), kGADirect);
    reference.Put(GName("DigestMethod"), GAName(Doc(), GBuffer("MD5"), kGADirect));
    reference.Put(GName("TransformMethod"), GAName(Doc(), GBuffer("DocMDP"), kGADirect));
    references.Append(reference);
    // The signature dictionary already sits in Perms at this point. The test relies on the handle
    // still addressing that stored dictionary, so that the reference added here is found by the
    // next run.
    signature.Put(GName("Reference"), references);
    // Flags 3 accept the DocMDP key, so the key configuration stays empty, but they look into the
    // signature's references and report the DigestMethod entry there.
    GOVCheckAccessControl judged(3);
    RunVisitor(judged, *fDocument);
    EXPECT_TRUE(Logged(judged, judged.GetKeyConfiguration()).empty());
    EXPECT_EQ(Logged(judged, judged.GetReferenceConfiguration()),
              std::vector<std::string>({"Instances=0", "Key=DigestMethod"}));

    // UR3 takes the place of DocMDP, so the default flags 13, which reported DocMDP above, now
    // have nothing to report.
    perms.Remove(GName("DocMDP"));
    perms.Put(GName("UR3"), GADict(Doc(), kGADirect));
    GOVCheckAccessControl ur3;
    RunVisitor(ur3, *fDocument);
    EXPECT_TRUE(Logged(ur3).empty());

    govtest::GOVTStoredAction storedHolder, otherHolder;
    GOValueDict& stored = storedHolder.values;
    GOValueDict& other = otherHolder.values;
    // The default 13 is stored by leaving key 1 out. Loading such a form must therefore set 13
    // itself and not keep the 0 the target was built with; the second load must then replace 13 by
    // the stored 3.
    GOVCheckAccessControl(13).SaveIdentity(stored);
    EXPECT_FALSE(stored.Has(1));
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({1}));
    GOVCheckAccessControl(3).SaveIdentity(other);
    GOVCheckAccessControl loaded(0);
    loaded.LoadIdentity(stored);
    EXPECT_EQ(loaded.GetFlags(), 13);
    loaded.LoadIdentity(other);
    EXPECT_EQ(loaded.GetFlags(), 3);
}

TEST_F(GOVDocumentSecurityTest, SecurityChecksAreRegistered) {
    // Create hands over a new object that the caller owns. Asking it for its identity shows that a
    // class serving several codes was built with the right one.
    for (int32_t code : {2089, 1155, 1156, 1157, 1158, 3101, 3102, 3103, 3104, 3105, 4388}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(code));
        ASSERT_NE(made, nullptr) << code;
        EXPECT_EQ(made->GetIdentityCode(), code);
    }
    std::unique_ptr<GOVisitorBase> encryption(GOVRegistry::Create(2089));
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    // Type, handler name and requirement are loaded through the base class, as for a visitor known
    // only by its code. The cast afterwards proves the concrete class before its getters are used.
    GOVCheckDocEncryption(3, GString("Acme"), false).SaveIdentity(stored);
    encryption->LoadIdentity(stored);
    auto* check = dynamic_cast<GOVCheckDocEncryption*>(encryption.get());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetType(), 3);
    EXPECT_EQ(govdoctest::UTF8(check->GetHandlerName()), "Acme");
    EXPECT_FALSE(check->GetMustBe());
}
