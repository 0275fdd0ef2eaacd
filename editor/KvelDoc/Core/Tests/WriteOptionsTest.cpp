// Write options keep their flags consistent; the option preparers, save
// hooks and content-writing hooks run in registration order and answer
// their indexes. The lists never shrink, so what would leave an entry
// behind for the other tests (an empty entry, the first-index check) runs
// in a fresh process.
#include <gtest/gtest.h>

#include <boost/function.hpp>
#include <cstdlib>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "WriteOptions.h"

using namespace KvelDoc;

namespace write_options_test {

// The rows of the setter test fill this by position, so the order of the members is part of every
// expected value.
struct Flags {
    bool saveAs, saveACopy, certified, incremental, preflight;
};

// Lists the values in the member order of Flags; preflight is read from IsVudurudiz.
Flags FlagsOf(const WriteOptions& options) {
    return {options.IsSaveAs(), options.IsSaveACopy(), options.IsCertified(), options.IsIncremental(),
            options.IsVudurudiz()};
}

// Uses EXPECT for each flag, so a failing step reports all flags that differ, each with the step's
// text.
void ExpectFlags(const WriteOptions& options, const Flags& expected, const std::string& what) {
    const Flags got = FlagsOf(options);
    EXPECT_EQ(got.saveAs, expected.saveAs) << what;
    EXPECT_EQ(got.saveACopy, expected.saveACopy) << what;
    EXPECT_EQ(got.certified, expected.certified) << what;
    EXPECT_EQ(got.incremental, expected.incremental) << what;
    EXPECT_EQ(got.preflight, expected.preflight) << what;
}

// GetPath answers through its argument; this makes it usable inside a comparison.
std::string WriteOptionsPath(const KvelSys::FileSpec& file) {
    std::string path;
    file.GetPath(path);
    return path;
}

}  // namespace write_options_test

using namespace write_options_test;

// The setter test starts from these values, so a changed default would shift its expected rows
// too.
TEST(WriteOptionsTest, FreshOptionsHoldTheDefaults) {
    const WriteOptions options;
    ExpectFlags(options, {false, false, false, false, false}, "fresh");
    EXPECT_TRUE(options.IsAllPages());
    EXPECT_FALSE(options.IsBackup());
    EXPECT_TRUE(options.GetComment().empty());
    EXPECT_TRUE(options.GetFlag1());
    EXPECT_TRUE(options.GetFlag2());
    EXPECT_TRUE(WriteOptionsPath(options.GetProfileFile()).empty());
}

// Incremental or preflight on brings certified with it, and certified off takes both away. A copy
// brings save as with it, and save as off takes the copy away. Switching a dependent flag off
// leaves the flag it relied on alone.
TEST(WriteOptionsTest, SettersKeepTheFlagsConsistent) {
    struct Step {
        const char* what;
        // A pointer to member, so that one loop can call a different setter for each row.
        void (WriteOptions::*set)(bool);
        bool value;
        Flags after;
    };
    // One sequence from fresh options; each row's flags are those after it.
    const Step steps[] = {
        {"incremental on sets certified", &WriteOptions::SetIncremental, true, {false, false, true, true, false}},
        {"preflight on", &WriteOptions::SetVudurudiz, true, {false, false, true, true, true}},
        {"certified off clears both", &WriteOptions::SetCertified, false, {false, false, false, false, false}},
        {"preflight on sets certified", &WriteOptions::SetVudurudiz, true, {false, false, true, false, true}},
        {"preflight off keeps certified", &WriteOptions::SetVudurudiz, false, {false, false, true, false, false}},
        {"incremental off keeps certified", &WriteOptions::SetIncremental, false, {false, false, true, false, false}},
        {"certified on", &WriteOptions::SetCertified, true, {false, false, true, false, false}},
        {"copy sets save as", &WriteOptions::SetSaveACopy, true, {true, true, true, false, false}},
        {"copy off keeps save as", &WriteOptions::SetSaveACopy, false, {true, false, true, false, false}},
        {"copy on again", &WriteOptions::SetSaveACopy, true, {true, true, true, false, false}},
        {"save as off clears copy", &WriteOptions::SetSaveAs, false, {false, false, true, false, false}},
        {"save as on alone", &WriteOptions::SetSaveAs, true, {true, false, true, false, false}},
    };
    // One object serves all rows, so rows can't be reordered or removed alone. "copy on again" is
    // there only so that the next row has a copy flag to clear.
    WriteOptions options;
    for (const Step& step : steps) {
        (options.*step.set)(step.value);
        ExpectFlags(options, step.after, step.what);
    }
}

TEST(WriteOptionsTest, PlainValuesAreStoredAndCopiedWithTheOptions) {
    WriteOptions options;
    options.SetBackup(true);
    options.SetComment(KvelSys::Core::uni16string(u"session"));
    options.SetProfileFile(KvelSys::FileSpec(std::string("/tmp/profile.qvp")));
    // Page ranges that aren't empty are what turns IsAllPages off; no separate flag is set.
    options.SetPageRanges({{1, 3}, {4, 5}});
    options.GetExtensionProperties().Set<int32_t>("pages", 7);
    EXPECT_FALSE(options.IsAllPages());
    WriteOptions copy = options;
    // Changed after the copy was made: the original now holds 8 and the copy must still answer 7,
    // which shows that the two don't share their properties.
    options.GetExtensionProperties().Set<int32_t>("pages", 8);
    EXPECT_TRUE(copy.IsBackup());
    EXPECT_EQ(copy.GetComment(), KvelSys::Core::uni16string(u"session"));
    EXPECT_EQ(WriteOptionsPath(copy.GetProfileFile()), "/tmp/profile.qvp");
    EXPECT_EQ(copy.GetPageRanges(), (PageRanges{{1, 3}, {4, 5}}));
    EXPECT_EQ(copy.GetExtensionProperties().Get<int32_t>("pages"), 7);
    // An empty list means all pages again, as in fresh options.
    options.SetPageRanges({});
    EXPECT_TRUE(options.IsAllPages());
}

