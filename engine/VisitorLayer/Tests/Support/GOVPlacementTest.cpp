/*
 * Checks the text form of a placement in both directions. Writing must give one quoted name and
 * value per CRLF line between two markers, and reading must either take all five entries or fail
 * and leave the object as it was. Small helpers convert between the string types as UTF-8 and
 * split the text into lines for comparison.
 */
#include "GOVPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GUTF8Encoding.h"

namespace {

std::string GOVPTText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }
GString GOVPTString(const std::string& text) { return GString(text, GUTF8Encoding::Instance()); }

// Splits at CRLF and tags a last line that lacks one, so "a\r\nb" gives "a" and "<unterminated>b"
// and a missing line end fails the comparison.
std::vector<std::string> GOVPTLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back("<unterminated>" + text.substr(start));
    return lines;
}

TEST(GOVPlacementTest, TextHoldsTheFiveEntriesBetweenTheMarkers) {
    const GOVPlacement placement(4, 4, 1, 0, 0);
    // Old content must be replaced; appending would make the first line "stale#BEGINDICT".
    GString text("stale");
    placement.ToText(text);
    std::vector<std::string> lines = GOVPTLines(GOVPTText(text));
    ASSERT_EQ(lines.size(), 7u) << GOVPTText(text);
    EXPECT_EQ(lines.front(), "#BEGINDICT");
    EXPECT_EQ(lines.back(), "#ENDDICT");
    std::vector<std::string> entries(lines.begin() + 1, lines.end() - 1);
    // Sorted because the order of the entries is not part of what is checked.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"\"ObjectsAnchor\" \"4\"", "\"ReferenceBox\" \"1\"",
                                                 "\"ReferenceBoxAnchor\" \"4\"", "\"XOffset\" \"0.000000\"",
                                                 "\"YOffset\" \"0.000000\""}));
}

TEST(GOVPlacementTest, ReadingBackGivesTheIntegersAndTheOffsetsToSixDecimals) {
    const struct {
        int32_t objects, boxAnchor, box;
        double x, y;
    } rows[] = {{4, 4, 1, 0, 0}, {-7, 2147483647, -2147483647 - 1, 1.23456789, -98765.4321}, {0, 9, 3, 1e-7, -0.5}};
    for (const auto& r : rows) {
        GString text;
        GOVPlacement(r.objects, r.boxAnchor, r.box, r.x, r.y).ToText(text);
        // Offsets of 99 match no row, so a value that was not read shows up.
        GOVPlacement back(0, 0, 0, 99, 99);
        ASSERT_TRUE(back.FromText(text)) << GOVPTText(text);
        EXPECT_EQ(back.GetObjectsAnchor(), r.objects);
        EXPECT_EQ(back.GetReferenceBoxAnchor(), r.boxAnchor);
        EXPECT_EQ(back.GetReferenceBox(), r.box);
        // Half a unit of the sixth decimal: 1.23456789 becomes 1.234568, about 1.1e-7 away.
        EXPECT_NEAR(back.GetXOffset(), r.x, 5e-7);
        EXPECT_NEAR(back.GetYOffset(), r.y, 5e-7);
    }
}

TEST(GOVPlacementTest, ATextWithoutAllFiveEntriesChangesNothing) {
    // Has neither the fifth entry nor the end marker; each case appends its own ending.
    const std::string four = "#BEGINDICT\r\n\"ReferenceBox\" \"2\"\r\n\"ReferenceBoxAnchor\" \"3\"\r\n"
                             "\"ObjectsAnchor\" \"5\"\r\n\"XOffset\" \"1.5\"\r\n";
    const struct {
        const char* what;
        std::string text;
    } rows[] = {
        {"no YOffset", four + "#ENDDICT\r\n"},
        {"not in dictionary form", "ReferenceBox 2 ReferenceBoxAnchor 3 ObjectsAnchor 5 XOffset 1.5 YOffset 2"},
        {"cut off", four + "\"YOffset\" \"2"},
        {"empty", ""},
    };
    for (const auto& r : rows) {
        // Every starting value differs from its counterpart in the texts, so a partial read cannot
        // go unnoticed.
        GOVPlacement placement(1, 2, 3, 4.5, 6.5);
        EXPECT_FALSE(placement.FromText(GOVPTString(r.text))) << r.what;
        EXPECT_EQ(placement.GetObjectsAnchor(), 1) << r.what;
        EXPECT_EQ(placement.GetReferenceBoxAnchor(), 2) << r.what;
        EXPECT_EQ(placement.GetReferenceBox(), 3) << r.what;
        EXPECT_EQ(placement.GetXOffset(), 4.5) << r.what;
        EXPECT_EQ(placement.GetYOffset(), 6.5) << r.what;
    }
    // The same four entries with a proper fifth are accepted, which ties the failures above to
    // what was missing.
    GOVPlacement placement(1, 2, 3, 4.5, 6.5);
    ASSERT_TRUE(placement.FromText(GOVPTString(four + "\"YOffset\" \"-2.25\"\r\n#ENDDICT\r\n")));
    EXPECT_EQ(placement.GetReferenceBox(), 2);
    EXPECT_EQ(placement.GetYOffset(), -2.25);
}

}  // namespace
