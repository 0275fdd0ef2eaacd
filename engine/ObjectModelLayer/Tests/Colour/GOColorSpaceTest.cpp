// Colour values, colour specs, the colour state and the device and
// calibrated colour spaces over small objects made here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "GNumerics.h"
#include "GOCMYKValue.h"
#include "GOCalibratedGraySpace.h"
#include "GOCalibratedRGBSpace.h"
#include "GOColorPalette.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpec.h"
#include "GOColorState.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceRGBSpace.h"
#include "GOIndexedSpace.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"
#include "GSharedObject.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

using gocolortest::ColorTest;
using gocolortest::ThrownId;

namespace {

// Passes a fresh table to AppendComponents, so the result holds just this value's components
// whether its kind appends to a table or replaces what is there. The vectors are compared with
// plain ==, so the expected numbers must match to the last bit, not within the engine tolerance.
std::vector<double> ColorSpaceTestComponents(const GOColorValue& value) {
    GTable<double> table;
    value.AppendComponents(table);
    return std::vector<double>(table.Data(), table.Data() + table.Count());
}

// The table starts with one stale range, so a space that appends instead of replacing fails the
// count check: an RGB space must return 3 and leave 3 ranges, not 4. The result is flattened to
// min, max, min, max and so on, two numbers per component.
std::vector<double> ColorSpaceTestRanges(GOUniformColorSpace& space) {
    GTable<GORange> ranges;
    ranges.Append(GORange{7, 7});
    const int32_t n = space.GetRanges(ranges);
    EXPECT_EQ(n, ranges.Count());
    std::vector<double> out;
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        out.push_back(ranges[i].min);
        out.push_back(ranges[i].max);
    }
    return out;
}

// Hands back an owning raw pointer. The caller either wraps it in a unique_ptr or passes it to a
// call that takes it over, such as ConvertValue, SetValue or the GOColorSpec constructor.
GOColorNValue* ColorSpaceTestN(std::initializer_list<double> values) {
    GTable<double> table;
    for (double v : values) table.Append(v);
    return new GOColorNValue(table);
}

// A space whose colours step to its partner and back, never settling: a
// base chain that comes back on itself.
class ColorSpaceTestLoop : public GOUniformColorSpace {
public:
    explicit ColorSpaceTestLoop(const GAObject& object) : GOUniformColorSpace(object) {}
    GOObject* Clone(GOCloneStrategy&) const override { return nullptr; }
    // Takes a value of any kind and returns the same pointer, so ownership goes straight back to
    // the caller and a spec over this space keeps the value it was given.
    GOColorValue* ConvertValue(GOColorValue* value) override { return value; }
    int32_t GetColorSpaceType() override { return type; }
    // With no partner set the space is its own base, which is how the test builds a chain of
    // length one that still does not settle.
    GOColorSpaceResource* GetBaseSpace() override { return partner ? partner : this; }
    // Moves one link along the chain: the new spec names the base space and holds a clone, because
    // the value passed in still belongs to the caller. The count lets a test see how far a walk
    // went before it gave up.
    GOColorSpec* ToBaseColor(const GOColorValue& value) override {
        ++steps;
        return new GOColorSpec(GetBaseSpace(), value.Clone());
    }
    int32_t GetComponentCount() override { return 1; }
    int32_t GetRanges(GTable<GORange>& out) override {
        out.RemoveAll();
        return 0;
    }

    // A plain pointer that holds no reference. Two loops pointing at each other through counted
    // references would keep each other alive, so the test must hold both for as long as the chain
    // is walked.
    GOColorSpaceResource* partner = nullptr;
    // Starts as an indexed space, a type whose base the walk in GOGetUnderlyingSpace follows.
    // Tests overwrite it to try other types that stand for their base.
    int32_t type = kIndexed;
    int32_t steps = 0;
};

}  // namespace

class GOColorSpaceTest : public ColorTest {};

// The rows pin the tolerance from both sides: components 0.000016 apart still count as equal,
// while 0.00002 apart do not. The other rows show that equal numbers are not enough, since an RGB
// value and an n-component value of 0.1, 0.2, 0.3 differ in kind.
TEST_F(GOColorSpaceTest, EqualityWithinTheEngineToleranceAndOnlyWithinOneKind) {
    struct Row {
        const char* what;
        std::unique_ptr<GOColorValue> a;
        std::unique_ptr<GOColorValue> b;
        bool equal;
    };
    // A plain array, because the rows hold unique_ptr members and could not be copied out of a
    // std::vector initializer list.
    Row rows[] = {
        {"rgb within", std::make_unique<GORGBValue>(0.5, 0.5, 0.5), std::make_unique<GORGBValue>(0.500015, 0.5, 0.5),
         true},
        {"rgb beyond", std::make_unique<GORGBValue>(0.5, 0.5, 0.5), std::make_unique<GORGBValue>(0.50002, 0.5, 0.5),
         false},
        {"rgb and n", std::make_unique<GORGBValue>(0.1, 0.2, 0.3),
         std::unique_ptr<GOColorValue>(ColorSpaceTestN({0.1, 0.2, 0.3})), false},
        {"n of 3 and 4", std::unique_ptr<GOColorValue>(ColorSpaceTestN({0, 0, 0})),
         std::unique_ptr<GOColorValue>(ColorSpaceTestN({0, 0, 0, 0})), false},
        {"n equal", std::unique_ptr<GOColorValue>(ColorSpaceTestN({0.1, 0.2})),
         std::unique_ptr<GOColorValue>(ColorSpaceTestN({0.1, 0.200001})), true},
        {"tint within", std::make_unique<GOTintValue>(0.3), std::make_unique<GOTintValue>(0.30001), true},
        {"tint and n of 1", std::make_unique<GOTintValue>(0.3),
         std::unique_ptr<GOColorValue>(ColorSpaceTestN({0.3})), false},
        {"cmyk and n", std::make_unique<GOCMYKValue>(0, 0, 0, 1),
         std::unique_ptr<GOColorValue>(ColorSpaceTestN({0, 0, 0, 1})), false},
        {"cmyk within", std::make_unique<GOCMYKValue>(0.1, 0.2, 0.3, 0.4),
         std::make_unique<GOCMYKValue>(0.1, 0.2, 0.3, 0.400016), true},
    };
    // Compared in both directions, since Equals is called on a different kind each way in the
    // mixed rows and the two answers must agree.
    for (const Row& row : rows) {
        EXPECT_EQ(row.a->Equals(*row.b), row.equal) << row.what;
        EXPECT_EQ(row.b->Equals(*row.a), row.equal) << row.what;
    }
}

