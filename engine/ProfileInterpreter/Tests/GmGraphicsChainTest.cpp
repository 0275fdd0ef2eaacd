// The font, text and image chains of a profile run over real files: every
// action they name that this build only declares fails the run where it is
// reached and leaves a failure behind; no such run reports clean, and
// chains without such actions run through.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVActor.h"
#include "GOVDeclaredVisitor.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GmInterpreterTestSupport.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"
#include "OvTestSupport.h"

namespace {

using gmitest::Settings;

// Every check of the three categories, and with fixes allowed every fix.
Settings GmChainSettings(bool fixes) {
    Settings settings{{1015, "1"}, {1016, "1"}, {1017, "1"}, {1018, "1"}, {1019, "1"}, {1021, "1"}, {1022, "1"},
                      {1023, "1"}, {18000, "1"}, {18002, "1"}, {18004, "1"}, {19000, "1"}, {19001, "Helvetica"},
                      {19200, "1"}, {19201, "Arial"}, {20000, "1"}, {21001, "1"}, {21201, "1"}, {21006, "1"},
                      {21203, "1"}, {22000, "1"}, {22001, "6"}, {22005, "1"}, {22200, "1"}, {22008, "1"},
                      {22009, "1"}, {22202, "1"}, {24000, "1"}, {24005, "1"}, {25002, "1"}, {25003, "300"},
                      {25200, "1"}, {25201, "150"}, {25004, "1"}, {25005, "600"}, {25008, "1"}, {33000, "1"},
                      {26000, "1"}, {26001, "1"}, {26005, "1"}, {26200, "1"}, {26006, "1"}, {26007, "1"},
                      {26203, "1"}, {26013, "1"}, {26014, "10"}};
    settings[2000] = fixes ? "0" : "1";
    return settings;
}

class GmGraphicsChainTest : public gmitest::InterpreterTest {};

TEST_F(GmGraphicsChainTest, DeclaredActionsNeverLeaveACleanReport) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    for (const char* name : {"noembed-identity-2.pdf", "noembed-sjis.pdf", "cmykjpeg.pdf", "jbig2_file_header.pdf"}) {
        for (bool fixes : {false, true}) {
            SCOPED_TRACE(std::string(name) + (fixes ? " with fixes" : " checks only"));
            std::unique_ptr<GODocument> document;
            try {
                document.reset(new GODocument(GPathName((ovtest::CorpusDir() + "/" + name).c_str())));
            } catch (const GException&) {
                ADD_FAILURE() << "cannot open";
                continue;
            }
            GOVTable table;
            const int32_t result = GmProfileVisitorBuilder(table, &Profile(GmChainSettings(fixes)));
            EXPECT_EQ(result, 0);
            // One compliance flag per declared action of the table.
            std::vector<std::unique_ptr<GOPDFXSupport::GOPartialPDFXCheck>> flags;
            std::set<int32_t> declaredIdentities;
            for (int32_t i = 0; i < table.Count(); ++i) {
                auto* declared = dynamic_cast<GOVDeclaredVisitor*>(table.GetVisitors()[i]);
                if (!declared) continue;
                flags.emplace_back(new GOPDFXSupport::GOPartialPDFXCheck());
                flags.back()->LinkNew();
                declared->Link(*flags.back());
                if (declared->GetIdentityCode() >= 0) declaredIdentities.insert(declared->GetIdentityCode());
            }
            // The chains may hold no declared action any more: they run
            // through all the same.
            GrReportDatabase database;
            GrReportDatabaseScope current(&database);
            GOVDefaultActor actor;
            EXPECT_NO_THROW(actor.Run(document.get(), table, GOVScope(GOVScope::kEveryPage)));
            for (size_t i = 0; i < flags.size(); ++i) EXPECT_TRUE(flags[i]->HasFailed()) << i;
            // The failures are recorded under the actions' identities.
            const std::set<int32_t> recorded = gmitest::RecordedIdentities(database);
            if (!flags.empty()) {
                EXPECT_FALSE(recorded.empty());
            }
            for (int32_t identity : declaredIdentities) EXPECT_TRUE(recorded.count(identity)) << identity;
        }
    }
}

}  // namespace
