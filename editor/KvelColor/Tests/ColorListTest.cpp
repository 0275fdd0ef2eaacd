/*
 * Checks the lists that pair inks with values: tints, sums that may exceed 1, and channel numbers.
 * A list holds either one value for all inks or an entry per ink, and much of what is tested is
 * how these two shapes, and dense and sparse lists, behave when compared, combined, projected or
 * turned into component vectors. The inks come from the process-wide registry and entries point to
 * them, so the tests recognise an ink by its address; this works because the registry never
 * removes one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ColorList.h"
#include "KvelColorTestResources.h"
#include "Separation.h"

namespace {

using namespace KvelColor;

// The iterator is used without a check against end(), so the index must belong to a registered
// separation.
const Separation& Process(int32_t index) { return *SeparationManager::Instance().FindByIndex(index)->second; }
const Separation& Cyan() { return Process(0); }
const Separation& Magenta() { return Process(1); }
const Separation& Black() { return Process(3); }
const Separation& Spot() {
    Representation orange;
    orange.SetRgb255(255, 128, 0);
    // Every call must yield the same object, as the tests compare addresses. Index -1 keeps the
    // ink apart from the indexes 0 to 3 that Process looks up.
    return *SeparationManager::Instance().GetOrAdd(u"List Orange", u"List Orange", -1, Normal, orange);
}

template <class List>
List Make(std::initializer_list<std::pair<const Separation*, typename List::Value>> entries, bool sparse = false) {
    List list;
    // Callers write the ink first, but an entry takes the value first. The order given is kept,
    // which the sorting test relies on.
    for (const auto& e : entries) list.GetEntries().emplace_back(e.second, e.first);
    list.SetSparse(sparse);
    return list;
}

class ColorListTest : public ::testing::Test {
protected:
    void SetUp() override { kvelcolortest::Resources(); }
};

TEST_F(ColorListTest, AllListsBlankAndSolidBlack) {
    TintList half(0.5f);
    EXPECT_TRUE(half.IsAll());
    // Looking up a single ink doesn't see the value for all; that one is read with GetAllValue.
    EXPECT_EQ(half.GetValue(Cyan()), 0.0f);
    EXPECT_FALSE(IsBlank(half));
    EXPECT_FALSE(IsSolidBlack(half));
    EXPECT_TRUE(IsSolidBlack(TintList(1.0f)));
    EXPECT_TRUE(IsBlank(TintList(0.0f)));

    // Full cyan under full black still counts as solid black, while half cyan in the next line
    // does not.
    EXPECT_TRUE(IsSolidBlack(Make<TintList>({{&Black(), 1}, {&Cyan(), 1}})));
    EXPECT_FALSE(IsSolidBlack(Make<TintList>({{&Black(), 1}, {&Cyan(), 0.5f}})));
    EXPECT_FALSE(IsSolidBlack(Make<TintList>({{&Cyan(), 1}})));
    EXPECT_TRUE(IsBlank(TintList()));
    EXPECT_FALSE(IsSolidBlack(TintList()));
    // A list for all inks has no entries of its own, so adding one is refused.
    EXPECT_THROW(half.FindOrAdd(Cyan()), std::logic_error);
}

TEST_F(ColorListTest, DenseAndSparseEquality) {
    const TintList dense = Make<TintList>({{&Cyan(), 0.5f}, {&Magenta(), 0}});
    // In dense lists an ink that is absent equals one listed with 0.
    EXPECT_TRUE(dense == Make<TintList>({{&Cyan(), 0.5f}}));
    const TintList sparse = Make<TintList>({{&Cyan(), 0.5f}, {&Magenta(), 0}}, true);
    // In sparse lists being listed carries meaning, so magenta at 0 differs from no magenta.
    EXPECT_FALSE(sparse == Make<TintList>({{&Cyan(), 0.5f}}, true));
    // Order does not count; a difference of 0.000005 does not, 0.0001 does.
    EXPECT_TRUE(Make<TintList>({{&Magenta(), 0.3f}, {&Cyan(), 0.5f}}) ==
                Make<TintList>({{&Cyan(), 0.500005f}, {&Magenta(), 0.3f}}));
    EXPECT_FALSE(Make<TintList>({{&Cyan(), 0.5f}}) == Make<TintList>({{&Cyan(), 0.5001f}}));
    // The two shapes are unequal even when they hold the same number.
    EXPECT_FALSE(TintList(0.5f) == Make<TintList>({{&Cyan(), 0.5f}}));
    TintList broken;
    // A null separation can be stored; the error comes only when the comparison needs the ink.
    broken.GetEntries().emplace_back(0.5f, nullptr);
    try {
        (void)(broken == dense);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
    }
}

TEST_F(ColorListTest, ArithmeticOfSums) {
    // Widening first lets values pass 1: cyan adds up to 0.6 + 0.7 = 1.3, and only Clamp brings it
    // back to 1. Black, found on one side only, counts as 0 on the other.
    const SumList sum = Sum(Widen(Make<TintList>({{&Cyan(), 0.6f}})), Make<TintList>({{&Cyan(), 0.7f}, {&Black(), 0.2f}}));
    ASSERT_EQ(sum.size(), 2u);
    EXPECT_FLOAT_EQ(sum.GetValue(Cyan()), 1.3f);
    EXPECT_FLOAT_EQ(sum.GetValue(Black()), 0.2f);
    const TintList clamped = Clamp(sum);
    EXPECT_TRUE(clamped == Make<TintList>({{&Cyan(), 1}, {&Black(), 0.2f}}));
    // An all-inks list can't be added to a list of single inks. Sum reports this as
    // std::invalid_argument, Max below as std::logic_error.
    EXPECT_THROW(Sum(Widen(TintList(0.5f)), Make<TintList>({{&Cyan(), 0.5f}})), std::invalid_argument);
    const SumList both = Sum(Widen(TintList(0.25f)), TintList(0.5f));
    EXPECT_TRUE(both.IsAll());
    EXPECT_FLOAT_EQ(both.GetAllValue(), 0.75f);
    // 0.5 * 3 / 2 = 0.75; the intermediate 1.5 must not be clamped.
    EXPECT_FLOAT_EQ(Divide(Multiply(Make<TintList>({{&Cyan(), 0.5f}}), 3), 2).GetValue(Cyan()), 0.75f);

    const TintList left = Make<TintList>({{&Cyan(), 0.5f}, {&Magenta(), 0.1f}});
    const TintList right = Make<TintList>({{&Cyan(), 0.2f}, {&Black(), 0.4f}});
    const TintList most = Max(left, right);
    EXPECT_TRUE(most == Make<TintList>({{&Cyan(), 0.5f}, {&Magenta(), 0.1f}, {&Black(), 0.4f}}));
    const TintList least = Min(left, right);
    // The size is checked because equality would overlook the zeros: the minimum keeps every ink
    // of either side, even where the result is 0.
    EXPECT_EQ(least.size(), 3u);
    EXPECT_FLOAT_EQ(least.GetValue(Cyan()), 0.2f);
    EXPECT_FLOAT_EQ(least.GetValue(Magenta()), 0.0f);
    EXPECT_FLOAT_EQ(least.GetValue(Black()), 0.0f);
    EXPECT_THROW(Max(TintList(0.5f), right), std::logic_error);
}

TEST_F(ColorListTest, ProjectSparseAndDense) {
    const ChannelList channels = Make<ChannelList>({{&Cyan(), 0}, {&Black(), 1}});
    const TintList tints = Make<TintList>({{&Cyan(), 0.4f}});
    // The channel list decides which inks appear and in what order. A dense result lists black
    // with 0 although the tints lack it; the sparse one below leaves it out.
    const TintList dense = Project(channels, tints, false);
    ASSERT_EQ(dense.size(), 2u);
    EXPECT_EQ(&dense.GetEntries()[0].GetSeparation(), &Cyan());
    EXPECT_FLOAT_EQ(dense.GetEntries()[0].value, 0.4f);
    EXPECT_EQ(&dense.GetEntries()[1].GetSeparation(), &Black());
    EXPECT_EQ(dense.GetEntries()[1].value, 0.0f);
    const TintList sparse = Project(channels, tints, true);
    ASSERT_EQ(sparse.size(), 1u);
    EXPECT_TRUE(sparse.IsSparse());
    const TintList fromAll = Project(channels, TintList(0.3f), false);
    EXPECT_FLOAT_EQ(fromAll.GetValue(Black()), 0.3f);
    ChannelList allChannels(0);
    // With one channel for all inks the result is an all-inks list too, here holding the tint of
    // the only entry.
    EXPECT_FLOAT_EQ(Project(allChannels, tints, false).GetAllValue(), 0.4f);
}

TEST_F(ColorListTest, ComponentsThroughAChannelList) {
    // The numbers are positions in the component vector: black goes to slot 0 and cyan to slot 1,
    // giving 0.2, 0.7. Magenta's -1 means no channel, so it isn't counted and its 0.9 is dropped.
    const ChannelList channels = Make<ChannelList>({{&Cyan(), 1}, {&Black(), 0}, {&Magenta(), -1}});
    EXPECT_EQ(ChannelCount(channels), 2);
    EXPECT_EQ(MaxChannel(channels), 1);
    const std::vector<float> components =
        ToComponents(Make<TintList>({{&Cyan(), 0.7f}, {&Black(), 0.2f}, {&Magenta(), 0.9f}}), channels);
    EXPECT_EQ(components, std::vector<float>({0.2f, 0.7f}));
    const TintList back = FromComponents({0.2f, 0.7f}, channels);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_FLOAT_EQ(back.GetValue(Cyan()), 0.7f);
    EXPECT_FLOAT_EQ(back.GetValue(Black()), 0.2f);
    // On the way back magenta is listed again, though no component carried its value.
    EXPECT_TRUE(back.Find(Magenta()) != back.end());
    EXPECT_EQ(ToComponents(TintList(0.5f), ChannelList(0)), std::vector<float>({0.5f}));
    EXPECT_FLOAT_EQ(FromComponents({0.1f, 0.6f}, ChannelList(1)).GetAllValue(), 0.6f);
}

TEST_F(ColorListTest, ChannelIndexesPastTheComponentsAreRefused) {
    // Two channels numbered 0 and 2: the vector has two slots.
    const ChannelList gap = Make<ChannelList>({{&Cyan(), 2}, {&Black(), 0}});
    // Slot 2 doesn't exist in a vector of two, so the call throws instead of going past the end.
    EXPECT_THROW(ToComponents(Make<TintList>({{&Cyan(), 0.5f}}), gap), std::logic_error);
    EXPECT_THROW(FromComponents({0.1f, 0.2f}, gap), std::logic_error);
    EXPECT_THROW(FromComponents({}, Make<ChannelList>({{&Cyan(), 0}})), std::logic_error);
    EXPECT_THROW(FromComponents({0.1f}, ChannelList(1)), std::logic_error);
    // For a single ink -1 means no channel, but as the channel for all inks it is an error.
    EXPECT_THROW(FromComponents({0.1f}, ChannelList(-1)), std::logic_error);
}

TEST_F(ColorListTest, ProcessOrder) {
    TintList list = Make<TintList>({{&Spot(), 0.1f}, {&Black(), 0.2f}, {&Cyan(), 0.3f}});
    // Process inks come first in index order, the spot colour last.
    Sort(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(&list.GetEntries()[0].GetSeparation(), &Cyan());
    EXPECT_EQ(&list.GetEntries()[1].GetSeparation(), &Black());
    EXPECT_EQ(&list.GetEntries()[2].GetSeparation(), &Spot());
    SeparationSet space = list.GetColorSpace();
    EnsureProcessSeparations(space);
    // The three inks already there plus the missing magenta and yellow.
    ASSERT_EQ(space.size(), 5u);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(&space.GetEntries()[static_cast<size_t>(i)].GetSeparation(), &Process(i));
    TintList full = WithBlackFull(space);
    EXPECT_EQ(full.GetValue(Black()), 1.0f);
    EXPECT_EQ(full.GetValue(Cyan()), 0.0f);
    EXPECT_EQ(WithFirstFull(space).GetValue(Cyan()), 1.0f);
}

TEST_F(ColorListTest, CompositeColours) {
    EXPECT_EQ(GetCompositeRgb(TintList()), std::vector<float>({1, 1, 1}));
    EXPECT_EQ(GetCompositeRgb(Make<TintList>({{&Black(), 1}})), Black().GetRepresentation().GetRgb());
    const std::vector<float> cmyk = GetCompositeCmyk(Make<TintList>({{&Cyan(), 0.5f}}));
    // These values run against the amount of ink: 1 is none, so half cyan gives 0.5 and the rest
    // stay at 1.
    EXPECT_EQ(cmyk, std::vector<float>({0.5f, 1, 1, 1}));
    // An opaque ink covers what lies below it (the colour space's order:
    // cyan, then black).
    const SeparationSet space = Make<TintList>({{&Cyan(), 0}, {&Black(), 0}}).GetColorSpace();
    // Listed in the reverse of the colour space's order, to show that the space decides which ink
    // lies on top.
    const TintList both = Make<TintList>({{&Black(), 1}, {&Cyan(), 1}});
    const std::vector<float> coveredByBlack =
        GetCompositeRgb(both, space, [](const Separation& s) { return s.GetIndex() == 3; });
    EXPECT_EQ(coveredByBlack, Black().GetRepresentation().GetRgb());
    EXPECT_NEAR(GetLuminance(TintList(), space, OpacityTest()), 1.0f, 1e-6f);
}

TEST_F(ColorListTest, SeparationMappings) {
    SeparationMapping mapping(Make<TintList>({{&Cyan(), 0.5f}, {&Black(), 1}}));
    ASSERT_EQ(mapping.GetRecords().size(), 2u);
    // A mapping built from a list sends each ink to itself, in the list's order.
    EXPECT_EQ(mapping.GetRecords()[1].target, &Black());
    EXPECT_EQ(mapping.GetRecords()[1].sources, std::vector<const Separation*>({&Black()}));
    EXPECT_FALSE(mapping.IsFlagged());
    SeparationMapping::Mapping record(&Cyan());
    EXPECT_TRUE(record.HasNoSources());
    record.flagged = true;
    // Returns the new record's position, 2, not the new count of 3. One flagged record is enough
    // to flag the whole mapping.
    EXPECT_EQ(mapping.Append(record), 2u);
    EXPECT_TRUE(mapping.IsFlagged());
    mapping.Clear();
    EXPECT_TRUE(mapping.GetRecords().empty());
    EXPECT_FALSE(mapping.IsFlagged());
}

}  // namespace