TEST_F(GOColorSpaceTest, WithNoToleranceTheLastBitCounts) {
    // Has to be a named variable: a temporary would be gone at the end of this statement, before
    // the comparisons below run.
    GEngineToleranceScope exact(GEngineTolerance{0, false});
    const double x = 0.3;
    const GOCMYKValue a(x, 0, 0, 1);
    // The nearest double above 0.3, so the two cyan components differ by the smallest step there
    // is. Under the usual tolerance they would be equal.
    const GOCMYKValue b(std::nextafter(x, 1.0), 0, 0, 1);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(GOCMYKValue(x, 0, 0, 1)));
}

TEST_F(GOColorSpaceTest, DefaultsComponentsAndCopies) {
    // An empty CMYK value is black, with full ink in the last component, whereas the other kinds
    // start at all zeros. Code that expects zeros everywhere would get this one wrong.
    EXPECT_EQ(ColorSpaceTestComponents(GOCMYKValue()), (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(ColorSpaceTestComponents(GORGBValue()), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(ColorSpaceTestComponents(GOTintValue()), (std::vector<double>{0}));
    EXPECT_EQ(ColorSpaceTestComponents(GOColorNValue(2)), (std::vector<double>{0, 0}));
    // Out of range components are stored as they are.
    EXPECT_EQ(ColorSpaceTestComponents(GOCMYKValue(-1, 2, 0.5, 7)), (std::vector<double>{-1, 2, 0.5, 7}));

    // RGB, CMYK and tints append; n-component values replace.
    GTable<double> table;
    // Two fillers make the difference visible: 2 + 3 gives 5 after the RGB value, + 4 gives 9
    // after the CMYK value, with its last component at index 8. The n-component value then throws
    // all nine away and leaves its own 3.
    table.Append(9);
    table.Append(9);
    GORGBValue(1, 2, 3).AppendComponents(table);
    EXPECT_EQ(table.Count(), 5);
    GOCMYKValue(1, 2, 3, 4).AppendComponents(table);
    EXPECT_EQ(table.Count(), 9);
    EXPECT_EQ(table[8], 4);
    std::unique_ptr<GOColorNValue> n(ColorSpaceTestN({5, 6, 7}));
    n->AppendComponents(table);
    EXPECT_EQ(table.Count(), 3);

    // Assign across kinds takes the leading components.
    GORGBValue rgb;
    rgb.Assign(*n);
    EXPECT_EQ(ColorSpaceTestComponents(rgb), (std::vector<double>{5, 6, 7}));
    GOTintValue tint;
    // A tint has room for one number, so of 5, 6, 7 it keeps the 5 and ignores the rest.
    tint.Assign(*n);
    EXPECT_EQ(tint.GetTint(), 5);
    // Assigning a value to itself must not empty its table before reading from it; the count would
    // drop to 0 if it did.
    n->Assign(*n);
    EXPECT_EQ(n->GetComponentCount(), 3);
    std::unique_ptr<GOColorValue> clone(n->Clone());
    EXPECT_TRUE(clone->Equals(*n));
    EXPECT_EQ(clone->GetKind(), GOColorValue::kColorN);
}

TEST_F(GOColorSpaceTest, DeviceSpacesAnswerTheirFamilyConstants) {
    struct Row {
        GSharedObject<GOUniformColorSpace> space;
        int32_t type;
        const char* family;
        int32_t components;
        int32_t valueKind;
        std::vector<double> initial;
        // A code from the space's type set, used to ask whether an object is of a given class. It
        // is separate from the colour space type in the second field and from the value kind.
        int32_t kind;
    };
    // Each row's GSharedObject takes over the new space and keeps it alive while the loop works
    // with a plain reference to it.
    const Row rows[] = {
        {new GODeviceGraySpace(Name("DeviceGray")), 0x208, "DeviceGray", 1, GOColorValue::kTint, {0}, 68},
        {new GODeviceRGBSpace(Name("DeviceRGB")), 0x201, "DeviceRGB", 3, GOColorValue::kRGB, {0, 0, 0}, 69},
        {new GODeviceCMYKSpace(Name("DeviceCMYK")), 0x202, "DeviceCMYK", 4, GOColorValue::kCMYK, {0, 0, 0, 1}, 67},
        {new GOCalibratedGraySpace(Arr({Name("CalGray"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}})})),
         0x408, "CalGray", 1, GOColorValue::kTint, {0}, 62},
        {new GOCalibratedRGBSpace(Arr({Name("CalRGB"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}})})),
         0x401, "CalRGB", 3, GOColorValue::kRGB, {0, 0, 0}, 63},
    };
    for (const Row& row : rows) {
        GOUniformColorSpace& space = *row.space;
        SCOPED_TRACE(row.family);
        EXPECT_EQ(space.GetColorSpaceType(), row.type);
        // Filled beforehand so that a GetFamilyName that appends to the buffer, or leaves it
        // alone, shows up as a wrong name.
        GBuffer family("stale");
        space.GetFamilyName(family);
        EXPECT_EQ(std::string(family.CString()), row.family);
        EXPECT_EQ(space.GetComponentCount(), row.components);
        std::unique_ptr<GOColorValue> initial(space.CreateDefaultValue());
        EXPECT_EQ(initial->GetKind(), row.valueKind);
        EXPECT_EQ(ColorSpaceTestComponents(*initial), row.initial);
        // Two numbers per component come back from the helper, so DeviceCMYK must give 8 and the
        // gray spaces 2.
        EXPECT_EQ(ColorSpaceTestRanges(space).size(), static_cast<size_t>(2 * row.components));
        EXPECT_TRUE(space.IsUniform());
        // These spaces end their own base chain, so both calls must return the very same object,
        // not an equal one.
        EXPECT_EQ(space.GetBaseSpace(), &space);
        EXPECT_EQ(space.GetFinalSpace(), &space);
        EXPECT_TRUE(space.GetTypeSet().Intersects(GOTypeSet(row.kind)));
        EXPECT_TRUE(space.GetTypeSet().Intersects(GOColorSpaceResource::GetColorSpaceTypeSet()));
        // A device or calibrated colour resolves to itself.
        std::unique_ptr<GOColorSpec> final(space.ToFinalColor(*initial));
        ASSERT_NE(final, nullptr);
        // The spec on the right gets a clone because it takes over the value it is given, while
        // initial is still owned by its unique_ptr.
        EXPECT_TRUE(*final == GOColorSpec(&space, initial->Clone()));
    }
    // The kinds nest: DeviceGray's set holds its own code and its bases'.
    for (int32_t code : {68, 66, 58, 32, 31, 1}) EXPECT_TRUE(GODeviceGraySpace::ClassTypeSet().Intersects(GOTypeSet(code))) << code;
    // Code 61 belongs to the CalRGB set checked next but not to DeviceGray's. The two share 58,
    // 32, 31 and 1, so a test on one of those cannot tell a device space from a calibrated one.
    EXPECT_FALSE(GODeviceGraySpace::ClassTypeSet().Intersects(GOTypeSet(61)));
    for (int32_t code : {63, 61, 58, 32, 31, 1}) EXPECT_TRUE(GOCalibratedRGBSpace::ClassTypeSet().Intersects(GOTypeSet(code)));
}

