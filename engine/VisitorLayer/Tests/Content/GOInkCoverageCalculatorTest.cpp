// The ink-coverage areas of images read from small files: the grid of cells
// and its 2 x 2 blocks, the channels each colour space counts, the grouping
// of matching blocks into areas, and image headers that promise far more
// samples than their data holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GOInkCoverageCalculator.h"
#include "GOVColorRuleTestSupport.h"

using govcolortest::ImageXObject;
using govcolortest::Repeat;

class GOInkCoverageCalculatorTest : public govcolortest::ColorRuleTest {
protected:
    // Loads a page showing the image and runs `use` over it.
    void OverImage(const std::string& image, const std::function<void(GOInkCoverageCalculator&)>& use) {
        Load("/XObject << /Im 5 0 R >>", "q 100 0 0 100 0 0 cm /Im Do Q", {image});
        govcolortest::ObjectWalk walk;
        int images = 0;
        walk.onImage = [&](GOImageInterface* found) {
            ++images;
            GOInkCoverageCalculator calculator;
            calculator.SetImage(*found);
            use(calculator);
        };
        Walk(walk);
        EXPECT_EQ(images, 1);
    }
    // The areas as "x0,y0-x1,y1 ..." per area, areas split by "|".
    static std::string AreasText(const std::vector<GOInkCoverageArea>& areas) {
        std::string out;
        for (const GOInkCoverageArea& area : areas) {
            if (!out.empty()) out += "|";
            for (size_t i = 0; i < area.size(); ++i)
                out += (i ? " " : "") + std::to_string(area[i].x0) + "," + std::to_string(area[i].y0) + "-" +
                       std::to_string(area[i].x1) + "," + std::to_string(area[i].y1);
        }
        return out;
    }
};

TEST_F(GOInkCoverageCalculatorTest, UniformCMYKIsJudgedByItsWholePercentage) {
    // 0.8 in each channel: 204 / 255.
    const std::string image = ImageXObject(20, 20, "/DeviceCMYK", 8, Repeat("\xCC\xCC\xCC\xCC", 400));
    struct Case {
        int32_t comparison, reference;
        bool any;
    } cases[] = {{2, 300, true}, {2, 320, false}, {4, 320, true}, {6, 320, true}, {1, 320, false},
                 {3, 320, true}, {5, 320, false}, {7, 0, false},  {0, 0, false}};
    for (const Case& c : cases) {
        OverImage(image, [&](GOInkCoverageCalculator& calculator) {
            EXPECT_EQ(calculator.HasArea(10, 10, c.comparison, c.reference), c.any) << c.comparison << " " << c.reference;
            std::vector<GOInkCoverageArea> areas;
            calculator.FindAreas(10, 10, c.comparison, c.reference, areas);
            EXPECT_EQ(AreasText(areas), c.any ? "0,0-20,20" : "") << c.comparison << " " << c.reference;
        });
    }
}

