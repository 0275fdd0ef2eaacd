// The flattener's entry: its parameter list with every key and default, the
// setters of the flatten action, the results, the logger of a run, and one
// run at a time in a process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CQVFlattener.h"
#include "FlattenerParameters.h"
#include "GPageSet.h"
#include "PaintRunScope.h"
#include "QVFlattenerTestSupport.h"
#include "QVTrapError.h"

using namespace FlattenerParameters;

namespace {

// Takes the bytes from the most significant down, so 0x6572726C reads \"errl\". The shift is a
// signed int because the loop ends when it falls to -8.
std::string KeyText(uint32_t key) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((key >> shift) & 0xFF);
    return text;
}

// Keeps the order of the list, so comparing two results catches a moved or repeated key as well as
// a missing one.
std::vector<std::string> Keys(const KvelSys::ParameterList& list) {
    std::vector<std::string> keys;
    for (const KvelSys::BGenParam* node = list.GetFirst(); node != nullptr; node = node->GetNext())
        keys.push_back(KeyText(node->GetKey()));
    return keys;
}

// Serves the tests that need documents. The parameter tests use plain TEST under another suite
// name because GoogleTest does not allow TEST and TEST_F in one suite.
class CQVFlattenerTest : public qvtest::DocumentTest {};

}  // namespace

// Goes from the outline to the detail: first the keys and their order, then the type stored under
// each, then the values. A new parameter must be added to the expected list and the count, and to
// the table below if it is a bool.
TEST(CQVFlattenerParametersTest, AFreshFlattenerHoldsEveryKeyWithItsDefault) {
    CQVFlattener flattener;
    const KvelSys::ParameterList& list = flattener.GetParameters();
    const std::vector<std::string> expected = {
        "****", "errl", "flat", "trap", "prog", "inpf", "oupf", "fble", "fnsb", "pdfv", "spdn", "rsop", "fbot",
        "delo", "incr", "vema", "igma", "afim", "imre", "retv", "knop", "iscn", "nrfl", "rnpl", "nrrl", "cpsb",
        "flre", "rsim", "igte", "igva", "shim", "psim", "wocp", "wtcp", "zord", "pcom", "ires"};
    EXPECT_EQ(Keys(list), expected);
    ASSERT_EQ(expected.size(), 37u);

    // Every node holds the type of its key.
    for (const KvelSys::BGenParam* node = list.GetFirst(); node != nullptr; node = node->GetNext()) {
        // Has no value until KindOf fills it in; the ASSERT leaves the test for an unknown key, so
        // the switch does not run on an unset kind.
        Kind kind;
        ASSERT_TRUE(KindOf(node->GetKey(), kind)) << KeyText(node->GetKey());
        const uint32_t key = node->GetKey();
        // Get throws when asked for a type other than the stored one, so a quiet call proves the
        // node's type. There is no default branch: a kind added to the enum needs a case here, or
        // its keys go unchecked.
        switch (kind) {
            case Kind::kBool: EXPECT_NO_THROW(list.Get<bool>(key)); break;
            case Kind::kInt: EXPECT_NO_THROW(list.Get<int32_t>(key)); break;
            case Kind::kUnsigned: EXPECT_NO_THROW(list.Get<Unsigned>(key)); break;
            case Kind::kFloat: EXPECT_NO_THROW(list.Get<float>(key)); break;
            case Kind::kDouble: EXPECT_NO_THROW(list.Get<double>(key)); break;
            case Kind::kErrorLogger: EXPECT_NO_THROW(list.Get<ErrorLoggerPtr>(key)); break;
            case Kind::kProgress: EXPECT_NO_THROW(list.Get<ProgressPtr>(key)); break;
            case Kind::kFileSpec: EXPECT_NO_THROW(list.Get<KvelSys::FileSpec>(key)); break;
            case Kind::kText: EXPECT_NO_THROW(list.Get<Text>(key)); break;
            case Kind::kVersion: EXPECT_NO_THROW(list.Get<OutputPDFVersion>(key)); break;
        }
    }

    struct BoolDefault {
        const char* key;
        bool value;
    };
    const BoolDefault bools[] = {{"****", true}, {"flat", true},  {"trap", false}, {"fble", false}, {"fnsb", false},
                                 {"spdn", true}, {"rsop", false}, {"fbot", true},  {"delo", false}, {"incr", false},
                                 {"vema", true}, {"igma", true},  {"afim", false}, {"retv", false}, {"knop", false},
                                 {"rnpl", true}, {"rsim", false}, {"igte", false}, {"igva", false}, {"shim", false},
                                 {"psim", false}, {"wocp", false}, {"wtcp", false}, {"zord", false}, {"pcom", true}};
    for (const BoolDefault& entry : bools) {
        // Builds the four letters and a terminating zero in a local array, from which FourCharCode
        // makes the numeric key.
        char code[5] = {entry.key[0], entry.key[1], entry.key[2], entry.key[3], 0};
        EXPECT_EQ(list.Get<bool>(FourCharCode(code)), entry.value) << entry.key;
    }
    EXPECT_EQ(list.Get<ProgressPtr>(kProgress), nullptr);
    EXPECT_EQ(list.Get<OutputPDFVersion>(kOutputVersion), kPDF14);
    EXPECT_EQ(list.Get<int32_t>(kImageResolutionMode), 2);
    // The default is a text of length one holding a null character, which is not equal to an empty
    // text.
    EXPECT_EQ(list.Get<Text>(kInkSeparationName), Text(1, u'\0'));
    EXPECT_EQ(list.Get<Unsigned>(kFlattenedCount), 0u);
    EXPECT_EQ(list.Get<int32_t>(kRemovedLayerCount), 0);
    EXPECT_EQ(list.Get<int32_t>(kConvertedBlends), 0);
    // The two resolutions are separate keys of different types, a double and a float. 300 is exact
    // in both, so no tolerance is needed.
    EXPECT_EQ(list.Get<double>(kResolution), 300.0);
    EXPECT_EQ(list.Get<float>(kImageResolution), 300.0f);
    // The default logger is a real ErrorList and not just a non-null pointer; the run test further
    // down depends on this to read the errors.
    EXPECT_NE(dynamic_cast<QVTrapper::ErrorList*>(list.Get<ErrorLoggerPtr>(kErrorLogger)), nullptr);
    EXPECT_EQ(kErrorLogger, 0x6572726Cu);  // "errl", the letter e most significant
}

