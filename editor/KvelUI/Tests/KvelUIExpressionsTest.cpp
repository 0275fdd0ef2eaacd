/*
 * Runs the double and 32-bit integer calculators, the fixed-point writer and the plain number
 * reader against tables of cases, then compares both calculators with Python on random input.
 * Where a table holds rejected input, a sentinel stands for the result and is also the output's
 * starting value, so the checks cover the returned flag and show that a rejection leaves the
 * output untouched. The random test writes its expressions to a scratch file, lets python3 answer
 * them line by line and reads the answers back in the same order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KvelUIExpressions.h"
#include "OvTestSupport.h"

namespace {

using KvelSys::Core::uni16string;

// Widens char by char, which is right for ASCII only. Text with other characters is written as a
// u"" literal instead.
uni16string U(const std::string& text) { return uni16string(text.begin(), text.end()); }

// No accepted entry in the tables for doubles has this value, so it can mark a rejection without a
// separate flag.
constexpr double kRejected = -12345.678;

TEST(ExpressionsTest, TheDoubleCalculatorFollowsPrecedenceAndRejectsTheRest) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double value;
    };
    // Blanks are accepted before a token but not at the end. A literal too large for a double is
    // rejected, yet dividing by zero gives an infinity, and a literal too small becomes 0. Equal
    // operators group from the left: 8-3-2 is 5-2, so 3, where grouping from the right would give
    // 7.
    for (const Case& c : std::vector<Case>{{"1+2*3", 7},
                                           {"(1+2)*3", 9},
                                           {"2^3", kRejected},
                                           {" 1 + 2", 3},
                                           {"1 + 2 ", kRejected},
                                           {"1/0", inf},
                                           {"-1/0", -inf},
                                           {"-(2*3)", -6},
                                           {".5*4", 2},
                                           {"5.", 5},
                                           {"1e2/4", 25},
                                           {"1e", kRejected},
                                           {"1e400", kRejected},
                                           {"1e-400", 0},
                                           {"8-3-2", 3},
                                           {"8/2/2", 2},
                                           {"- 3", -3},
                                           {"--3", 3},
                                           {"2*-3", -6},
                                           {"+5", 5},
                                           {"\t(\n1 )", 1},
                                           {"", kRejected},
                                           {".", kRejected},
                                           {"(1", kRejected},
                                           {"1,5", kRejected},
                                           {"1 2", kRejected}}) {
        double value = kRejected;
        EXPECT_EQ(KvelUI::EvaluateDoubleExpression(U(c.text), value), c.value != kRejected) << c.text;
        // Exact comparison works for infinities too. It cannot work for a NaN, which equals
        // nothing, so 0/0 is checked on its own below.
        EXPECT_EQ(value, c.value) << c.text;
    }
    double nan = 0;
    EXPECT_TRUE(KvelUI::EvaluateDoubleExpression(u"0/0", nan));
    EXPECT_TRUE(std::isnan(nan));
    // A character the code page lacks is no operator.
    double value = kRejected;
    // U+2212 is the typographic minus sign, not the ASCII hyphen. The whole text must be refused,
    // not read as the 1 before it.
    EXPECT_FALSE(KvelUI::EvaluateDoubleExpression(u"1\u22122", value));
}

TEST(ExpressionsTest, TheIntegerCalculatorTruncatesAndRejectsWhatDoesNotFit) {
    constexpr int32_t kNone = -999;
    struct Case {
        const char* text;
        int32_t value;
    };
    // Every step must fit 32 bits, not just the end result. The lowest value is accepted as a
    // literal although 2147483648 without its sign is not, and negating it or dividing it by -1
    // leaves the range. 65536*65536 is 2 to the 32nd, which would wrap to 0 if unchecked. -7/2
    // gives -3 because the quotient is cut toward zero.
    for (const Case& c : std::vector<Case>{{"7/2", 3},
                                           {"-7/2", -3},
                                           {"2.5", kNone},
                                           {"10-2-3", 5},
                                           {"+5", 5},
                                           {"2*-3", -6},
                                           {"1/0", kNone},
                                           {"0/0", kNone},
                                           {"-2147483648", std::numeric_limits<int32_t>::min()},
                                           {"-2147483648/-1", kNone},
                                           {"-(-2147483648)", kNone},
                                           {"2147483647+1", kNone},
                                           {"65536*65536", kNone},
                                           {"-2147483647-1", std::numeric_limits<int32_t>::min()},
                                           {"2147483648", kNone},
                                           {"-2147483649", kNone}}) {
        int32_t value = kNone;
        EXPECT_EQ(KvelUI::EvaluateIntExpression(U(c.text), value), c.value != kNone) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// A parser that recurses for each parenthesis or sign could run out of stack on such input, so a
// limit on depth must turn it into an ordinary rejection.
TEST(ExpressionsTest, DeepNestingEndsInARejection) {
    // Parentheses, signs, the two mixed, and signs with blanks each nest in their own way, so the
    // limit has to count them all.
    for (const char* open : {"(", "-", "+(", "- "}) {
        std::string text;
        for (int i = 0; i < 100000; ++i) text += open;
        text += "1";
        // Adds the closing parentheses for "(" and "+(", so the text is well formed and depth is
        // the only ground for refusing it. For "-" the second character read is the string's
        // terminator.
        if (open[0] == '(' || open[1] == '(')
            for (int i = 0; i < 100000; ++i) text += ")";
        double d = kRejected;
        int32_t n = -1;
        EXPECT_FALSE(KvelUI::EvaluateDoubleExpression(U(text), d)) << open;
        EXPECT_FALSE(KvelUI::EvaluateIntExpression(U(text), n)) << open;
    }
    // Typed nesting stays well inside the limit.
    double d = 0;
    // Fifty levels must still evaluate, which keeps the limit from being set too low.
    EXPECT_TRUE(KvelUI::EvaluateDoubleExpression(U(std::string(50, '(') + "2" + std::string(50, ')')), d));
    EXPECT_EQ(d, 2);
}

TEST(ExpressionsTest, DoublesAreWrittenInFixedPoint) {
    struct Case {
        double value;
        int32_t precision;
        int32_t flags;
        const char16_t* text;
    };
    // Flag 1 writes a plus sign before values that are not negative, and negative zero counts as
    // zero: "+0.0". A negative precision acts as 0, so 1 with precision -5 is "1". Large values
    // get no exponent and no grouping.
    for (const Case& c : std::vector<Case>{{3, 2, 1, u"+3.00"},
                                           {-3, 2, 1, u"-3.00"},
                                           {0, 2, 1, u"+0.00"},
                                           {-0.0, 1, 1, u"+0.0"},
                                           {2.5, 1, 0, u"2.5"},
                                           {2.0, 0, 0, u"2"},
                                           {1.25, 6, 0, u"1.250000"},
                                           {1234567.5, 1, 0, u"1234567.5"},
                                           {1, -5, 0, u"1"}}) {
        EXPECT_EQ(KvelUI::FormatFixedDouble(c.value, c.precision, c.flags), c.text) << c.value;
    }
    // The precision is capped at 1100: one digit, the point and 1100 decimals make 1102
    // characters, so a huge request cannot ask for a huge string.
    EXPECT_EQ(KvelUI::FormatFixedDouble(1, 2000000000, 0).size(), 1102u);
}

TEST(ExpressionsTest, APlainNumberIsReadWhole) {
    struct Case {
        const char16_t* text;
        double value;
    };
    // The number must reach the end of the text: "12.5mm" is refused, not read as 12.5, and so is
    // a trailing blank, while a leading one is accepted. The comma is no decimal point.
    for (const Case& c : std::vector<Case>{{u"12.5", 12.5},
                                           {u" 12.5", 12.5},
                                           {u"-3", -3},
                                           {u"+4", 4},
                                           {u"1e3", 1000},
                                           {u"12.5 ", kRejected},
                                           {u"12,5", kRejected},
                                           {u"12.5mm", kRejected},
                                           {u"", kRejected},
                                           {u"abc", kRejected},
                                           {u"1e400", kRejected}}) {
        double value = kRejected;
        EXPECT_EQ(KvelUI::ReadWholeDouble(c.text, value), c.value != kRejected);
        EXPECT_EQ(value, c.value);
    }
}

// Random expressions, some of them broken, of small numbers and the four
// operators, signs and parentheses, with blanks between tokens only.
std::string RandomExpression(std::mt19937& random, bool integers, int depth) {
    // Beyond depth 3 only a number can be picked, which ends the recursion. Above that, two picks
    // in seven give a number, one a parenthesis, one a sign and three a binary operator.
    const int pick = static_cast<int>(random() % (depth > 3 ? 2 : 7));
    std::string text;
    if (pick <= 1) {
        // Integers reach 69999 so that products can leave the 32-bit range: 50000*50000 is
        // 2500000000. std::to_string writes no leading zeros, which Python would refuse in an
        // integer.
        text = std::to_string(random() % (integers ? 70000 : 1000));
        if (!integers && random() % 3 == 0) text += "." + std::to_string(random() % 100);
        if (!integers && random() % 7 == 0) text += "e" + std::to_string(static_cast<int>(random() % 7) - 3);
        if (random() % 5 == 0) text = "-" + text;
    } else if (pick == 2) {
        text = "(" + RandomExpression(random, integers, depth + 1) + ")";
    } else if (pick == 3) {
        // The optional blank after the sign covers forms such as "- 3", which both sides accept.
        text = (random() % 2 ? "-" : "+") + std::string(random() % 2 ? " " : "") +
               RandomExpression(random, integers, depth + 1);
    } else {
        static const char kOperators[] = "+-*/";
        const char op = kOperators[random() % 4];
        const char* blank = random() % 3 == 0 ? " " : "";
        text = RandomExpression(random, integers, depth + 1) + blank + op + blank +
               RandomExpression(random, integers, depth + 1);
    }
    if (depth == 0) {
        // Damage is done only to the finished outermost text, in five of forty draws. Each kind
        // must be refused by both sides: "^" is a valid operator in Python, but the oracle does
        // not list it, and the oracle checks for a trailing blank itself.
        switch (random() % 40) {
            case 0: text += ")"; break;
            case 1: text = "(" + text; break;
            case 2: text += " "; break;
            case 3: text += "^2"; break;
            case 4: text += " 3"; break;
            default: break;
        }
        // A fraction makes an integer expression invalid: "12" becomes "12.5", or "(1)" becomes
        // "(1).5".
        if (integers && random() % 30 == 0) text += ".5";
    }
    return text;
}