TEST_F(GOColorSpaceTest, ClampingAndConversion) {
    GSharedObject<GODeviceGraySpace> gray(new GODeviceGraySpace(Name("DeviceGray")));
    GSharedObject<GODeviceRGBSpace> rgb(new GODeviceRGBSpace(Name("DeviceRGB")));
    GSharedObject<GODeviceCMYKSpace> cmyk(new GODeviceCMYKSpace(Name("DeviceCMYK")));
    // One input above the range, one below and one inside it: 1.7 comes down to 1, -0.2 goes up to
    // 0 and 0.4 must come through unchanged to the last bit.
    for (const auto& [in, out] : std::vector<std::pair<double, double>>{{1.7, 1}, {-0.2, 0}, {0.4, 0.4}}) {
        GOTintValue tint(in);
        gray->ClampValue(tint);
        EXPECT_EQ(tint.GetTint(), out);
    }
    // Components are clamped one by one, so the 0.5 stays as it is while 1.2 becomes 1 and -1
    // becomes 0.
    GORGBValue value(0.5, 1.2, -1);
    rgb->ClampValue(value);
    EXPECT_EQ(ColorSpaceTestComponents(value), (std::vector<double>{0.5, 1, 0}));
    GOCMYKValue ink(2, -1, 0.5, 1);
    cmyk->ClampValue(ink);
    EXPECT_EQ(ColorSpaceTestComponents(ink), (std::vector<double>{1, 0, 0.5, 1}));

    // The given value is deleted unless it is the answer (AddressSanitizer
    // sees a leak or a second delete).
    std::unique_ptr<GOColorValue> converted(cmyk->ConvertValue(ColorSpaceTestN({0.1, 0.2, 0.3, 0.4})));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetKind(), GOColorValue::kCMYK);
    EXPECT_EQ(ColorSpaceTestComponents(*converted), (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
    // An n-component value is accepted when its count matches the space. Three numbers cannot fill
    // four inks, so the answer is null rather than a padded colour.
    EXPECT_EQ(cmyk->ConvertValue(ColorSpaceTestN({0.1, 0.2, 0.3})), nullptr);
    // ConvertValue fits a value to the space's own kind and does no colour arithmetic: a CMYK
    // value offered to an RGB space gives null, not its RGB equivalent.
    EXPECT_EQ(rgb->ConvertValue(new GOCMYKValue()), nullptr);
    EXPECT_EQ(gray->ConvertValue(new GORGBValue()), nullptr);
    // A value already of the right kind comes back as the same pointer, so own and same are one
    // object and it is deleted once.
    GOColorValue* own = new GORGBValue(0.1, 0.2, 0.3);
    GOColorValue* same = rgb->ConvertValue(own);
    EXPECT_EQ(same, own);
    delete same;
    std::unique_ptr<GOColorValue> tint(gray->ConvertValue(ColorSpaceTestN({0.25})));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(static_cast<GOTintValue&>(*tint).GetTint(), 0.25);
    // Null is a legal input and simply gives null.
    EXPECT_EQ(gray->ConvertValue(nullptr), nullptr);

    GTable<GORange> ranges;
    // Three stale ranges go in and four must come out. Appending would leave 7, and overwriting in
    // place without growing would leave 3.
    for (int32_t i = 0; i < 3; ++i) ranges.Append(GORange{5, 5});
    EXPECT_EQ(cmyk->GetRanges(ranges), 4);
    EXPECT_EQ(ranges.Count(), 4);
}

TEST_F(GOColorSpaceTest, EqualityOfSpaces) {
    GSharedObject<GODeviceRGBSpace> rgb1(new GODeviceRGBSpace(Name("DeviceRGB")));
    // Built from a different name than rgb1, yet the two must compare equal: a device space is
    // identified by its kind, not by the object it was made from.
    GSharedObject<GODeviceRGBSpace> rgb2(new GODeviceRGBSpace(Name("RGB")));
    GSharedObject<GODeviceGraySpace> gray(new GODeviceGraySpace(Name("DeviceGray")));
    // Each call builds a new array and dictionary, so cal1 and cal2 can be found equal through
    // their parameters and not through a shared object.
    auto calRGB = [&](double x) {
        return new GOCalibratedRGBSpace(Arr({Name("CalRGB"), Dict({{"WhitePoint", Numbers({x, 1, 1.089})}})}));
    };
    GSharedObject<GOCalibratedRGBSpace> cal1(calRGB(0.9505));
    GSharedObject<GOCalibratedRGBSpace> cal2(calRGB(0.9505));
    GSharedObject<GOCalibratedRGBSpace> cal3(calRGB(0.95));
    // Made from a bare name, so it has no dictionary and no white point to read. Comparing it must
    // still give an answer instead of throwing: false against another space, true against itself.
    GSharedObject<GOCalibratedGraySpace> damaged(new GOCalibratedGraySpace(Name("CalGray")));
    EXPECT_TRUE(rgb1->IsEqual(rgb2.Get()));
    EXPECT_FALSE(rgb1->IsEqual(gray.Get()));
    EXPECT_FALSE(rgb1->IsEqual(cal1.Get()));
    EXPECT_FALSE(cal1->IsEqual(rgb1.Get()));
    EXPECT_TRUE(cal1->IsEqual(cal2.Get()));
    EXPECT_FALSE(cal1->IsEqual(cal3.Get()));
    EXPECT_FALSE(cal1->IsEqual(nullptr));
    EXPECT_FALSE(damaged->IsEqual(cal1.Get()));
    EXPECT_TRUE(damaged->IsEqual(damaged.Get()));
}

TEST_F(GOColorSpaceTest, CalibratedParametersWithTheirDefaultsAndFailures) {
    GSharedObject<GOCalibratedGraySpace> gray(
        new GOCalibratedGraySpace(Arr({Name("CalGray"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}})})));
    // Started at -1 so that the zeros expected of a default black point prove that GetBlackPoint
    // wrote all three.
    double x = -1, y = -1, z = -1;
    EXPECT_EQ(gray->GetGamma(), 1.0);
    gray->GetBlackPoint(x, y, z);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 0, 0}));
    gray->GetWhitePoint(x, y, z);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0.9505, 1, 1.089}));
    // The setters store what they are given without a range check. A negative gamma, and below a
    // white point whose middle number is not 1, both read back unchanged.
    gray->SetGamma(-2.2);
    EXPECT_EQ(gray->GetGamma(), -2.2);
    gray->SetBlackPoint(0.1, 0.2, 0.3);
    gray->GetBlackPoint(x, y, z);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0.1, 0.2, 0.3}));
    gray->SetWhitePoint(0.9, 0.5, 1);
    gray->GetWhitePoint(x, y, z);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0.9, 0.5, 1}));

    GSharedObject<GOCalibratedRGBSpace> rgb(
        new GOCalibratedRGBSpace(Arr({Name("CalRGB"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}})})));
    GTable<double> matrix;
    // A leftover entry that GetMatrix has to replace. With no Matrix in the dictionary it returns
    // the nine numbers of the identity, and a tenth entry would fail the comparison.
    matrix.Append(5);
    rgb->GetMatrix(matrix);
    EXPECT_EQ(std::vector<double>(matrix.Data(), matrix.Data() + matrix.Count()),
              std::vector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1}));
    rgb->GetGamma(x, y, z);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({1, 1, 1}));
    GTable<double> nine;
    for (int32_t i = 1; i <= 9; ++i) nine.Append(i / 10.0);
    rgb->SetMatrix(nine);
    rgb->GetMatrix(matrix);
    EXPECT_EQ(matrix.Count(), 9);
    EXPECT_EQ(matrix[8], 0.9);
    rgb->SetGamma(1.8, 2.2, 2.4);
    rgb->GetGamma(x, y, z);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({1.8, 2.2, 2.4}));

    // Each failure pairs a space with the one call that must throw on it. The call number selects
    // the case in the switch below, and id is the error expected from it.
    struct Failure {
        const char* what;
        GSharedObject<GOCalibratedColorSpace> space;
        int32_t id;
        int32_t call;
    };
    // The id tells which parameter was being read or set, not what was wrong with it: a white
    // point that is missing, not an array or too short gives 1112003 each time. A missing gamma,
    // black point or matrix falls back to its default, but one that is present with the wrong
    // shape throws.
    const Failure failures[] = {
        {"no white point", new GOCalibratedGraySpace(Arr({Name("CalGray"), Dict({{"Gamma", Num(2)}})})), 1112003, 0},
        {"white point not an array", new GOCalibratedGraySpace(Arr({Name("CalGray"), Dict({{"WhitePoint", Num(1)}})})),
         1112003, 0},
        {"short white point",
         new GOCalibratedRGBSpace(Arr({Name("CalRGB"), Dict({{"WhitePoint", Numbers({0.9, 1})}})})), 1112003, 0},
        {"matrix of six",
         new GOCalibratedRGBSpace(Arr({Name("CalRGB"), Dict({{"Matrix", Numbers({1, 0, 0, 1, 0, 0})}})})), 1112007, 1},
        {"short black point",
         new GOCalibratedGraySpace(Arr({Name("CalGray"), Dict({{"BlackPoint", Numbers({0, 0})}})})), 1112005, 2},
        {"gamma array not numeric",
         new GOCalibratedRGBSpace(Arr({Name("CalRGB"), Dict({{"Gamma", Arr({Name("x"), Num(1), Num(1)})}})})),
         1112001, 3},
        {"no dictionary: gamma", new GOCalibratedGraySpace(Arr({Name("CalGray")})), 1112001, 3},
        {"no dictionary: set gamma", new GOCalibratedGraySpace(Arr({Name("CalGray")})), 1112002, 4},
        {"no dictionary: set white point", new GOCalibratedRGBSpace(Arr({Name("CalRGB")})), 1112004, 5},
        {"no dictionary: set matrix", new GOCalibratedRGBSpace(Arr({Name("CalRGB")})), 1112008, 6},
        {"no name", new GOCalibratedRGBSpace(Arr({Num(1)})), 1112000, 7},
    };
    for (const Failure& f : failures) {
        GOCalibratedColorSpace* space = f.space.Get();
        // Exactly one of g and r is non-null. Cases 0, 2 and 3 choose between them, but cases 1, 5
        // and 6 use r and case 4 uses g unconditionally, so a new row with one of those calls must
        // be of the matching class or it dereferences null.
        auto* g = dynamic_cast<GOCalibratedGraySpace*>(space);
        auto* r = dynamic_cast<GOCalibratedRGBSpace*>(space);
        const int32_t id = ThrownId([&] {
            double a, b, c;
            GTable<double> m;
            GBuffer name;
            switch (f.call) {
                case 0: g ? g->GetWhitePoint(a, b, c) : r->GetWhitePoint(a, b, c); break;
                case 1: r->GetMatrix(m); break;
                case 2: g ? g->GetBlackPoint(a, b, c) : r->GetBlackPoint(a, b, c); break;
                case 3: g ? (void)g->GetGamma() : r->GetGamma(a, b, c); break;
                case 4: g->SetGamma(1); break;
                case 5: r->SetWhitePoint(1, 1, 1); break;
                // The matrix passed has the right nine numbers, so the throw can come only from
                // the missing dictionary.
                case 6: r->SetMatrix(nine); break;
                case 7:
                    // The name must be emptied even when the call fails, so that a caller is not
                    // left with the old text. The inner catch checks this while the buffer is
                    // still in scope, then rethrows so that ThrownId still gets the id.
                    name = GBuffer("stale");
                    try {
                        space->GetFamilyName(name);
                    } catch (...) {
                        EXPECT_EQ(name.Length(), 0);
                        throw;
                    }
                    break;
            }
        });
        EXPECT_EQ(id, f.id) << f.what;
    }
}

