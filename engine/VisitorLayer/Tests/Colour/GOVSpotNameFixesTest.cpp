// The fixes that rename spot colorants. The suffix fix: which names take
// the new suffix or lose it, spaces whose renamed colorants would collide,
// one copy and one hit per space, its stored choice. The renaming fix: names
// matched across encodings, the default mapping, the names a DeviceN space
// refuses, its stored pairs. Ghostscript's plate names of saved files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSpecialColorSpace.h"
#include "GOVActor.h"
#include "GOVChangeRenameSpot.h"
#include "GOVChangeSpotSuffix.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVSelectSpotSuffix.h"
#include "GOVTable.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

// The length comes from the buffer and not from a terminator, and the bytes are taken over without
// conversion, so the comparisons below are bytewise.
std::string SpotSuffixText(const GBuffer& name) {
    return std::string(reinterpret_cast<const char*>(name.Data()), name.Length());
}

class GOVSpotNameFixesTest : public govfixture::FixtureTest {
protected:
    // Two squares: one in the space `space` (resource CS0, tints `tints`),
    // one in a second use of it on the page's form-free content.
    std::unique_ptr<GODocument> OpenSpace(const std::string& space, const std::string& tints) {
        // The references count the entries from 1: the page is object 3, its content 4, the
        // two-input tint transform 5, the space under test 6 and the one-input transform 7.
        // Inserting an entry shifts these numbers, and the spaces passed in by the tests refer to
        // 5 and 7. The content selects CS0 once and paints twice, so both squares share one space.
        return Open("suffix.pdf",
                    {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ColorSpace "
                     "<< /CS0 6 0 R >> >> /Contents 4 0 R >>",
                     Stream("", "/CS0 cs " + tints + " scn 0 0 50 50 re f " + tints + " scn 50 50 50 50 re f"),
                     Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ pop 0 0 0 }"),
                     space, Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 0 0 }")});
    }
    // The colorant names of each square's fill space.
    static std::vector<std::string> Names(GODocument& document) {
        // Gives one entry for each object of the page content, with the colorants of a space
        // joined by "|". An object that is no path, or whose fill is not a special colour space,
        // gives an empty string, so an expected list of two names also checks that the page still
        // holds exactly two objects.
        std::vector<std::string> out;
        GSharedObject<GOPage> page = document.GetPage(0);
        for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i) {
            auto* path = dynamic_cast<GOPath*>(page->GetContent()->GetAt(i));
            auto* space = path ? dynamic_cast<GOSpecialColorSpace*>(path->GetFillColor().GetColorSpace()) : nullptr;
            std::string names;
            if (space) {
                GTable<GBuffer> colorants;
                space->GetColorantNames(colorants);
                for (int32_t j = 0; j < colorants.Count(); ++j) names += (j ? "|" : "") + SpotSuffixText(colorants[j]);
            }
            out.push_back(names);
        }
        return out;
    }
    static int32_t Hits(GOVisitorBase& fix) {
        // Each log value that is exactly "Instances=0" counts as one hit; the comparison adds 0 or
        // 1 and other log values are passed over.
        int32_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix)) hits += value == "Instances=0";
        return hits;
    }
    // Runs the fix the way an action list does, so that the pages it
    // changed are written back.
    static void RunAndCommit(GOVisitorBase* fix, GODocument& document) {
        // The selection of all objects stands before the fix in the chain. Both entries are made
        // with new and nothing here deletes them, so callers pass a heap object and leave it alone
        // after the call.
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(fix);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }
};

}  // namespace

