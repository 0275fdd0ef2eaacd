// The spot colour collection: key names, merging of same-named colorants by
// their definition, conflicts and copies, over Separation and DeviceN
// spaces made by the object factory; and over corpus pages, the colorants
// against the spot plates Ghostscript's separation device makes.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAFilter.h"
#include "GAStream.h"
#include "GODocument.h"
#include "GOColorSpaceResource.h"
#include "GOColorTestSupport.h"
#include "GOFunctionType4.h"
#include "GOObjectFactory.h"
#include "GOSpotColorCollection.h"
#include "GOVCheckNumSpotColors.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "GString.h"
#include "OvTestSupport.h"

namespace {

// "KEY <written, written> family" per entry, in filing order.
std::vector<std::string> GOSCEntries(const GOSpotColorCollection& collection) {
    // Puts the written names beside the key, so that a merge of two spellings shows. The number at
    // the end is the alternate type: 514 for the spaces made here over DeviceCMYK, 520 for those
    // over DeviceGray.
    std::vector<std::string> out;
    for (int32_t e = 0; e < collection.GetEntryCount(); ++e) {
        const GOSpotColorCollection::Entry& entry = collection.GetEntry(e);
        std::string line = GBufferToStdString(entry.keyName) + " <";
        for (int32_t n = 0; n < entry.writtenNames.Count(); ++n)
            line += (n ? ", " : "") + GBufferToStdString(entry.writtenNames[n]);
        out.push_back(line + "> " + std::to_string(entry.alternateType));
    }
    return out;
}

// The positions of the conflicts among the entries.
std::vector<int32_t> GOSCConflicts(const GOSpotColorCollection& collection) {
    // A conflict is a pointer to an entry, so it is matched by address and not by content. One
    // that pointed into another collection would find no position and drop out of the list, which
    // lets the copy checks below notice shared pointers.
    std::vector<int32_t> out;
    for (int32_t c = 0; c < collection.GetConflicts().Count(); ++c)
        for (int32_t e = 0; e < collection.GetEntryCount(); ++e)
            if (&collection.GetEntry(e) == collection.GetConflicts()[c]) out.push_back(e);
    return out;
}

class GOSpotColorCollectionTest : public gocolortest::ColorTest {
protected:
    // The calculator functions of the DeviceN spaces need their operators,
    // as the engine's start-up gives them.
    void SetUp() override {
        // The operator table is filled after the base set-up and cleared before the base
        // tear-down, so the two methods undo each other in reverse order.
        gocolortest::ColorTest::SetUp();
        GOFunctionType4::InitOperatorTable();
    }
    void TearDown() override {
        GOFunctionType4::ClearOperatorTable();
        gocolortest::ColorTest::TearDown();
    }

    // One colour space of a case: a Separation over DeviceCMYK (or
    // DeviceGray when one value is given), or a DeviceN space over
    // DeviceCMYK whose first colorant inks cyan and second black.
    struct Space {
        std::vector<const char*> names;
        // For a Separation, the colour at full tint. Their number picks the alternate space: one
        // gives DeviceGray, otherwise it is DeviceCMYK, which needs four. For a DeviceN space they
        // are not read.
        std::vector<double> inks;
    };

    GOColorSpaceResource* Make(const Space& space) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (space.names.size() == 1) {
            GAArray zeros(fDoc, kGADirect);
            // C0 is all zeros and as long as C1. With N 1 the function runs straight between them:
            // for {0, 0.3, 1, 0}, tint 0.5 gives {0, 0.15, 0.5, 0} and tint 1 the inks themselves.
            for (size_t i = 0; i < space.inks.size(); ++i) zeros.Append(Num(0));
            GAArray inks(fDoc, kGADirect);
            for (double v : space.inks) inks.Append(Num(v));
            const char* alternate = space.inks.size() == 1 ? "DeviceGray" : "DeviceCMYK";
            return factory->CreateColorSpace(
                Arr({Name("Separation"), Name(space.names[0]), Name(alternate),
                     Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})}, {"C0", zeros}, {"C1", inks},
                           {"N", Num(1)}})},
                    kGAIndirect),
                false);
        }
        GAArray names(fDoc, kGADirect);
        for (const char* name : space.names) names.Append(Name(name));
        const GTable<GAFilter> none;
        // From the stack a b the program pushes two zeros, a b 0 0, and the roll brings b to the
        // top: a 0 0 b. The first colorant alone gives 1 0 0 0, the second 0 0 0 1. The Domain
        // fixes two inputs, so a DeviceN case needs exactly two names.
        const GAStream function(fDoc,
                                Dict({{"FunctionType", Num(4)}, {"Domain", Numbers({0, 1, 0, 1})},
                                      {"Range", Numbers({0, 1, 0, 1, 0, 1, 0, 1})}}),
                                GBuffer("{0 0 3 -1 roll}"), none, 0);
        return factory->CreateColorSpace(Arr({Name("DeviceN"), names, Name("DeviceCMYK"), function}, kGAIndirect),
                                         false);
    }
};

}  // namespace

