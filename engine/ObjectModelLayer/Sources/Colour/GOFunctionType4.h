#pragma once
// A PostScript calculator function (FunctionType 4): a stream holding a
// program in a small subset of PostScript. The program is compiled once, at
// the first evaluation, into a byte code of the engine's own and run on a
// typed operand stack for every evaluation.
//
// Every failure (a constructor given anything but a stream, a program that
// does not compile, an operator without the operands it needs, inputs that
// do not match the Domain, fewer outputs than the Range has) is a
// GOSimpleException kInvalidFunction. Where PostScript would stop with an
// error the calculator defines a result instead: division, idiv and mod by
// zero give 0, integer arithmetic wraps around at 32 bits, and conversions of
// reals beyond the integer range give its nearer end.
//
// The operand stack holds at most kStackEntries entries above the inputs,
// and procedures nest at most kMaxNesting deep: no program can make an
// evaluation take more memory than that, whatever it copies.
//
// The operator table is process-wide: InitOperatorTable fills it at engine
// start, ClearOperatorTable empties it at shut-down. Nothing compiles
// without it.
#include <cstdint>

#include "GBuffer.h"
#include "GOCalcValue.h"
#include "GOFunction.h"

class GOFunctionType4 : public GOFunction {
public:
    static constexpr int32_t kInvalidFunction = 1122000;
    static constexpr int32_t kStackEntries = 1024;
    static constexpr int32_t kMaxNesting = 100;
    // Longer programs are refused before they are read whole.
    static constexpr int32_t kMaxSourceBytes = 1 << 20;

    // Operator codes, in the order of the operator table; the tokenizer's
    // other results follow them.
    enum Token {
        kAnd, kOr, kXor, kNot, kIf, kIfElse, kEq, kGe, kGt, kLe, kLt, kNe,
        kPop, kDup, kCopy, kExch, kIndex, kRoll,
        kAbs, kAdd, kAtan, kBitShift, kCeiling, kCos, kCvi, kCvr, kDiv, kExp, kFloor,
        kIdiv, kLn, kLog, kMod, kMul, kNeg, kRound, kSin, kSqrt, kSub, kTruncate,
        kTrue, kFalse,
        kOperatorCount,
        kOpenBrace = 42,
        kCloseBrace = 43,
        kEndOfSource = 47,
        kRealToken = 48,
        kIntegerToken = 49,
        kOtherToken = 50,
    };
    // Byte-code operations besides the operator codes.
    enum Opcode { kJump = 45, kJumpIfFalse = 46, kPushReal = 48, kPushInteger = 49 };

    // GOSimpleException kInvalidFunction unless the object is a stream.
    explicit GOFunctionType4(const GAObject& object);
    ~GOFunctionType4() override;

    int32_t GetFunctionType() const override { return kCalculatorFunction; }
    // The inputs go onto the stack as reals, not clipped; the top entries
    // left on the stack, as many as the Range has pairs, become the
    // outputs, clipped to the Range.
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;

    static void InitOperatorTable();
    static void ClearOperatorTable();

    // The compiled byte code (empty until the first evaluation).
    const GBuffer& GetProgram() const { return fProgram; }

private:
    void Execute() const;
    void Compile() const;
    int32_t NextToken() const;
    int32_t ReadToken() const;
    int32_t ClassifyToken() const;
    void ParseProcedure(int32_t depth) const;
    void ParseConditional(int32_t depth) const;
    void Run() const;
    void AppendOpcode(int32_t opcode) const;
    void PatchOffset(int32_t at, int32_t offset) const;

    mutable GBuffer fProgram;
    mutable bool fCompiled;
    // Set when compilation failed: every later evaluation fails the same way
    // without reading the source again.
    mutable bool fFailed;
    // Only during compilation.
    mutable GBuffer fSource;
    mutable int32_t fSourcePosition;
    mutable int32_t fLookAhead;  // -1 when empty
    mutable GBuffer fTokenText;
    mutable double fRealToken;
    mutable int32_t fIntegerToken;
    // The operand stack: fStack[0] to fStack[fTop].
    mutable GTable<GOCalcValue> fStack;
    mutable int32_t fTop;
    mutable GTable<GOCalcValue> fRollScratch;
};
