// The colour-management override: what it writes into the levels of the
// colour-management context at a page start, its stored values and profile
// carriers in an action list's file (saved, loaded, saved again; older
// versions; damaged carriers), the colour-type kind masks, and the level
// visitors around it.
#include "GOVChangeColorManagement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GOCMYKValue.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContainerFile.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOVPopCMMLevel.h"
#include "GOVPushCMMLevel.h"
#include "GOValueDict.h"
#include "GPtrTable.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"

namespace {

// Installed gray, RGB and CMYK profiles, named by absolute path. Tests that load one of them check
// GOVCMHaveProfiles first and skip when it fails.
const char kGOVCMGray[] = "/usr/share/color/icc/ghostscript/default_gray.icc";
const char kGOVCMRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGOVCMCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// The key under which a stored action holds the name of the container content with its profile
// carriers. The Python script in Json searches for the same number as literal text, so the two
// must change together.
constexpr int32_t kGOVCMContentKey = 2147483632;

// A single missing file is enough to skip a whole test, even one that uses only two of the
// profiles.
bool GOVCMHaveProfiles() {
    for (const char* path : {kGOVCMGray, kGOVCMRGB, kGOVCMCMYK})
        if (!std::filesystem::exists(path)) return false;
    return true;
}

std::string GOVCMText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

class GOVChangeColorManagementTest : public ::testing::Test {
protected:
    // The level stack and the installed engine are shared by the whole process, so each test
    // starts from an empty stack and engine 1. Tests compare exact level counts and expect engine
    // 1 after a pop, which settings left by an earlier test would upset.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        GCColorManagement::Start();
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
    }
    // An ASSERT that fails between a push and its pop leaves levels and an engine behind. They are
    // cleared here first, while the colour management and the object library are still running,
    // and then the steps of SetUp are undone.
    void TearDown() override {
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
        GCColorManagement::Stop();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // A value dictionary of its own in the scratch document.
    static GOValueDict NewValues() { return GOValueDict(GADict(GADoc::GetScratchDoc(), kGADirect)); }
    // Converts the scratch directory's UTF-8 path to the path type of the library. Save, Load and
    // Stored go through it, while Json hands the plain string to the Python process.
    GPathName Path(const std::string& name) const {
        return GPathName(GString(fScratch.File(name).c_str(), GUTF8Encoding::Instance()));
    }
    // The fix saved as the only action of a new action list file.
    void Save(GOVChangeColorManagement& fix, const std::string& name) {
        // The action is created in the new file's own document and appended while still empty. The
        // values are written afterwards through `stored`, which therefore has to refer to the
        // appended dictionary. The container passed to SaveIdentity takes the profile carriers,
        // which are kept outside the dictionary.
        GmActionListFile file(Path(name), true);
        const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
        file.GetActionList()->GetData().Append(action);
        GOValueDict stored(action);
        fix.SaveIdentity(stored, file.GetContainer());
        // A failed ASSERT returns only from this helper. The calling test carries on and fails
        // again when it opens the file.
        ASSERT_TRUE(file.WriteToFile());
    }
    // The fix read from the file's first action; with `again`, saved back
    // into the same action.
    std::unique_ptr<GOVChangeColorManagement> Load(const std::string& name, bool again = false) {
        GmActionListFile file(Path(name), false);
        // EXPECT is used here because the ASSERT macros return without a value and so work only in
        // functions returning void.
        EXPECT_TRUE(file.IsValid());
        GOValueDict stored;
        file.GetActionList()->GetAction(0, stored);
        std::unique_ptr<GOVChangeColorManagement> fix(new GOVChangeColorManagement());
        fix->LoadIdentity(stored, file.GetContainer());
        if (again) {
            // The dictionary already holds the values and the content name of the first save, so
            // this exercises overwriting instead of filling an empty action.
            // StoredVersionsSaveLoadAndSaveAlike compares the outcome with the first file.
            fix->SaveIdentity(stored, file.GetContainer());
            EXPECT_TRUE(file.WriteToFile());
        }
        return fix;
    }
    // The stored values of the file's first action.
    void Stored(const std::string& name, const std::function<void(const GOValueDict&, GOContainerFile*)>& look) {
        // The file is a local, so the container pointer given to `look` is good only during the
        // call. An ASSERT inside the callback leaves just the callback.
        GmActionListFile file(Path(name), false);
        GOValueDict stored;
        file.GetActionList()->GetAction(0, stored);
        look(stored, file.GetContainer());
    }
    // Compares the settings that a save and a load should carry. Device links are left out because
    // SaveIdentity does not store them. Part 0 holds the settings for objects, part 1 those for
    // images.
    static void ExpectSame(const GOVChangeColorManagement& a, const GOVChangeColorManagement& b) {
        EXPECT_EQ(a.GetAllObjectsSame(), b.GetAllObjectsSame());
        EXPECT_EQ(a.GetEngineType(), b.GetEngineType());
        EXPECT_EQ(a.GetUseBlackPointCompensation(), b.GetUseBlackPointCompensation());
        for (int32_t part = 0; part < 2; ++part) {
            SCOPED_TRACE(part);
            EXPECT_EQ(a.GetCMMMode(part), b.GetCMMMode(part));
            EXPECT_EQ(a.GetRenderingIntent(part), b.GetRenderingIntent(part));
            EXPECT_EQ(a.GetSameAsSource(part), b.GetSameAsSource(part));
            EXPECT_EQ(a.GetOverrideSourceProfiles(part), b.GetOverrideSourceProfiles(part));
            EXPECT_EQ(a.GetOverrideTargetProfiles(part), b.GetOverrideTargetProfiles(part));
            for (int32_t k = 0; k < GOVChangeColorManagement::kChoiceCount; ++k)
                EXPECT_TRUE(a.GetProfileChoice(part, k) == b.GetProfileChoice(part, k)) << k;
        }
    }
    // The value dictionary and the profile carriers of a file as qpdf --json
    // shows them, object numbers left out.
    std::string Json(const std::string& name) {
        // Prints two lines: the actions that have the content key, with references replaced by
        // what they point to, then the number of distinct profile streams and their data. The
        // depth limit of 20 ends the recursion when objects refer back to each other. Collecting
        // the profiles in a sorted set makes the result independent of object order, but it also
        // counts identical profiles once.
        static const char* const script = R"(
import json, re, subprocess, sys
d = json.loads(subprocess.check_output(['qpdf', '--json=2', '--json-stream-data=inline', sys.argv[1]]))
objs = d['qpdf'][1]
def deref(v, depth=0):
    if isinstance(v, str) and re.fullmatch(r'\d+ \d+ R', v) and depth < 20:
        o = objs.get('obj:' + v, {})
        return deref(o['value'] if 'value' in o else o.get('stream', {}).get('dict'), depth + 1)
    if isinstance(v, dict): return {k: deref(x, depth + 1) for k, x in v.items()}
    if isinstance(v, list): return [deref(x, depth + 1) for x in v]
    return v
actions = [deref(o['value']) for o in objs.values() if isinstance(o.get('value'), dict) and '/2147483632' in o['value']]
profiles = sorted(set(o['stream']['data'] for o in objs.values()
                      if 'stream' in o and '/N' in o['stream']['dict'] and '/Range' in o['stream']['dict']))
print(json.dumps(actions, sort_keys=True))
print(len(profiles), json.dumps(profiles))
)";
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"python3", "-c", script, fScratch.File(name)}, out), 0) << out;
        return out;
    }

    // gtest builds a new fixture object for each test, and with it a new ScratchDir.
    ovtest::ScratchDir fScratch;
};

