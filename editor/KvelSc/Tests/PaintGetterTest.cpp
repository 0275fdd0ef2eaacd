/*
 * Checks how paints become float values per separation, both for a list of separations and in RGB
 * mode. Helpers build settings, tint lists and paints; CreatePaintGetter turns them into a getter,
 * and Values reads a span back for comparison. Each test holds a ResourceManager while it creates
 * getters, because the cache that lets equal colours share a getter lives only as long as a
 * manager does. The last test writes seeded ink mixes and their results to a scratch file and has
 * a Python model check them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"
#include "Paint.h"
#include "PaintGetter.h"
#include "Separation.h"

namespace {

using namespace KvelSc;

// The lookup result is dereferenced unchecked, so the index must belong to a registered
// separation. The tests use 0 to 3.
const KvelColor::Separation& Process(int32_t index) {
    return *KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

std::shared_ptr<KvelColor::Separation> Spot(const char16_t* name, float c, float m, float y, float k, int32_t kind) {
    KvelColor::Representation r;
    r.SetCmyk({c, m, y, k});
    return KvelColor::SeparationManager::Instance().AddOrUpdate(name, name, -1, kind, r);
}

// Settings need shared ownership while Process returns a plain reference, so the owning pointer is
// looked up again by name. The separation must already be registered.
std::shared_ptr<const KvelColor::Separation> Shared(const KvelColor::Separation& s) {
    return KvelColor::SeparationManager::Instance().Find(s.GetName())->second;
}

ConverterSettings Settings(bool rgb, std::vector<std::shared_ptr<const KvelColor::Separation>> separations) {
    ConverterSettings s;
    s.options.rgbMode = rgb;
    for (const auto& separation : separations) s.colourants.push_back({0.0f, separation});
    // The index is the identity map: five separations give 0, 1, 2, 3, 4, so each one's values
    // land in the slot matching its place in the list.
    for (size_t i = 0; i < s.colourants.size(); ++i) s.colourantIndex.push_back(static_cast<int32_t>(i));
    s.colourantCount = static_cast<int32_t>(s.colourants.size());
    return s;
}

// The list keeps the separations' addresses, so they must outlive it. The sparse flag decides
// whether separations missing from the list are left untouched or set as well.
KvelColor::TintList Tints(std::vector<std::pair<const KvelColor::Separation*, float>> entries, bool sparse) {
    KvelColor::TintList list;
    for (const auto& e : entries) list.GetEntries().emplace_back(e.second, e.first);
    list.SetSparse(sparse);
    return list;
}

// A paint of a kind the converter has no getter of its own for.
class OtherPaint : public KvelPaint::Paint {
public:
    // The type is chosen by the caller, so one class can pose as a pattern and as a linear
    // shading.
    explicit OtherPaint(Type type) : Paint(type, KvelPaint::Transformation()) {}
    std::shared_ptr<KvelPaint::PaintFactory> CreateFactory() const override { return nullptr; }
    KvelColor::SeparationSet GetColorSpace() const override { return {}; }
    bool IsEqual(const Paint&) const override { return true; }
};

std::vector<float> Values(PaintGetter& getter, int32_t stride, int32_t count) {
    RenderTarget target;
    target.stride = stride;
    // The buffer starts at -1, a value no test expects, so a slot the getter fails to write shows
    // up in the comparison. A stride of 4 and a count of 2 give 8 floats, pixel after pixel.
    std::vector<float> out(static_cast<size_t>(stride * count), -1.0f);
    getter.GetSpanValues(target, {0, count}, out.data(), nullptr);
    return out;
}

TEST(PaintGetterTest, UnrenderedPaintsTakeAQuarterOfEverySeparation) {
    ResourceManager manager;
    const ConverterSettings separations = Settings(false, {Shared(Process(0)), Shared(Process(3))});
    for (const std::shared_ptr<const KvelPaint::Paint>& paint :
         {std::shared_ptr<const KvelPaint::Paint>(),
          std::shared_ptr<const KvelPaint::Paint>(std::make_shared<OtherPaint>(KvelPaint::Paint::Pattern)),
          std::shared_ptr<const KvelPaint::Paint>(std::make_shared<OtherPaint>(KvelPaint::Paint::LinearShading))}) {
        auto getter = CreatePaintGetter(separations, paint, {}, nullptr, nullptr);
        EXPECT_FALSE(getter->HasAlpha());
        EXPECT_FALSE(getter->LeavesSeparationsUntouched);
        // The two separations fill slots 0 and 1 of each pixel at 0.25. Slots 2 and 3 only pad the
        // stride of 4 and are written as 0, and the second pixel repeats the first.
        EXPECT_EQ(Values(*getter, 4, 2), (std::vector<float>{0.25f, 0.25f, 0, 0, 0.25f, 0.25f, 0, 0}));
    }
    // In RGB mode every separation of the process mixes in at 0.25.
    auto rgb = CreatePaintGetter(Settings(true, {}), nullptr, {}, nullptr, nullptr);
    float expected[4];
    MixToProcess(KvelColor::TintList(0.25f), expected);
    EXPECT_EQ(Values(*rgb, 4, 1), (std::vector<float>{expected[0], expected[1], expected[2], expected[3]}));
    // The expected values come from MixToProcess itself, so this makes sure that the match above
    // was not between two sets of zeros.
    EXPECT_GT(expected[0], 0.2f);
}

TEST(PaintGetterTest, AColourOfListedSeparationsOnlyLeavesTheOthersUntouched) {
    ResourceManager manager;
    auto spot = Spot(u"Scan Green", 0.8f, 0.0f, 1.0f, 0.0f, 0);
    const KvelColor::TintList colour = Tints({{&Process(1), 0.6f}, {spot.get(), 0.3f}}, true);
    const ConverterSettings settings =
        Settings(false, {Shared(Process(0)), Shared(Process(1)), Shared(Process(2)), Shared(Process(3)), spot});
    auto getter = CreatePaintGetter(settings, KvelPaint::MakeFlatPaint(colour), {}, nullptr, nullptr);
    EXPECT_TRUE(getter->LeavesSeparationsUntouched);
    // The colour lists magenta and the spot, which are slots 1 and 4, and their mask is 0. Cyan,
    // yellow and black are not listed and get -1. Five separations take eight slots here, and the
    // padding in 5 to 7 is 0 as well.
    EXPECT_EQ(getter->SeparationMask, (std::vector<int32_t>{-1, 0, -1, -1, 0, 0, 0, 0}));
    EXPECT_EQ(Values(*getter, 8, 1), (std::vector<float>{0, 0.6f, 0, 0, 0.3f, 0, 0, 0}));
    SpanList list;
    getter->AddSpan(settings, list, nullptr, 0.5, {3, 4}, 0x01, getter.get());
    ASSERT_EQ(list.size(), 1u);
    // The span keeps the state bit passed in and gains 0x04: 0x01 | 0x04 = 0x05.
    EXPECT_EQ(list[0].state, 0x05u);
    EXPECT_EQ(list[0].tag, getter.get());

    // The same colour without the flag, and any colour in RGB mode, sets all.
    auto plain = CreatePaintGetter(settings, KvelPaint::MakeFlatPaint(Tints({{&Process(1), 0.6f}}, false)), {},
                                   nullptr, nullptr);
    EXPECT_FALSE(plain->LeavesSeparationsUntouched);
    auto rgb = CreatePaintGetter(Settings(true, {}), KvelPaint::MakeFlatPaint(colour), {}, nullptr, nullptr);
    EXPECT_EQ(rgb->SeparationMask, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_FALSE(rgb->LeavesSeparationsUntouched);
}

TEST(PaintGetterTest, EqualColoursShareOneGetter) {
    const ConverterSettings settings = Settings(false, {Shared(Process(0)), Shared(Process(3))});
    // Declared outside the block so that the getter outlives its manager and cache. While it is
    // held, a new getter cannot be given the same address, which keeps the later EXPECT_NE
    // meaningful.
    std::shared_ptr<PaintGetter> first;
    {
        ResourceManager manager;
        first = CreatePaintGetter(settings, KvelPaint::MakeFlatPaint(Tints({{&Process(0), 0.5f}}, false)), {}, nullptr,
                                  nullptr);
        auto same = CreatePaintGetter(settings, KvelPaint::MakeFlatPaint(Tints({{&Process(0), 0.5f}}, false)), {},
                                      nullptr, nullptr);
        // Near 0.5 neighbouring floats lie about 0.00000006 apart, so this tint is some 17 steps
        // away. It must get its own getter: the cache may not round tints together.
        auto near = CreatePaintGetter(settings, KvelPaint::MakeFlatPaint(Tints({{&Process(0), 0.500001f}}, false)),
                                      {}, nullptr, nullptr);
        auto other = CreatePaintGetter(settings, KvelPaint::MakeFlatPaint(Tints({{&Process(3), 0.5f}}, false)), {},
                                       nullptr, nullptr);
        EXPECT_EQ(first, same);
        EXPECT_NE(first, near);
        EXPECT_NE(first, other);
        // Four getters were requested, but two of the colours are equal, which leaves three
        // entries.
        EXPECT_EQ(ConverterResources::Current()->GetFlatCache().size(), 3u);
    }
    // The cache went with the last manager.
    ResourceManager manager;
    EXPECT_TRUE(ConverterResources::Current()->GetFlatCache().empty());
    auto again = CreatePaintGetter(settings, KvelPaint::MakeFlatPaint(Tints({{&Process(0), 0.5f}}, false)), {}, nullptr,
                                   nullptr);
    EXPECT_NE(again, first);
    // The older getter still gives its values after the manager it was made under has gone.
    EXPECT_EQ(Values(*again, 4, 1), Values(*first, 4, 1));
}

TEST(PaintGetterTest, ASeparationListEntryWithoutSeparationIsRefused) {
    ResourceManager manager;
    ConverterSettings settings = Settings(false, {Shared(Process(0))});
    settings.colourants.push_back({0.0f, nullptr});
    // Both vectors grow together, so that slot 1 refers to the entry that has no separation.
    settings.colourantIndex.push_back(1);
    try {
        CreatePaintGetter(settings, KvelPaint::MakeFlatPaint(Tints({{&Process(0), 0.5f}}, true)), {}, nullptr, nullptr);
        FAIL();
    } catch (const std::runtime_error& e) {
        // The whole text is compared, so rewording the message where it is thrown breaks this
        // test.
        EXPECT_STREQ(e.what(), "<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
    }
}

// The RGB-mode colour of seeded tints of opaque and transparent inks against
// the same rule in 32-bit numpy arithmetic.
TEST(PaintGetterTest, MixingAgreesWithTheModel) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "needs python3";
    ResourceManager manager;
    std::mt19937 random(111);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::shared_ptr<KvelColor::Separation>> inks;
    const int32_t kinds[] = {0, 2, 3, 4};
    for (int32_t i = 0; i < 8; ++i) {
        const std::u16string name = u"Scan Mix " + std::u16string(1, char16_t(u'A' + i));
        // Each ink gets its own name, ending in A to H, because AddOrUpdate works by name and a
        // repeated one would update an earlier ink. With eight inks and four kinds, each kind
        // occurs twice.
        inks.push_back(Spot(name.c_str(), unit(random), unit(random), unit(random), unit(random), kinds[i % 4]));
    }
    const ConverterSettings settings = Settings(true, {});
    ovtest::ScratchDir dir;
    {
        // The enclosing block closes the file before the model reads it. Nine significant digits
        // are enough to recover a 32-bit float exactly, so the text adds no error of its own.
        std::ofstream out(dir.File("mix.txt"));
        out.precision(9);
        for (int32_t round = 0; round < 2000; ++round) {
            KvelColor::TintList colour;
            out << "case " << round << "\n";
            const int32_t n = 1 + static_cast<int32_t>(random() % 5);
            for (int32_t i = 0; i < n; ++i) {
                // With at most five picks, i % 3 == 2 holds only for the third, so a colour has at
                // most one process ink and the rest come from the eight spots.
                const KvelColor::Separation& s = i % 3 == 2 ? Process(static_cast<int32_t>(random() % 4))
                                                            : *inks[random() % inks.size()];
                // A repeated ink is skipped in both the colour and the file, so the two stay in
                // step. A colour may end up with fewer than n inks but never with none, since the
                // first pick cannot be a repeat.
                if (colour.Find(s) != colour.end()) continue;
                // Every seventh round uses full tints, an end of the range that random draws would
                // hardly ever reach.
                const float tint = round % 7 == 0 ? 1.0f : unit(random);
                colour.GetEntries().emplace_back(tint, &s);
                // The CMYK values are read back from the separation, so the file holds what the
                // manager stores, for process inks too, whatever order the draws above were made
                // in.
                const std::vector<float>& r = s.GetRepresentation().GetCmyk();
                out << "ink " << r[0] << " " << r[1] << " " << r[2] << " " << r[3] << " " << (s.IsOpaque() ? 1 : 0)
                    << " " << tint << "\n";
            }
            auto getter = CreatePaintGetter(settings, KvelPaint::MakeFlatPaint(colour), {}, nullptr, nullptr);
            const std::vector<float> v = Values(*getter, 4, 1);
            out << "got " << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << "\n";
        }
    }
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(
                  {python, ovtest::SourceFile("editor/KvelSc/Tests/flat_mix_model.py"), dir.File("mix.txt")}, output),
              0)
        << output;
    // The exit code is backed by two checks on the text: no BAD in it, and a count covering all
    // 2000 rounds. The output is cut to 4000 characters to keep a failure message readable.
    EXPECT_EQ(output.find("BAD"), std::string::npos) << output.substr(0, 4000);
    EXPECT_NE(output.find("checked 2000"), std::string::npos) << output;
}

}  // namespace