// Sets every value to something other than its default, so a setter that did nothing would be
// noticed.
TEST(CQVFlattenerParametersTest, SettersChangeTheirKeysInPlace) {
    CQVFlattener flattener;
    KvelSys::ParameterList& list = flattener.GetParameters();
    const std::vector<std::string> before = Keys(list);
    // Only an address to compare with, not a real StatusReporting object. It must not be called
    // through, so no run may start while it is set.
    KvelSys::StatusReporting* progress = reinterpret_cast<KvelSys::StatusReporting*>(&flattener);
    flattener.SetProgress(progress);
    flattener.SetOutputVersion(kPDF13);
    flattener.SetFlattenNonSeparable(true);
    flattener.SetSplitDeviceN(false);
    flattener.SetFlattenOverprint(true);
    flattener.SetConvertPSBlends(true);
    // One call feeds two keys: the checks below expect 150.5 as a double under kResolution and as
    // a float under kImageResolution. The value is exact in both types.
    flattener.SetResolution(150.5);
    flattener.SetResample(true);
    list.Set(kFlatten, false);
    // The same keys in the same order show that the setters changed existing nodes and did not
    // append or move any.
    EXPECT_EQ(Keys(list), before);
    EXPECT_EQ(list.Get<ProgressPtr>(kProgress), progress);
    EXPECT_EQ(list.Get<OutputPDFVersion>(kOutputVersion), kPDF13);
    EXPECT_TRUE(list.Get<bool>(kFlattenNonSeparable));
    EXPECT_FALSE(list.Get<bool>(kSplitDeviceN));
    EXPECT_TRUE(list.Get<bool>(kFlattenOverprint));
    EXPECT_TRUE(list.Get<bool>(kConvertPSBlends));
    EXPECT_EQ(list.Get<double>(kResolution), 150.5);
    EXPECT_EQ(list.Get<float>(kImageResolution), 150.5f);
    EXPECT_TRUE(list.Get<bool>(kResample));
    EXPECT_FALSE(list.Get<bool>(kFlatten));
    // A key of another type is refused, never reinterpreted.
    EXPECT_THROW(list.Get<int32_t>(kFlatten), KvelSys::ParameterError);
    // Takes the made-up pointer out again before the flattener is used further or destroyed.
    flattener.SetProgress(nullptr);

    // Writes the results straight into the list, without a run, to show that the three getters
    // read them from there.
    list.Set(kFlattenedCount, Unsigned(12));
    list.Set(kRemovedLayerCount, int32_t(3));
    list.Set(kConvertedBlends, int32_t(1));
    EXPECT_EQ(flattener.GetFlattenedCount(), 12u);
    EXPECT_EQ(flattener.GetRemovedLayerCount(), 3);
    EXPECT_EQ(flattener.GetConvertedBlends(), 1);
}

