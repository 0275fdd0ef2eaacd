// The fix that removes NChannel information: which kinds of DeviceN space
// it treats by its mask, what the copy loses, its records (the failure of a
// space whose process colours cannot be remapped included), its stored and
// named settings, and a corpus file that qpdf's JSON shows clean after a run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVChangeRemoveNChannel.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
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

// No subtype and no process colours, but mixing hints, so a mask that includes plain DeviceN has
// something to remove.
constexpr const char* kPlainAttributes = "<< /Colorants << >> /MixingHints << /Solidities << /Gold 0.5 >> >> >>";
// The colorant /C of the test space is also the first process component here, and that position is
// what lets it be renamed to Cyan.
constexpr const char* kCMYKProcess =
    "<< /Subtype /NChannel /Process << /ColorSpace /DeviceCMYK /Components [/C /M /Y /K] >> "
    "/MixingHints << /Solidities << /Gold 0.5 >> >> >>";
// An NChannel space whose process space is RGB. The colorant /C of the test space is not among its
// components, and there are no mixing hints to report.
constexpr const char* kRGBProcess =
    "<< /Subtype /NChannel /Process << /ColorSpace /DeviceRGB /Components [/R /G /B] >> >>";

// What the fill space of the page's path holds: "NChannel" for the subtype,
// "Process", "MixingHints", and the colorant names.
std::string GOVRNDescribe(GOPath& path) {
    // Any other kind of space, or none, gives a text that matches no expectation, so a space
    // converted by mistake shows up as such.
    auto* space = dynamic_cast<GODeviceNSpace*>(path.GetFillColor().GetColorSpace());
    if (!space) return "no DeviceN";
    std::string out;
    // The words come in a fixed order and each is followed by a blank, which is why the expected
    // strings end in one. An entry counts as present when it is a dictionary.
    if (space->IsNChannel()) out += "NChannel ";
    if (space->GetProcess().GetType() == kGADict) out += "Process ";
    if (space->GetMixingHints().GetType() == kGADict) out += "MixingHints ";
    GTable<GBuffer> names;
    space->GetColorantNames(names);
    for (int32_t i = 0; i < names.Count(); ++i)
        out += std::string(reinterpret_cast<const char*>(names[i].Data()), names[i].Length()) + " ";
    return out;
}

class GOVChangeRemoveNChannelTest : public govfixture::FixtureTest {
protected:
    // One square painted in [/DeviceN [/C /Gold] /DeviceCMYK f attributes].
    std::unique_ptr<GODocument> OpenDeviceN(const std::string& attributes) {
        // The bodies are numbered from 1: content is object 4, the function 5 and the DeviceN
        // space 6, the number the mask test uses to fetch the original. The function adds two
        // zeros, so the tints of C and Gold become cyan and magenta.
        return Open("devicen.pdf",
                    {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ColorSpace "
                     "<< /CS0 6 0 R >> >> /Contents 4 0 R >>",
                     Stream("", "/CS0 cs 1 0.5 scn 0 0 50 50 re f"),
                     Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 0 }"),
                     "[/DeviceN [/C /Gold] /DeviceCMYK 5 0 R " + attributes + "]"});
    }
    // The content paints a single square, so the path is the object at index 0; another kind of
    // object would give null.
    static GOPath* Path(GODocument& document) {
        GSharedObject<GOPage> page = document.GetPage(0);
        return dynamic_cast<GOPath*>(page->GetContent()->GetAt(0));
    }
    // Counts logged values equal to "Instances=0", by default for the ordinary records, or for the
    // failure records when that configuration is passed.
    static int32_t Hits(GOVisitorBase& fix, GrRecordConfiguration* configuration = nullptr) {
        int32_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix, configuration)) hits += value == "Instances=0";
        return hits;
    }
};

}  // namespace