TEST_F(GOColorSpaceTest, SharedDeviceSpacesLiveInTheScratchDocument) {
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    GOColorSpaceResource* rgb = factory.GetDeviceRGBSpace();
    EXPECT_EQ(factory.GetDeviceRGBSpace(), rgb);
    EXPECT_NE(static_cast<GOColorSpaceResource*>(factory.GetDeviceGraySpace()),
              static_cast<GOColorSpaceResource*>(factory.GetDeviceCMYKSpace()));
    // The cache is keyed by the underlying object, so looking up the space's own object must lead
    // back to the same instance.
    EXPECT_EQ(factory.FindCachedResource(rgb->GetObject()), rgb);
    EXPECT_EQ(rgb->GetObject().GetDoc().GetObjectImp(), GADoc::GetScratchDoc().GetObjectImp());
    // Forgetting the scratch document drops the spaces kept for it, so rgb is not used after this
    // line. The factory must notice and make a usable space again instead of returning the old
    // pointer.
    factory.ForgetDocument(GADoc::GetScratchDoc());
    GOColorSpaceResource* again = factory.GetDeviceRGBSpace();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetColorSpaceType(), 0x201);
}

TEST_F(GOColorSpaceTest, ADocumentsSelectionsLeaveTheSharedDeviceSpacesWithIt) {
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    GOColorSpaceResource* const shared[] = {factory.GetDeviceGraySpace(), factory.GetDeviceRGBSpace(),
                                            factory.GetDeviceCMYKSpace()};
    // Several runs are needed because a selection left behind shows up at the start of the next
    // run, where the bits are expected to be 0. Two pushes per run make sure the whole count is
    // cleared and not just reduced by one.
    for (int run = 0; run < 3; ++run) {
        // What a run's selections leave: a push without its pop.
        for (GOColorSpaceResource* space : shared) {
            EXPECT_EQ(space->GetSelectionBits(), 0) << "run " << run;
            space->PushSelection(true);
            space->PushSelection(true);
        }
        // The document forgotten is the test's own, not the scratch document that owns these
        // spaces. The spaces therefore stay valid for the next run, and only the selections on
        // them must go.
        factory.ForgetDocument(fDoc);
    }
    for (GOColorSpaceResource* space : shared) EXPECT_FALSE(space->IsSelected());
}

