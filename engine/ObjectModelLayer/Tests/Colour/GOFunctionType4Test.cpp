// Calculator functions: tokens, compilation, every operator, the limits of
// the operand stack and of nesting, and Ghostscript as a calculator oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GAException.h"
#include "GOErrorStrings.h"
#include "GUTF8Encoding.h"
#include "GOFunctionTestSupport.h"
#include "GOFunctionType4.h"
#include "GOSimpleException.h"
#include "OvTestSupport.h"


namespace {

// A count of 0 gives an empty string and so an empty array, which is how programs without inputs
// get their Domain.
std::string GOCalcTestPairs(size_t count, const char* pair) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::string(pair) + " ";
    return text;
}

// A calculator stream with `inputs` Domain pairs and `outputs` Range pairs
// wide enough to clip nothing the tests compute.
std::string GOCalcTestBody(const std::string& program, size_t inputs, size_t outputs) {
    // The Range limits are written with a decimal point because their size is beyond a 32-bit
    // integer.
    return gofntest::StreamBody("/FunctionType 4 /Domain [" + GOCalcTestPairs(inputs, "-1000000000 1000000000") + "] /Range [" +
                          GOCalcTestPairs(outputs, "-10000000000.0 10000000000.0") + "]",
                      program);
}

// The message id of the engine exception `work` throws; 0 when none.
template <class Work>
int32_t GOCalcTestThrownId(Work work) {
    // Catches engine exceptions only; any other kind passes through and fails the test that called
    // it.
    try {
        work();
    } catch (const GException& e) {
        return e.GetID();
    }
    return 0;
}

}  // namespace

class GOFunctionType4Test : public gofntest::FunctionTest {
protected:
    // The outputs of the program for the inputs, with `outputs` Range pairs.
    std::vector<double> Calc(const std::string& program, const std::vector<double>& in, size_t outputs) {
        // The number of inputs sets the number of Domain pairs, so the inputs match the function
        // by construction. Tests of a mismatch build their function themselves.
        GSharedObject<GOFunction> f = MakeFrom(GOCalcTestBody(program, in.size(), outputs));
        EXPECT_TRUE(f);
        if (!f) return {};
        try {
            return gofntest::Eval(*f, in);
        } catch (const GException& e) {
            // The failure is recorded here with its id, and the empty vector lets the calling test
            // go on to its next case.
            ADD_FAILURE() << "exception " << e.GetID();
            return {};
        }
    }
    // The message id the evaluation fails with; 0 when it does not fail.
    int32_t CalcError(const std::string& program, const std::vector<double>& in, size_t outputs) {
        GSharedObject<GOFunction> f = MakeFrom(GOCalcTestBody(program, in.size(), outputs));
        // -1 tells a function that was never made apart from 0, an evaluation that succeeded.
        if (!f) return -1;
        return GOCalcTestThrownId([&] { gofntest::Eval(*f, in); });
    }
};

TEST_F(GOFunctionType4Test, MadeForStreamsOfFunctionTypeFour) {
    GSharedObject<GOFunction> f = MakeFrom(GOCalcTestBody("{ }", 1, 1));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetFunctionType(), 4);
    EXPECT_EQ(f->GetInputCount(), 1);
    EXPECT_EQ(f->GetOutputCount(), 1);
    // A dictionary is no calculator function: construction fails with the
    // calculator's error, and the creator makes nothing.
    Open({{1, "<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>"}});
    // Here the constructor itself throws, while a sampled function made from a dictionary is only
    // refused when it is evaluated.
    EXPECT_EQ(GOCalcTestThrownId([&] { GOFunctionType4 direct(Object(1)); }), GOFunctionType4::kInvalidFunction);
    EXPECT_FALSE(Make(1));
}

