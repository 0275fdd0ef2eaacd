// The settings model of the colour-management pane: a small concrete model
// (profile choices kept as the fix keeps them) filled from a fix's
// parameters in the pane's order and read back into another fix, the
// category's defaults and the source-follows-target rule, and the pane
// hooks that nothing sets.
#include "GotColorManagementDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GOVChangeColorManagement.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GotColorManagementCategoryDatabase.h"
#include "NamedColorSpace.h"

namespace {

// Indexed by slot number: even slots are sources, odd slots the targets of the same colour space,
// so slot 5 is "TargetDeviceCMYK". The strings serve as the fix's parameter names and also as log
// entries. The parity tests, the family table in SelectProfileChoice and the slot lists in
// FillCategory rest on this order.
const char* const kSlotNames[GotColorManagementCategoryDatabase::kSlotCount] = {
    "SourceDeviceGray", "TargetDeviceGray", "SourceDeviceRGB", "TargetDeviceRGB",
    "SourceDeviceCMYK", "TargetDeviceCMYK", "SourceLab",       "TargetLab"};

std::string Utf8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// A category whose menu offers "(Default)", "(None)" and the profile each
// slot was given by the fix; every call is logged.
class TestCategory : public GotColorManagementCategoryDatabase {
public:
    // The log is held by reference, so it must outlive the category; two categories can share one
    // to record their calls in a single sequence.
    TestCategory(bool sameAsSource, std::vector<std::string>& log)
        : GotColorManagementCategoryDatabase(sameAsSource), fLog(log) {}

    // Keeps real profiles only, because "(Default)" and "(None)" are fixed menu entries. Offering
    // either of those leaves an earlier offer in place. A profile has to be offered before
    // SelectProfileChoice is called with index 2, which copies whatever is stored here.
    void OfferProfile(int32_t slot, const NamedColorSpace& choice) {
        if (!choice.IsDefault() && !choice.IsNone()) fOffered[slot] = choice;
    }
    const NamedColorSpace& Choice(int32_t slot) const { return fChoices[slot]; }
    // Assigns the fields directly instead of going through the setters, so a copy adds nothing to
    // the log and the source-follows-target rule cannot alter a value halfway. The offers are
    // copied with the choices, so index 2 still refers to the chosen profile. The log reference
    // stays as it was.
    void CopyFrom(const TestCategory& other) {
        cmmMode = other.cmmMode;
        renderingIntent = other.renderingIntent;
        overrideSourceProfiles = other.overrideSourceProfiles;
        overrideTargetProfiles = other.overrideTargetProfiles;
        sameAsSource = other.sameAsSource;
        for (int32_t k = 0; k < kSlotCount; ++k) {
            fChoices[k] = other.fChoices[k];
            fOffered[k] = other.fOffered[k];
        }
    }