// Python's parser has the same precedence and associativity; its tree is
// walked with the calculators' rules: IEEE division for doubles, C's
// truncating division and a 32-bit range for integers, everything else a
// rejection.
const char kOracle[] = R"(
import ast, math, sys
class Reject(Exception): pass
def ev(n, ints):
    if isinstance(n, ast.Expression): return ev(n.body, ints)
    if isinstance(n, ast.Constant) and type(n.value) in (int, float):
        if ints and type(n.value) is not int: raise Reject()
        v = n.value if ints else float(n.value)
        if ints and not -2**31 <= v < 2**31: raise Reject()
        return v
    if isinstance(n, ast.UnaryOp) and type(n.op) in (ast.USub, ast.UAdd):
        v = ev(n.operand, ints)
        v = -v if isinstance(n.op, ast.USub) else v
        if ints and not -2**31 <= v < 2**31: raise Reject()
        return v
    if isinstance(n, ast.BinOp) and type(n.op) in (ast.Add, ast.Sub, ast.Mult, ast.Div):
        a = ev(n.left, ints); b = ev(n.right, ints)
        if isinstance(n.op, ast.Add): v = a + b
        elif isinstance(n.op, ast.Sub): v = a - b
        elif isinstance(n.op, ast.Mult): v = a * b
        elif ints:
            if b == 0: raise Reject()
            q = abs(a) // abs(b)
            v = q if (a < 0) == (b < 0) else -q
        elif b == 0:
            v = math.nan if a == 0 or math.isnan(a) else math.copysign(math.inf, a) * math.copysign(1.0, b)
        else: v = a / b
        if ints and not -2**31 <= v < 2**31: raise Reject()
        return v
    raise Reject()