TEST_F(GOFunctionType4Test, FailuresSayTheFunctionIsInvalid) {
    // The strings are registered first because the test compares the message text and not just the
    // id.
    GORegisterErrorStrings();
    GSharedObject<GOFunction> f = MakeFrom(GOCalcTestBody("{ pop }", 0, 0));
    ASSERT_TRUE(f);
    try {
        gofntest::Eval(*f, {});
        // Reached only when nothing was thrown: popping the empty stack must end in the catch
        // block.
        FAIL();
    } catch (const GOSimpleException& e) {
        EXPECT_EQ(e.GetID(), GOFunctionType4::kInvalidFunction);
        EXPECT_EQ(e.GetMessageText().ToStdString(GUTF8Encoding::Instance()), "Invalid PostScript Function");
    }
}

TEST_F(GOFunctionType4Test, EmptyProgramGivesTheInputsClippedToTheRange) {
    GSharedObject<GOFunction> f =
        MakeFrom(gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 0.5 0.2 1]", "{ }"));
    ASSERT_TRUE(f);
    EXPECT_EQ(gofntest::Eval(*f, {0.75, 0.1}), (std::vector<double>{0.5, 0.2}));
    // Inputs are not clipped to the Domain: only the outputs are.
    EXPECT_EQ(gofntest::Eval(*f, {-3, 0.9}), (std::vector<double>{0, 0.9}));
}