TEST_F(GOVSpotNameFixesTest, NamesTakeTheChosenSuffixOrLoseIt) {
    // A suffix counts only in capitals and when a space, hyphen, underscore or digit stands before
    // it. "MAGIC" therefore keeps its final C, and "CV" alone is not a suffix of anything. The
    // separator survives the change: removing C from "Spot 185 C" leaves "Spot 185 " with its
    // trailing space.
    const struct {
        const char* name;
        // An index, as the expected names show: 0 gives CV, 1 CVC, 2 CVU, 5 C, 7 M, and 8 removes
        // the suffix. The values 9 and -1 lie outside the range and must leave the name as it is.
        int32_t choice;
        const char* after;  // null: unchanged
    } cases[] = {
        {"Spot 185 CVC", 2, "Spot 185 CVU"},
        {"Spot 185 CVU", 2, nullptr},
        {"Spot 185 C", 8, "Spot 185 "},
        {"Gold EC", 8, "Gold "},
        {"Gold-PC", 0, "Gold-CV"},
        {"Blue_7U", 7, "Blue_7M"},
        {"Blue 7CVS", 5, "Blue 7C"},
        {"MAGIC", 0, nullptr},
        {"CV", 1, nullptr},
        {"Spot cvc", 2, nullptr},
        {"Gold", 8, nullptr},
        {"Spot 185 CVC", 9, nullptr},
        {"Spot 185 CVC", -1, nullptr},
    };
    for (const auto& c : cases) {
        GBuffer name(c.name);
        // The name is edited in place and the result tells whether it changed. A name that already
        // has the chosen suffix, such as "Spot 185 CVU" with choice 2, reports false.
        const bool changed = GOVSelectSpotSuffix::RenameSuffix(name, c.choice);
        EXPECT_EQ(changed, c.after != nullptr) << c.name << " " << c.choice;
        EXPECT_EQ(SpotSuffixText(name), c.after ? c.after : c.name) << c.name << " " << c.choice;
    }
}

TEST_F(GOVSpotNameFixesTest, SpacesAreReplacedByRenamedCopiesOnceEach) {
    // In a PDF name #20 stands for a space, so /Blue#201#20CV is "Blue 1 CV". In the collision
    // case choice 7 would turn both "Blue 1 C" and "Blue 1 U" into "Blue 1 M"; the whole space is
    // then left alone and no hit is logged.
    const struct {
        const char* name;
        std::string space;
        const char* tints;
        int32_t choice;
        std::vector<std::string> after;
        // Hits count spaces, not colorants or painted objects: two renamed colorants in one
        // DeviceN space used by two squares still give 1.
        int32_t hits;
    } cases[] = {
        {"a Separation", "[/Separation /Spot#20185#20CVC /DeviceCMYK 5 0 R]", "1", 2,
         {"Spot 185 CVU", "Spot 185 CVU"}, 1},
        {"two colorants of a DeviceN, one copy", "[/DeviceN [/Blue#201#20CV /Orange#202#20CV] /DeviceCMYK 5 0 R]",
         "1 0.5", 1, {"Blue 1 CVC|Orange 2 CVC", "Blue 1 CVC|Orange 2 CVC"}, 1},
        // The Separation of its Colorants entry is a space of its own.
        {"the Colorants key goes with the name",
         "[/DeviceN [/Blue#201#20CV /Cyan] /DeviceCMYK 5 0 R << /Colorants << /Blue#201#20CV "
         "[/Separation /Blue#201#20CV /DeviceCMYK 5 0 R] >> >>]",
         "1 0.5", 8, {"Blue 1 |Cyan", "Blue 1 |Cyan"}, 2},
        {"colorants that would share a name", "[/DeviceN [/Blue#201#20C /Blue#201#20U] /DeviceCMYK 5 0 R]", "1 0.5",
         7, {"Blue 1 C|Blue 1 U", "Blue 1 C|Blue 1 U"}, 0},
        {"no suffix", "[/Separation /MAGIC /DeviceCMYK 5 0 R]", "1", 0, {"MAGIC", "MAGIC"}, 0},
    };
    for (const auto& c : cases) {
        // The fix changes the document it visits, so each case opens its own.
        auto document = OpenSpace(c.space, c.tints);
        GOVChangeSpotSuffix fix(c.choice);
        govdoctest::RunVisitorOverPages(fix, *document);
        EXPECT_EQ(Names(*document), c.after) << c.name;
        EXPECT_EQ(Hits(fix), c.hits) << c.name;
        // Removing the suffix reports under a different string than changing it. The string
        // follows the choice alone and is expected even where nothing was renamed.
        EXPECT_EQ(fix.GetConfiguration()->GetContext()->GetStringID(), c.choice == 8 ? 4310616 : 4309106) << c.name;
    }
}