    // Like the other logging setters, notes the call and then hands the value to the base class,
    // so the tests exercise the base class's rules and not a copy of them.
    void SetCMMMode(int32_t value) override {
        fLog.push_back("CMMMode");
        GotColorManagementCategoryDatabase::SetCMMMode(value);
    }
    // Builds two or three entries, the third only if a profile was offered. The positions 0, 1 and
    // 2 are a contract shared with GetProfileChoiceIndex, SelectProfileChoice and IndexOf.
    void GetProfileChoices(int32_t slot, GTable<GString>& names) const override {
        names.RemoveAll();
        names.Append(NamedColorSpace::DefaultName());
        names.Append(NamedColorSpace::NoneName());
        if (fOffered[slot].HasProfile()) names.Append(fOffered[slot].GetName());
    }
    // Works from the selected choice, not from the menu: whatever is neither default nor none
    // counts as the offered profile, at position 2.
    int32_t GetProfileChoiceIndex(int32_t slot) const override {
        if (fChoices[slot].IsDefault()) return 0;
        if (fChoices[slot].IsNone()) return 1;
        return 2;
    }
    GString GetProfileNote(int32_t) const override { return GString(); }
    // Index 2 takes the offered profile; other indexes start from a fresh colour space of the
    // slot's family and role, which index 1 then renames to none. For slot 5 and index 1 that
    // gives family 4, role kTarget and the none name, the same value the round-trip test builds by
    // hand and later compares.
    void SelectProfileChoice(int32_t index, int32_t slot) override {
        fLog.push_back(kSlotNames[slot]);
        // One number for each slot, equal within a source and target pair.
        const int32_t family[] = {2, 2, 3, 3, 4, 4, 8, 8};
        const int32_t role = slot % 2 ? NamedColorSpace::kTarget : NamedColorSpace::kSource;
        fChoices[slot] = index == 2 ? fOffered[slot] : NamedColorSpace(family[slot], role);
        if (index == 1) fChoices[slot].SetName(NamedColorSpace::NoneName());
    }
    void SetRenderingIntent(int32_t value) override {
        fLog.push_back("RenderingIntent");
        GotColorManagementCategoryDatabase::SetRenderingIntent(value);
    }
    void SetOverrideSourceProfiles(int32_t value) override {
        fLog.push_back("OverrideSourceProfiles");
        GotColorManagementCategoryDatabase::SetOverrideSourceProfiles(value);
    }
    void SetOverrideTargetProfiles(int32_t value) override {
        fLog.push_back("OverrideTargetProfiles");
        GotColorManagementCategoryDatabase::SetOverrideTargetProfiles(value);
    }
    void SetSameAsSource(bool value) override {
        fLog.push_back("SameAsSource");
        GotColorManagementCategoryDatabase::SetSameAsSource(value);
    }

private:
    // Not owned; TestModel passes its own log here.
    std::vector<std::string>& fLog;
    // What is selected in each slot, as ReadModel writes it back to the fix.
    NamedColorSpace fChoices[kSlotCount];
    // The profile behind menu entry 2 of each slot; without one the menu ends at "(None)".
    NamedColorSpace fOffered[kSlotCount];
};

// Owns both categories and the log they share, so model calls and category calls land in one list
// in the order they happen.
class TestModel : public GotColorManagementDatabase {
public:
    // The model starts with one setting for all objects, while both categories start with targets
    // that do not follow their sources.
    TestModel() : GotColorManagementDatabase(true), fObjects(false, log), fImages(false, log) {}

    GotColorManagementCategoryDatabase* GetObjectsCategory() override { return &fObjects; }
    GotColorManagementCategoryDatabase* GetImagesCategory() override { return &fImages; }
    void CopyObjectsToImages() override { fImages.CopyFrom(fObjects); }
    void CopyImagesToObjects() override { fObjects.CopyFrom(fImages); }
    void SetAllObjectsSame(bool value) override {
        log.push_back("AllObjectsSame");
        GotColorManagementDatabase::SetAllObjectsSame(value);
    }
    void SetEngineType(int32_t value) override {
        log.push_back("EngineType");
        GotColorManagementDatabase::SetEngineType(value);
    }
    void SetUseBlackPointCompensation(int32_t value) override {
        log.push_back("UseBlackPointCompensation");
        GotColorManagementDatabase::SetUseBlackPointCompensation(value);
    }

    // The flag has the same meaning as in ParameterName, so one boolean picks both the category
    // and its parameters.
    TestCategory& Category(bool images) { return images ? fImages : fObjects; }