TEST_F(GOColorSpaceTest, AClonedSpaceIsFoundUnderItsNewObject) {
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    const GAArray array = Arr({Name("CalRGB"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}})}, kGAIndirect);
    GSharedObject<GOCalibratedRGBSpace> space(new GOCalibratedRGBSpace(array));
    // Directs clones into the second document. The same strategy serves both the calibrated space
    // and the shared device space below.
    gocolortest::DeepResourceStrategy strategy(fOther);
    GSharedObject<GOResource> clone(strategy.CloneResource(space.Get()));
    ASSERT_NE(clone.Get(), nullptr);
    EXPECT_NE(clone.Get(), static_cast<GOResource*>(space.Get()));
    EXPECT_EQ(clone->GetObject().GetDoc().GetObjectImp(), fOther.GetObjectImp());
    EXPECT_EQ(factory.FindCachedResource(clone->GetObject()), clone.Get());
    // The clone is another object in another document, but its white point was copied along, so
    // the two still count as one colour space.
    EXPECT_TRUE(space->IsEqual(static_cast<GOColorSpaceResource*>(clone.Get())));
    // The source here lives in the scratch document rather than in fDoc. Its clone must be
    // registered under the new object, not answered with the shared space.
    GSharedObject<GOResource> gray(strategy.CloneResource(factory.GetDeviceGraySpace()));
    EXPECT_EQ(factory.FindCachedResource(gray->GetObject()), gray.Get());
    EXPECT_EQ(static_cast<GOColorSpaceResource*>(gray.Get())->GetColorSpaceType(), 0x208);
}