TEST_F(GOVSpotNameFixesTest, TheSavedFileNamesTheNewPlates) {
    auto document = OpenSpace("[/DeviceN [/Blue#201#20CV /Orange#202#20CV] /DeviceCMYK 5 0 R]", "1 0.5");
    RunAndCommit(new GOVChangeSpotSuffix(1), *document);
    const std::string saved = Save(*document, "suffix-fixed.pdf");
    // qpdf also returns a nonzero code for mere warnings, so the saved file has to pass without
    // them.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string json;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", saved}, json), 0);
    // The closing quote belongs to the search text: without it the old name "/Blue 1 CV" would
    // also be found inside "/Blue 1 CVC", and the next check would fail.
    EXPECT_NE(json.find("\"/Blue 1 CVC\""), std::string::npos);
    EXPECT_EQ(json.find("\"/Blue 1 CV\""), std::string::npos);
    // The skip comes after the qpdf checks, so these still run on a machine without Ghostscript.
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "gs missing";
    // The tiffsep device writes one file for each plate and puts the spot name in brackets after
    // the page number, hence names like "sep1(Blue 1 CVC).tif". At 18 dpi the 100 point page is
    // only 25 pixels wide, which is enough since only the file names matter.
    ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffsep", "-r18", "-o",
                               fScratch.File("sep%d.tif"), saved}),
              0);
    EXPECT_EQ(access(fScratch.File("sep1(Blue 1 CVC).tif").c_str(), F_OK), 0);
    EXPECT_EQ(access(fScratch.File("sep1(Orange 2 CVC).tif").c_str(), F_OK), 0);
    EXPECT_NE(access(fScratch.File("sep1(Blue 1 CV).tif").c_str(), F_OK), 0);
}

TEST_F(GOVSpotNameFixesTest, ThePrototypeItsDescriptionAndItsStoredChoice) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeSpotSuffix::kIdentity));
    auto* fix = dynamic_cast<GOVChangeSpotSuffix*>(made.get());
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix->GetSuffixSetting(), 0);
    GString text;
    fix->GetName(text);
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "Change spot color suffix");
    fix->GetDescription(text);
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "Change spot color suffix to CV");
    // A boolean is the wrong type for this parameter and must be ignored. Had it been converted,
    // true would have become 1, which the next check would show.
    fix->SetParameter(GBuffer("Suffix"), GValue(true));
    fix->ApplyParameters();
    EXPECT_EQ(fix->GetSuffixSetting(), 0);
    fix->SetParameter(GBuffer("Suffix"), GValue(int32_t(8)));
    // A parameter that was set is checked only after this call, which carries it over into the
    // setting.
    fix->ApplyParameters();
    EXPECT_EQ(fix->GetSuffixSetting(), 8);
    fix->GetDescription(text);
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "Remove spot color suffix");
    // One choice for each stored version: removal (8) is saved with version 3, a change of suffix
    // (2) with version 2.
    for (int32_t choice : {8, 2}) {
        GOVChangeSpotSuffix saving(choice);
        govtest::GOVTStoredAction stored;
        saving.SaveIdentity(stored.values);
        // Starts at a value that is neither choice, so a read that leaves it untouched cannot
        // pass.
        int32_t key = -1;
        EXPECT_TRUE(stored.values.GetLong(1, key));
        EXPECT_EQ(key, choice);
        GTable<int32_t> versions;
        stored.values.GetLongTable(GOVisitorBase::kKeyVersions, versions);
        ASSERT_EQ(versions.Count(), 1);
        EXPECT_EQ(versions[0], choice == 8 ? 3 : 2);
        // Begins with 5, which is neither of the saved choices, so the check below passes only if
        // loading replaces it.
        GOVChangeSpotSuffix loaded(5);
        loaded.LoadIdentity(stored.values);
        EXPECT_EQ(loaded.GetSuffixSetting(), choice);
    }
}

namespace {

// A pair runs from the old name to the new one. An empty old name is the default, used for
// colorants that have no pair of their own.
GOVChangeRenameSpot::NameMapping SpotMapping(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    GOVChangeRenameSpot::NameMapping mapping;
    for (const auto& pair : pairs) mapping.Set(GBuffer(pair.first), GBuffer(pair.second));
    return mapping;
}

}  // namespace