    // Must stay declared before the categories: members are constructed in declaration order, and
    // both categories bind a reference to it.
    std::vector<std::string> log;

private:
    TestCategory fObjects;
    TestCategory fImages;
};

// Settings of the images category carry a suffix: "CMMMode" becomes "CMMMode_Images". Object
// settings and those of the whole fix use the bare name.
GBuffer ParameterName(const char* name, bool images) {
    return GBuffer((std::string(name) + (images ? "_Images" : "")).c_str());
}

// A missing parameter fails the test but does not stop it: the caller gets a value-initialised T,
// such as 0 or false, and the null check keeps the pointer from being used.
template <class T>
T Parameter(GOVChangeColorManagement& fix, const char* name, bool images = false) {
    T out{};
    const GValue* value = fix.FindParameter(ParameterName(name, images));
    EXPECT_NE(value, nullptr) << name;
    if (value) value->GetValue(out);
    return out;
}

// The menu index of a choice among a slot's entries.
int32_t IndexOf(const TestCategory& category, int32_t slot, const NamedColorSpace& choice) {
    GTable<GString> names;
    category.GetProfileChoices(slot, names);
    if (choice.IsNone()) return 1;
    // The search starts behind the two fixed entries. A choice whose name is not found there, the
    // default included, falls back to entry 0.
    for (int32_t i = 2; i < names.Count(); ++i)
        if (names[i] == choice.GetName()) return i;
    return 0;
}

// What the pane does when it opens on a fix: the model in the pane's order.
void FillCategory(GOVChangeColorManagement& fix, TestCategory& category, bool images) {
    category.SetCMMMode(Parameter<int32_t>(fix, "CMMMode", images));
    // Has to come before the overrides: the flag decides whether the target override moves with
    // the source override, and whether the target slots are read at all.
    category.SetSameAsSource(Parameter<bool>(fix, "SameAsSource", images));
    auto slot = [&](int32_t k) {
        const NamedColorSpace choice = Parameter<NamedColorSpace>(fix, kSlotNames[k], images);
        // The offer comes first because IndexOf looks the choice up in the menu. A real profile
        // then yields index 2; without the offer it would not be listed and would be selected as
        // the default.
        category.OfferProfile(k, choice);
        category.SelectProfileChoice(IndexOf(category, k, choice), k);
    };
    for (int32_t k : {0, 2, 4, 6}) slot(k);
    category.SetOverrideSourceProfiles(Parameter<int32_t>(fix, "OverrideSourceProfiles", images));
    // Targets that follow their sources are left alone here; the target override has then already
    // been set along with the source override.
    if (!category.sameAsSource) {
        for (int32_t k : {1, 3, 5, 7}) slot(k);
        category.SetOverrideTargetProfiles(Parameter<int32_t>(fix, "OverrideTargetProfiles", images));
    }
    category.SetRenderingIntent(Parameter<int32_t>(fix, "RenderingIntent", images));
}

void FillModel(GOVChangeColorManagement& fix, TestModel& model) {
    // Set first, since the model's own flag decides below whether the images category is filled.
    model.SetAllObjectsSame(Parameter<bool>(fix, "AllObjectsSame"));
    FillCategory(fix, model.Category(false), false);
    if (!model.allObjectsSame) FillCategory(fix, model.Category(true), true);
    model.SetEngineType(Parameter<int32_t>(fix, "EngineType"));
    // The fix holds a bool and the model an integer; ReadModel turns it back with a comparison
    // against 0.
    model.SetUseBlackPointCompensation(Parameter<bool>(fix, "UseBlackPointCompensation") ? 1 : 0);
}

// What the pane does when it closes: the model back into the fix.
void ReadModel(TestModel& model, GOVChangeColorManagement& fix) {
    fix.ReplaceParameter(GBuffer("AllObjectsSame"), GValue(model.allObjectsSame));
    fix.ReplaceParameter(GBuffer("EngineType"), GValue(model.engineType));
    fix.ReplaceParameter(GBuffer("UseBlackPointCompensation"), GValue(model.useBlackPointCompensation != 0));
    for (bool images : {false, true}) {
        // With one setting for all objects the images parameters of the receiving fix keep the
        // values they had.
        if (images && model.allObjectsSame) continue;
        TestCategory& category = model.Category(images);
        fix.ReplaceParameter(ParameterName("CMMMode", images), GValue(category.GetCMMMode()));
        fix.ReplaceParameter(ParameterName("SameAsSource", images), GValue(category.sameAsSource));
        fix.ReplaceParameter(ParameterName("RenderingIntent", images), GValue(category.renderingIntent));
        fix.ReplaceParameter(ParameterName("OverrideSourceProfiles", images), GValue(category.overrideSourceProfiles));
        // Written even when the target follows, because the model then holds the followed value.
        fix.ReplaceParameter(ParameterName("OverrideTargetProfiles", images), GValue(category.overrideTargetProfiles));
        // Odd slots are skipped while the target follows, matching FillCategory, which did not
        // fill them.
        for (int32_t k = 0; k < GotColorManagementCategoryDatabase::kSlotCount; ++k)
            if (!(category.sameAsSource && k % 2))
                fix.ReplaceParameter(ParameterName(kSlotNames[k], images), GValue(category.Choice(k)));
    }
    // Comes after all replacements; the test compares the receiving fix's getters only after this
    // call.
    fix.ApplyParameters();
}

}  // namespace