TEST_F(GOInkCoverageCalculatorTest, EachSpaceCountsItsOwnChannels) {
    const std::string allNone = "[/DeviceN [/None /All] /DeviceCMYK 8 0 R]";
    const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 1 1 1] /N 1 >>";

    struct Case {
        const char* what;
        std::string space;
        std::string pixel;
        int32_t percent;  // -1: nothing counts
    } cases[] = {
        {"white gray", "/DeviceGray", "\xFF", 0},
        {"black gray", "/DeviceGray", std::string(1, '\0'), 100},
        {"cmyk", "/DeviceCMYK", std::string("\xFF\x00\xFF\x00", 4), 200},
        {"separation", "[/Separation /Gold /DeviceCMYK 6 0 R]", "\xFF", 100},
        {"separation all", "[/Separation /All /DeviceCMYK 6 0 R]", "\xFF", -1},
        {"deviceN with None", "[/DeviceN [/Cyan /Magenta /None] /DeviceCMYK 7 0 R]", "\xFF\xFF\xFF", 200},
        {"deviceN None and All", allNone, "\xFF\xFF", -1},
        {"rgb", "/DeviceRGB", std::string("\x00\x00\x00", 3), -1},
        {"indexed cmyk", "[/Indexed /DeviceCMYK 0 <FF00FF00>]", std::string("\x00", 1), 200},
    };
    for (const Case& c : cases) {
        const std::string image = ImageXObject(4, 4, c.space, 8, Repeat(c.pixel, 16));
        Load("/XObject << /Im 5 0 R >>", "q 100 0 0 100 0 0 cm /Im Do Q",
             {image, tint, govfixture::Stream("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                                              "{pop pop pop 0 0 0 0}"),
              govfixture::Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{pop pop 0 0 0 0}")});

        govcolortest::ObjectWalk walk;
        walk.onImage = [&](GOImageInterface* found) {
            GOInkCoverageCalculator calculator;
            calculator.SetImage(*found);
            EXPECT_EQ(calculator.IsMeasurable(), c.percent >= 0) << c.what;
            if (c.percent < 0) {
                EXPECT_FALSE(calculator.HasArea(1, 1, 6, 0)) << c.what;
                return;
            }
            EXPECT_TRUE(calculator.HasArea(1, 1, 4, c.percent)) << c.what;
            EXPECT_FALSE(calculator.HasArea(1, 1, 5, c.percent)) << c.what;
        };
        Walk(walk);
    }
}

TEST_F(GOInkCoverageCalculatorTest, EdgesAndBlankColumnsCarryNoInk) {
    // 5 pixels wide with cells of 10: one measured column and a blank one,
    // so every block is half inked: 320 / 2.
    OverImage(ImageXObject(5, 20, "/DeviceCMYK", 8, Repeat("\xCC\xCC\xCC\xCC", 100)),
              [](GOInkCoverageCalculator& calculator) {
                  EXPECT_TRUE(calculator.HasArea(10, 10, 4, 80));
                  std::vector<GOInkCoverageArea> areas;
                  calculator.FindAreas(10, 10, 4, 80, areas);
                  EXPECT_EQ(AreasText(areas), "0,0-20,20");
              });
    // Black gray one row high: the blank row below is white.
    OverImage(ImageXObject(4, 1, "/DeviceGray", 8, std::string(4, '\0')),
              [](GOInkCoverageCalculator& calculator) { EXPECT_TRUE(calculator.HasArea(1, 1, 4, 50)); });
}

TEST_F(GOInkCoverageCalculatorTest, TouchingRectanglesJoinIntoOneArea) {
    // Columns 0-1 and 5-6 inked in the first two rows; a third row inked
    // throughout bridges them.
    const std::string ink("\xFF\xFF\xFF\xFF", 4), none(4, '\0');
    const std::string row = ink + ink + none + none + none + ink + ink;
    const std::string two = ImageXObject(7, 2, "/DeviceCMYK", 8, row + row);
    const std::string three = ImageXObject(7, 3, "/DeviceCMYK", 8, row + row + Repeat(ink, 7));
    std::vector<GOInkCoverageArea> areas;
    OverImage(two, [&](GOInkCoverageCalculator& calculator) { calculator.FindAreas(1, 1, 2, 150, areas); });
    EXPECT_EQ(AreasText(areas), "0,0-3,2|4,0-7,2");
    OverImage(three, [&](GOInkCoverageCalculator& calculator) { calculator.FindAreas(1, 1, 2, 150, areas); });
    ASSERT_EQ(areas.size(), 1u) << AreasText(areas);
    EXPECT_EQ(AreasText(areas), "0,0-3,2 0,1-7,3 4,0-7,2");
}

TEST_F(GOInkCoverageCalculatorTest, AHugeHeaderOverLittleDataEndsWithTheData) {
    // 10^5 x 10^5 CMYK samples promised, 100 pixels given.
    const std::string image = ImageXObject(100000, 100000, "/DeviceCMYK", 8, Repeat("\xCC\xCC\xCC\xCC", 100));
    Load("/XObject << /Im 5 0 R >>", "q 100 0 0 100 0 0 cm /Im Do Q", {image}, "", false);
    govcolortest::ObjectWalk walk;
    walk.onImage = [&](GOImageInterface* found) {
        GOInkCoverageCalculator calculator;
        calculator.SetImage(*found);
        EXPECT_EQ(calculator.GetWidth(), 100000);
        // The data ends inside the first row of cells: there is no pair of
        // rows to judge, and nothing is read beyond the data.
        std::vector<GOInkCoverageArea> areas;
        calculator.FindAreas(1, 1, 6, 0, areas);
        EXPECT_TRUE(areas.empty());
        EXPECT_FALSE(calculator.HasArea(1, 1, 6, 0));
    };
    Walk(walk);
}