// A fresh instance writes keep everywhere: the lookups give what the level
// below gives.
TEST_F(GOVChangeColorManagementTest, AFreshInstanceKeepsEverySetting) {
    if (!GOVCMHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.PushLevel();
    // The level below gets some settings for objects and one for images, so that the lookups can
    // tell an inherited value from an unset one. The intent 2 is set for images alone: the lookup
    // finds it for category 3 and reports nothing for category 1.
    context.SetCMMMode(1, GCColorManipulation::kObjects);
    context.SetRenderingIntent(2, GCColorManipulation::kImages);
    context.SetOverrideSourceProfiles(1, GCColorManipulation::kObjects);
    context.SetProfile(3, 0, new GICCProfileReader(GPathName(kGOVCMRGB)), GCColorManipulation::kObjects);
    context.SetProfileMode(3, 0, 1, GCColorManipulation::kObjects);
    const int32_t engine = GCConverterFactory::GetInstalledEngine();

    GOVChangeColorManagement fix;
    GOVPushCMMLevel push;
    push.BeginPage(nullptr);
    fix.BeginPage(nullptr);
    // One level comes from PushLevel above and one from the push visitor. The fix itself adds
    // none; it writes into the level on top, so a push has to run before it.
    EXPECT_EQ(context.GetLevelCount(), 2);
    EXPECT_TRUE(context.IsColorManaged(1));
    int32_t intent = 0;
    EXPECT_TRUE(context.GetRenderingIntent(3, intent));
    EXPECT_EQ(intent, 2);
    EXPECT_FALSE(context.GetRenderingIntent(1, intent));
    EXPECT_EQ(context.GetOverrideSourceProfiles(1), 1);
    // Only the source override was set below, so 2 is what the lookup gives when no level has set
    // the target override.
    EXPECT_EQ(context.GetOverrideTargetProfiles(1), 2);
    // The arguments are the colour type (3 RGB, 4 CMYK), the role (0 source, 1 target) and the
    // object category. The RGB source set below shows through, and the CMYK target was set
    // nowhere.
    EXPECT_NE(context.GetProfile(3, 0, 1), nullptr);
    EXPECT_EQ(context.GetProfile(4, 1, 1), nullptr);
    EXPECT_EQ(GCConverterFactory::GetInstalledEngine(), engine);
    // A push followed by its pop leaves the settings as they were; a pop
    // with no level left changes nothing.
    GOVPopCMMLevel pop;
    pop.BeginPage(nullptr);
    EXPECT_EQ(context.GetLevelCount(), 1);
    context.ResetLevels();
    pop.BeginPage(nullptr);
    EXPECT_EQ(context.GetLevelCount(), 0);
}

// The settings reach the levels: intents, modes, overrides, the engine,
// profiles by their names ("(None)" for no profile) and the device links;
// the targets as the sources when asked; images as objects when asked.
TEST_F(GOVChangeColorManagementTest, APageStartWritesTheSettingsIntoBothStacks) {
    if (!GOVCMHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    GCColorManipulation& context = GCColorManipulation::Instance();
    GOVChangeColorManagement fix;
    fix.SetCMMMode(1, 0);
    fix.SetRenderingIntent(1, 0);
    fix.SetOverrideSourceProfiles(1, 0);
    fix.SetOverrideTargetProfiles(2, 0);
    fix.SetRGBSourceProfile(GPathName(kGOVCMRGB), 0);
    fix.SetCMYKTargetProfile(GPathName(kGOVCMCMYK), 0);
    // Choices are indexed by type and role: gray source 0, gray target 1, RGB source 2, RGB target
    // 3, CMYK source 4. For these types the index is (type - 2) * 2 + role, so type 2 as a target
    // gives (2 - 2) * 2 + 1 = 1, the index used below.
    NamedColorSpace none(2, NamedColorSpace::kTarget);
    none.SetName(NamedColorSpace::NoneName());
    fix.SetProfileChoice(0, 1, none);
    // A link from type 3 to type 4. An ordinary CMYK profile will do as its reader, because the
    // test checks only that the lookup for this pair finds something.
    GCDeviceLinkMapping links;
    links.Add(3, 4, new GICCProfileReader(GPathName(kGOVCMCMYK)));
    fix.SetDeviceLinkMapping(links, 0);
    // The images' own settings, which "AllObjectsSame" passes over.
    fix.SetCMMMode(2, 1);
    // While all objects are treated the same, category 3 must show intent 1 from part 0. The 4 set
    // here turns up only in the second half of the test, after SetAllObjectsSame(false).
    fix.SetRenderingIntent(4, 1);
    fix.SetEngineType(3);
    EXPECT_EQ(fix.GetProfileName(0, GOVChangeColorManagement::kRGBSlot, GOVChangeColorManagement::kSource).IsEmpty(),
              false);

    GOVPushCMMLevel push;
    // The clone writes the first page's settings, so the checks below fail if copying loses a
    // profile, the "(None)" choice or a device link. The original stays at hand for the second
    // half.
    std::unique_ptr<GOVisitorBase> copy(fix.Clone());
    push.BeginPage(nullptr);
    copy->BeginPage(nullptr);
    EXPECT_EQ(GCConverterFactory::GetInstalledEngine(), 3);
    // Category 1 reads the settings for objects and category 3 those for images. Both must give
    // the values of part 0 here.
    for (int32_t category : {1, 3}) {
        SCOPED_TRACE(category);
        EXPECT_TRUE(context.IsColorManaged(category));
        int32_t intent = 0;
        EXPECT_TRUE(context.GetRenderingIntent(category, intent));
        EXPECT_EQ(intent, 1);
        EXPECT_EQ(context.GetOverrideSourceProfiles(category), 1);
        EXPECT_EQ(context.GetOverrideTargetProfiles(category), 2);
        EXPECT_NE(context.GetProfile(3, 0, category), nullptr);
        EXPECT_NE(context.GetProfile(4, 1, category), nullptr);
        // The gray target was chosen as "(None)", so the lookup finds no profile.
        EXPECT_EQ(context.GetProfile(2, 1, category), nullptr);
        ColorTypePair pair;
        pair.source = 3;
        pair.target = 4;
        EXPECT_NE(context.FindMappedProfile(pair, category), nullptr);
    }
    GOVPopCMMLevel pop;
    pop.BeginPage(nullptr);
    // One pop takes back both the colour settings and the engine, which returns from 3 to the 1
    // installed by SetUp.
    EXPECT_FALSE(context.IsColorManaged(1));
    EXPECT_EQ(GCConverterFactory::GetInstalledEngine(), 1);

    // The images' own settings, and the targets as the sources.
    fix.SetAllObjectsSame(false);
    // With this flag the target side of part 0 is taken from its source side. The RGB target
    // becomes the RGB source profile. The CMYK target profile set earlier gives way to the CMYK
    // source, which has none, so the lookup returns null. The target override reads 1, the
    // source's value, instead of the 2 set for it.
    fix.SetSameAsSource(true, 0);
    push.BeginPage(nullptr);
    fix.BeginPage(nullptr);
    // Part 1 has mode 2, which counts as not colour managed, whereas mode 1 does.
    EXPECT_FALSE(context.IsColorManaged(3));
    int32_t intent = 0;
    EXPECT_TRUE(context.GetRenderingIntent(3, intent));
    EXPECT_EQ(intent, 4);
    GICCProfileReader* target = context.GetProfile(3, 1, 1);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->IsSameProfile(*context.GetProfile(3, 0, 1)));
    EXPECT_EQ(context.GetProfile(4, 1, 1), nullptr);
    EXPECT_EQ(context.GetOverrideTargetProfiles(1), 1);
    pop.BeginPage(nullptr);
}

TEST_F(GOVChangeColorManagementTest, ParametersFollowTheSettings) {
    GOVChangeColorManagement fix;
    EXPECT_EQ(fix.GetParameterCount(), 29);
    fix.SetCMMMode(1, 1);
    fix.SetEngineType(3);
    // The setters change the fix's own settings, and UpdateParameters carries them into the
    // parameters before these are read. Below, the opposite direction needs ApplyParameters after
    // SetParameter.
    fix.UpdateParameters();
    int32_t mode = 0;
    fix.FindParameter(GBuffer("CMMMode_Images"))->GetValue(mode);
    EXPECT_EQ(mode, 1);
    NamedColorSpace choice;
    fix.FindParameter(GBuffer("TargetLab_Images"))->GetValue(choice);
    // A choice nobody set still carries its colour type and role, so the parameter tells which
    // choice it belongs to even while its name is "(Default)".
    EXPECT_EQ(choice.GetFamily(), 8);
    EXPECT_EQ(choice.GetRole(), NamedColorSpace::kTarget);
    EXPECT_EQ(GOVCMText(choice.GetName()), "(Default)");

    NamedColorSpace none(4, NamedColorSpace::kSource);
    none.SetName(NamedColorSpace::NoneName());
    fix.SetParameter(GBuffer("SourceDeviceCMYK"), GValue(none));
    fix.SetParameter(GBuffer("RenderingIntent"), GValue(3));
    // A value of another type is not taken.
    fix.SetParameter(GBuffer("EngineType"), GValue(true));
    fix.ApplyParameters();
    EXPECT_TRUE(fix.GetProfileChoice(0, 4).IsNone());
    EXPECT_EQ(fix.GetRenderingIntent(0), 3);
    // The 3 comes from SetEngineType above; the boolean given for this parameter left it alone.
    EXPECT_EQ(fix.GetEngineType(), 3);
}

// Versions: 5 when every override is given, without black point
// compensation and device links; 7 when an override is kept; 8 with black
// point compensation. Save, load and save again keep the values and the
// carriers as qpdf shows them.
TEST_F(GOVChangeColorManagementTest, StoredVersionsSaveLoadAndSaveAlike) {
    if (!GOVCMHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    struct Case {
        const char* name;
        int32_t version;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(GOVChangeColorManagement&);
    };
    const Case cases[] = {
        {"five", 5,
         [](GOVChangeColorManagement& f) {
             // Each of the four overrides is 1 or 2, which a boolean can hold, so version 5
             // suffices. The next case sets only one and leaves the others at 0, "keep", which
             // needs version 7.
             f.SetOverrideSourceProfiles(1, 0);
             f.SetOverrideTargetProfiles(2, 0);
             f.SetOverrideSourceProfiles(2, 1);
             f.SetOverrideTargetProfiles(1, 1);
         }},
        {"seven", 7, [](GOVChangeColorManagement& f) { f.SetOverrideTargetProfiles(1, 0); }},
        {"eight", 8,
         [](GOVChangeColorManagement& f) {
             f.SetUseBlackPointCompensation(true);
             f.SetOverrideSourceProfiles(1, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GOVChangeColorManagement fix;
        fix.SetAllObjectsSame(false);
        fix.SetCMMMode(1, 0);
        fix.SetCMMMode(2, 1);
        fix.SetRenderingIntent(4, 0);
        fix.SetRenderingIntent(0, 1);
        fix.SetEngineType(3);
        fix.SetSameAsSource(true, 1);
        // Three choices get a profile: gray source and CMYK target for objects, RGB source for
        // images. Hence the three carriers, and the three distinct profile streams, expected
        // further down.
        fix.SetGraySourceProfile(GPathName(kGOVCMGray), 0);
        fix.SetCMYKTargetProfile(GPathName(kGOVCMCMYK), 0);
        fix.SetRGBSourceProfile(GPathName(kGOVCMRGB), 1);
        c.set(fix);
        const std::string file = std::string(c.name) + ".kxl";
        Save(fix, file);
        Stored(file, [&](const GOValueDict& stored, GOContainerFile* container) {
            GTable<int32_t> versions;
            ASSERT_TRUE(stored.GetLongTable(GOVisitorBase::kKeyVersions, versions));
            ASSERT_EQ(versions.Count(), 1);
            EXPECT_EQ(versions[0], c.version);
            // Keys 10 to 13 hold the overrides as booleans and are written in every version. Keys
            // 14 to 17 are added from version 7 on, and key 18 goes with black point compensation.
            for (int32_t key = 10; key <= 13; ++key) EXPECT_TRUE(stored.Has(key)) << key;
            for (int32_t key = 14; key <= 17; ++key) EXPECT_EQ(stored.Has(key), c.version >= 7) << key;
            EXPECT_EQ(stored.Has(18), c.version == 8);
            bool flag = true;
            // Key 1000 plus the choice index tells whether the choice has a profile, and 2000 plus
            // the index gives its name. For objects, index 0 (gray source) has one. Index 2 (RGB
            // source) has none and is named "(Default)", since the RGB profile was set for images.
            EXPECT_TRUE(stored.GetBool(1000, flag));
            EXPECT_TRUE(flag);
            EXPECT_TRUE(stored.GetBool(1002, flag));
            EXPECT_FALSE(flag);
            GString text;
            EXPECT_TRUE(stored.GetString(2002, text));
            EXPECT_EQ(GOVCMText(text), "(Default)");
            GBuffer name;
            ASSERT_TRUE(stored.GetBytes(kGOVCMContentKey, name));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.Data()), 6), "2095__");
            GPtrTable<GOContentObject> carriers(true);
            container->FetchContainerContent(name, carriers);
            EXPECT_EQ(carriers.Count(), 3);
        });
        // Taken before Load writes the file again. Without qpdf the string stays empty and only
        // the loaded settings are compared.
        const std::string first = ovtest::HaveTool("qpdf") ? Json(file) : std::string();
        std::unique_ptr<GOVChangeColorManagement> loaded = Load(file, true);
        ExpectSame(fix, *loaded);
        if (!first.empty()) {
            EXPECT_EQ(Json(file), first);
            // The second line of the output must begin with "3 ", the number of distinct profiles.
            // That is so exactly when the first "\n3 " stands at the first line break.
            EXPECT_EQ(first.find("\n3 "), first.find('\n'));
        }
        ExpectSame(fix, *Load(file));
    }
}

// The source override for objects is the only one left at 0, and this alone forces version 7.
TEST_F(GOVChangeColorManagementTest, VersionSevenStoresTheKeptOverride) {
    GOVChangeColorManagement fix;
    fix.SetOverrideTargetProfiles(1, 0);
    fix.SetOverrideSourceProfiles(1, 1);
    fix.SetOverrideTargetProfiles(1, 1);
    GOValueDict stored = NewValues();
    fix.SaveIdentity(stored);
    int32_t number = -1;
    bool flag = true;
    // Key 10 can say only true for 1 and false otherwise, so a kept override is stored there as
    // false, the same as a 2. Key 14 holds the number itself, and its 0 tells the two apart.
    EXPECT_TRUE(stored.GetBool(10, flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(stored.GetLong(14, number));
    EXPECT_EQ(number, 0);
    GTable<int32_t> versions;
    stored.GetLongTable(GOVisitorBase::kKeyVersions, versions);
    EXPECT_EQ(versions[0], 7);
    // The device links are no stored values.
    GCDeviceLinkMapping links;
    links.Add(3, 4, new GICCProfileReader(nullptr, false));
    fix.SetDeviceLinkMapping(links, 0);
    GOValueDict again = NewValues();
    fix.SaveIdentity(again);
    // An equal number of entries shows that the links added no key. The clone below does carry
    // them, so copying and saving differ on this point.
    EXPECT_EQ(again.GetDict().GetCount(), stored.GetDict().GetCount());
    std::unique_ptr<GOVisitorBase> copy(fix.Clone());
    EXPECT_FALSE(static_cast<GOVChangeColorManagement&>(*copy).GetDeviceLinkMapping(0).IsEmpty());
}

// Without the content key nothing is read; a version-1 action reads only the
// object choices; version 5 maps its flags to 1 and 2.
TEST_F(GOVChangeColorManagementTest, OlderStoredActionsReadWhatTheyHold) {
    GOVChangeColorManagement defaults;
    GOVChangeColorManagement fix;
    GOValueDict empty = NewValues();
    // Key 4 would set the mode to 1 if it were read. Since the content key is missing, the fix
    // must still equal a fresh instance.
    empty.PutLong(4, 1);
    fix.LoadIdentity(empty);
    ExpectSame(defaults, fix);

    GOValueDict old = NewValues();
    // No version table is stored, and the action is then read as version 1.
    old.PutBytes(kGOVCMContentKey, GBuffer("2095"), true);
    old.PutString(2003, GString("(None)"));
    // The name keys run on from objects to images, eight to a part: 2000 + 8 * 1 + 1 = 2009 is
    // index 1 of part 1, the gray target for images. Version 1 passes over it, as it does over
    // keys 4 and 8 below, so mode and engine keep their initial 0 and 1.
    old.PutString(2009, GString("(None)"));
    old.PutLong(4, 1);
    old.PutLong(8, 3);
    fix.LoadIdentity(old);
    EXPECT_TRUE(fix.GetProfileChoice(0, 3).IsNone());
    EXPECT_EQ(fix.GetProfileChoice(0, 3).GetFamily(), 3);
    EXPECT_EQ(fix.GetProfileChoice(0, 3).GetRole(), NamedColorSpace::kTarget);
    EXPECT_TRUE(fix.GetProfileChoice(1, 1).IsDefault());
    EXPECT_EQ(fix.GetEngineType(), 1);
    EXPECT_EQ(fix.GetCMMMode(0), 0);
    EXPECT_EQ(fix.GetRenderingIntent(0), 0);

    GTable<int32_t> five;
    five.Append(5);
    // The same dictionary is now read as version 5, and the values ignored before take effect: the
    // name at 2009, mode 1 and engine 3.
    old.PutLongTable(GOVisitorBase::kKeyVersions, five);
    old.PutBool(10, true);
    old.PutBool(11, false);
    old.PutBool(1, false);
    fix.LoadIdentity(old);
    EXPECT_TRUE(fix.GetProfileChoice(1, 1).IsNone());
    EXPECT_EQ(fix.GetEngineType(), 3);
    EXPECT_EQ(fix.GetCMMMode(0), 1);
    EXPECT_EQ(fix.GetOverrideSourceProfiles(0), 1);
    EXPECT_EQ(fix.GetOverrideTargetProfiles(0), 2);
    // The dictionary has no override flags for images, and the setting stays at 0 instead of
    // becoming 1 or 2.
    EXPECT_EQ(fix.GetOverrideSourceProfiles(1), 0);
    EXPECT_FALSE(fix.GetAllObjectsSame());
    // Version 3 has no key 4: the mode reads as -1.
    GTable<int32_t> three;
    three.Append(3);
    old.PutLongTable(GOVisitorBase::kKeyVersions, three);
    // The fix still has mode 1 from the previous load. Reading -1 afterwards shows that the
    // missing key replaces the old mode and does not leave it standing.
    old.Remove(4);
    fix.LoadIdentity(old);
    EXPECT_EQ(fix.GetCMMMode(0), -1);
}

// Damaged files: more profile flags than carriers, a carrier without an
// ICCBased fill space, and a carrier whose profile is cut short leave those
// choices named, without profile.
TEST_F(GOVChangeColorManagementTest, DamagedCarriersLeaveTheChoiceNamed) {
    if (!GOVCMHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    GOVChangeColorManagement fix;
    fix.SetGraySourceProfile(GPathName(kGOVCMGray), 0);
    fix.SetRGBSourceProfile(GPathName(kGOVCMRGB), 0);
    Save(fix, "damaged.kxl");
    {
        // The block closes this file before Load opens it again.
        GmActionListFile file(Path("damaged.kxl"), false);
        GOValueDict stored;
        file.GetActionList()->GetAction(0, stored);
        GBuffer name;
        ASSERT_TRUE(stored.GetBytes(kGOVCMContentKey, name));
        // The first carrier is a CMYK square; the second holds a profile
        // cut to its header; a third flag has no carrier.
        GPtrTable<GOContentObject> carriers(true);
        const GOColorSpec cmyk(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), new GOCMYKValue(0, 0, 0, 1));
        carriers.Append(GOVisitorBase::MakeColorCarrier(cmyk, false));
        GBuffer header(reinterpret_cast<const uint8_t*>(std::string(128, '\0').data()), 128);
        GMemoryInStream stream(header);
        GTable<GORange> ranges;
        // One range for each of the three components declared for the ICCBased space.
        for (int32_t i = 0; i < 3; ++i) ranges.Append(GORange{0, 1});
        GOColorSpaceResource* cut = GOObjectFactory::GetInstance()->CreateICCBasedSpace(
            GODocument::GetScratchDocument()->GetGADoc(), stream, 3, ranges);
        carriers.Append(GOVisitorBase::MakeColorCarrier(GOColorSpec(cut), false));
        // Stored under the name the action already refers to, so the action's flags now meet these
        // carriers instead of the ones Save wrote.
        file.GetContainer()->StoreContainer(name, carriers, GBuffer("ChangeColorRemapping"));
        // Carriers are matched to set flags in order of index: 1000 takes the CMYK square and 1002
        // the cut profile, while 1004 finds the list used up.
        stored.PutBool(1004, true);
        stored.PutString(2004, GString("Lost CMYK"));
        ASSERT_TRUE(file.WriteToFile());
    }
    std::unique_ptr<GOVChangeColorManagement> loaded = Load("damaged.kxl");
    for (int32_t k : {0, 2, 4}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(loaded->GetProfileChoice(0, k).HasProfile());
        // The choice must not fall back to "(Default)" when its profile cannot be read, or the
        // name stored with it would be lost.
        EXPECT_FALSE(loaded->GetProfileChoice(0, k).IsDefault());
    }
    EXPECT_EQ(GOVCMText(loaded->GetProfileChoice(0, 4).GetName()), "Lost CMYK");
    // Such a choice writes nothing at a page start.
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.PushLevel();
    loaded->BeginPage(nullptr);
    EXPECT_EQ(context.GetProfile(2, 0, 1), nullptr);
}

TEST_F(GOVChangeColorManagementTest, ColourTypesGiveTheirKindMasks) {
    // Indexed by colour type. Types 1 to 3 share the bit 512 and types 4 to 7 the bit 1024, each
    // with one further bit, for example 520 = 512 + 8. Types 8 to 11 have a single bit, and 0, 12
    // and -1 give an empty mask.
    const int32_t masks[] = {0, 520, 513, 514, 1032, 1025, 1028, 1152, 32, 64, 16, 2048, 0};
    for (int32_t type = 0; type <= 12; ++type) EXPECT_EQ(ColorTypeToSpaceKinds(type), masks[type]) << type;
    EXPECT_EQ(ColorTypeToSpaceKinds(-1), 0);
}

// Two pages: the push and the pop run once per page and the settings after
// the second page are those before the first.
TEST_F(GOVChangeColorManagementTest, LevelsAreBalancedPageByPage) {
    GCColorManipulation& context = GCColorManipulation::Instance();
    // A base level without settings lets the test look below the pushed one: after each pop the
    // count is 1 and category 1 is unmanaged again. A setting that leaked out of the first page
    // would show here.
    context.PushLevel();
    GOVPushCMMLevel push;
    GOVPopCMMLevel pop;
    GOVChangeColorManagement fix;
    fix.SetCMMMode(1, 0);
    for (int32_t page = 0; page < 2; ++page) {
        push.BeginPage(nullptr);
        fix.BeginPage(nullptr);
        EXPECT_EQ(context.GetLevelCount(), 2);
        EXPECT_TRUE(context.IsColorManaged(1));
        pop.BeginPage(nullptr);
        EXPECT_EQ(context.GetLevelCount(), 1);
        EXPECT_FALSE(context.IsColorManaged(1));
    }
    EXPECT_EQ(push.GetFamily(), GOVisitorBase::kFamilyControl);
    EXPECT_EQ(push.GetIdentityCode(), -1);
    std::unique_ptr<GOVisitorBase> copy(pop.Clone());
    // Clone returns a base class pointer, so the cast checks that the copy is still a pop and not
    // some other visitor.
    EXPECT_NE(dynamic_cast<GOVPopCMMLevel*>(copy.get()), nullptr);
}

}  // namespace
