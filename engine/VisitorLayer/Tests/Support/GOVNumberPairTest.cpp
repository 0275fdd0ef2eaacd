/*
 * Checks that ReadNumberPair reads two numbers out of a text, gives 0 for what it cannot read, and
 * ignores the user's locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>

#include "GOVNumberPair.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// Reading stops at the first thing that is no number: "1,5 2" gives 1 and then 0, as the comma
// blocks the second number.
TEST(GOVNumberPairTest, ReadsTwoNumbersAsScanfDoes) {
    const struct {
        const char* text;
        double first, second;
    } rows[] = {
        {"", 0, 0},
        {"612 792", 612, 792},
        {"595.5\t842.25", 595.5, 842.25},
        {"  -3 1e2 trailing", -3, 100},
        {"12", 12, 0},
        {"x 5", 0, 0},
        {"7 y", 7, 0},
        {"1,5 2", 1, 0},
    };
    for (const auto& row : rows) {
        // Start values of -1 show that both outputs are written even for empty text.
        double first = -1, second = -1;
        ReadNumberPair(GString(row.text), first, second);
        EXPECT_DOUBLE_EQ(first, row.first) << row.text;
        EXPECT_DOUBLE_EQ(second, row.second) << row.text;
    }
}

TEST(GOVNumberPairTest, UnicodeTextIsReadThroughItsASCIIForm) {
    double first = 0, second = 0;
    ReadNumberPair(GString(u8"210 297", GUTF8Encoding::Instance()), first, second);
    EXPECT_DOUBLE_EQ(first, 210);
    EXPECT_DOUBLE_EQ(second, 297);
}

// Stored numbers carry a decimal point in every locale.
TEST(GOVNumberPairTest, TheUsersLocaleDoesNotChangeTheReading) {
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (!german) GTEST_SKIP() << "no German locale";
    const locale_t previous = uselocale(german);
    double first = 0, second = 0;
    ReadNumberPair(GString("595.5 842.25"), first, second);
    // The thread's locale is put back before german is freed, which must not happen while it is in
    // use.
    uselocale(previous);
    freelocale(german);
    EXPECT_DOUBLE_EQ(first, 595.5);
    EXPECT_DOUBLE_EQ(second, 842.25);
}

}  // namespace