TEST(GotColorManagementDatabaseTest, ANewCategoryAndModelHoldTheirInitialValues) {
    std::vector<std::string> log;
    TestCategory category(true, log);
    EXPECT_EQ(category.GetCMMMode(), 2);
    EXPECT_EQ(category.renderingIntent, 0);
    EXPECT_EQ(category.overrideSourceProfiles, 2);
    EXPECT_EQ(category.overrideTargetProfiles, 2);
    EXPECT_TRUE(category.sameAsSource);
    TestModel model;
    EXPECT_TRUE(model.allObjectsSame);
    EXPECT_EQ(model.engineType, 0);
    EXPECT_EQ(model.useBlackPointCompensation, 0);
}

TEST(GotColorManagementDatabaseTest, TheTargetOverrideFollowsTheSourceOnlyWhileSameAsSource) {
    std::vector<std::string> log;
    TestCategory category(true, log);
    // With the flag set, one call moves both overrides from 2 to 1.
    category.SetOverrideSourceProfiles(1);
    EXPECT_EQ(category.overrideSourceProfiles, 1);
    EXPECT_EQ(category.overrideTargetProfiles, 1);
    // Clearing the flag keeps both values; from then on they go apart.
    category.SetSameAsSource(false);
    EXPECT_EQ(category.overrideSourceProfiles, 1);
    EXPECT_EQ(category.overrideTargetProfiles, 1);
    category.SetOverrideSourceProfiles(0);
    EXPECT_EQ(category.overrideSourceProfiles, 0);
    EXPECT_EQ(category.overrideTargetProfiles, 1);
    category.SetOverrideTargetProfiles(2);
    EXPECT_EQ(category.overrideTargetProfiles, 2);
    EXPECT_EQ(category.overrideSourceProfiles, 0);
}

