// The standard font that stands in for an unembedded font, chosen from its
// name and its descriptor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GprSubstituteFonts.h"

namespace {

struct SubstituteCase {
    const char* name;
    int64_t flags;
    double italicAngle;
    double weight;
    const char* standIn;
};

TEST(GprSubstituteFontsTest, StandardFontOfTheKind) {
    const std::vector<SubstituteCase> cases = {
        {"Arial", 32, 0, 0, "Helvetica"},
        {"Arial,Bold", 32, 0, 0, "Helvetica-Bold"},
        {"Arial-ItalicMT", 96, -12, 0, "Helvetica-Oblique"},
        {"Arial-BoldItalicMT", 32, 0, 0, "Helvetica-BoldOblique"},
        {"Tahoma", 32, 0, 0, "Helvetica"},
        {"Verdana", 32, 0, 700, "Helvetica-Bold"},
        {"Calibri", 32 | (1 << 18), 0, 0, "Helvetica-Bold"},
        // Sans serif by name wins over a serif flag.
        {"DejaVuSans", 34, 0, 0, "Helvetica"},
        {"TimesNewRomanPSMT", 34, 0, 0, "Times-Roman"},
        {"TimesNewRoman,BoldItalic", 32, 0, 0, "Times-BoldItalic"},
        {"Georgia", 34, 0, 0, "Times-Roman"},
        {"Garamond-Semibold", 32, 0, 0, "Times-Bold"},
        {"Unknown", 2 | (1 << 6), 0, 0, "Times-Italic"},
        {"CourierNewPSMT", 33, 0, 0, "Courier"},
        {"Consolas", 1, 0, 0, "Courier"},
        {"DejaVuSansMono-Bold", 0, 0, 0, "Courier-Bold"},
        {"LucidaConsole", 1 | (1 << 6), 0, 0, "Courier-Oblique"},
        {"Courier New,BoldItalic", 0, 0, 0, "Courier-BoldOblique"},
        {"", 0, 0, 0, "Helvetica"},
    };
    for (const SubstituteCase& c : cases)
        EXPECT_EQ(GprStandardSubstituteName(c.name, c.flags, c.italicAngle, c.weight), c.standIn) << c.name;
}

}  // namespace