TEST_F(GOSpotColorCollectionTest, SameNamesMergeByDefinitionAndConflictsAreKept) {
    const std::vector<double> gold = {0, 0.3, 1, 0};
    // names is the number of distinct keys, conflicts the positions of entries whose key was
    // already filed with another definition. The value cases bracket the tolerance: 0.302 against
    // 0.3 files a second entry, 0.3005 merges into the first. In the suffix cases both names
    // shorten to GOLD 871 and share an entry, or keep C and CV and stay two names without a
    // conflict.
    const struct Case {
        const char* name;
        bool strip;
        bool deviceN;
        std::vector<Space> spaces;
        std::vector<std::string> entries;
        int32_t names;
        std::vector<int32_t> conflicts;
    } cases[] = {
        {"suffixes stripped", true, false, {{{"Gold 871 C"}, gold}, {{"GOLD 871 CV"}, gold}},
         {"GOLD 871 <Gold 871 C, GOLD 871 CV> 514"}, 1, {}},
        {"suffixes kept", false, false, {{{"Gold 871 C"}, gold}, {{"GOLD 871 CV"}, gold}},
         {"GOLD 871 C <Gold 871 C> 514", "GOLD 871 CV <GOLD 871 CV> 514"}, 2, {}},
        {"values 0.002 apart", false, false, {{{"Gold"}, gold}, {{"Gold"}, {0, 0.302, 1, 0}}},
         {"GOLD <Gold> 514", "GOLD <Gold> 514"}, 1, {1}},
        {"values 0.0005 apart", false, false, {{{"Gold"}, gold}, {{"Gold"}, {0, 0.3005, 1, 0}}},
         {"GOLD <Gold> 514"}, 1, {}},
        {"another alternate family", false, false, {{{"Gold"}, gold}, {{"gold"}, {0.4}}},
         {"GOLD <Gold> 514", "GOLD <gold> 520"}, 1, {1}},
        {"DeviceN not included", false, false, {{{"Gold", "Black"}, {}}}, {}, 0, {}},
        {"DeviceN included", false, true, {{{"Gold", "Black"}, {}}}, {"GOLD <Gold> 514", "BLACK <Black> 514"}, 2, {}},
        // Beside "None" a definition cannot be told apart: it adds nothing.
        {"undecidable", false, true, {{{"Gold"}, gold}, {{"Gold", "None"}, {}}},
         {"GOLD <Gold> 514", "NONE <None> 514"}, 2, {}},
        {"digits end the name", true, false, {{{"Spot 12"}, {0, 0, 0, 1}}}, {"SPOT 12 <Spot 12> 514"}, 1, {}},
        {"letters beyond a to z", false, false, {{{"gr\xc3\xbcn"}, {0.4}}, {{"GR\xc3\x9cN"}, {0.4}}},
         {"GR\xc3\x9cN <gr\xc3\xbcn, GR\xc3\x9cN> 520"}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GOSpotColorCollection collection(c.strip);
        for (const Space& space : c.spaces) {
            GOColorSpaceResource* made = Make(space);
            // Add accepts a null space and files nothing, as checked below, so a space that could
            // not be made has to stop the test here.
            ASSERT_NE(made, nullptr);
            // The colorants of a DeviceN space are judged one by one: in the undecidable case its
            // Gold leaves no trace, while None still becomes an entry, which makes the name count
            // 2.
            collection.Add(made, c.deviceN);
        }
        EXPECT_EQ(GOSCEntries(collection), c.entries);
        EXPECT_EQ(collection.GetNameCount(), c.names);
        EXPECT_EQ(GOSCConflicts(collection), c.conflicts);
    }
    // No space, and spaces without spot colorants, add nothing.
    GOSpotColorCollection collection(false);
    collection.Add(nullptr, true);
    collection.Add(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), true);
    EXPECT_EQ(collection.GetEntryCount(), 0);
}

