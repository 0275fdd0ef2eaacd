/*
 * Checks the separation manager's filing rules and the colour values a separation carries. The
 * manager is a process-wide singleton that already holds the four process inks, so tests restore
 * an ink they alter and use names of their own for the rest. Lookups ignore case, and refused
 * operations must leave the set as it was. Colour conversions are compared with the transicc tool
 * run on the same profiles.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "Separation.h"

namespace {

using namespace KvelColor;
using KvelSys::Core::uni16string;

class SeparationTest : public ::testing::Test {
protected:
    void SetUp() override { kvelcolortest::Resources(); }
};

// Converts one CMYK colour, given in percent, from the ISOcoated profile to the output profile,
// passing the numbers through scratch files. The option -n asks for terse output, which can be
// read back as plain numbers, and -t1 selects the relative colorimetric intent.
std::vector<double> Transicc(const std::string& output, const std::string& values) {
    ovtest::ScratchDir scratch;
    std::ofstream(scratch.File("in.txt")) << values << "\n";
    ovtest::ToolStreams streams;
    streams.input = scratch.File("in.txt");
    streams.output = scratch.File("out.txt");
    EXPECT_EQ(ovtest::RunTool({"transicc", "-n", "-t1", "-i" + kvelcolortest::ProfileFile("ISOcoated.icc"),
                               "-o" + kvelcolortest::ProfileFile(output)},
                              streams),
              0);
    std::istringstream in(ovtest::ReadFileBytes(scratch.File("out.txt")));
    std::vector<double> out;
    // Reading stops at the first token that isn't a number, so a failed run gives a short or empty
    // vector. Callers check the size before they index it.
    for (double v; in >> v;) out.push_back(v);
    return out;
}

TEST_F(SeparationTest, TheProcessSeparations) {
    SeparationManager& manager = SeparationManager::Instance();
    struct Row {
        const char16_t* name;
        int32_t index;
        float rgb[3];
    } const rows[] = {{u"Cyan", 0, {0, 166, 214}},
                      {u"Magenta", 1, {214, 0, 110}},
                      {u"Yellow", 2, {245, 230, 23}},
                      {u"Black", 3, {43, 41, 38}}};
    // The inks are defined in CMYK, and their RGB is a preset cached value: HasRgb stays false
    // while IsRgbCached is true.
    for (const Row& row : rows) {
        auto found = manager.Find(row.name);
        ASSERT_TRUE(found != manager.end());
        const Separation& separation = *found->second;
        EXPECT_TRUE(separation.GetName() == uni16string(row.name));
        EXPECT_TRUE(separation.GetText() == uni16string(row.name));
        EXPECT_EQ(separation.GetIndex(), row.index);
        EXPECT_EQ(separation.GetInkType(), Normal);
        EXPECT_TRUE(separation.IsProcess());
        const Representation& r = separation.GetRepresentation();
        EXPECT_TRUE(r.HasCmyk());
        EXPECT_FALSE(r.HasRgb());
        EXPECT_TRUE(r.IsRgbCached());
        // Each ink is full strength in its own channel and zero elsewhere; index 1 gives 0, 1, 0,
        // 0.
        std::vector<float> unit(4, 0.0f);
        unit[static_cast<size_t>(row.index)] = 1.0f;
        EXPECT_EQ(r.GetCmyk(), unit);
        // Exact equality is meant: the stored value must be the same float division, such as 166 /
        // 255 for cyan's green.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.GetRgb()[static_cast<size_t>(i)], row.rgb[i] / 255.0f);
        EXPECT_TRUE(manager.FindByIndex(row.index) == found);
        EXPECT_TRUE(SeparationManager::InstanceFindByIndex(row.index) == found);
    }
    EXPECT_TRUE(manager.Find(u"CYAN") == manager.Find(u"Cyan"));
    EXPECT_TRUE(SeparationManager::InstanceFind(u"cyan") == manager.Find(u"Cyan"));
    EXPECT_TRUE(manager.Find(u"Never Filed") == manager.end());
}

TEST_F(SeparationTest, GetOrAddAndAddOrUpdate) {
    SeparationManager& manager = SeparationManager::Instance();
    std::shared_ptr<Separation> cyan = manager.Find(u"Cyan")->second;
    Representation spot;
    spot.SetRgb255(255, 128, 0);
    // GetOrAdd hands back the separation already filed and ignores the other arguments, so cyan
    // keeps its text and index.
    EXPECT_EQ(manager.GetOrAdd(u"Cyan", u"other", -1, Opaque, spot), cyan);
    EXPECT_TRUE(cyan->GetText() == uni16string(u"Cyan"));
    EXPECT_EQ(cyan->GetIndex(), 0);

    // A copy, not a reference: the update below overwrites the representation, and this is needed
    // to restore it.
    const Representation before = cyan->GetRepresentation();
    // The update happens in place, so pointers held elsewhere see it. Text, index, ink type and
    // colour are replaced, but the name keeps its filed spelling, Cyan and not cyan.
    EXPECT_EQ(manager.AddOrUpdate(u"cyan", u"other", -1, Opaque, spot), cyan);
    EXPECT_TRUE(cyan->GetName() == uni16string(u"Cyan"));
    EXPECT_TRUE(cyan->GetText() == uni16string(u"other"));
    EXPECT_EQ(cyan->GetIndex(), -1);
    EXPECT_EQ(cyan->GetInkType(), Opaque);
    EXPECT_TRUE(cyan->IsOpaque());
    EXPECT_TRUE(cyan->GetRepresentation() == spot);
    // Puts cyan back for the other tests. Its index went from 0 to -1 above, so the lookup by
    // index 0 also shows that the change back is seen.
    manager.AddOrUpdate(u"Cyan", u"Cyan", 0, Normal, before);
    EXPECT_TRUE(manager.FindByIndex(0)->second == cyan);

    std::shared_ptr<Separation> orange = manager.GetOrAdd(u"Orange 021", u"Orange", -1, Normal, spot);
    EXPECT_FALSE(orange->IsProcess());
    EXPECT_EQ(manager.GetOrAdd(u"ORANGE 021", u"x", 5, White, Representation()), orange);
    // Several separations may share the index -1, so the test asks that one of them is found, not
    // which.
    EXPECT_TRUE(manager.FindByIndex(-1) != manager.end());
    EXPECT_EQ(manager.FindByIndex(-1)->second->GetIndex(), -1);
    EXPECT_TRUE(manager.FindByIndex(42) == manager.end());
    try {
        // Add is the strict variant: where GetOrAdd returns the filed separation, a name that
        // differs merely in case makes it throw.
        manager.Add(u"orange 021", u"x", -1, Normal, spot);
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "<KvelColor::SeparationManager> Can't add a separation twice");
    }
    EXPECT_EQ(manager.Find(u"Orange 021")->second, orange);
}

TEST_F(SeparationTest, TheNameAllIsRefusedAndAllIsNot) {
    SeparationManager& manager = SeparationManager::Instance();
    // Taken before the refused call, to show below that it left no half-made entry behind.
    const size_t count = std::distance(manager.begin(), manager.end());
    try {
        manager.GetOrAdd(u"All", u"All", -1, Normal, Representation());
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Don't you ever call me All!");
    }
    // The constructor refuses the name too, so the rule holds for separations made without the
    // manager.
    EXPECT_THROW(Separation(u"All", u"", -1, Normal, Representation(), false), std::logic_error);
    EXPECT_EQ(static_cast<size_t>(std::distance(manager.begin(), manager.end())), count);
    // The ban compares exact spelling, unlike the lookups, which ignore case.
    std::shared_ptr<Separation> all = manager.GetOrAdd(u"all", u"all", -1, Normal, Representation());
    EXPECT_TRUE(all->GetName() == uni16string(u"all"));
}

TEST_F(SeparationTest, RenameKeepsEverySeparationFiled) {
    SeparationManager& manager = SeparationManager::Instance();
    Representation r;
    r.SetCmyk({0.1f, 0.2f, 0.3f, 0.4f});
    std::shared_ptr<Separation> first = manager.GetOrAdd(u"Rename A", u"A", -1, Normal, r);
    std::shared_ptr<Separation> second = manager.GetOrAdd(u"Rename B", u"B", -1, Normal, r);
    // The same object must be found under the new name and no longer under the old one; a rename
    // that changed the name without refiling would break both lookups.
    manager.Rename(u"Rename A", u"Rename C");
    EXPECT_TRUE(first->GetName() == uni16string(u"Rename C"));
    EXPECT_EQ(manager.Find(u"Rename C")->second, first);
    EXPECT_TRUE(manager.Find(u"Rename A") == manager.end());
    // Onto a name another separation holds: refused, nothing changes.
    const size_t count = std::distance(manager.begin(), manager.end());
    try {
        // Names collide regardless of case: rename b is taken because Rename B is filed.
        manager.Rename(u"Rename C", u"rename b");
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "<KvelColor::SeparationManager> Can't rename onto another separation");
    }
    // The reserved name can't be reached by renaming either, and the checks below show that both
    // refusals left the entries in place.
    EXPECT_THROW(manager.Rename(u"Rename C", u"All"), std::logic_error);
    EXPECT_EQ(static_cast<size_t>(std::distance(manager.begin(), manager.end())), count);
    EXPECT_EQ(manager.Find(u"Rename B")->second, second);
    EXPECT_EQ(manager.Find(u"Rename C")->second, first);
    EXPECT_TRUE(first->GetName() == uni16string(u"Rename C"));
    // Its own name in another case is its own.
    manager.Rename(u"Rename C", u"RENAME C");
    EXPECT_TRUE(first->GetName() == uni16string(u"RENAME C"));
    EXPECT_EQ(manager.Find(u"rename c")->second, first);
    // A name nobody holds: nothing happens.
    manager.Rename(u"Nobody", u"Rename B");
    // Renaming an unknown name doesn't throw, even when the target is taken.
    EXPECT_EQ(manager.Find(u"Rename B")->second, second);
}

TEST_F(SeparationTest, RepresentationValuesAndLightness) {
    Representation empty;
    EXPECT_TRUE(empty.IsEmpty());
    // An empty representation reads as white, all ones in RGB and all zeros in CMYK, and reading
    // it fills no cache.
    EXPECT_EQ(empty.GetRgb(), std::vector<float>({1, 1, 1}));
    EXPECT_EQ(empty.GetCmyk(), std::vector<float>({0, 0, 0, 0}));
    EXPECT_FALSE(empty.IsRgbCached());
    EXPECT_FALSE(empty.IsCmykCached());
    EXPECT_EQ(empty.GetLightness(), 1.0f);
    EXPECT_TRUE(empty.IsClose(Representation(), 0));

    Representation black;
    black.SetCmykPercent(0, 0, 0, 100);
    EXPECT_EQ(black.GetLightness(), 0.0f);
    // The tolerance is exclusive: a colour's distance to itself is 0, which is not below 0. Two
    // empty representations are the exception and match even at tolerance 0.
    EXPECT_FALSE(black.IsClose(black, 0));
    EXPECT_TRUE(black.IsClose(black, 1e-6f));
    Representation white;
    white.SetRgb255(255, 255, 255);
    EXPECT_NEAR(white.GetLightness(), 1.0f, 1e-6f);
    // A cached value must not displace a defining one, so RGB still reads as white.
    white.SetCachedRgb({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(white.GetRgb(), std::vector<float>({1, 1, 1}));
    Representation lab;
    // Lab is kept in the range 0 to 1: L is divided by 100, and a and b are shifted by 128 and
    // divided by 255. Here 50, -128, 127 becomes 0.5, 0, 1.
    lab.SetLabValues(50, -128, 127);
    EXPECT_TRUE(lab.HasLab());
    EXPECT_EQ(lab.GetLab(), std::vector<float>({0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(lab.GetLightness(), 0.5f);

    Representation both;
    // Complete takes over the kinds that are still lacking: CMYK comes from black, then RGB from
    // white, without disturbing the CMYK.
    both.Complete(black);
    both.Complete(white);
    EXPECT_TRUE(both.HasCmyk());
    EXPECT_TRUE(both.HasRgb());
    EXPECT_EQ(both.GetCmyk(), black.GetCmyk());
    EXPECT_EQ(both.GetRgb(), white.GetRgb());
}

TEST_F(SeparationTest, ASpotDefinedInCmykConvertsLikeTransicc) {
    Representation spot;
    spot.SetCmykPercent(20, 70, 10, 5);
    const std::vector<double> rgb = Transicc("sRGB_IEC61966-2-1_noBPC.icc", "20 70 10 5");
    const std::vector<double> lab = Transicc("GenLab.icm", "20 70 10 5");
    ASSERT_EQ(rgb.size(), 3u);
    ASSERT_EQ(lab.size(), 3u);
    const std::vector<float> ourRgb = spot.GetRgb();
    EXPECT_TRUE(spot.IsRgbCached());
    // The tool prints RGB on a scale of 0 to 255. The tolerance of 0.0005 is about an eighth of
    // one 8-bit step.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(ourRgb[i], rgb[i] / 255, 0.0005) << i;
    // Computed Lab is kept normalised, like a defining one.
    const std::vector<float> ourLab = spot.GetLab();
    EXPECT_TRUE(spot.IsLabCached());
    EXPECT_NEAR(ourLab[0], lab[0] / 100, 0.0001);
    EXPECT_NEAR(ourLab[1], (lab[1] + 128) / 255, 0.0001);
    EXPECT_NEAR(ourLab[2], (lab[2] + 128) / 255, 0.0001);
    // A representation defined by that Lab gives the same colour back.
    Representation byLab;
    byLab.SetLab(ourLab);
    EXPECT_TRUE(byLab.GetLab() == ourLab);
    // The looser tolerance, about 2.5 steps of 255, leaves room for the detour through Lab.
    const std::vector<float> back = byLab.GetRgb();
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], ourRgb[i], 0.01) << i;
    // A defining value clears the caches.
    spot.SetCmykPercent(0, 0, 0, 0);
    EXPECT_FALSE(spot.IsLabCached());
    EXPECT_FALSE(spot.IsRgbCached());
    // With the caches gone the RGB is computed afresh, and zero ink must come out close to white.
    EXPECT_NEAR(spot.GetRgb()[0], 1.0f, 0.01f);
}

}  // namespace