TEST_F(GOColorSpaceTest, ColorSpecsConvertTheirValuesIntoTheirSpace) {
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    GOColorSpec spec(factory.GetDeviceRGBSpace(), new GORGBValue(0.1, 0.2, 0.3));
    ASSERT_NE(spec.GetValue(), nullptr);
    // Changing the space tries to carry the old value over. An RGB value does not fit gray, so the
    // spec is left with a space and no value, and callers must be ready for a null GetValue.
    spec.SetColorSpace(factory.GetDeviceGraySpace());
    EXPECT_EQ(spec.GetValue(), nullptr);
    // The spec runs the value through its space's ConvertValue, so a one-component value is held
    // as a tint.
    spec.SetValue(ColorSpaceTestN({0.5}));
    ASSERT_NE(spec.GetValue(), nullptr);
    EXPECT_EQ(spec.GetValue()->GetKind(), GOColorValue::kTint);
    GOColorSpec copy(spec);
    EXPECT_TRUE(copy == spec);
    // Changing the copy must leave spec alone. If both shared one value they would still compare
    // equal here.
    copy.SetValue(new GOTintValue(0.6));
    EXPECT_FALSE(copy == spec);
    copy = spec;
    EXPECT_TRUE(copy == spec);
    EXPECT_TRUE(GOColorSpec() == GOColorSpec());
    EXPECT_FALSE(GOColorSpec() == spec);
    GOColorSpec noSpace;
    // Without a space there is nothing to fit the value to, so it is dropped. The spec has taken
    // it over all the same, and the caller must not delete it.
    noSpace.SetValue(new GOTintValue(1));
    EXPECT_EQ(noSpace.GetValue(), nullptr);
    // Two DeviceRGB objects are one colour space.
    GSharedObject<GODeviceRGBSpace> other(new GODeviceRGBSpace(Name("DeviceRGB")));
    EXPECT_TRUE(GOColorSpec(other.Get(), new GORGBValue(0.5, 0.5, 0.5)) ==
                GOColorSpec(factory.GetDeviceRGBSpace(), new GORGBValue(0.500001, 0.5, 0.5)));
    // DeviceGray is its own base, so one step, the full walk to the base and Resolve each give a
    // new spec equal to this one. The caller owns all three results, hence the unique_ptr
    // wrappers.
    std::unique_ptr<GOColorSpec> base(spec.GetBaseColor());
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(*base == spec);
    std::unique_ptr<GOColorSpec> resolved(spec.ResolveBaseColor());
    EXPECT_TRUE(*resolved == spec);
    EXPECT_EQ(spec.GetAlternateColor(), nullptr);
    std::unique_ptr<GOColorSpec> final(spec.Resolve());
    ASSERT_NE(final, nullptr);
    EXPECT_TRUE(*final == spec);
    EXPECT_EQ(GOColorSpec().Next(), nullptr);
}

// Handed the value it holds, a colour keeps it: nothing is converted,
// deleted or freed twice (the sanitizer build tells).
TEST_F(GOColorSpaceTest, AColorSpecHandedTheValueItHoldsKeepsIt) {
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    struct Case {
        const char* what;
        GOColorSpaceResource* space;
        GOColorValue* value;
    } cases[] = {
        {"RGB", factory.GetDeviceRGBSpace(), new GORGBValue(0.1, 0.2, 0.3)},
        {"gray", factory.GetDeviceGraySpace(), ColorSpaceTestN({0.4})},
        {"CMYK", factory.GetDeviceCMYKSpace(), ColorSpaceTestN({0.1, 0.2, 0.3, 0.4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GOColorSpec spec(c.space, c.value);
        // Read back from the spec instead of using c.value. In the gray and CMYK cases the
        // n-component value was converted on the way in, so c.value has been deleted and the spec
        // holds another object.
        const GOColorValue* held = spec.GetValue();
        ASSERT_NE(held, nullptr);
        // An independent copy, kept as the reference. Comparing spec with anything that shares its
        // value would not notice damage done by the calls below.
        const GOColorSpec before(spec);
        spec.SetValue(const_cast<GOColorValue*>(held));
        EXPECT_EQ(spec.GetValue(), held);
        EXPECT_TRUE(spec == before);
        // Set is given both the space and the value the spec already has, so it must not release
        // either one before taking the new one.
        spec.Set(c.space, const_cast<GOColorValue*>(spec.GetValue()));
        EXPECT_TRUE(spec == before);
        const GOColorSpec& same = spec;
        spec = same;
        EXPECT_TRUE(spec == before);
    }
}

TEST_F(GOColorSpaceTest, ABaseChainThatComesBackEndsWithNoColour) {
    GSharedObject<ColorSpaceTestLoop> a(new ColorSpaceTestLoop(Name("A")));
    GSharedObject<ColorSpaceTestLoop> b(new ColorSpaceTestLoop(Name("B")));
    // Closes the circle a, b, a. Neither space is its own base, so a check for that alone would
    // not stop the walk; a limit on the number of steps has to.
    a->partner = b.Get();
    b->partner = a.Get();
    const GOTintValue tint(0.5);
    // The walk gives up with null instead of returning whichever colour it had reached, so callers
    // must treat null as no usable colour.
    EXPECT_EQ(a->ToFinalColor(tint), nullptr);
    // The steps are shared between the two loops, so it is their sum that the limit applies to.
    EXPECT_LE(a->steps + b->steps, GOUniformColorSpace::kMaxResolveSteps);
    EXPECT_EQ(GOGetUnderlyingSpace(a.Get()), nullptr);
    EXPECT_FALSE(GOIsGrayColorSpace(a.Get()));
    // A space that is its own base.
    GSharedObject<ColorSpaceTestLoop> self(new ColorSpaceTestLoop(Name("S")));
    EXPECT_EQ(GOGetUnderlyingSpace(self.Get()), nullptr);
    // Over a sound base the walk ends there.
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    GSharedObject<ColorSpaceTestLoop> indexed(new ColorSpaceTestLoop(Name("I")));
    indexed->partner = factory.GetDeviceGraySpace();
    EXPECT_EQ(GOGetUnderlyingSpace(indexed.Get()), factory.GetDeviceGraySpace());
    // Each step that stands for the colour of its base is followed, the
    // [/Pattern base] space of an uncoloured pattern's colour too.
    for (int32_t type : {GOColorSpaceResource::kShadingPattern, GOColorSpaceResource::kUncoloredTilingPattern,
                         GOColorSpaceResource::kPatternWithBase}) {
        // Puts a second link in front of the first: step leads to indexed, and indexed leads to
        // DeviceGray. Reaching gray shows that the walk goes on through mixed types and does not
        // stop after one base.
        GSharedObject<ColorSpaceTestLoop> step(new ColorSpaceTestLoop(Name("T")));
        step->type = type;
        step->partner = indexed.Get();
        EXPECT_EQ(GOGetUnderlyingSpace(step.Get()), factory.GetDeviceGraySpace()) << type;
    }
    EXPECT_TRUE(GOIsGrayColorSpace(indexed.Get()));
    // One step hands a clone of the tint to DeviceGray, which is its own final space, so the walk
    // ends there with a colour.
    std::unique_ptr<GOColorSpec> final(indexed->ToFinalColor(tint));
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->GetColorSpace(), factory.GetDeviceGraySpace());
}

TEST_F(GOColorSpaceTest, ColorStatesStrokeAndFillBlackAndCopyBeforeTheyChange) {
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    GSharedObject<GOColorState> state(new GOColorState());
    // The state exposes its colours as const references, so the loop takes their addresses to run
    // the same checks on stroke and fill.
    for (const GOColorSpec* color : {&state->GetStrokeColor(), &state->GetFillColor()}) {
        EXPECT_EQ(color->GetColorSpace(), factory.GetDeviceGraySpace());
        ASSERT_NE(color->GetValue(), nullptr);
        EXPECT_TRUE(color->GetValue()->Equals(GOTintValue(0)));
    }
    // The new fill space takes over the fill value; the stroke stays.
    state->SetFillColorValue(new GOTintValue(0.25));
    GSharedObject<GOCalibratedGraySpace> cal(
        new GOCalibratedGraySpace(Arr({Name("CalGray"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}})})));
    // Both gray spaces hold tints, so the 0.25 survives the change of space.
    state->SetFillColorSpace(cal.Get());
    EXPECT_EQ(state->GetFillColor().GetColorSpace(), cal.Get());
    ASSERT_NE(state->GetFillColor().GetValue(), nullptr);
    EXPECT_TRUE(state->GetFillColor().GetValue()->Equals(GOTintValue(0.25)));
    EXPECT_EQ(state->GetStrokeColor().GetColorSpace(), factory.GetDeviceGraySpace());
    // An RGB space cannot take a tint, so the fill ends up with no value until one is set. The
    // stroke colour is held separately and must still be black.
    state->SetFillColorSpace(factory.GetDeviceRGBSpace());
    EXPECT_EQ(state->GetFillColor().GetValue(), nullptr);
    EXPECT_TRUE(state->GetStrokeColor().GetValue()->Equals(GOTintValue(0)));

    // Shared: the holder that changes it gets a copy first.
    GSharedObject<GOColorState> other(state);
    GOColorState::MakePrivate(other);
    EXPECT_NE(other.Get(), state.Get());
    // MakePrivate has to come first. Setting the stroke while the state was still shared would
    // have turned state's stroke from 0 to 1 as well.
    other->SetStrokeColorValue(new GOTintValue(1));
    EXPECT_TRUE(state->GetStrokeColor().GetValue()->Equals(GOTintValue(0)));
    EXPECT_TRUE(other->GetStrokeColor().GetValue()->Equals(GOTintValue(1)));
    EXPECT_TRUE(other->GetFillColor() == state->GetFillColor());
    // Now the only holder of its state, so a second call must leave the pointer as it is. Copying
    // here would cost an allocation on every change.
    GOColorState* alone = other.Get();
    GOColorState::MakePrivate(other);
    EXPECT_EQ(other.Get(), alone);
}

