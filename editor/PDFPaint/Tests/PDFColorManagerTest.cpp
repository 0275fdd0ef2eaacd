// The ink set and its ink-value entries, and the paint errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "CodedError.h"
#include "PDFColorManager.h"
#include "Parametrized.h"

namespace {

// Pads the list with zeros up to PDFInkEntry::kValues, because InternValues gets only a pointer
// and no length. Values({0.1, 0.2}) is 0.1, 0.2 and then zeros. The list may hold at most kValues
// numbers, as the copy goes by the list's length.
std::vector<double> Values(std::initializer_list<double> values) {
    std::vector<double> out(PDFInkEntry::kValues, 0.0);
    std::copy(values.begin(), values.end(), out.begin());
    return out;
}

struct Worker : KvelSys::Parametrized {};

}  // namespace

TEST(PDFColorManagerTest, AFreshManagerHoldsTheProcessInks) {
    PDFColorManager manager;
    EXPECT_EQ(manager.GetInkCount(), 4);
    EXPECT_EQ(manager.FindSeparation(GBuffer("Cyan")), 0);
    EXPECT_EQ(manager.FindSeparation(GBuffer("Black")), 3);
    EXPECT_EQ(manager.FindSeparation(GBuffer("cyan")), -1);
    // Entry 0, all zeros, exists before anything is interned, so new entries are numbered from 1.
    EXPECT_EQ(manager.GetEntryCount(), 1);
    for (int i = 0; i < PDFInkEntry::kValues; ++i) EXPECT_EQ(manager.GetEntryValues(0)[i], 0);
    double r, g, b, c, m, y, k;
    manager.GetRGB(1, r, g, b);
    EXPECT_EQ(r, 0.761);
    EXPECT_EQ(b, 0.529);
    manager.GetCMYK(2, c, m, y, k);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(manager.GetLuminance(3), 0.01881);
    EXPECT_TRUE(manager.GetName(0) == GBuffer("Cyan"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(manager.GetInkType(i), PDFColorManager::kStandard);
    EXPECT_FLOAT_EQ(manager.GetBlackThreshold(), 0.85f);
}

TEST(PDFColorManagerTest, SpotInks) {
    PDFColorManager manager;
    EXPECT_EQ(manager.AddSeparation(GBuffer("Dark"), 0, 0, 0, 1), 4);
    double r, g, b;
    manager.GetRGB(4, r, g, b);
    EXPECT_NEAR(r, 0.12, 1e-12);
    EXPECT_NEAR(g, 0.12, 1e-12);
    EXPECT_NEAR(b, 0.13, 1e-12);
    // The RGB values above weighed 0.3, 0.59 and 0.11: 0.036 + 0.0708 + 0.0143 = 0.1211.
    EXPECT_NEAR(manager.GetLuminance(4), 0.1211, 1e-12);
    // Without ink information every ink is standard.
    EXPECT_EQ(manager.GetInkType(4), PDFColorManager::kStandard);
    // No search by name: a second ink of the name takes a new position.
    EXPECT_EQ(manager.AddSeparation(GBuffer("Dark"), 0, 0, 0, 1), 5);
    // The search takes the first ink of the name, so the one at 5 is not found by name.
    EXPECT_EQ(manager.FindSeparation(GBuffer("Dark")), 4);

    // The 65th ink is refused; nothing is written past the set.
    for (int i = manager.GetInkCount(); i < PDFColorManager::kMaxInks; ++i)
        manager.AddSeparation(GBuffer(("Spot " + std::to_string(i)).c_str()), 0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(manager.GetInkCount(), 64);
    try {
        manager.AddSeparation(GBuffer("One too many"), 0, 0, 0, 0);
        FAIL() << "a 65th ink was taken";
    } catch (const PDFPaintError& e) {
        EXPECT_EQ(e.GetErrorCode(), 0x31u);
        EXPECT_EQ(e.GetCode(), 3);
    }
    EXPECT_EQ(manager.GetInkCount(), 64);
    EXPECT_EQ(manager.FindSeparation(GBuffer("One too many")), -1);

    // Reset forgets the spot inks and the entries, keeps the threshold.
    KvelSys::ParameterList list;
    list.Set(KvelSys::Core::FourCharCode("blck"), 0.5f);
    manager.SetParameters(&list);
    const std::vector<double> some = Values({0.1, 0.2});
    EXPECT_EQ(manager.InternValues(some.data()), 1);
    manager.Reset();
    EXPECT_EQ(manager.GetInkCount(), 4);
    EXPECT_EQ(manager.FindSeparation(GBuffer("Dark")), -1);
    EXPECT_EQ(manager.GetEntryCount(), 1);
    // Reset makes entry numbers above 0 invalid. A number kept across it throws until it is given
    // out again, and then names other values: 1 stood for 0.1, 0.2 and soon stands for 0.7.
    EXPECT_THROW(manager.GetEntryValues(1), PDFPaintError);
    const std::vector<double> other = Values({0.7});
    EXPECT_EQ(manager.InternValues(other.data()), 1);
    EXPECT_FLOAT_EQ(manager.GetBlackThreshold(), 0.5f);
    manager.SetParameters(nullptr);
    EXPECT_FLOAT_EQ(manager.GetBlackThreshold(), 0.85f);
}

TEST(PDFColorManagerTest, EqualEntriesShareANumber) {
    PDFColorManager manager;
    const double edge = 0.5 / 1024;  // the interning grid's cells meet here
    struct Row {
        const char* what;
        std::vector<double> first, second;
        bool same;
    };
    // All rows go into one manager, so their values must stay clear of each other: 0.3 and 0.31
    // keep the second row from finding the entries of the first. A difference of 9e-7 in an ink
    // still counts as equal, 1e-5 does not.
    const Row rows[] = {
        {"1e-7 apart", Values({0.3, 0.2, 0, 1}), Values({0.3 + 1e-7, 0.2, 0, 1}), true},
        {"1e-5 apart", Values({0.31, 0.2, 0, 1}), Values({0.31 + 1e-5, 0.2, 0, 1}), false},
        {"on both sides of a grid line", Values({edge - 4e-7, 0.6}), Values({edge + 4e-7, 0.6}), true},
        {"on both sides of a grid line, below", Values({-edge + 4e-7, 0.6}), Values({-edge - 4e-7, 0.6}), true},
        {"grid lines in every ink", Values({edge - 3e-7, 3 * edge - 3e-7, 5 * edge + 3e-7, edge}),
         Values({edge + 3e-7, 3 * edge + 3e-7, 5 * edge - 3e-7, edge}), true},
        {"within 1e-6 but two grid cells apart", Values({0.7, 0.9}), Values({0.7 + 9e-7, 0.9 - 9e-7}), true},
    };
    for (const Row& row : rows) {
        const int32_t a = manager.InternValues(row.first.data());
        const int32_t b = manager.InternValues(row.second.data());
        EXPECT_EQ(a == b, row.same) << row.what;
        EXPECT_EQ(manager.InternValues(row.first.data()), a) << row.what;
    }
    // Entry 0 is found again; positions past the ink count are 0.
    const std::vector<double> zero = Values({0, 0, 0, 1e-8, 7, 7});
    // 1e-8 lies within the tolerance of 0, and with four inks the two 7s at positions 4 and 5 are
    // dropped.
    EXPECT_EQ(manager.InternValues(zero.data()), 0);

    // Every value of an entry near an edge: the table is searched entry by
    // entry, and still finds its equal.
    auto nearEdges = [&](double shift) {
        std::unique_ptr<PDFInkEntry> entry(new PDFInkEntry(0.0));
        // The values sit at 1, 3, 5 up to 13 times edge, all of them lines of the grid, and shift
        // moves them to one side together. Looking into the cells on both sides for every value
        // would double the lookups with each one, hence the search entry by entry.
        for (int i = 0; i < PDFInkEntry::kValues; ++i) entry->values[i] = (2 * (i % 7) + 1) * edge + shift;
        return entry;
    };
    const int32_t many = manager.InternEntry(nearEdges(-4e-7));
    EXPECT_EQ(manager.InternEntry(nearEdges(4e-7)), many);
    // The shifts −4e-7 and 4e-7 are 8e-7 apart and count as equal; −4e-7 and 5e-6 are 5.4e-6
    // apart, past the tolerance.
    EXPECT_NE(manager.InternEntry(nearEdges(5e-6)), many);

    // Not-painted inks: all −1, and the painted form of an entry.
    const int32_t unpainted = manager.UnpaintedEntry();
    EXPECT_EQ(manager.UnpaintedEntry(), unpainted);
    EXPECT_TRUE(manager.HasUnpaintedInks(unpainted));
    EXPECT_EQ(manager.PaintedEntry(unpainted), 0);
    const std::vector<double> mixed = Values({-1, 0.4, -1, 0.2});
    const int32_t partly = manager.InternValues(mixed.data());
    const std::vector<double> painted = Values({0, 0.4, 0, 0.2});
    EXPECT_EQ(manager.PaintedEntry(partly), manager.InternValues(painted.data()));
    EXPECT_EQ(manager.CountPaintedInks(partly), 2);
    EXPECT_FALSE(manager.IsBlank(partly));
    EXPECT_TRUE(manager.IsBlank(unpainted));
    // The comparison is exact: an entry keeps its values as given, not rounded to the grid.
    EXPECT_EQ(manager.GetInkValue(partly, 1), 0.4);
    EXPECT_THROW(manager.GetInkValue(partly, 4), PDFPaintError);
    double c, m, y, k;
    manager.GetProcessValues(partly, c, m, y, k);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(k, 0.2);
    // −1 takes part as a plain number: −1 against 0 differs by 1, the other inks by 0.
    EXPECT_NEAR(manager.MaxInkDifference(partly, manager.PaintedEntry(partly)), 1, 1e-12);
    EXPECT_THROW(manager.GetEntryValues(-1), PDFPaintError);
    EXPECT_THROW(manager.GetEntryValues(manager.GetEntryCount()), PDFPaintError);
}

TEST(PDFColorManagerTest, MappedDifferencesBlackClassesAndLightness) {
    PDFColorManager manager;
    // These entries serve as component maps: a value n above 0 feeds the ink from component n,
    // counted from 1, and −1 makes the ink count as 0. So mapB gives ink 0 the value
    // componentsB[1], 0.45.
    const std::vector<double> mapA = Values({1, 2, 0, -1}), mapB = Values({2, 2, 0, 1});
    const int32_t a = manager.InternValues(mapA.data()), b = manager.InternValues(mapB.data());
    const double componentsA[] = {0.1, 0.5}, componentsB[] = {0.3, 0.45};
    // Ink 0: 0.1 against 0.45; ink 1: 0.5 against 0.45; ink 3: 0 against 0.3.
    EXPECT_NEAR(manager.MaxMappedDifference(componentsA, componentsB, a, b), 0.35, 1e-12);

    struct Row {
        std::vector<double> values;
        // Fills the positions after the four listed, which take part in the class.
        double initial;
        int32_t blackClass;
    };
    // Below the threshold 0.85 the class is 0. From there on the other values decide: another ink
    // at 0.2 gives 2, all others at −1 give 3, and a single 0 among them gives 1.
    const Row rows[] = {
        {{0, 0, 0, 0.84}, 0, 0},
        {{0, 0, 0, 0.85}, 0, 1},  // K < t is the test
        {{1, 1, 1, 1}, 0, 4},
        {{0, 0.2, 0, 1}, 0, 2},
        {{-1, -1, -1, 1}, -1, 3},
        {{-1, -1, -1, 1}, 0, 1},  // positions past the ink count count too
        {{-1, -1, 0, 0.9}, -1, 1},
    };
    for (const Row& row : rows) {
        // The entry is built by hand because InternValues sets the positions past the ink count to
        // 0, which would lose an initial −1 and turn class 3 into 1.
        std::unique_ptr<PDFInkEntry> entry(new PDFInkEntry(row.initial));
        std::copy(row.values.begin(), row.values.end(), entry->values);
        EXPECT_EQ(manager.BlackClass(manager.InternEntry(std::move(entry))), row.blackClass)
            << row.values[3] << " " << row.initial;
    }

    EXPECT_EQ(manager.Lightness(Values({}).data()), 1);
    EXPECT_NEAR(manager.Lightness(Values({0.5, 0, 0, 0}).data()), 0.85, 1e-12);
    EXPECT_EQ(manager.Lightness(Values({0, 0, 0, 1}).data()), 0);
    manager.AddSeparation(GBuffer("Blue"), 1, 1, 0, 0);
    // The spot adds its equivalent: C and M at 0.5 each, clamped sums.
    EXPECT_NEAR(manager.Lightness(Values({0, 0, 0, 0, 0.5}).data()), 1 - (0.3 + 0.59) * 0.5, 1e-12);
    // C is 1 from the ink itself plus 1 from the spot, clamped to 1; unclamped, 1 − (2 × 0.3 +
    // 0.59) would fall below 0.
    EXPECT_NEAR(manager.Lightness(Values({1, 0, 0, 0, 1}).data()), 1 - 0.89, 1e-12);
}

TEST(PDFPaintErrorTest, LevelsKeysAndTypeCode) {
    struct Row {
        uint32_t code;
        int32_t level;
        const char* key;
    };
    // The level goes with the code, not with the text: 0x52 and 0x60 share a text but have levels
    // 3 and 2.
    const Row rows[] = {
        {0x10, 2, "eror/eror/INVALID OR UNSUPPORTED COLOR SPACE"},
        {0x31, 3, "eror/eror/INDEX OUT OF BOUNDS"},
        {0x52, 3, "eror/eror/OUT OF MEMORY"},
        {0x60, 2, "eror/eror/OUT OF MEMORY"},
        {0xD4, 0, "eror/eror/TECHNICAL INKS IGNORED FOR TRAP DIRECTION"},
        {0x132, 3, "eror/eror/THE FILE CONTAINS RGB IMAGES, THESE MIGHT BE INCORRECTLY CONVERTED"},
        {0x180, 2, "eror/eror/TILING PATTERNS ARE NOT YET SUPPORTED"},
        {0x1A4, 0, "eror/eror/RECOGNIZED AN INK AS A BLACK INK"},
        {0x90, 2, ""},
    };
    for (const Row& row : rows) {
        const PDFPaintError error(row.code);
        EXPECT_EQ(error.GetCode(), row.level) << row.code;
        EXPECT_STREQ(PDFPaintError::PaintErrorKey(row.code), row.key);
        const KvelSys::Core::uni16string message = error.GetMessage();
        EXPECT_EQ(std::string(message.begin(), message.end()), row.key);
        std::unique_ptr<KvelSys::Core::Error> copy(error.Clone());
        // The cast to a reference throws std::bad_cast if Clone gave back only the base class.
        EXPECT_EQ(dynamic_cast<PDFPaintError&>(*copy).GetErrorCode(), row.code);
    }
    EXPECT_EQ(PDFPaintError(0x52).GetTypeCode(), 0x50504572u);  // "PPEr"
}