// Several cases fix how numbers are read. An integer ends at the first character that does not
// belong to it and the rest of the token is dropped, so 3x is 3 and 1e5 is 1; after a decimal
// point an exponent does count, so 2.5e3 is 2500. Text behind the closing brace is not read.
TEST_F(GOFunctionType4Test, EdgeCasesOfTheLanguage) {
    struct Case {
        const char* program;
        std::vector<double> in;
        std::vector<double> out;
    };
    // Halves round up, so 2.5 gives 3 and -2.5 gives -2. Adding 0.5 and taking the floor is not
    // enough: 0.49999999999999994 + 0.5 is 1 in a double, yet the result must be 0. Shift counts
    // are taken modulo 32, so 33 acts as 1, and right shifts keep the sign: -8 by -33 is -4. A
    // roll by -4 over three values equals one by -1.
    const Case cases[] = {
        {"{ 2 copy lt { exch } if pop }", {3, 5}, {5}},
        {"{ 2 copy lt { exch } if pop }", {5, 3}, {5}},
        {"{ true { 2 } { 3 } ifelse }", {7}, {7, 2}},
        {"{ false { 2 } { 3 } ifelse }", {7}, {7, 3}},
        {"{ false { 2 } if }", {7}, {7}},
        {"{ 7 2 idiv 7 2 mod }", {}, {3, 1}},
        {"{ -7 2 mod }", {}, {-1}},
        {"{ -7 2 idiv }", {}, {-3}},
        {"{ 1 0 div }", {}, {0}},
        {"{ 1 0 idiv 1 0 mod }", {}, {0, 0}},
        {"{ 2.5 round }", {}, {3}},
        {"{ -2.5 round }", {}, {-2}},
        {"{ -2.7 round }", {}, {-3}},
        {"{ 0.49999999999999994 round }", {}, {0}},
        {"{ 0 1 atan }", {}, {0}},
        {"{ -1 0 atan }", {}, {270}},
        {"{ 0 0 atan }", {}, {0}},
        {"{ 1 2 3 3 1 roll }", {}, {3, 1, 2}},
        {"{ 1 2 3 3 -1 roll }", {}, {2, 3, 1}},
        {"{ 1 2 3 3 -4 roll }", {}, {2, 3, 1}},
        {"{ 1 2 3 0 5 roll }", {}, {1, 2, 3}},
        {"{ 1 % a comment\n2 add }", {}, {3}},
        {"{ 1% a comment right after the number\r\n2 add }", {}, {3}},
        {"{ 1 2 add } 4 5 this is never read {", {}, {3}},
        {"{3x}", {}, {3}},
        {"{ 1e5 }", {}, {1}},
        {"{ 2.5e3 }", {}, {2500}},
        {"{ .5 -.25 add 5. add }", {}, {5.25}},
        {"{ +4 -4 add }", {}, {0}},
        {"{1 2 true{pop}if}", {}, {1}},
        {"{ 1 true {2}{3}ifelse 4 }", {}, {1, 2, 4}},
        {"{ 1 1 eq { 1 2 eq { 10 } { 20 } ifelse } { 30 } ifelse }", {}, {20}},
        {"{ 1 2 3 2 copy }", {}, {1, 2, 3, 2, 3}},
        {"{ 1 2 3 0 copy }", {}, {1, 2, 3}},
        {"{ 1 2 3 2 index }", {}, {1, 2, 3, 1}},
        {"{ 1 2 3 0 index }", {}, {1, 2, 3, 3}},
        {"{ 5 true add }", {}, {6}},
        {"{ 2.5 round not }", {}, {-4}},
        {"{ 2.7 truncate 1 bitshift }", {}, {4}},
        {"{ 3 not true true xor }", {}, {-4, 0}},
        {"{ 1 33 bitshift -8 -1 bitshift -8 -33 bitshift }", {}, {2, -4, -4}},
        {"{ 7 ceiling -7.5 floor 7.5 cvi -7.5 cvi 3 cvr }", {}, {7, -8, 7, -7, 3}},
        {"{ 90 sin 180 cos 16 sqrt 1000 log 1 ln 2 3 exp }", {}, {1, -1, 4, 3, 0, 8}},
        {"{ -5 abs -5.5 abs 5 neg 5.5 neg true neg }", {}, {5, 5.5, -5, -5.5, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // Inputs are pushed before the program runs, so those it does not consume stay at the
        // bottom and come first in the expected outputs.
        const std::vector<double> got = Calc(c.program, c.in, c.out.size());
        ASSERT_EQ(got.size(), c.out.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.out[i], 1e-9) << i;
    }
}

TEST_F(GOFunctionType4Test, IntegerArithmeticWrapsAndConversionsSaturate) {
    struct Case {
        const char* program;
        double out;
    };
    // Integers wrap modulo 2^32: -2147483647 - 3 is -2147483650, which becomes 2147483646. The
    // smallest integer has no positive counterpart, so neg, abs and idiv by -1 return it
    // unchanged; in C++ that division overflows and cannot be left to the plain operator. Turning
    // a real into an integer stops at the nearest limit instead, and NaN becomes 0. That is why
    // 1.0e300 idiv 2147483647 is 1.
    const Case cases[] = {
        {"{ 2147483647 1 add }", -2147483648.0},
        {"{ -2147483647 3 sub }", 2147483646.0},
        {"{ 65536 65536 mul }", 0.0},
        {"{ -2147483647 1 sub neg }", -2147483648.0},
        {"{ -2147483647 1 sub abs }", -2147483648.0},
        {"{ -2147483647 1 sub -1 idiv }", -2147483648.0},
        {"{ -2147483647 1 sub -1 mod }", 0.0},
        {"{ 1.0e300 cvi }", 2147483647.0},
        {"{ -1.0e300 cvi }", -2147483648.0},
        {"{ 1.0e300 round }", 2147483647.0},
        {"{ -1.0e300 truncate }", -2147483648.0},
        {"{ -1 sqrt cvi }", 0.0},
        {"{ 2147483648 }", 2147483648.0},  // beyond 32 bits: a real
        {"{ 1.0e300 2147483647 idiv }", 1.0},
        {"{ 1.0e999 cvi }", 2147483647.0},
        {"{ -1.0e999 cvi }", -2147483648.0},
        {"{ 1.0e-999 }", 0.0},
        {"{ 99999999999999999999 cvi }", 2147483647.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::vector<double> got = Calc(c.program, {}, 1);
        ASSERT_EQ(got.size(), 1u);
        // Compared exactly, since each expected value is a whole number that a double can hold.
        EXPECT_EQ(got[0], c.out);
    }
}

TEST_F(GOFunctionType4Test, NaNOutputsEndAtTheRangeMinimum) {
    GSharedObject<GOFunction> f = MakeFrom(gofntest::StreamBody("/FunctionType 4 /Domain [] /Range [0.25 1]", "{ -1 sqrt }"));
    ASSERT_TRUE(f);
    // Comparisons with NaN are false, so a clip written without regard to it could let NaN
    // through. The result must be the lower limit, 0.25.
    EXPECT_EQ(gofntest::Eval(*f, {}), std::vector<double>{0.25});
}

TEST_F(GOFunctionType4Test, RefusedProgramsAndOperands) {
    struct Case {
        const char* program;
        size_t inputs;
        size_t outputs;
    };
    // A condition must be a boolean: 1 and 0.0 do not stand in for true and false, although add
    // accepts true as 1. The bitwise operators refuse reals, even whole ones such as 1.0, and a
    // mix of integer and boolean. Counts for copy, index and roll may be neither negative nor
    // larger than what lies on the stack.
    const Case cases[] = {
        // Syntax.
        {"1 2 add", 0, 1},
        {"", 0, 0},
        {"{ 1 2 {", 0, 2},
        {"{ 1 2 add", 0, 1},
        {"{ foo }", 0, 0},
        {"{ 1 if }", 0, 0},
        {"{ true ifelse }", 0, 0},
        {"{ { 1 } }", 0, 1},
        {"{ true { 1 } { 2 } if }", 0, 1},
        {"{ true { 1 } 2 }", 0, 2},
        {"{ 1 } }", 0, 0},
        // Operands missing or out of range.
        {"{ pop }", 0, 0},
        {"{ dup }", 0, 1},
        {"{ exch }", 1, 2},
        {"{ add }", 1, 1},
        {"{ neg }", 0, 1},
        {"{ 1 copy }", 0, 1},
        {"{ 3 copy }", 1, 4},
        {"{ -1 copy }", 1, 1},
        {"{ 1 index }", 1, 2},
        {"{ -1 index }", 2, 3},
        {"{ 3 1 roll }", 1, 1},
        {"{ -1 1 roll }", 2, 2},
        {"{ roll }", 1, 0},
        {"{ true { 1 } if }", 0, 2},
        // Types.
        {"{ 1 { 2 } if }", 0, 1},
        {"{ 0.0 { 2 } { 3 } ifelse }", 0, 1},
        {"{ 1.5 not }", 0, 1},
        {"{ 1 true and }", 0, 1},
        {"{ 1.0 2 or }", 0, 1},
        // Fewer outputs than the Range has.
        {"{ 1 2 }", 0, 3},
        {"{ }", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The helper returns -1 when no function is made, so this also checks that bad programs
        // still give an object and fail on evaluation. The inputs are all 0.5, which makes them
        // reals on the stack.
        EXPECT_EQ(CalcError(c.program, std::vector<double>(c.inputs, 0.5), c.outputs),
                  GOFunctionType4::kInvalidFunction);
    }
}

// A program that leaves more values than the Range has pairs gives the top
// ones (those it computed last), below them what it forgot to pop is
// dropped; the inputs left under the results alike.
TEST_F(GOFunctionType4Test, ValuesBeyondTheOutputsLeaveTheTopOnesAsOutputs) {
    // In the last case the stack ends as 0.1 0.2 0.5 0.75, and three outputs take 0.2 0.5 0.75: an
    // unused input can be an output, and the order from the bottom up is kept.
    const struct {
        const char* program;
        std::vector<double> in;
        size_t outputs;
        std::vector<double> expected;
    } cases[] = {
        {"{ 1 2 }", {}, 1, {2}},
        {"{ 1 2 3 }", {}, 2, {2, 3}},
        {"{ dup 2 mul }", {0.25}, 1, {0.5}},
        {"{ 0.5 0.75 }", {0.1, 0.2}, 3, {0.2, 0.5, 0.75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(Calc(c.program, c.in, c.outputs), c.expected);
    }
}

TEST_F(GOFunctionType4Test, InputsMustMatchTheDomainAndOutputsNeedARange) {
    GSharedObject<GOFunction> f = MakeFrom(GOCalcTestBody("{ }", 2, 2));
    ASSERT_TRUE(f);
    // Too few and too many inputs are both errors here, whereas an exponential function gives no
    // outputs and a stitching function ignores the extra ones.
    EXPECT_EQ(GOCalcTestThrownId([&] { gofntest::Eval(*f, {0.5}); }), GOFunctionType4::kInvalidFunction);
    EXPECT_EQ(GOCalcTestThrownId([&] { gofntest::Eval(*f, {0.5, 0.5, 0.5}); }), GOFunctionType4::kInvalidFunction);
    // The same object still works after two refused calls, so a wrong input count does not spoil
    // it.
    EXPECT_EQ(gofntest::Eval(*f, {0.5, 0.25}), (std::vector<double>{0.5, 0.25}));

    GSharedObject<GOFunction> noRange = MakeFrom(gofntest::StreamBody("/FunctionType 4 /Domain [0 1]", "{ }"));
    ASSERT_TRUE(noRange);
    EXPECT_EQ(noRange->GetOutputCount(), 0);
    EXPECT_EQ(noRange->GetRangeLength(), 0);
    // Without a Range the function can be made and asked for its counts, but not evaluated.
    EXPECT_EQ(GOCalcTestThrownId([&] { gofntest::Eval(*noRange, {0.5}); }), GOFunctionType4::kInvalidFunction);
}

TEST_F(GOFunctionType4Test, FailedCompilationFailsEveryTime) {
    GSharedObject<GOFunction> f = MakeFrom(GOCalcTestBody("{ 1 2 {", 0, 2));
    ASSERT_TRUE(f);
    // A failed compilation must not leave part of a program behind that the next evaluation would
    // run as if it were complete.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GOCalcTestThrownId([&] { gofntest::Eval(*f, {}); }), GOFunctionType4::kInvalidFunction);
    // A good program compiles once and keeps its byte code.
    GSharedObject<GOFunction> good = MakeFrom(GOCalcTestBody("{ 2 mul }", 1, 1));
    ASSERT_TRUE(good);
    const GOFunctionType4& calc = static_cast<const GOFunctionType4&>(*good);
    // The program is compiled by the first evaluation, not by the constructor, so it is still
    // empty here.
    EXPECT_TRUE(calc.GetProgram().IsEmpty());
    EXPECT_EQ(gofntest::Eval(*good, {0.25}), std::vector<double>{0.5});
    const uint8_t* program = calc.GetProgram().Data();
    EXPECT_EQ(calc.GetProgram().Length(), 6);  // push integer 2 (5 bytes), mul
    EXPECT_EQ(gofntest::Eval(*good, {0.75}), std::vector<double>{1.5});
    // An unchanged address shows that the second evaluation ran the stored byte code and did not
    // replace it.
    EXPECT_EQ(calc.GetProgram().Data(), program);
}

TEST_F(GOFunctionType4Test, WithoutTheOperatorTableNothingCompiles) {
    // The table is static and shared by all calculator functions, so clearing it outlasts this
    // function. The calls below have to fill it again for whatever is compiled next.
    GOFunctionType4::ClearOperatorTable();
    GSharedObject<GOFunction> f = MakeFrom(GOCalcTestBody("{ 1 add }", 1, 1));
    ASSERT_TRUE(f);
    EXPECT_EQ(GOCalcTestThrownId([&] { gofntest::Eval(*f, {0.5}); }), GOFunctionType4::kInvalidFunction);
    // Filling it twice is harmless.
    GOFunctionType4::InitOperatorTable();
    GOFunctionType4::InitOperatorTable();
    // A new function is needed because the first one has already failed to compile, and such a
    // failure is kept.
    GSharedObject<GOFunction> g = MakeFrom(GOCalcTestBody("{ 1 add }", 1, 1));
    ASSERT_TRUE(g);
    EXPECT_EQ(gofntest::Eval(*g, {0.5}), std::vector<double>{1.5});
}

TEST_F(GOFunctionType4Test, TheOperandStackIsBounded) {
    // Copies that double the stack end in the calculator's error instead of
    // doubling memory.
    std::string doubling = "{ 1 1 copy";
    // The stack holds two values after the first copy, and each n copy turns n values into 2n.
    // Unchecked, the last step, 1048576 copy, would leave 2097152 entries.
    for (int n = 2; n <= 1 << 20; n *= 2) doubling += " " + std::to_string(n) + " copy";
    doubling += " }";
    EXPECT_EQ(CalcError(doubling, {}, 1), GOFunctionType4::kInvalidFunction);
    // The last copy would leave 2048 entries, as many as there are Range pairs, so a wrong output
    // count cannot be what makes this fail.
    EXPECT_EQ(CalcError("{ 1 1 copy 2 copy 4 copy 8 copy 16 copy 32 copy 64 copy 128 copy 256 copy 512 copy 1024 copy }",
                        {}, 2048),
              GOFunctionType4::kInvalidFunction);

    // Exactly kStackEntries entries above the inputs fit; one more does not.
    const int32_t room = GOFunctionType4::kStackEntries;
    std::string full = "{";
    for (int32_t i = 0; i < room; ++i) full += " 1";
    EXPECT_EQ(Calc(full + " }", {0.5, 0.5}, room + 2).size(), static_cast<size_t>(room + 2));
    EXPECT_EQ(CalcError(full + " 1 }", {0.5, 0.5}, room + 3), GOFunctionType4::kInvalidFunction);
    // Integers, dup and booleans are tried separately, so that each way of pushing a value is held
    // to the limit. The Range has a pair for the extra value too, which leaves the stack as the
    // only reason to fail.
    EXPECT_EQ(CalcError(full + " dup }", {}, room + 1), GOFunctionType4::kInvalidFunction);
    EXPECT_EQ(CalcError(full + " true }", {}, room + 1), GOFunctionType4::kInvalidFunction);
}

TEST_F(GOFunctionType4Test, ProcedureNestingIsBounded) {
    // For depth 2 this gives { true { true { 1 } if } if }. The outer braces of the program are
    // not counted in the depth.
    auto nested = [](int depth) {
        std::string program = "{";
        for (int i = 0; i < depth; ++i) program += " true {";
        program += " 1";
        for (int i = 0; i < depth; ++i) program += " } if";
        return program + " }";
    };
    // The deepest program allowed must also run correctly, not merely compile; one level more is
    // refused.
    EXPECT_EQ(Calc(nested(GOFunctionType4::kMaxNesting), {}, 1), std::vector<double>{1});
    EXPECT_EQ(CalcError(nested(GOFunctionType4::kMaxNesting + 1), {}, 1), GOFunctionType4::kInvalidFunction);
    // Deep opening braces alone end as early.
    EXPECT_EQ(CalcError("{" + std::string(100000, '{'), {}, 0), GOFunctionType4::kInvalidFunction);
}

TEST_F(GOFunctionType4Test, OversizedProgramsAreRefused) {
    // Each added step takes the sum on the stack and adds 1, so the stack never holds more than
    // two values. The length of the source is then the only limit the program breaks.
    std::string program = "{ 0";
    while (program.size() <= static_cast<size_t>(GOFunctionType4::kMaxSourceBytes)) program += " 1 add";
    EXPECT_EQ(CalcError(program + " }", {}, 1), GOFunctionType4::kInvalidFunction);
}

TEST_F(GOFunctionType4Test, ProgramsInACompressedStream) {
    // Flate data of "{ 2 mul 0.5 add }" written by Python's zlib.
    const std::string python = "/usr/bin/python3";
    if (!ovtest::HaveTool(python)) GTEST_SKIP() << "no Python";
    std::string hex;
    ASSERT_EQ(ovtest::RunToolCapture({python, "-c", "import zlib;print(zlib.compress(b'{ 2 mul 0.5 add }').hex())"}, hex),
              0);
    std::string bytes;
    // Two hex digits make one byte. The loop needs a full pair, so the newline that Python prints
    // after the digits is left out.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    GSharedObject<GOFunction> f = MakeFrom(
        gofntest::StreamBody("/FunctionType 4 /Filter /FlateDecode /Domain [0 1] /Range [0 10]", bytes));
    ASSERT_TRUE(f);
    // The stream has to be unpacked before compilation; 0.25 * 2 + 0.5 is 1.
    EXPECT_EQ(gofntest::Eval(*f, {0.25}), std::vector<double>{1.0});
}

// The results of Ghostscript used as a PostScript calculator. Programs whose
// answers the calculator defines differently (division by zero, integer
// overflow, shifts of 32 bits or more, real results of round and truncate
// taken as integers) are not in the table.
TEST_F(GOFunctionType4Test, AgreesWithGhostscript) {
    const std::string gs = ovtest::FindTool("gs");
    if (gs.empty()) GTEST_SKIP() << "no Ghostscript";
    struct Case {
        std::string program;
        std::vector<double> in;
    };
    // The cases carry no expected results, since those come from Ghostscript. Each program has to
    // leave its results on the stack, where the script collects them.
    const std::vector<Case> cases = {
        {"{ add }", {0.25, 0.5}},
        {"{ 2 copy lt { exch } if pop }", {3, 5}},
        {"{ 2 copy lt { exch } if pop }", {0.7, 0.2}},
        {"{ dup mul }", {0.3}},
        {"{ exch 1 index sub }", {0.1, 0.6}},
        {"{ 3 4 add 2 mul 5 sub }", {}},
        {"{ 7 2 idiv 7 -2 idiv -7 2 idiv -7 -2 idiv }", {}},
        {"{ 7 2 mod -7 2 mod 7 -2 mod }", {}},
        {"{ 2.5 round -2.5 round -2.7 round 3.5 round }", {}},
        {"{ 2.5 truncate -2.5 truncate 3.7 cvi -3.7 cvi 5 cvr }", {}},
        {"{ 2.3 ceiling -2.3 floor -2.3 ceiling 2 floor }", {}},
        {"{ 30 sin 60 cos 2 sqrt 100 log 2.718281828 ln }", {}},
        {"{ 2 10 exp 4 0.5 exp 2 -1 exp }", {}},
        {"{ 1 1 atan 0 1 atan 1 0 atan -1 0 atan 0 -1 atan -1 -1 atan }", {}},
        {"{ 12 10 and 12 10 or 12 10 xor 5 not }", {}},
        {"{ true false and true false or true true xor true not }", {}},
        {"{ 1 3 bitshift 256 -4 bitshift 5 0 bitshift }", {}},
        {"{ 1 2 3 3 1 roll }", {}},
        {"{ 1 2 3 3 -1 roll }", {}},
        {"{ 1 2 3 4 5 5 7 roll }", {}},
        {"{ 1 2 3 4 5 4 -6 roll }", {}},
        {"{ 1 2 3 1 index }", {}},
        {"{ 1 2 3 2 copy }", {}},
        {"{ 1 2 exch }", {}},
        {"{ 1 2 3 pop pop }", {}},
        {"{ dup dup }", {0.125}},
        {"{ 1 2 eq 2 2 eq 1 2.0 lt 2 1 ge 1.5 1.5 le 3 2 gt 1 2 ne true true eq 1 1.0 eq }", {}},
        {"{ 0.5 gt { 1 } { 0 } ifelse }", {0.7}},
        {"{ 0.5 gt { 1 } { 0 } ifelse }", {0.3}},
        {"{ dup 0.5 lt { dup 0.25 lt { pop 0 } { pop 1 } ifelse } { pop 2 } ifelse }", {0.1}},
        {"{ dup 0.5 lt { dup 0.25 lt { pop 0 } { pop 1 } ifelse } { pop 2 } ifelse }", {0.3}},
        {"{ dup 0.5 lt { dup 0.25 lt { pop 0 } { pop 1 } ifelse } { pop 2 } ifelse }", {0.9}},
        {"{ -3 abs -3.5 abs 3 neg 2.5 neg }", {}},
        {"{ 1 2 div 7 2 div -7 2 sub }", {}},
        {"{ 1 % comment\n 2 add }", {}},
        {"{ 1.5e1 2 add .5 .25 add }", {}},
        {"{ 3 4 mul 1.5 mul }", {}},
        {"{ 0.2 0.3 0.4 0.1 4 -1 roll true { 0.5 } if }", {}},
        // A tint transform of the usual shape: one tint into CMYK.
        {"{ dup 0.1 mul exch dup 0.9 mul exch dup 0 mul exch 0.2 mul }", {0.6}},
        // An RGB to gray conversion.
        {"{ 0.11 mul exch 0.59 mul add exch 0.3 mul add }", {0.2, 0.4, 0.8}},
    };

    // One Ghostscript run prints every case's stack, bottom first, each
    // followed by a separator line.
    std::string script;
    for (const Case& c : cases) {
        script += "[ ";
        for (double v : c.in) {
            std::ostringstream number;
            // Seventeen significant digits are enough for a double to be read back as the same
            // value.
            number.precision(17);
            number << v;
            std::string text = number.str();
            // A whole number such as 3 would print without a point and be read as an integer; the
            // added .0 keeps the input a real.
            if (text.find('.') == std::string::npos && text.find('e') == std::string::npos) text += ".0";
            script += text + " ";
        }
        // The opening bracket leaves a mark, exec runs the program's braces as a procedure, and
        // the closing bracket gathers everything above the mark into an array. The forall loop
        // prints it one value to a line, starting with the lowest.
        script += c.program + " exec ] { == } forall (@@) =\n";
    }
    script += "quit\n";
    const std::string scriptPath = fScratch.File("calculator.ps");
    // The stream is a temporary that is closed at the end of this statement, so the whole script
    // is on disk before Ghostscript starts.
    std::ofstream(scriptPath) << script;
    std::string output;
    // The -q option matters for the parsing below, as a start-up banner would be taken for
    // results.
    ASSERT_EQ(ovtest::RunToolCapture({gs, "-q", "-dNODISPLAY", "-dNOPAUSE", "-dBATCH", scriptPath}, output), 0) << output;

    // Starts with one empty list for the first case, and each separator opens another. After the
    // last case one unused list remains, hence the count of cases plus one.
    std::vector<std::vector<double>> expected(1);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "@@") {
            expected.emplace_back();
        } else if (line == "true" || line == "false") {
            // The calculator returns booleans as 1 and 0 among its numbers, so the printed words
            // are turned into the same.
            expected.back().push_back(line == "true" ? 1.0 : 0.0);
        } else {
            expected.back().push_back(std::stod(line));
        }
    }
    // Must hold before the loop, which uses the case's index to look up its expected values.
    ASSERT_EQ(expected.size(), cases.size() + 1) << output;
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].program);
        // The number of values Ghostscript left sets the number of Range pairs, so a program that
        // leaves fewer here fails as invalid.
        const std::vector<double> got = Calc(cases[k].program, cases[k].in, expected[k].size());
        ASSERT_EQ(got.size(), expected[k].size());
        for (size_t i = 0; i < got.size(); ++i) {
            // Ghostscript prints reals with fewer digits than a double has. The tolerance is 1e-5
            // up to a magnitude of 1 and grows with the value beyond that: for 1024 it is about
            // 0.01.
            EXPECT_NEAR(got[i], expected[k][i], 1e-5 * std::max(1.0, std::fabs(expected[k][i]))) << i;
        }
    }
}