TEST_F(GOVChangeRemoveNChannelTest, TheMaskChoosesTheSpacesAndTheCopyLosesItsNChannelEntries) {
    // Bit 1 stands for plain DeviceN, bit 2 for NChannel without CMYK process colours, bit 4 for
    // NChannel with them. The default 6 is 2 + 4 and so skips plain spaces; mask 3 skips the CMYK
    // one. The RGB space is chosen by mask 2 but left as it was, with one failure and no hit. Even
    // mask 7 records nothing when there is nothing to remove.
    const struct {
        const char* name;
        const char* attributes;
        int32_t mask;
        const char* after;
        int32_t hits, failures;
    } cases[] = {
        {"default mask leaves plain DeviceN alone", kPlainAttributes, 6, "MixingHints C Gold ", 0, 0},
        {"plain DeviceN under mask 1", kPlainAttributes, 1, "C Gold ", 2, 0},
        {"CMYK process under mask 4", kCMYKProcess, 4, "Cyan Gold ", 2, 0},
        {"CMYK process under the default mask", kCMYKProcess, 6, "Cyan Gold ", 2, 0},
        {"CMYK process not chosen", kCMYKProcess, 3, "NChannel Process MixingHints C Gold ", 0, 0},
        {"RGB process cannot be remapped", kRGBProcess, 2, "NChannel Process C Gold ", 0, 1},
        {"RGB process not chosen", kRGBProcess, 4, "NChannel Process C Gold ", 0, 0},
        {"nothing to remove", "<< /Colorants << >> >>", 7, "C Gold ", 0, 0},
    };
    for (const auto& c : cases) {
        auto document = OpenDeviceN(c.attributes);
        // Object 6 is fetched before the run so that it can be compared with what the path uses
        // afterwards.
        GAObject original;
        document->GetGADoc().GetObject(original, 6);
        GOVChangeRemoveNChannel fix(c.mask);
        govdoctest::RunVisitorOverPages(fix, *document);
        GOPath* path = Path(*document);
        ASSERT_TRUE(path) << c.name;
        EXPECT_EQ(GOVRNDescribe(*path), c.after) << c.name;
        // The space and the square painted with it.
        EXPECT_EQ(Hits(fix), c.hits) << c.name;
        EXPECT_EQ(Hits(fix, fix.GetFailedConfiguration()), c.failures) << c.name;
        ASSERT_TRUE(fix.GetFailedConfiguration()) << c.name;
        // Changes and failures are reported under separate string numbers, so a failed space
        // cannot be mistaken for a treated one.
        EXPECT_EQ(fix.GetFailedConfiguration()->GetContext()->GetStringID(), 4310241) << c.name;
        EXPECT_EQ(fix.GetConfiguration()->GetContext()->GetStringID(), 4310240) << c.name;
        // The file's own space is not touched: a copy takes its place.
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        GSharedObject<GOColorSpaceResource> before(factory->CreateColorSpace(original, false));
        // Where something was changed, the path must point to a different space object than the
        // one built from the original.
        if (c.hits) {
            EXPECT_NE(path->GetFillColor().GetColorSpace(), before.Get()) << c.name;
        }
        // Both rows with an NChannel source and mask 4 qualify, whether or not the fix changed the
        // colour, and the original object must still carry its subtype.
        if (c.mask == 4) {
            EXPECT_TRUE(static_cast<GODeviceNSpace*>(before.Get())->IsNChannel()) << c.name;
        }
    }
}

TEST_F(GOVChangeRemoveNChannelTest, StoredMasksUseTheLowestVersionThatHoldsThem) {
    // The default 6 needs no extra value. Mask 4 fits into the flag of version 2. Other masks need
    // version 3, which stores the number itself and leaves the flag out.
    const struct {
        int32_t mask;
        std::vector<int32_t> versions;
        bool hasFlag, hasMask;
    } cases[] = {
        {6, {1}, false, false},
        {4, {2}, true, false},
        {5, {3}, false, true},
        {1, {3}, false, true},
        {2, {3}, false, true},
    };
    for (const auto& c : cases) {
        govtest::GOVTStoredAction stored;
        GOVChangeRemoveNChannel fix(c.mask);
        fix.SaveIdentity(stored.values);
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), c.versions) << c.mask;
        bool flag = false;
        // Slot 1 is the flag and slot 3 the mask; the getters report presence, so a slot the
        // chosen version does not use has to be missing.
        EXPECT_EQ(stored.values.GetBool(1, flag), c.hasFlag) << c.mask;
        if (c.hasFlag) {
            EXPECT_TRUE(flag);
        }
        int32_t mask = 0;
        EXPECT_EQ(stored.values.GetLong(3, mask), c.hasMask) << c.mask;
        if (c.hasMask) {
            EXPECT_EQ(mask, c.mask);
        }
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVChangeRemoveNChannel::kIdentity));
        ASSERT_TRUE(loaded);
        // The object starts from mask 1 instead of the default, so that loading a version 1 action
        // has to restore 6 actively.
        static_cast<GOVChangeRemoveNChannel&>(*loaded).SetParameter(GBuffer("DeviceNTypes"), GValue(int32_t(1)));
        loaded->ApplyParameters();
        loaded->LoadIdentity(stored.values);
        EXPECT_EQ(static_cast<GOVChangeRemoveNChannel&>(*loaded).GetDeviceNTypes(), c.mask);
    }
    // Without a version list the stored action is version 1: mask 6.
    govtest::GOVTStoredAction bare;
    // Slot 3 does hold a mask of 1, but without a version list it is not read; starting the object
    // at 1 as well makes the result 6 unmistakable.
    bare.values.PutLong(3, 1);
    GOVChangeRemoveNChannel fromBare(1);
    fromBare.LoadParameters(bare.values);
    EXPECT_EQ(fromBare.GetDeviceNTypes(), 6);
    // Version 2 with the flag off is the default mask again.
    govtest::GOVTStoredAction off;
    GTable<int32_t> two;
    two.Append(2);
    off.values.PutLongTable(GOVisitorBase::kKeyVersions, two);
    off.values.PutBool(1, false);
    // Starting at 4 shows that the flag being off resets the mask and does not merely leave it as
    // it was.
    GOVChangeRemoveNChannel fromOff(4);
    fromOff.LoadParameters(off.values);
    EXPECT_EQ(fromOff.GetDeviceNTypes(), 6);
}

