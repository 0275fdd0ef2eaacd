// A candidate profile matched against lists of reference profile files:
// codes per reference, namesakes, modes and the overall code with the names
// of the references that matched.
#include "GmtPCMatchProfileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"
#include "GmProfileFile.h"

namespace {

using gmitest::Settings;
using Pairs = std::vector<std::pair<std::string, int32_t>>;

class GmtPCMatchProfileListTest : public gmitest::InterpreterTest {
protected:
    // A reference profile file of that name.
    std::string Reference(const std::string& file, const char* name, const Settings& settings) {
        // The file name and the profile name are given separately, so two files can hold
        // namesakes: "print" and "print-other" both store the name "Print".
        const std::string path = File(file + ".qvp");
        GmProfileFile stored(gmtest::PathOf(path), true);
        GmProfile& profile = *stored.GetProfile();
        profile.SetName(GString(name));
        for (const auto& setting : settings) profile.SetSettingText(setting.first, GString(setting.second.c_str()));
        // The same version as the candidates, so that a difference in version never decides a
        // match here.
        profile.SetVersion(2, 15);
        // The profile must be on disk before the path is returned, because the match is given
        // paths and not open profiles.
        EXPECT_TRUE(stored.WriteToFile());
        return path;
    }

    // Turns path and mode pairs into list items, runs the match and returns the overall code.
    // Names and per-reference codes come back as plain strings, in the order of the list.
    int32_t Match(const std::vector<std::pair<std::string, int32_t>>& list, const GmProfile* candidate,
                  std::vector<std::string>& names, Pairs& pairs) {
        std::vector<GmtPCProfileListItem> items;
        for (const auto& entry : list) {
            GmtPCProfileListItem item;
            item.path = gmtest::PathOf(entry.first);
            item.mode = entry.second;
            items.push_back(item);
        }
        GTable<GString> found;
        // A name put in beforehand: the cases that expect no names pass only if the match clears
        // the table first.
        found.Append(GString("left over"));
        std::vector<std::pair<GString, int32_t>> results;
        const int32_t overall = GmtPCMatchProfileList(items, candidate, found, &results);
        names.clear();
        for (int32_t i = 0; i < found.Count(); ++i) names.push_back(gmtest::Text(found[i]));
        pairs.clear();
        for (const auto& result : results) pairs.emplace_back(gmtest::Text(result.first), result.second);
        return overall;
    }

    static Settings Base() { return {{1000, "1"}, {3008, "1"}, {3009, "1"}}; }
    // One check, 3010, more than Base, so this candidate is stricter than a Base reference but not
    // identical to it.
    static Settings Stricter() { return {{1000, "1"}, {3008, "1"}, {3009, "1"}, {3010, "1"}}; }
};

TEST_F(GmtPCMatchProfileListTest, CodesNamesakesAndTheOverallCode) {
    const std::string print = Reference("print", "Print", Base());
    // Same name as the file above but another check, so the candidate that equals the first
    // doesn't match this one.
    const std::string printOther = Reference("print-other", "Print", {{1000, "1"}, {3012, "1"}});
    const std::string web = Reference("web", "Web", Base());
    // Paths that are never written. Neither gives a name, so the two count as namesakes with an
    // empty name.
    const std::string missing1 = File("missing1.qvp"), missing2 = File("missing2.qvp");
    const GmProfile& same = Profile(Base(), 2, 15);
    const GmProfile& stricter = Profile(Stricter(), 2, 15);
    // Per reference, 0 is identical, 2 stricter and accepted, 1 no match. Namesakes affect each
    // other: with "Print" under modes 1 and 2, a stricter candidate gets 2 for both, although mode
    // 1 alone would refuse it with 1. If only one of two namesakes matches, that one gets 3, and
    // so does the overall code.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int32_t>> list;
        const GmProfile* candidate;
        int32_t overall;
        std::vector<std::string> names;
        // One pair for each list entry, also for those that were not compared. The name is empty
        // where no reference was read, as for mode 0 or a missing candidate.
        Pairs pairs;
    } cases[] = {
        {"an empty list", {}, &same, 1, {}, {}},
        {"two files that do not load are namesakes of each other", {{missing1, 1}, {missing2, 2}}, &same, 1, {},
         {{"", 5}, {"", 5}}},
        {"one reference under modes 1 and 2, a stricter candidate", {{print, 1}, {print, 2}}, &stricter, 2,
         {"Print", "Print"}, {{"Print", 2}, {"Print", 2}}},
        {"one reference under modes 1 and 2, the same candidate", {{print, 1}, {print, 2}}, &same, 0,
         {"Print", "Print"}, {{"Print", 0}, {"Print", 0}}},
        {"namesakes, one identical and one not", {{print, 1}, {printOther, 1}}, &same, 3, {"Print"},
         {{"Print", 3}, {"Print", 1}}},
        {"mode 0 is never compared", {{print, 0}, {web, 1}}, &same, 0, {"Web"}, {{"", 5}, {"Web", 0}}},
        {"mode 1 refuses a stricter candidate", {{web, 1}}, &stricter, 1, {}, {{"Web", 1}}},
        {"mode 2 takes a stricter candidate", {{web, 1}, {print, 2}}, &stricter, 2, {"Print"},
         {{"Web", 1}, {"Print", 2}}},
        {"an identical match wins over a stricter one", {{web, 2}, {print, 1}}, &same, 0, {"Web", "Print"},
         {{"Web", 0}, {"Print", 0}}},
        {"no candidate", {{web, 2}}, nullptr, 1, {}, {{"", 6}}},
        // Without a candidate no name is read, so both entries are namesakes;
        // the first takes the second's mode and is compared again.
        {"no candidate, two references", {{print, 1}, {web, 2}}, nullptr, 1, {}, {{"", 1}, {"", 6}}},
    };
    // Expectations that don't stop the test are used, so one wrong case still lets the others run,
    // each reported by its description.
    for (const auto& c : cases) {
        std::vector<std::string> names;
        Pairs pairs;
        EXPECT_EQ(Match(c.list, c.candidate, names, pairs), c.overall) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(pairs, c.pairs) << c.what;
    }
}

}  // namespace