TEST_F(GOColorSpaceTest, ColorantKindsAndFamilyNames) {
    // Names are matched with case: Black is one of the four process colorants and gives 4, while
    // black is an ordinary spot name and gives 8. The same holds for None and none.
    const std::vector<std::pair<const char*, int32_t>> kinds = {
        {"None", 1}, {"All", 2}, {"Cyan", 4}, {"Magenta", 4}, {"Yellow", 4}, {"Black", 4},
        {"black", 8}, {"none", 8}, {"Gold", 8}, {"", 8}};
    for (const auto& [name, kind] : kinds) EXPECT_EQ(GOGetColorantKind(GBuffer(name)), kind) << name;
    // These are names for display, not the family names used in the object: type 0x208 reads Gray
    // here but DeviceGray from GetFamilyName. Three pattern types share one name, and a type
    // outside the list gives Unknown instead of failing.
    const std::vector<std::pair<int32_t, const char*>> names = {
        {0x208, "Gray"}, {0x201, "RGB"}, {0x202, "CMYK"}, {0x408, "CalGray"}, {0x401, "CalRGB"},
        {0x404, "Lab"}, {0x480, "ICC based"}, {0x20, "Spot Color"}, {0x40, "DeviceN"}, {0x10, "Indexed"},
        {0x800, "Pattern"}, {0x1000, "Pattern"}, {0x2000, "Pattern"}, {0x4000, "Unknown"}, {7, "Unknown"}};
    for (const auto& [type, text] : names) {
        const GBuffer bytes = GOGetColorSpaceTypeName(type).Converted(GUTF8Encoding::Instance());
        EXPECT_EQ(std::string(bytes.CString()), text) << type;
    }
}

TEST_F(GOColorSpaceTest, FindAppendAndTheLimitOfTwoHundredFiftySixEntries) {
    GOColorPalette palette;
    const uint8_t entry[3] = {1, 2, 3};
    const uint8_t missing[3] = {1, 2, 4};
    // Before Reset the palette has no entry size, so it can neither compare nor store bytes, and
    // both calls answer -1.
    EXPECT_EQ(palette.Find(entry), -1);
    EXPECT_EQ(palette.Append(entry), -1);
    // Sets the entry size to three bytes and leaves the palette empty. From here on Append returns
    // the index of the new entry.
    palette.Reset(3);
    EXPECT_EQ(palette.Find(entry), -1);
    EXPECT_EQ(palette.Append(entry), 0);
    EXPECT_EQ(palette.Find(entry), 0);
    EXPECT_EQ(palette.Find(missing), -1);
    EXPECT_EQ(palette.GetByte(0, 2), 3);
    // Starts at 1 because entry 0 is taken. The returned index must equal i, and the 255 new
    // entries bring the count to 256.
    for (int32_t i = 1; i < 256; ++i) {
        const uint8_t next[3] = {static_cast<uint8_t>(i), 0, 9};
        EXPECT_EQ(palette.Append(next), i);
    }
    // The 257th entry is refused with -1 and the count stays put. An index of 256 would no longer
    // fit in one byte.
    EXPECT_EQ(palette.Append(missing), -1);
    EXPECT_EQ(palette.GetCount(), 256);
    GOColorPalette copy;
    copy = palette;
    EXPECT_EQ(copy.GetCount(), 256);
    EXPECT_EQ(std::memcmp(copy.GetEntry(255), palette.GetEntry(255), 3), 0);
    // Copying a palette onto itself must not clear it first. Entry 7 was stored as 7, 0, 9, so its
    // first byte must still be 7.
    ovtest::AssignToItself(copy);
    EXPECT_EQ(copy.GetEntry(7)[0], 7);
}