// Runs the same flattener twice: first over the two opaque pages, which must leave no errors, then
// over all three, where only the middle page may fail.
TEST_F(CQVFlattenerTest, ARunReturnsItsLoggerAndReportsPagesItCannotFlatten) {
    const std::string opaque = govfixture::Stream("", "0 0 10 10 re f");
    // The graphics state G0 sets the fill alpha to 0.5, which makes this rectangle transparent
    // while the one above stays opaque.
    const std::string soft = govfixture::Stream("", "/G0 gs 0 0 10 10 re f");
    // With three pages the streams are numbered from 6, so 6 is the opaque one and 7 the soft one.
    // Pages 0 and 2 share stream 6.
    std::unique_ptr<GODocument> document = Pages(
        {"/Contents 6 0 R", "/Contents 7 0 R /Resources << /ExtGState << /G0 << /ca 0.5 >> >> >>", "/Contents 6 0 R"},
        {opaque, soft});
    CQVFlattener flattener;
    // Fetched before the run, so the checks can show that Flatten returns this very logger and
    // does not make its own.
    KvelSys::Core::ErrorLogger* logger = flattener.GetParameters().Get<ErrorLoggerPtr>(kErrorLogger);
    GPageSet opaquePages;
    opaquePages.AddPage(0);
    opaquePages.AddPage(2);
    EXPECT_EQ(flattener.Flatten(document.get(), &opaquePages), logger);
    auto* list = dynamic_cast<QVTrapper::ErrorList*>(logger);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->GetErrors().empty());
    EXPECT_EQ(flattener.GetConvertedBlends(), 0);
    EXPECT_EQ(flattener.GetFlattenedCount(), 0u);
    // No page is current once the run is over.
    EXPECT_EQ(flattener.GetPageIndex(), -1);

    // The transparent page cannot be converted in this build: reported as
    // failed, never passed over as done.
    GPageSet every;
    every.SetEveryPage();
    EXPECT_EQ(flattener.Flatten(document.get(), &every), logger);
    // The logger is the one from the first run, which left it empty, so the single error belongs
    // to this run and to page 1.
    ASSERT_EQ(list->GetErrors().size(), 1u);
    // A cast to a reference throws std::bad_cast if the error is of another class, which
    // GoogleTest reports as a failure.
    EXPECT_EQ(dynamic_cast<QVTrapError&>(*list->GetErrors()[0]).GetTrapCode(), 210u);
    EXPECT_EQ(list->GetFailureCount(), 2);  // the error and the page
    EXPECT_EQ(flattener.GetConvertedBlends(), 0);
}

// The inner block plays the part of a run in progress: while its scope object lives, any other
// start must be refused, and its destruction must free the process for the next.
TEST_F(CQVFlattenerTest, OneRunAtATimeInAProcess) {
    std::unique_ptr<GODocument> document = Pages({""});
    CQVFlattener flattener;
    GPageSet every;
    every.SetEveryPage();
    {
        PaintRunScope other;
        EXPECT_TRUE(PaintRunScope::IsRunning());
        EXPECT_THROW(flattener.Flatten(document.get(), &every), PaintRunBusy);
        // Coming after the refused Flatten, this also shows that the refusal did not release the
        // scope still held by the other run.
        EXPECT_THROW(PaintRunScope(), PaintRunBusy);
    }
    EXPECT_FALSE(PaintRunScope::IsRunning());
    EXPECT_NO_THROW(flattener.Flatten(document.get(), &every));
    // Flatten gives up its own scope on return, so a second run could follow.
    EXPECT_FALSE(PaintRunScope::IsRunning());
}