TEST(WriteOptionsTest, HooksRunInRegistrationOrderWithTheirArguments) {
    // Static, because the hooks stay registered after this test returns, and because the preparers
    // use it without capturing it.
    static std::vector<std::string> calls;
    calls.clear();
    Document document;
    FormContent content(&document);
    // Sets a flag that the second preparer and the first save hook look for, so the log shows that
    // they all got the same options and not just that they ran.
    const size_t preparer0 = AddOptionPreparer([](Document&, WriteOptions& options) {
        calls.push_back("prepare 1");
        options.SetBackup(true);
    });
    const size_t preparer1 = AddOptionPreparer([](Document& d, WriteOptions& options) {
        calls.push_back(options.IsBackup() ? "prepare 2 after 1" : "prepare 2 alone");
        (void)d;
    });
    // Indexes are compared with each other and with the count, not with 0, since other tests in
    // this process may have registered entries before.
    EXPECT_EQ(preparer1, preparer0 + 1);
    EXPECT_EQ(preparer1, OptionPreparerCount() - 1);
    // Compares addresses, so a hook that was given a copy of the document would log "save 1
    // wrong".
    const size_t save0 = AddSaveHook([&document](Document& d, const WriteOptions& options) {
        calls.push_back(&d == &document && options.IsBackup() ? "save 1" : "save 1 wrong");
    });
    const size_t save1 = AddSaveHook([](Document&, const WriteOptions&) { calls.push_back("save 2"); });
    EXPECT_EQ(save1, save0 + 1);
    EXPECT_EQ(save1, SaveHookCount() - 1);
    const size_t content0 = AddContentWritingHook([&content](Content& c) {
        calls.push_back(&c == &content ? "content 1" : "content 1 wrong");
    });
    EXPECT_EQ(content0, ContentWritingHookCount() - 1);

    WriteOptions options;
    PrepareWriteOptions(document, options);
    EXPECT_TRUE(options.IsBackup());
    RunSaveHooks(document, options);
    RunContentWritingHooks(content);
    // Other tests' entries may run too; ours come in order.
    std::vector<std::string> ours;
    // Leaves out the "wrong" entries, which the size comparison at the end then reports: one such
    // entry makes the full log longer than this one.
    for (const std::string& call : calls)
        if (call.find("wrong") == std::string::npos) ours.push_back(call);
    EXPECT_EQ(ours, (std::vector<std::string>{"prepare 1", "prepare 2 after 1", "save 1", "save 2", "content 1"}));
    EXPECT_EQ(ours.size(), calls.size());
}

// The runner has to take in entries added during its own pass. One that fixed the count at the
// start would leave later at 0 instead of 64.
TEST(WriteOptionsTest, AHookRegisteredByAHookRunsInTheSamePass) {
    static int later = 0;
    later = 0;
    Document document;
    static bool added = false;
    added = false;
    AddSaveHook([](Document&, const WriteOptions&) {
        // The hook stays in the list, so without this every later run of the save hooks would add
        // 64 more.
        if (added) return;
        added = true;
        // Grow the list enough to move it while this entry runs.
        for (int i = 0; i < 64; ++i) AddSaveHook([](Document&, const WriteOptions&) { ++later; });
    });
    RunSaveHooks(document, WriteOptions());
    EXPECT_EQ(later, 64);
}

using WriteOptionsDeathTest = ::testing::Test;

TEST(WriteOptionsDeathTest, EachListCountsFromZeroAndAnEmptyEntryRaises) {
    // In this style the child runs the test program anew for this one test instead of going on
    // from a copy of the current process, whose lists may already have entries.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process: the lists start empty and an empty entry stays
    // out of this one's lists.
    EXPECT_EXIT(
        {
            int failures = 0;
            // Each list's own count: empty in a process that registered
            // nothing, so the first entry of each is 0.
            const size_t saves = SaveHookCount();
            const size_t preparers = OptionPreparerCount();
            const size_t contents = ContentWritingHookCount();
            if (AddSaveHook(SaveHook()) != saves) ++failures;
            if (AddOptionPreparer(OptionPreparer()) != preparers) ++failures;
            if (AddContentWritingHook([](Content&) {}) != contents) ++failures;
            if (AddContentWritingHook(ContentWritingHook()) != contents + 1) ++failures;
            Document document;
            FormContent content(&document);
            WriteOptions options;
            const auto raises = [](const boost::function<void()>& call) {
                // True only for the expected exception with the expected text. A call that returns
                // normally gives false and adds to failures, which becomes the exit code, so the
                // parent accepts nothing but 0.
                try {
                    call();
                } catch (const boost::bad_function_call& error) {
                    return std::string(error.what()) == "call to empty boost::function";
                }
                return false;
            };
            if (!raises([&] { RunSaveHooks(document, options); })) ++failures;
            if (!raises([&] { PrepareWriteOptions(document, options); })) ++failures;
            if (!raises([&] { RunContentWritingHooks(content); })) ++failures;
            std::_Exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}