TEST_F(GOVChangeRemoveNChannelTest, AMaskWithoutAKindOfSpaceIsRefused) {
    // The check is on the range 1 to 7 and not on single bits: 15 contains all three valid bits
    // and is still refused because of the extra 8, and -1 has every bit set.
    for (int32_t mask : {0, 8, -1, 15}) {
        GOVChangeRemoveNChannel fix(mask);
        GString message;
        EXPECT_FALSE(fix.IsReady(message)) << mask;
        EXPECT_EQ(message.ToStdString(GUTF8Encoding::Instance()),
                  "Line %1: At least one color space type should be selected");
    }
    // These seven values are all the combinations of the three bits with at least one set.
    for (int32_t mask = 1; mask <= 7; ++mask) {
        GOVChangeRemoveNChannel fix(mask);
        GString message;
        EXPECT_TRUE(fix.IsReady(message)) << mask;
    }
}

TEST_F(GOVChangeRemoveNChannelTest, ThePrototypeAndItsParameter) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeRemoveNChannel::kIdentity));
    auto* fix = dynamic_cast<GOVChangeRemoveNChannel*>(made.get());
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix->GetDeviceNTypes(), 6);
    EXPECT_EQ(fix->GetVersion(), 3);
    EXPECT_EQ(fix->GetCertifyCategory(), 0x1000u);
    GString name;
    fix->GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Make DeviceN without NChannel information");
    // A fractional number is not converted to 2 but ignored, so the default mask stays; the whole
    // number 4 further down is accepted.
    fix->SetParameter(GBuffer("DeviceNTypes"), GValue(2.5));
    fix->ApplyParameters();
    EXPECT_EQ(fix->GetDeviceNTypes(), 6);
    fix->SetParameter(GBuffer("DeviceNTypes"), GValue(int32_t(4)));
    fix->ApplyParameters();
    EXPECT_EQ(fix->GetDeviceNTypes(), 4);
    // The clone has to carry the changed mask of 4; a copy made from defaults would report 6.
    std::unique_ptr<GOVisitorBase> clone(fix->Clone());
    EXPECT_EQ(static_cast<GOVChangeRemoveNChannel&>(*clone).GetDeviceNTypes(), 4);
}

// The corpus file paints with an NChannel space of CMYK process colours:
// after the fix nothing in the saved file carries NChannel information, and
// qpdf finds it sound.
TEST_F(GOVChangeRemoveNChannelTest, TheCorpusNChannelFileComesOutPlainDeviceN) {
    // The test depends on a file and a tool outside the sources, so it is skipped and does not
    // fail where either is absent.
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    GODocument document(GPathName((corpus + "/type4psfunc.pdf").c_str()));
    GOVTable chain;
    // The fix acts on a selection, so the operator that selects everything comes ahead of it in
    // the chain.
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(new GOVChangeRemoveNChannel(4));
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    const std::string saved = Save(document, "type4psfunc-fixed.pdf");
    // qpdf returns 0 from a check when it found neither errors nor warnings.
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string json;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", saved}, json), 0);
    // qpdf writes PDF names as JSON strings with their slash, so searching with the quotes
    // included finds the whole name and not a longer one that starts alike.
    EXPECT_EQ(json.find("\"/Process\""), std::string::npos);
    EXPECT_EQ(json.find("\"/MixingHints\""), std::string::npos);
    EXPECT_EQ(json.find("\"/NChannel\""), std::string::npos);
    // The DeviceN space must still be there: this rules out that the entries vanished because the
    // colour was converted or because the output was empty.
    EXPECT_NE(json.find("\"/DeviceN\""), std::string::npos);
}