// With strip on, the key ends with the first run of digits wherever it stands: Orange 21 CVC
// becomes ORANGE 21, 12 Gold becomes 12, and Gold, without digits, stays whole. Upper-casing
// applies either way, and the expected key is UTF-8 even for the UTF-16 name.
TEST_F(GOSpotColorCollectionTest, KeyNamesAreUpperCasedAndCutAfterTheFirstDigits) {
    const struct Case {
        // A std::string, because the UTF-16 name contains zero bytes and is given with its length:
        // two mark bytes and seven two-byte characters make 16. Its d and 8 are written as
        // escapes, since a hex digit straight after \x00 would be read as part of that escape.
        std::string name;
        bool strip;
        const char* want;
    } cases[] = {
        {"Orange", false, "ORANGE"},
        {"Orange 21 CVC", true, "ORANGE 21"},
        {"orange 21 C", true, "ORANGE 21"},
        {"Orange 21 C", false, "ORANGE 21 C"},
        {"Gold", true, "GOLD"},
        {"Pantone 123", true, "PANTONE 123"},
        {"12 Gold", true, "12"},
        // Every letter of the Unicode simple mapping, not a to z alone.
        {"gr\xc3\xbcn \xce\xb1", false, "GR\xc3\x9cN \xce\x91"},
        // UTF-16BE behind its byte-order mark.
        {std::string("\xfe\xff\x00g\x00o\x00l\x00\x64\x00 \x00\x38\x00x", 16), true, "GOLD 8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GBufferToStdString(GOSpotColorCollection::MakeKeyName(
                      GBuffer(c.name.data(), static_cast<int32_t>(c.name.size())), c.strip)),
                  c.want)
            << c.name;
}

TEST_F(GOSpotColorCollectionTest, FindTellsHowAnEntryStandsAndCopiesKeepTheirOwnConflicts) {
    // Makes an entry by hand, without a colour space, so that Find and Insert can be tried with
    // chosen types and values. The key keeps its suffix, in line with the collection(false) below.
    auto entry = [](const char* name, int32_t type, std::vector<double> values, bool none = false) {
        std::unique_ptr<GOSpotColorCollection::Entry> made(new GOSpotColorCollection::Entry());
        made->keyName = GOSpotColorCollection::MakeKeyName(GBuffer(name), false);
        made->writtenNames.Append(GBuffer(name));
        made->alternateType = type;
        for (double v : values) made->alternateValues.Append(v);
        made->hasNone = none;
        return made;
    };
    GOSpotColorCollection collection(false);
    int32_t index = -1;
    EXPECT_EQ(collection.Find(*entry("Orange", 514, {0, 0.5, 1, 0}), index), GOSpotColorCollection::kNewName);
    // These fix the positions used from here on: 0 and 2 are the two Oranges, 0.002 apart in one
    // value, and 1 is Violet.
    collection.Insert(entry("Orange", 514, {0, 0.5, 1, 0}));
    collection.Insert(entry("Violet", 514, {0.5, 1, 0, 0}));
    collection.Insert(entry("Orange", 514, {0, 0.502, 1, 0}));
    // 0.5005 is 0.0005 from entry 0 and gives 0; 0.502 gives 2, so the search goes on past an
    // entry of the same key that differs. An entry with none set is undecidable against the same
    // type, but with type 513 it is different: the type decides even then. index keeps its -1
    // unless the answer is identical.
    const struct Case {
        const char* name;
        int32_t type;
        std::vector<double> values;
        bool none;
        int32_t result;
        int32_t index;
    } cases[] = {
        {"ORANGE", 514, {0, 0.5005, 1, 0}, false, GOSpotColorCollection::kIdentical, 0},
        {"Orange", 514, {0, 0.502, 1, 0}, false, GOSpotColorCollection::kIdentical, 2},
        {"Orange", 514, {0, 0.6, 1, 0}, false, GOSpotColorCollection::kDifferent, -1},
        {"Orange", 514, {1, 1, 1, 1}, true, GOSpotColorCollection::kUndecidable, -1},
        {"Orange", 513, {1, 0.5, 0}, true, GOSpotColorCollection::kDifferent, -1},
        {"Green", 514, {1, 0, 1, 0}, false, GOSpotColorCollection::kNewName, -1},
    };
    for (const Case& c : cases) {
        index = -1;
        EXPECT_EQ(collection.Find(*entry(c.name, c.type, c.values, c.none), index), c.result) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
    // Identical: the written name joins; undecidable: nothing changes.
    collection.Insert(entry("ORANGE", 514, {0, 0.5005, 1, 0}));
    collection.Insert(entry("Orange", 514, {1, 1, 1, 1}, true));
    // A third definition under the key ORANGE, filed as entry 3. It becomes a conflict like entry
    // 2, while entry 0, which was there first, is none.
    collection.Insert(entry("Orange", 513, {1, 0.5, 0}));
    EXPECT_EQ(GOSCEntries(collection), (std::vector<std::string>{"ORANGE <Orange, ORANGE> 514", "VIOLET <Violet> 514",
                                                                 "ORANGE <Orange> 514", "ORANGE <Orange> 513"}));
    EXPECT_EQ(collection.GetNameCount(), 2);
    EXPECT_EQ(GOSCConflicts(collection), (std::vector<int32_t>{2, 3}));

    // A copy has the entries but starts without conflicts; an assigned
    // collection has conflicts among its own entries.
    GOSpotColorCollection copy(collection);
    EXPECT_EQ(GOSCEntries(copy), GOSCEntries(collection));
    EXPECT_TRUE(copy.GetConflicts().IsEmpty());
    // Starts with suffix stripping on, to show that the assignment takes over that setting too and
    // turns it off.
    GOSpotColorCollection assigned(true);
    assigned = collection;
    EXPECT_EQ(GOSCConflicts(assigned), (std::vector<int32_t>{2, 3}));
    // The positions are the same but the addresses differ: the conflicts point at the assigned
    // collection's own entries.
    EXPECT_NE(assigned.GetConflicts()[0], collection.GetConflicts()[0]);
    EXPECT_FALSE(assigned.GetIgnoreSuffixes());
    collection = GOSpotColorCollection(true);
    EXPECT_EQ(collection.GetEntryCount(), 0);
    EXPECT_TRUE(collection.GetConflicts().IsEmpty());
    EXPECT_TRUE(collection.GetIgnoreSuffixes());
    // The copies stand alone.
    EXPECT_EQ(assigned.GetEntryCount(), 4);
    // The source has dropped its entries by now, so reading through the conflict pointer shows
    // that it does not lead into the source.
    EXPECT_EQ(GBufferToStdString(assigned.GetConflicts()[1]->writtenNames[0]), "Orange");
}

namespace {

class GOSpotColorCorpusTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        govdoctest::DocumentTest::SetUp();
        // A skip in SetUp keeps the test body from running, so the body can count on the corpus,
        // gs and qpdf.
        if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
        for (const char* tool : {"gs", "qpdf"})
            if (!ovtest::HaveTool(tool)) GTEST_SKIP() << "needs " << tool;
    }
    ovtest::ScratchDir fScratch;
};

}  // namespace

