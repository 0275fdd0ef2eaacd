// Ink property and size setting arrays over the XML back end: the entries,
// their fields and defaults, the lookup by name, the iterators and the flags.
#include <gtest/gtest.h>

#include "SettingArrays.h"
#include "SettingsTestSupport.h"

using namespace SettingsConfigurator;
using namespace settingstest;

namespace {

// A store with one child collection to hold the settings. The members are built in the order they
// are declared and destroyed in reverse, so the collections go before their configurator, and the
// configurator before the store it was opened from.
struct Inks {
    Inks() : configurator(store.Open()), root(configurator->GetRootCollection()), top(root->CreateCollection(u"C")) {}
    // An ink entry with a type (none when null) and colour groups.
    RefPtr<Group> AddInk(const RefPtr<Setting>& setting, const char16_t* name, const char* type) {
        RefPtr<Group> entry = setting->GetRootGroup()->CreateGroup(U8(name));
        // With null no Type item is made at all, which is a different case from an empty text;
        // both are expected to read as kInkInherit.
        if (type != nullptr) entry->SetText("Type", type);
        return entry;
    }
    Store store;
    std::unique_ptr<ConfiguratorXML> configurator;
    RefPtr<Collection> root;
    RefPtr<Collection> top;
};

TEST(SettingArraysTest, AnArrayOnACollectionMakesItsSetting) {
    Inks f;
    // Nothing is there beforehand, so the setting found further down was made by the array's
    // constructor.
    EXPECT_FALSE(f.top->GetSetting("InkProperties"));
    InkPropertyArray array(*f.top);
    ASSERT_TRUE(array.GetSetting());
    EXPECT_TRUE(f.top->GetSetting("InkProperties"));
    // Iterators offer != only, so an empty array shows as Begin not differing from End.
    EXPECT_FALSE(array.Begin() != array.End());
    // A second array takes the same setting.
    InkPropertyArray again(*f.top);
    // Compares the addresses: the second array must share the setting object, not hold an equal
    // copy.
    EXPECT_EQ(array.GetSetting().Get(), again.GetSetting().Get());
}

TEST(SettingArraysTest, InkTypesAndColours) {
    Inks f;
    InkPropertyArray array(*f.top);
    const RefPtr<Setting>& setting = array.GetSetting();
    struct Case {
        const char16_t* name;
        const char* type;
        InkType code;
    };
    // The type text is matched with regard to case: "standard" falls back to kInkInherit, while
    // "Standard" gives kInkStandard. A missing or empty type falls back in the same way.
    const Case cases[] = {{u"A", "standard", kInkInherit}, {u"B", "Black", kInkBlack},   {u"C", nullptr, kInkInherit},
                          {u"D", "Standard", kInkStandard}, {u"E", "Opaque", kInkOpaque}, {u"F", "Varnish", kInkVarnish},
                          {u"G", "Technical", kInkTechnical}, {u"H", "White", kInkWhite}, {u"I", "", kInkInherit},
                          {u"J", "Inherit", kInkInherit}};
    // All ten entries are added before the first lookup, so each search has to pick its entry from
    // among the others.
    for (const auto& c : cases) f.AddInk(setting, c.name, c.type);
    for (const auto& c : cases) {
        RefPtr<Group> group;
        ASSERT_TRUE(array.FindInkProperty(c.name, group)) << U8(c.name);
        EXPECT_EQ(c.code, InkProperty(group).GetType()) << U8(c.name);
    }

    // CMYK and Lab without RGB; CMYK without Black.
    RefPtr<Group> ink = f.AddInk(setting, u"Spot \u00e9", "Standard");
    RefPtr<Group> colour = ink->CreateGroup("Color");
    RefPtr<Group> cmyk = colour->CreateGroup("CMYK");
    cmyk->SetFloat("Cyan", 0.1);
    cmyk->SetFloat("Magenta", 0.2);
    cmyk->SetFloat("Yellow", 0.3);
    RefPtr<Group> lab = colour->CreateGroup("Lab");
    lab->SetFloat("L", 50);
    lab->SetFloat("a", -20);
    lab->SetFloat("b", 30);
    const InkProperty spot(ink);
    EXPECT_EQ(uni16string(u"Spot \u00e9"), spot.GetName());
    // The 9s are marks: a getter that left an output alone would be noticed, since no expected
    // value is 9.
    double c = 9, m = 9, y = 9, k = 9;
    EXPECT_TRUE(spot.GetCMYK(c, m, y, k));
    EXPECT_DOUBLE_EQ(0.1, c);
    EXPECT_DOUBLE_EQ(0.2, m);
    EXPECT_DOUBLE_EQ(0.3, y);
    // Black was never set, yet GetCMYK returned true: the group's presence decides the answer, and
    // a missing component reads as 0.
    EXPECT_DOUBLE_EQ(0, k);
    double l = 9, a = 9, b = 9;
    EXPECT_TRUE(spot.GetLab(l, a, b));
    EXPECT_DOUBLE_EQ(50, l);
    EXPECT_DOUBLE_EQ(-20, a);
    EXPECT_DOUBLE_EQ(30, b);
    double r = 9, g = 9, bl = 9;
    // Without an RGB group the answer is false, and the outputs are still set to 0 instead of
    // keeping the 9s.
    EXPECT_FALSE(spot.GetRGB(r, g, bl));
    EXPECT_EQ(0, r);
    EXPECT_EQ(0, g);
    EXPECT_EQ(0, bl);
    // Without "Color" at all.
    RefPtr<Group> plain;
    ASSERT_TRUE(array.FindInkProperty(u"B", plain));
    c = m = y = k = 9;
    EXPECT_FALSE(InkProperty(plain).GetCMYK(c, m, y, k));
    // All four start at 9, so a sum of 0 shows that each was cleared even though the whole Color
    // group is missing.
    EXPECT_EQ(0, c + m + y + k);
    // An empty entry.
    EXPECT_TRUE(InkProperty().GetName().empty());
    // An entry made without a group can be read like any other and gives an empty name and the
    // fallback type.
    EXPECT_EQ(kInkInherit, InkProperty().GetType());
}

TEST(SettingArraysTest, OnlyDirectChildrenAreEntries) {
    Inks f;
    InkPropertyArray array(*f.top);
    RefPtr<Group> ink = f.AddInk(array.GetSetting(), u"Ink", "Standard");
    ink->CreateGroup("Color")->CreateGroup("Nested");
    // Starts out holding a real group, to show that a failed search leaves the caller's reference
    // as it was.
    RefPtr<Group> kept = ink;
    EXPECT_FALSE(array.FindInkProperty(u"Nested", kept));
    EXPECT_FALSE(array.FindInkProperty(u"Color", kept));
    EXPECT_EQ(ink.Get(), kept.Get());
    EXPECT_TRUE(array.FindInkProperty(u"Ink", kept));
    EXPECT_EQ(uni16string(u"Ink"), InkProperty(kept).GetName());
    // The braces matter: with round brackets this line would declare a function instead of an
    // array without a setting.
    InkPropertyArray none{RefPtr<Setting>()};
    EXPECT_FALSE(none.FindInkProperty(u"Ink", kept));
}

TEST(SettingArraysTest, IteratorsWalkTheEntries) {
    Inks f;
    InkPropertyArray array(*f.top);
    for (const char16_t* name : {u"One", u"Two", u"Three"}) f.AddInk(array.GetSetting(), name, "Standard");
    std::vector<uni16string> names;
    for (InkPropertyIterator it = array.Begin(); it != array.End(); ++it) names.push_back((*it).GetName());
    ASSERT_EQ(3u, names.size());
    EXPECT_EQ(uni16string(u"One"), names[0]);

    InkPropertyIterator last = array.Begin();
    ++last;
    ++last;
    // The iterator stands on the third entry. Postfix ++ returns that position and moves last on
    // to the end.
    const InkPropertyIterator before = last++;
    EXPECT_EQ(names[2], (*before).GetName());
    EXPECT_FALSE(last != array.End());
    EXPECT_TRUE(before != array.End());
    // Copies keep their own position.
    InkPropertyIterator first = array.Begin();
    InkPropertyIterator copy = first;
    // Only the copy moves: first must still give names[0] while copy gives names[1].
    ++copy;
    EXPECT_EQ(names[0], (*first).GetName());
    EXPECT_EQ(names[1], (*copy).GetName());

    const InkPropertyIterator empty1, empty2;
    // Two iterators without a setting count as equal, so a loop over an array without one ends
    // before its first step.
    EXPECT_FALSE(empty1 != empty2);
    EXPECT_TRUE(empty1 != array.Begin());
    InkPropertyIterator empty3;
    // Advancing an empty iterator does nothing, and reading through it gives an empty entry, so
    // neither needs a check by the caller.
    const InkPropertyIterator advanced = empty3++;
    EXPECT_TRUE(advanced.IsEmpty());
    EXPECT_TRUE((*empty3).GetName().empty());
    InkPropertyArray none{RefPtr<Setting>()};
    EXPECT_TRUE(none.Begin().IsEmpty());
    EXPECT_FALSE(none.Begin() != none.End());
}

TEST(SettingArraysTest, SizeSettings) {
    Inks f;
    RefPtr<Setting> setting = f.top->CreateSetting("SizeSetting");
    RefPtr<Group> a4 = setting->GetRootGroup()->CreateGroup("A4");
    a4->SetFloat("Width", 0.21);
    a4->SetFloat("Height", 0.297);
    // A group without Width and Height is still an entry and takes its turn in the walk; its sizes
    // read as 0.
    setting->GetRootGroup()->CreateGroup("Empty");
    SizeSettingArray array(setting);
    SizeSettingIterator it = array.Begin();
    ASSERT_TRUE(it != array.End());
    EXPECT_EQ(uni16string(u"A4"), (*it).GetName());
    EXPECT_DOUBLE_EQ(0.21, (*it).GetWidth());
    // The entry reads the group's Float item as the back end gives it; this
    // back end keeps Floats to two decimal places.
    EXPECT_DOUBLE_EQ(a4->GetFloat("Height"), (*it).GetHeight());
    EXPECT_NEAR(0.297, (*it).GetHeight(), 0.005);
    ++it;
    EXPECT_EQ(0, (*it).GetWidth());
    EXPECT_EQ(0, (*it).GetHeight());
    ++it;
    EXPECT_FALSE(it != array.End());
    // Read back through a new configurator over the saved files.
    ASSERT_TRUE(f.configurator->Synchronize());
    // A second configurator reads from the files and shares no objects with the first, which is
    // why Synchronize has to come before it.
    auto reopened = f.store.Open();
    RefPtr<Setting> saved = reopened->GetRootCollection()->GetCollection(u"C")->GetSetting("SizeSetting");
    ASSERT_TRUE(saved);
    SizeSettingArray savedArray(saved);
    ASSERT_TRUE(savedArray.Begin() != savedArray.End());
    EXPECT_DOUBLE_EQ(0.21, (*savedArray.Begin()).GetWidth());
    EXPECT_DOUBLE_EQ(a4->GetFloat("Height"), (*savedArray.Begin()).GetHeight());
}

TEST(SettingArraysTest, Flags) {
    Inks f;
    InkPropertyArray none{RefPtr<Setting>()};
    SizeSettingArray noSizes{RefPtr<Setting>()};
    // Without a setting there is nothing to hold a flag, so the setters answer false and the
    // getters read as false.
    EXPECT_FALSE(none.SetInherit(true));
    EXPECT_FALSE(none.DoesInherit());
    EXPECT_FALSE(none.IsDefault());
    EXPECT_FALSE(none.SetDefault(true));
    EXPECT_FALSE(noSizes.SetInherit(true));
    EXPECT_FALSE(noSizes.IsDefault());
    InkPropertyArray array(*f.top);
    EXPECT_TRUE(array.SetInherit(true));
    EXPECT_TRUE(array.DoesInherit());
    EXPECT_TRUE(array.SetInherit(false));
    EXPECT_FALSE(array.DoesInherit());
    // The array passes on the setting's own answer. The two are compared with each other instead
    // of with true, because back ends may answer differently.
    EXPECT_EQ(array.GetSetting()->SetDefault(true), array.SetDefault(true));
    EXPECT_TRUE(array.IsDefault());
    SizeSettingArray sizes(f.top->CreateSetting("SizeSetting"));
    EXPECT_TRUE(sizes.SetInherit(true));
    EXPECT_TRUE(sizes.DoesInherit());
}

}  // namespace