TEST_F(GOVSpotNameFixesTest, TheMappingRenamesSeparationsAndDeviceNColorants) {
    // Object 7 is a one-input tint transform for the Separations of a
    // Colorants entry.
    const struct {
        const char* name;
        std::string space;
        const char* tints;
        // The names are UTF-8: "Gr\xc3\xbcn" has to match the single byte FC of /Gr#FCn, so
        // comparing raw bytes would miss it. The escape \xbc ends there only because n is no hex
        // digit.
        GOVChangeRenameSpot::NameMapping mapping;
        std::vector<std::string> after;
        int32_t hits;
    } cases[] = {
        {"a Separation", "[/Separation /Gold /DeviceCMYK 7 0 R]", "1", SpotMapping({{"Gold", "Silver"}}),
         {"Silver", "Silver"}, 1},
        {"a DeviceN colorant", "[/DeviceN [/Gold /Cyan] /DeviceCMYK 5 0 R]", "1 0.5",
         SpotMapping({{"Gold", "Silver"}}), {"Silver|Cyan", "Silver|Cyan"}, 1},
        {"a name matched through another encoding", "[/Separation /Gr#FCn /DeviceCMYK 7 0 R]", "1",
         SpotMapping({{"Gr\xc3\xbcn", "Green"}}), {"Green", "Green"}, 1},
        {"case matters", "[/Separation /gold /DeviceCMYK 7 0 R]", "1", SpotMapping({{"Gold", "Silver"}}),
         {"gold", "gold"}, 0},
        {"the default mapping renames a Separation", "[/Separation /Gold /DeviceCMYK 7 0 R]", "1",
         SpotMapping({{"", "Spot"}}), {"Spot", "Spot"}, 1},
        {"the default mapping would name two colorants alike", "[/DeviceN [/Gold /Rose] /DeviceCMYK 5 0 R]",
         "1 0.5", SpotMapping({{"", "Spot"}}), {"Gold|Rose", "Gold|Rose"}, 0},
        {"a matched colorant and a default one", "[/DeviceN [/Gold /Rose] /DeviceCMYK 5 0 R]", "1 0.5",
         SpotMapping({{"", "Spot"}, {"Gold", "Silver"}}), {"Silver|Spot", "Silver|Spot"}, 1},
        {"a DeviceN colorant may not become All", "[/DeviceN [/Gold /Cyan] /DeviceCMYK 5 0 R]", "1 0.5",
         SpotMapping({{"Gold", "All"}}), {"Gold|Cyan", "Gold|Cyan"}, 0},
        {"nor an NChannel colorant None",
         "[/DeviceN [/Gold /Cyan] /DeviceCMYK 5 0 R << /Subtype /NChannel >>]", "1 0.5",
         SpotMapping({{"Gold", "None"}}), {"Gold|Cyan", "Gold|Cyan"}, 0},
        {"plain DeviceN colorants may both become None", "[/DeviceN [/Gold /Rose] /DeviceCMYK 5 0 R]", "1 0.5",
         SpotMapping({{"Gold", "None"}, {"Rose", "None"}}), {"None|None", "None|None"}, 1},
        {"a Separation may become All", "[/Separation /Gold /DeviceCMYK 7 0 R]", "1",
         SpotMapping({{"Gold", "All"}}), {"All", "All"}, 1},
        {"a mapping to the same name", "[/Separation /Gold /DeviceCMYK 7 0 R]", "1",
         SpotMapping({{"Gold", "Gold"}}), {"Gold", "Gold"}, 0},
    };
    for (const auto& c : cases) {
        auto document = OpenSpace(c.space, c.tints);
        GOVChangeRenameSpot fix;
        // The mapping of a new fix is empty, so it has to be set before the run.
        fix.SetNameMapping(c.mapping);
        govdoctest::RunVisitorOverPages(fix, *document);
        EXPECT_EQ(Names(*document), c.after) << c.name;
        EXPECT_EQ(Hits(fix), c.hits) << c.name;
        EXPECT_EQ(fix.GetConfiguration()->GetContext()->GetStringID(), 4308493) << c.name;
    }
}

