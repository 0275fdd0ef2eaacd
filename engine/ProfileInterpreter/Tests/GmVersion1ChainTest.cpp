// A version-1 profile and the same profile converted to version 2 (and
// brought to the current revision) check and fix the same things, but for
// the differences that the conversion and the two builders state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileRevision.h"
#include "GmVersion1Upgrade.h"

namespace {

using gmitest::Settings;

// The checks with their report level and the fixes of a built chain, as
// "class level" and "class", sorted.
std::vector<std::string> GmChainWork(const GOVTable& table) {
    std::vector<std::string> out;
    const GTable<GOVisitorBase*>& visitors = table.GetVisitors();
    for (int32_t i = 0; i < visitors.Count(); ++i) {
        const GOVisitorBase& visitor = *visitors[i];
        std::string line = GmDumpVisitor(visitor);
        line = line.substr(0, line.find(' '));
        switch (visitor.GetFamily()) {
            case GOVisitorBase::kFamilyCheck: out.push_back(line + " " + std::to_string(visitor.GetLevel())); break;
            case GOVisitorBase::kFamilyChange:
            case GOVisitorBase::kFamilyRemove:
            case GOVisitorBase::kFamilyAdd: out.push_back(line); break;
            default: break;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> GmChainWithout(std::vector<std::string> work, const std::vector<std::string>& stated) {
    for (const std::string& line : stated) {
        const auto found = std::find(work.begin(), work.end(), line);
        EXPECT_NE(found, work.end()) << "stated but not built: " << line;
        if (found != work.end()) work.erase(found);
    }
    return work;
}

class GmVersion1ChainTest : public gmitest::InterpreterTest {};

TEST_F(GmVersion1ChainTest, TheConvertedProfileChecksAndFixesTheSameThings) {
    const struct {
        Settings settings;
        std::vector<std::string> onlyVersion1, onlyVersion2;
    } fixtures[] = {
        {{{11000, "3"}, {11001, "2"}, {11002, "2"}, {11003, "2"}, {11004, "2"}, {11005, "3"}, {11006, "2"},
          {11007, "2"}, {11008, "2"}, {11009, "1"}, {11010, "3"}, {11011, "2"}, {11012, "2"}, {11013, "1"},
          {11014, "2"}, {11015, "2"}, {12000, "4"}, {12001, "2"}, {12002, "2"}, {12003, "7"}, {12004, "3"},
          {12005, "2"}, {12006, "612 792"}, {12007, "2"}, {12008, "595.5 842"}, {12009, "3"}, {12013, "2"},
          {12014, "9 9"}, {14503, "1"}},
         // A changed media box is checked for its new size at the level of
         // the same-size check, which goes with the media-box size check;
         // the bleed margin becomes the press layout check.
         {"GOVCheckPagesSameSize 3", "GOVCheckPageBox 2", "GOVCheckDiffPageBoxes 2"},
         // A fix of version 1 is check and fix in version 2.
         {"GOVCheckEmptyPages 3", "GOVCheckPageBox 3", "GOVCheckPageBoxLayout 2"}},
        {{{13000, "2"}, {200000, "Arial"}, {200001, "Helvetica"}, {13101, "3"}, {13102, "4"}, {13103, "2"},
          {13104, "2"}, {13105, "2"}, {13106, "2"}, {13108, "3"}, {13111, "2"}, {13112, "3"}, {13500, "2"},
          {13501, "4.5"}, {13502, "3"}, {13503, "2"}, {13504, "6"}, {13505, "2"}, {13506, "3"}, {14503, "1"},
          {15000, "2"}, {15001, "150"}, {15002, "3"}, {15003, "2400"}, {15004, "2"}, {15005, "600"}, {15008, "2"},
          {15009, "3"}, {15010, "2"}, {15011, "12"}, {12011, "2"}, {12012, "500 700"}},
         {},
         // A substituted font is reported by name as well; the overprint fix
         // of version 2 also sets overprint on all separations.
         {"GOVCheckByFontName 3", "GOVChangeOptOnAllSeps", "GOVChangeOptOnAllSeps"}},
        {{{12000, "2"}, {12001, "3"}, {12002, "1"}, {12003, "2"}, {12004, "2"}, {13100, "3"}, {13104, "5"},
          {13107, "2"}, {13109, "2"}, {13110, "3"}, {13505, "3"}, {14503, "1"}, {15006, "3"}, {15007, "1200"}},
         // An absent 12007 without a size changes nothing in either.
         {},
         {"GOVCheckFontComplSubset 3", "GOVChangeOptOnAllSeps", "GOVChangeOptOnAllSeps"}},
    };
    for (const auto& fixture : fixtures) {
        GmProfile& profile = Profile(fixture.settings, 1, 0);
        GOVTable version1;
        EXPECT_EQ(GmProfileVisitorBuilder(version1, &profile), 0);
        ConvertVersion1Profile(profile);
        UpgradeProfileRevision(profile);
        GOVTable version2;
        EXPECT_EQ(GmProfileVisitorBuilder(version2, &profile), 0);
        EXPECT_EQ(GmChainWithout(GmChainWork(version1), fixture.onlyVersion1),
                  GmChainWithout(GmChainWork(version2), fixture.onlyVersion2))
            << GmDumpRunTable(version1) << "\n" << GmDumpRunTable(version2);
    }
}

}  // namespace