for line in sys.stdin:
    kind, text = line.rstrip('\n').split('\t', 1)
    try:
        if text != text.lstrip() or text != text.rstrip(): raise Reject()
        print(repr(ev(ast.parse(text, mode='eval'), kind == 'i')))
    except (Reject, SyntaxError):
        print('-')
)";

TEST(ExpressionsTest, AgreesWithPythonOnRandomExpressions) {
    if (!ovtest::HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
    // The fixed seed makes the engine deliver the same numbers in every run, so a disagreement can
    // be met again.
    std::mt19937 random(338);
    std::vector<std::pair<bool, std::string>> cases;
    for (int n = 0; n < 10000; ++n) {
        // Odd cases go to the integer calculator and even ones to the double calculator, 5000
        // each.
        const bool integers = n % 2 == 1;
        cases.emplace_back(integers, RandomExpression(random, integers, 0));
    }
    ovtest::ScratchDir dir;
    {
        // The stream lives in its own block so that it is flushed and closed before Python opens
        // the file.
        std::ofstream input(dir.File("expressions.txt"));
        // The oracle splits at the first tab and reads one expression per line; the generator puts
        // neither tabs nor line breaks into an expression.
        for (const auto& [integers, text] : cases) input << (integers ? 'i' : 'd') << '\t' << text << '\n';
    }
    ovtest::ToolStreams streams;
    streams.input = dir.File("expressions.txt");
    streams.output = dir.File("python.txt");
    ASSERT_EQ(ovtest::RunTool({"python3", "-c", kOracle}, streams), 0);
    std::istringstream lines(ovtest::ReadFileBytes(dir.File("python.txt")));
    int rejected = 0;
    for (const auto& [integers, text] : cases) {
        std::string expected;
        // Answers pair with cases by position alone, so a missing line ends the test.
        ASSERT_TRUE(static_cast<bool>(std::getline(lines, expected)));
        if (expected == "-") ++rejected;
        if (integers) {
            int32_t value = 0;
            // A rejection is turned into the oracle's "-", so one string comparison covers both
            // the flag and the value.
            const bool taken = KvelUI::EvaluateIntExpression(U(text), value);
            EXPECT_EQ(taken ? std::to_string(value) : "-", expected) << text;
        } else {
            double value = 0;
            const bool taken = KvelUI::EvaluateDoubleExpression(U(text), value);
            // A disagreement about acceptance ends the test here, before "-" could be read as a
            // number below.
            ASSERT_EQ(taken, expected != "-") << text;
            if (!taken) continue;
            if (expected == "nan") {
                EXPECT_TRUE(std::isnan(value)) << text;
            } else if (expected == "inf" || expected == "-inf") {
                EXPECT_EQ(value, expected[0] == '-' ? -INFINITY : INFINITY) << text;
            } else {
                // Python's repr writes enough digits to give back the same double, so the results
                // can be compared exactly without a tolerance.
                EXPECT_EQ(value, std::strtod(expected.c_str(), nullptr)) << text;
            }
        }
    }
    // Both kinds of answer are well represented.
    EXPECT_GT(rejected, 500);
    // With both bounds, more than 500 of the 10000 cases are rejected and more than 4000 accepted,
    // so agreement cannot come from one kind of answer alone.
    EXPECT_LT(rejected, 6000);
}

}  // namespace