// The Separation of a Colorants entry is renamed with its DeviceN space,
// and a Separation used on its own as well; Ghostscript names the plates by
// the new names.
TEST_F(GOVSpotNameFixesTest, RenamedFilesNameTheNewPlates) {
    // Object 7 is used twice, as CS1 and as the Colorants entry of the DeviceN space in object 6.
    // The transforms differ in their output: object 5 puts the first tint into cyan, while object
    // 8 turns a tint t into 0 t 0 0, which is magenta.
    auto document = Open("rename.pdf",
                         {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ColorSpace "
                          "<< /CS0 6 0 R /CS1 7 0 R >> >> /Contents 4 0 R >>",
                          Stream("", "/CS0 cs 1 0.5 scn 0 0 50 50 re f /CS1 cs 1 scn 50 50 50 50 re f"),
                          Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ pop 0 0 0 }"),
                          "[/DeviceN [/Gold /Cyan] /DeviceCMYK 5 0 R << /Colorants << /Gold 7 0 R >> >>]",
                          "[/Separation /Gold /DeviceCMYK 8 0 R]",
                          Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 exch 0 0 }")});
    auto* fix = new GOVChangeRenameSpot();
    fix->SetNameMapping(SpotMapping({{"Gold", "Silver"}}));
    RunAndCommit(fix, *document);
    const std::string saved = Save(*document, "rename-fixed.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string json;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", saved}, json), 0);
    // The old name stood in three places: the DeviceN names, the key in Colorants and the
    // Separation itself. One of them left anywhere in the saved file brings "/Gold" back into the
    // JSON, which is printed on failure.
    EXPECT_EQ(json.find("\"/Gold\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"/Silver\""), std::string::npos);
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "gs missing";
    ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffsep", "-r18", "-o",
                               fScratch.File("sep%d.tif"), saved}),
              0);
    EXPECT_EQ(access(fScratch.File("sep1(Silver).tif").c_str(), F_OK), 0);
    // A use of the old name that was missed would make Ghostscript write a second spot plate
    // beside Silver.
    EXPECT_NE(access(fScratch.File("sep1(Gold).tif").c_str(), F_OK), 0);
}

TEST_F(GOVSpotNameFixesTest, TheMappingIsStoredAsPairs) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeRenameSpot::kIdentity));
    auto* prototype = dynamic_cast<GOVChangeRenameSpot*>(made.get());
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetNameMapping().Count(), 0);
    GString text;
    prototype->GetName(text);
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "Rename spot color");
    // The whole mapping travels as one parameter value, not as one parameter for each pair.
    prototype->SetParameter(GBuffer("NameMapping"), GValue(SpotMapping({{"A", "B"}})));
    prototype->ApplyParameters();
    EXPECT_EQ(prototype->GetNameMapping().Count(), 1);

    GOVChangeRenameSpot fix;
    fix.SetNameMapping(SpotMapping({{"Gold", "Silver"}, {"Rose", "Red"}, {"", "Spot"}}));
    govtest::GOVTStoredAction stored;
    fix.SaveIdentity(stored.values);
    int32_t count = 0;
    // Key 1 holds the number of pairs, not the number of stored strings.
    EXPECT_TRUE(stored.values.GetLong(1, count));
    EXPECT_EQ(count, 3);
    // Each pair takes two consecutive keys from 100 on, so three pairs fill 100 to 105 and 106
    // must be absent. The empty name of the default pair has to be stored too, or one of these
    // reads would fail.
    for (int32_t key = 100; key <= 105; ++key) {
        GBuffer bytes("?");
        EXPECT_TRUE(stored.values.GetBytes(key, bytes)) << key;
    }
    GBuffer beyond;
    EXPECT_FALSE(stored.values.GetBytes(106, beyond));
    GOVChangeRenameSpot loaded;
    loaded.LoadIdentity(stored.values);
    ASSERT_EQ(loaded.GetNameMapping().Count(), 3);
    GBuffer renamed;
    // Rose has its own pair, which wins over the default; Teal has none and becomes Spot.
    EXPECT_TRUE(loaded.NewName(GBuffer("Rose"), renamed));
    EXPECT_EQ(SpotSuffixText(renamed), "Red");
    EXPECT_TRUE(loaded.NewName(GBuffer("Teal"), renamed));
    EXPECT_EQ(SpotSuffixText(renamed), "Spot");

    // A count far beyond the pairs present reads the pairs there are.
    stored.values.PutLong(1, 2000000000);
    // Loading has to stop at the first missing pair and not trust the count: two keys for each of
    // 2000000000 pairs would reach about 4000000100, beyond the 2147483647 a 32-bit key can hold.
    GOVChangeRenameSpot hostile;
    hostile.LoadIdentity(stored.values);
    EXPECT_EQ(hostile.GetNameMapping().Count(), 3);
}