// Each page on its own: the colorants the number-of-spot-colours check
// collects (DeviceN included) are the plates Ghostscript separates besides
// the process plates.
TEST_F(GOSpotColorCorpusTest, ColorantsAreTheSpotPlatesOfGhostscript) {
    const std::set<std::string> process = {"Cyan", "Magenta", "Yellow", "Black"};
    // Counts the plates that were compared. Two empty sets are equal too, so without the total at
    // the end the loop could pass having compared nothing.
    int32_t compared = 0;
    for (const char* name : {"issue6127", "colorspace_cos"}) {
        const std::string file = ovtest::CorpusDir() + "/" + name + ".pdf";
        int32_t pages = 0;
        {
            GODocument document{GPathName(file.c_str())};
            pages = document.GetPageCount();
        }
        ASSERT_GT(pages, 0) << name;
        for (int32_t p = 1; p <= pages; ++p) {
            SCOPED_TRACE(std::string(name) + " page " + std::to_string(p));
            const std::string single = fScratch.File(std::string(name) + "-" + std::to_string(p) + ".pdf");
            ASSERT_EQ(ovtest::RunTool({"qpdf", "--empty", "--pages", file, std::to_string(p), "--", single}), 0);
            std::set<std::string> plates;
            for (const std::string& plate : ovtest::SeparationPlates(single, single + ".plates"))
                if (!process.count(plate)) plates.insert(plate);

            GODocument document{GPathName(single.c_str())};
            GOVCheckNumSpotColors check(0, 0);
            check.PrepareRun();
            govdoctest::RunVisitorOverPages(check, document);
            std::set<std::string> written;
            const GOSpotColorCollection& collection = check.GetCollection();
            // The written names are compared, since the keys are upper-cased while the plates keep
            // names such as Cyan in mixed case. With DeviceN included the collection can also hold
            // process names, so these are taken out here as on the plate side.
            for (int32_t e = 0; e < collection.GetEntryCount(); ++e)
                for (int32_t n = 0; n < collection.GetEntry(e).writtenNames.Count(); ++n) {
                    const std::string colorant = GBufferToStdString(collection.GetEntry(e).writtenNames[n]);
                    if (!process.count(colorant)) written.insert(colorant);
                }
            EXPECT_EQ(written, plates);
            compared += static_cast<int32_t>(plates.size());
        }
    }
    // 470 on every page of the first file, PANTONE 167 CV on its third; X,
    // Y and Z of the second.
    EXPECT_EQ(compared, 7);

    // Over the whole first file its two definitions of 470 are one colour.
    GODocument document{GPathName((ovtest::CorpusDir() + "/issue6127.pdf").c_str())};
    GOVCheckNumSpotColors check(0, 0);
    check.PrepareRun();
    govdoctest::RunVisitorOverPages(check, document);
    const GOSpotColorCollection& collection = check.GetCollection();
    EXPECT_EQ(GOSCEntries(collection),
              (std::vector<std::string>{"470 <470> 514", "PANTONE 167 CV <PANTONE 167 CV> 514"}));
    EXPECT_EQ(collection.GetNameCount(), 2);
    EXPECT_TRUE(collection.GetConflicts().IsEmpty());
}