// A fix's settings go into the model in the pane's order and come back out
// into another fix unchanged; images are filled only when they have their
// own settings, and target slots only when the target does not follow.
TEST(GotColorManagementDatabaseTest, AModelFilledFromAFixReadsBackTheSameValues) {
    const char kRGB[] = "/usr/share/color/icc/sRGB.icc";
    GOVChangeColorManagement fix;
    // Needed for the images category to be filled and read back at all.
    fix.SetAllObjectsSame(false);
    fix.SetEngineType(1);
    fix.SetUseBlackPointCompensation(true);
    fix.SetCMMMode(1, GOVChangeColorManagement::kObjects);
    fix.SetRenderingIntent(3, GOVChangeColorManagement::kObjects);
    fix.SetOverrideSourceProfiles(1, GOVChangeColorManagement::kObjects);
    fix.SetOverrideTargetProfiles(2, GOVChangeColorManagement::kObjects);
    // Family and role must match what SelectProfileChoice builds for slot 5, or the comparison
    // after the round trip would fail.
    NamedColorSpace none(4, NamedColorSpace::kTarget);
    none.SetName(NamedColorSpace::NoneName());
    fix.SetProfileChoice(GOVChangeColorManagement::kObjects, 5, none);
    // The profile may be absent on a machine. Slot 2 then stays at its default and its expected
    // index is 0 instead of 2, so the test still runs.
    const bool haveProfile = std::filesystem::exists(kRGB);
    if (haveProfile) fix.SetRGBSourceProfile(GPathName(kRGB), GOVChangeColorManagement::kObjects);
    fix.SetCMMMode(2, GOVChangeColorManagement::kImages);
    fix.SetSameAsSource(true, GOVChangeColorManagement::kImages);
    fix.SetRenderingIntent(1, GOVChangeColorManagement::kImages);
    fix.SetOverrideSourceProfiles(1, GOVChangeColorManagement::kImages);
    // Must equal the source override above: FillCategory does not read this parameter for a
    // following target, so the model arrives at 1 by the rule alone.
    fix.SetOverrideTargetProfiles(1, GOVChangeColorManagement::kImages);
    // FillModel reads parameters, so the settings above have to be published before it runs.
    fix.PublishParameters();

    TestModel model;
    FillModel(fix, model);
    const std::vector<std::string> objects = {"CMMMode",          "SameAsSource",          "SourceDeviceGray",
                                              "SourceDeviceRGB",  "SourceDeviceCMYK",      "SourceLab",
                                              "OverrideSourceProfiles", "TargetDeviceGray", "TargetDeviceRGB",
                                              "TargetDeviceCMYK", "TargetLab",             "OverrideTargetProfiles",
                                              "RenderingIntent"};
    // Eight calls against thirteen for objects. There is no "OverrideTargetProfiles" entry, so the
    // base class has to update the following target without calling the virtual setter.
    const std::vector<std::string> images = {"CMMMode",   "SameAsSource", "SourceDeviceGray", "SourceDeviceRGB",
                                             "SourceDeviceCMYK", "SourceLab", "OverrideSourceProfiles",
                                             "RenderingIntent"};
    std::vector<std::string> expected = {"AllObjectsSame"};
    expected.insert(expected.end(), objects.begin(), objects.end());
    expected.insert(expected.end(), images.begin(), images.end());
    expected.push_back("EngineType");
    expected.push_back("UseBlackPointCompensation");
    EXPECT_EQ(model.log, expected);
    EXPECT_EQ(model.Category(false).GetProfileChoiceIndex(5), 1);
    EXPECT_EQ(model.Category(false).GetProfileChoiceIndex(2), haveProfile ? 2 : 0);
    EXPECT_EQ(model.useBlackPointCompensation, 1);

    GOVChangeColorManagement back;
    // ReadModel replaces parameters, so the receiving fix publishes its own first.
    back.PublishParameters();
    ReadModel(model, back);
    EXPECT_EQ(back.GetAllObjectsSame(), fix.GetAllObjectsSame());
    EXPECT_EQ(back.GetEngineType(), fix.GetEngineType());
    EXPECT_EQ(back.GetUseBlackPointCompensation(), fix.GetUseBlackPointCompensation());
    for (int32_t part : {GOVChangeColorManagement::kObjects, GOVChangeColorManagement::kImages}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(back.GetCMMMode(part), fix.GetCMMMode(part));
        EXPECT_EQ(back.GetSameAsSource(part), fix.GetSameAsSource(part));
        EXPECT_EQ(back.GetRenderingIntent(part), fix.GetRenderingIntent(part));
        EXPECT_EQ(back.GetOverrideSourceProfiles(part), fix.GetOverrideSourceProfiles(part));
        EXPECT_EQ(back.GetOverrideTargetProfiles(part), fix.GetOverrideTargetProfiles(part));
        for (int32_t k = 0; k < GotColorManagementCategoryDatabase::kSlotCount; ++k) {
            // ReadModel wrote no target slots for images, so there is nothing to compare.
            if (part == GOVChangeColorManagement::kImages && k % 2) continue;
            EXPECT_TRUE(back.GetProfileChoice(part, k) == fix.GetProfileChoice(part, k))
                << kSlotNames[k] << " " << Utf8(back.GetProfileChoice(part, k).GetName());
        }
    }

    // Copying a category carries every field and the slot choices.
    model.CopyObjectsToImages();
    // Before the copy the images category held mode 2 and a following target.
    EXPECT_EQ(model.Category(true).GetCMMMode(), 1);
    EXPECT_EQ(model.Category(true).GetProfileChoiceIndex(5), 1);
    EXPECT_FALSE(model.Category(true).sameAsSource);
}

// Holds only while no code linked into this test program, and no test run earlier in the process,
// installs a hook.
TEST(GotColorManagementDatabaseTest, NothingSetsThePaneHooks) {
    EXPECT_EQ(GetSelectInRegionPaneHook(), nullptr);
    EXPECT_EQ(GetColorRemapPaneHook(), nullptr);
    EXPECT_EQ(GetColorManagementPaneHook(), nullptr);
    EXPECT_EQ(GetColorPaneHook(), nullptr);
}