TEST_F(GOColorSpaceTest, SpotNamesMatchUnderAReadingTheyShare) {
    // Names are std::string with explicit lengths where UTF-16 is involved, because the zero bytes
    // would end an ordinary literal early. A length of 10 covers the two-byte mark and four
    // two-byte units.
    struct Case {
        std::string a, b;
        bool match;
    } cases[] = {
        {"Gold", "Gold", true},
        {"gold", "Gold", false},                                        // case matters
        {"Gr\xC3\xBCn", "Gr\xFCn", true},                               // UTF-8 and WinAnsi
        {"Gr\xC3\xBCn", "Gr\x9Fn", true},                               // UTF-8 and MacRoman
        {std::string("\xFE\xFF\0G\0o\0l\0d", 10), "Gold", true},        // UTF-16 big-endian
        {std::string("\xFF\xFEG\0o\0l\0d\0", 10), "Gold", true},        // UTF-16 little-endian
        {std::string("\xFE\xFF\0G\0o\0l\0d", 10), "Silver", false},
        {"Gr\xC3\xBCn", "Gruen", false},
        {"", "", true},
        {"\xE7\x89\xB9\xE8\x89\xB2", "\x93\xC1\x90\x46", true},  // UTF-8 and code page 932
        {"cyan", "Cyan", false},
        {std::string("\xFE\xFF\0G\0o\0l\0", 9), "Gol", false},      // odd UTF-16 gives no text
        {std::string("\xFE\xFF\0G\0o\0l\0", 9), std::string("\xFE\xFF\0G\0o\0l\0", 9), true},
    };
    // Each pair is tried both ways round, since the two names may be readable in different
    // encodings. The last two rows show that a name with no reading matches no other text but
    // still matches its own exact bytes.
    for (const Case& c : cases) {
        const GBuffer a = GBufferFromStdString(c.a), b = GBufferFromStdString(c.b);
        EXPECT_EQ(GOSpotNamesMatch(a, b), c.match) << c.a << " / " << c.b;
        EXPECT_EQ(GOSpotNamesMatch(b, a), c.match) << c.b << " / " << c.a;
    }
    // Behind a byte-order mark the UTF-16 text is the only reading.
    GTable<GString> readings;
    // Four bytes: the mark and one two-byte unit, which reads as G. The same bytes could also be
    // read as single-byte text, and such readings must not be added.
    GOGetSpotNameReadings(GBufferFromStdString(std::string("\xFE\xFF\0G", 4)), readings);
    ASSERT_EQ(readings.Count(), 1);
    EXPECT_EQ(readings[0].ToStdString(GUTF8Encoding::Instance()), "G");
    // Both names of the selections are the one rule.
    EXPECT_TRUE(ColorantNamesMatch(GBuffer("Gr\xC3\xBCn"), GBuffer("Gr\xFCn")));
    EXPECT_FALSE(ColorantNamesMatch(GBuffer("cyan"), GBuffer("Cyan")));
}

TEST_F(GOColorSpaceTest, NamesReadInEachEncodingThatHoldsTheirBytes) {
    const GTable<GEncoding*> encodings = ColorantNameEncodings();
    ASSERT_EQ(encodings.Count(), 5);
    for (int32_t i = 0; i < encodings.Count(); ++i) EXPECT_NE(encodings[i], nullptr) << i;
    GTable<GEncoding*> utf8;
    utf8.Append(GUTF8Encoding::Instance());
    GTable<GString> readings;
    // Leftover text that must be gone even after a failed read, so a caller that ignores the
    // result does not match against an earlier name.
    readings.Append(GString("stale"));
    // A lone lead byte and a cut sequence are no UTF-8.
    EXPECT_FALSE(ReadNameInEncodings(GBufferFromStdString("Gr\xC3"), readings, utf8));
    EXPECT_EQ(readings.Count(), 0);
    // The lead byte announces three bytes and two are there. The read has to fail as a whole
    // instead of returning the part before the cut.
    EXPECT_FALSE(ReadNameInEncodings(GBufferFromStdString("\xE7\x89"), readings, utf8));
    // An odd byte after a byte-order mark: no reading in any encoding.
    EXPECT_FALSE(ReadNameInEncodings(GBufferFromStdString(std::string("\xFF\xFEG", 3)), readings, encodings));
    // A mark with nothing behind it is well-formed and reads as one empty text. This differs from
    // the odd-length case above, which returns false and gives no reading.
    EXPECT_TRUE(ReadNameInEncodings(GBufferFromStdString(std::string("\xFF\xFE", 2)), readings, encodings));
    ASSERT_EQ(readings.Count(), 1);
    EXPECT_EQ(readings[0].ByteLength(), 0);
    // Plain ASCII reads the same in all five: one reading.
    EXPECT_TRUE(ReadNameInEncodings(GBuffer("Gold"), readings, encodings));
    EXPECT_EQ(readings.Count(), 1);
    // Shift-JIS bytes that are no UTF-8 read as the Japanese text among others.
    EXPECT_TRUE(ReadNameInEncodings(GBufferFromStdString("\x93\xC1\x90\x46"), readings, encodings));
    // The same bytes are also valid in other encodings, so the expected text may sit anywhere in
    // the list. The loop looks for it without relying on the order.
    bool japanese = false;
    for (int32_t i = 0; i < readings.Count(); ++i)
        japanese |= readings[i].ToStdString(GUTF8Encoding::Instance()) == "\xE7\x89\xB9\xE8\x89\xB2";
    EXPECT_TRUE(japanese);
}
