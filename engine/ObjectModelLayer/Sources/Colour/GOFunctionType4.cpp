/*
 * Turns a stream of PostScript calculator source into byte code and runs that on a stack of typed
 * values. The first evaluation compiles: NextToken and ClassifyToken cut the source into tokens,
 * while ParseProcedure and ParseConditional write opcodes, inline operands and jumps. Evaluate
 * lays the inputs at the bottom of the stack, Run works on them and leaves the height in fTop, and
 * Evaluate reads the outputs from the top. InitOperatorTable must come before the first compile.
 * Stack and parser state live in the object, so evaluations of one object must not overlap.
 */
#include "GOFunctionType4.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "GDict.h"
#include "GException.h"
#include "GOSimpleException.h"

namespace {

// Operator names by code.
const char* const kGOCalcOperatorNames[GOFunctionType4::kOperatorCount] = {
    "and",  "or",   "xor",      "not",     "if",    "ifelse", "eq",      "ge",   "gt",   "le",   "lt",
    "ne",   "pop",  "dup",      "copy",    "exch",  "index",  "roll",    "abs",  "add",  "atan", "bitshift",
    "ceiling", "cos", "cvi",    "cvr",     "div",   "exp",    "floor",   "idiv", "ln",   "log",  "mod",
    "mul",  "neg",  "round",    "sin",     "sqrt",  "sub",    "truncate", "true", "false",
};

// One table for all functions, owned here; null before InitOperatorTable and after
// ClearOperatorTable.
GDict<GBuffer, int32_t>* gGOCalcOperatorTable = nullptr;

// The exception type matters: Compile takes a GOSimpleException thrown while parsing as a lasting
// failure. One thrown in Run sets no flag, so the same program can still succeed with other
// inputs.
[[noreturn]] void GOCalcFail() { throw GOSimpleException(GOFunctionType4::kInvalidFunction); }

bool GOCalcIsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Length of the longest start of `text` that reads as a decimal real with a
// period (sign, digits, period, digits, exponent), or 0.
int32_t GOCalcRealPrefix(const char* text, int32_t length) {
    int32_t i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    int32_t digits = 0;
    while (i < length && GOCalcIsDigit(static_cast<uint8_t>(text[i]))) ++i, ++digits;
    // Without a period the text is no real; ClassifyToken then tries it as an integer.
    if (i >= length || text[i] != '.') return 0;
    ++i;
    while (i < length && GOCalcIsDigit(static_cast<uint8_t>(text[i]))) ++i, ++digits;
    // A period needs a digit on at least one side: "5." and ".5" pass, "." and "-." do not.
    if (digits == 0) return 0;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        int32_t j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-')) ++j;
        const int32_t start = j;
        while (j < length && GOCalcIsDigit(static_cast<uint8_t>(text[j]))) ++j;
        // The exponent counts only if it has a digit, so "1.5e+" reads as "1.5" with length 3.
        if (j > start) i = j;
    }
    return i;
}

// Length of the longest start of `text` that reads as a decimal integer, or 0.
int32_t GOCalcIntegerPrefix(const char* text, int32_t length) {
    int32_t i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    const int32_t start = i;
    while (i < length && GOCalcIsDigit(static_cast<uint8_t>(text[i]))) ++i;
    // A sign alone is no number; "12abc" gives 2.
    return i > start ? i : 0;
}

// The value of a decimal number prefix; the conversion ignores the locale.
double GOCalcParseDouble(const char* text, int32_t length) {
    // from_chars takes no leading '+'.
    if (length > 0 && text[0] == '+') ++text, --length;
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(text, text + length, value);
    // from_chars reports overflow and underflow with the same error and leaves value unchanged, so
    // the exponent's sign tells them apart: "-1.0e400" becomes minus infinity, "1.0e-400" zero.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large gives an infinity of the number's sign, too small zero.
        const bool negative = length > 0 && text[0] == '-';
        const char* e = static_cast<const char*>(std::memchr(text, 'e', static_cast<size_t>(length)));
        if (!e) e = static_cast<const char*>(std::memchr(text, 'E', static_cast<size_t>(length)));
        const bool tiny = e && e + 1 < text + length && e[1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
        if (negative) value = -value;
    }
    return value;
}

// Keeps the low 32 bits, so integer results wrap: 2147483648 becomes -2147483648.
int32_t GOCalcWrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

}  // namespace

GOFunctionType4::GOFunctionType4(const GAObject& object)
    : GOFunction(object),
      fCompiled(false),
      fFailed(false),
      fSourcePosition(0),
      fLookAhead(-1),
      fRealToken(0.0),
      fIntegerToken(0),
      fTop(-1) {
    // Only a stream can hold program source, so any other object is refused before anything is set
    // up to run.
    if (!object.IsValid() || object.GetType() != kGAStream) GOCalcFail();
    fStack.SetCount(kStackEntries);
}

GOFunctionType4::~GOFunctionType4() {}

// Without the table an operator word such as "add" is classified as kOtherToken, the compile
// fails, and fFailed makes that failure last for the function.
void GOFunctionType4::InitOperatorTable() {
    if (gGOCalcOperatorTable) return;
    GDict<GBuffer, int32_t>* table = new GDict<GBuffer, int32_t>(2 * kOperatorCount);
    // The index in the name list becomes the opcode that Run switches on, so the order of the
    // names must match the operator codes.
    for (int32_t code = 0; code < kOperatorCount; ++code) table->Set(GBuffer(kGOCalcOperatorNames[code]), code);
    gGOCalcOperatorTable = table;
}

// Functions already compiled still run afterwards, since Run needs only fProgram. The null pointer
// lets InitOperatorTable build the table anew.
void GOFunctionType4::ClearOperatorTable() {
    delete gGOCalcOperatorTable;
    gGOCalcOperatorTable = nullptr;
}

// ---------------------------------------------------------------------------
// Tokens

int32_t GOFunctionType4::NextToken() const {
    // Gathers bytes until white space, a comment or a brace ends the word. Text still pending when
    // the source ends is dropped, which loses nothing: whenever the parser asks for a token, a
    // brace or an operator is still due, so the end of the source fails the compile anyway.
    fTokenText.Clear();
    for (;;) {
        int32_t c;
        // Holds one byte that was read too far: a brace that ended a word, or the byte after a
        // comment.
        if (fLookAhead >= 0) {
            c = fLookAhead;
            fLookAhead = -1;
        } else if (fSourcePosition < fSource.Length()) {
            c = fSource[fSourcePosition++];
        } else {
            return kEndOfSource;
        }
        switch (c) {
            case '\t':
            case '\n':
            case '\r':
            case ' ':
                if (!fTokenText.IsEmpty()) return ClassifyToken();
                break;
            // A comment separates words like white space: in "add%x", a line end and "2", the
            // tokens are "add" and 2. The byte after the line ends goes to the look-ahead, because
            // the pending word has to be returned first.
            case '%': {
                while (fSourcePosition < fSource.Length() && fSource[fSourcePosition] != '\n' &&
                       fSource[fSourcePosition] != '\r') {
                    ++fSourcePosition;
                }
                while (fSourcePosition < fSource.Length() &&
                       (fSource[fSourcePosition] == '\n' || fSource[fSourcePosition] == '\r')) {
                    ++fSourcePosition;
                }
                if (fSourcePosition >= fSource.Length()) return kEndOfSource;
                fLookAhead = fSource[fSourcePosition++];
                if (!fTokenText.IsEmpty()) return ClassifyToken();
                break;
            }
            case '{':
            case '}':
                // A brace needs no space around it. "{dup}" gives kOpenBrace, then "dup" with the
                // "}" kept in the look-ahead, then kCloseBrace.
                if (fTokenText.IsEmpty()) return c == '{' ? kOpenBrace : kCloseBrace;
                fLookAhead = c;
                return ClassifyToken();
            default:
                fTokenText.AppendByte(static_cast<uint8_t>(c));
                break;
        }
    }
}

// Operator names come first, then reals, then integers. Both callers' paths in NextToken pass
// non-empty text only. A number is read from the start of the word and the rest is ignored, so
// "12abc" is the integer 12.
int32_t GOFunctionType4::ClassifyToken() const {
    int32_t code = 0;
    if (gGOCalcOperatorTable && gGOCalcOperatorTable->Get(fTokenText, code)) return code;
    const char* text = reinterpret_cast<const char*>(fTokenText.Data());
    const int32_t length = fTokenText.Length();
    // A period alone does not make a real: "5x.2" has no real prefix and falls through to the
    // integer 5.
    if (std::memchr(text, '.', static_cast<size_t>(length))) {
        const int32_t n = GOCalcRealPrefix(text, length);
        if (n > 0) {
            fRealToken = GOCalcParseDouble(text, n);
            return kRealToken;
        }
    }
    const int32_t n = GOCalcIntegerPrefix(text, length);
    if (n == 0) return kOtherToken;
    const double value = GOCalcParseDouble(text, n);
    // Both limits are exact as doubles, so the cast below cannot overflow. 2147483647 stays an
    // integer, 2147483648 becomes a real.
    if (value < -2147483648.0 || value > 2147483647.0) {
        // An integer beyond 32 bits is taken as the real it denotes.
        fRealToken = value;
        return kRealToken;
    }
    fIntegerToken = static_cast<int32_t>(value);
    return kIntegerToken;
}

// ---------------------------------------------------------------------------
// Compilation

void GOFunctionType4::AppendOpcode(int32_t opcode) const { fProgram.AppendByte(static_cast<uint8_t>(opcode)); }

// Takes a position rather than a pointer, as the program keeps growing between writing the
// placeholder and filling it in. The offset can lie at an odd address, hence memcpy.
void GOFunctionType4::PatchOffset(int32_t at, int32_t offset) const {
    std::memcpy(fProgram.Data() + at, &offset, sizeof offset);
}

void GOFunctionType4::Compile() const {
    // A program that was once refused is not parsed again; each later evaluation fails here at
    // once.
    if (fFailed) GOCalcFail();
    fProgram.Clear();
    // Parser state is reset because an earlier attempt may have stopped midway on a read or memory
    // failure.
    fSourcePosition = 0;
    fLookAhead = -1;
    try {
        if (!ReadDecodedData(GetObject(), kMaxSourceBytes, fSource)) GOCalcFail();
        if (NextToken() != kOpenBrace) GOCalcFail();  // the program must start with "{"
        // Parsing ends at the brace that closes the program; whatever follows it is never looked
        // at.
        ParseProcedure(0);
    } catch (const GOSimpleException&) {
        // The program itself is bad, or ReadDecodedData returned false. Neither is tried again, so
        // the buffers are dropped and fFailed is set.
        fSource = GBuffer();
        fProgram = GBuffer();
        fFailed = true;
        throw;
    } catch (const GMemoryException&) {
        // Running out of memory says nothing about the program, so fFailed stays false and a later
        // evaluation compiles again.
        throw;
    } catch (const GException&) {
        // The stream's data could not be read: the same failure, but a later
        // evaluation may try again.
        fSource = GBuffer();
        fProgram = GBuffer();
        // An exception thrown inside a handler is not caught by the other handlers of the same
        // try, so this one does not reach the code that sets fFailed.
        GOCalcFail();
    }
    fSource = GBuffer();
    fTokenText = GBuffer();
    // Set last, so that Execute runs a program only once it has been parsed to its closing brace.
    fCompiled = true;
}

// Compiles up to and including the matching "}"; the caller has already taken the "{". Inner
// braces are legal only as the blocks of a conditional, so each one goes to ParseConditional,
// which calls back here one level deeper.
void GOFunctionType4::ParseProcedure(int32_t depth) const {
    for (;;) {
        const int32_t token = NextToken();
        if (token == kCloseBrace) return;
        if (token == kOpenBrace) {
            ParseConditional(depth + 1);
        } else if (token == kRealToken) {
            AppendOpcode(kPushReal);
            // Operands follow their opcode as raw bytes in native layout; Run copies them out with
            // the same sizes, 8 for a real and 4 for an integer.
            fProgram.Append(&fRealToken, static_cast<int32_t>(sizeof fRealToken));
        } else if (token == kIntegerToken) {
            AppendOpcode(kPushInteger);
            fProgram.Append(&fIntegerToken, static_cast<int32_t>(sizeof fIntegerToken));
        } else if (token >= 0 && token < kOperatorCount && token != kIf && token != kIfElse) {
            // An operator's token code is its opcode. "if" and "ifelse" never become opcodes;
            // ParseConditional turns them into jumps.
            AppendOpcode(token);
        } else {
            // The end of the source inside a procedure, a stray "if" or
            // "ifelse", or an unknown word.
            GOCalcFail();
        }
    }
}

// Whether this is "if" or "ifelse" shows only after the blocks, so the conditional jump is written
// first with an empty target and patched later. At run time the condition is already on the stack.
// Example from position 0, "{1} {2} ifelse": jump-if-false at 0, push 1 at 5, jump at 10, push 2
// at 15, end at 20; the first target is 15, the second 20.
void GOFunctionType4::ParseConditional(int32_t depth) const {
    // Bounds the recursion between this method and ParseProcedure.
    if (depth > kMaxNesting) GOCalcFail();
    const int32_t zero = 0;
    AppendOpcode(kJumpIfFalse);
    const int32_t first = fProgram.Length();
    fProgram.Append(&zero, static_cast<int32_t>(sizeof zero));
    ParseProcedure(depth);
    const int32_t token = NextToken();
    if (token == kOpenBrace) {
        // The 5 is the jump about to be written, one opcode byte and a four-byte target. A false
        // condition must land behind it, at the second block.
        PatchOffset(first, fProgram.Length() + 5);
        AppendOpcode(kJump);
        const int32_t second = fProgram.Length();
        fProgram.Append(&zero, static_cast<int32_t>(sizeof zero));
        ParseProcedure(depth);
        PatchOffset(second, fProgram.Length());
        if (NextToken() != kIfElse) GOCalcFail();
    } else {
        // With a single block, a false condition skips to whatever follows it.
        PatchOffset(first, fProgram.Length());
        if (token != kIf) GOCalcFail();
    }
}

// ---------------------------------------------------------------------------
// Execution

void GOFunctionType4::Execute() const {
    // After a failed compile fCompiled is still false, so the next run enters Compile again, which
    // either fails at once or reads the stream anew.
    if (!fCompiled) Compile();
    Run();
}

void GOFunctionType4::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    const int32_t inputs = in.Count();
    // Each input needs one Domain pair. The product is taken in 64 bits so that it cannot
    // overflow.
    if (static_cast<int64_t>(inputs) * 2 != GetDomainLength()) GOCalcFail();
    const GTable<double>& range = GetRange();
    // Gives the program kStackEntries of room above its inputs, however many there are. The stack
    // never shrinks here, so later calls reuse it.
    if (fStack.Count() <= inputs || fStack.Count() - inputs < kStackEntries) {
        fStack.SetCount(inputs + kStackEntries);
    }
    for (int32_t i = 0; i < inputs; ++i) fStack[i] = GOCalcValue::Real(in[i]);
    // Set anew for each evaluation, so nothing left by a failed run carries over. With no inputs
    // it is -1, the empty stack.
    fTop = inputs - 1;
    Execute();
    const int32_t depth = fTop + 1;
    const int32_t outputs = static_cast<int32_t>(range.Count() / 2);
    // A program that leaves more than its outputs (a value it forgot to
    // pop below them) gives the top ones, as other readers take them; one
    // that leaves fewer has no answer, nor has one without a Range that
    // leaves any.
    if (range.Count() % 2 != 0 || depth < outputs || (outputs == 0 && depth != 0)) GOCalcFail();
    // With five entries left and three outputs, first is 2, and entries 2, 3 and 4 become the
    // outputs in that order.
    const int32_t first = depth - outputs;
    // `in` and `out` may be one table: the inputs are on the stack by now.
    out.SetCount(outputs);
    for (int32_t j = 0; j < outputs; ++j)
        out[j] = Clip(fStack[first + j].AsReal(), range[2 * j], range[2 * j + 1]);
}

void GOFunctionType4::Run() const {
    // The code and stack pointers are held for the whole loop, so no operator may resize fProgram
    // or fStack. The scratch table of "roll" is separate and may grow.
    const uint8_t* code = fProgram.Data();
    const int32_t length = fProgram.Length();
    GOCalcValue* s = fStack.Data();
    // The highest index a push may reach.
    const int32_t last = fStack.Count() - 1;
    int32_t top = fTop;
    int32_t pc = 0;

// top is an index, so top + 1 entries are present. Both macros end in a bare if and must stand as
// statements of their own, before the operator reads or writes the stack.
#define GO_CALC_NEED(n) \
    if (top + 1 < (n)) GOCalcFail()
#define GO_CALC_ROOM(n) \
    if (top + (n) > last) GOCalcFail()

    // Reaching the end of the code ends the program; a jump may aim exactly there, as with an "if"
    // that closes the program.
    while (pc < length) {
        const int32_t op = code[pc++];
        switch (op) {
            case kAnd:
            case kOr:
            case kXor: {
                GO_CALC_NEED(2);
                // x refers to the slot that also takes the result, so a binary operator finishes
                // by dropping the top entry.
                GOCalcValue& x = s[top - 1];
                const GOCalcValue& y = s[top];
                // Two booleans combine logically, two integers bit by bit (12 10 and gives 8); a
                // mixture or a real fails.
                if (x.IsBoolean() && y.IsBoolean()) {
                    const bool a = x.GetBoolean();
                    const bool b = y.GetBoolean();
                    x = GOCalcValue::Boolean(op == kAnd ? (a && b) : op == kOr ? (a || b) : (a != b));
                } else if (x.IsInteger() && y.IsInteger()) {
                    const uint32_t a = static_cast<uint32_t>(x.AsInteger());
                    const uint32_t b = static_cast<uint32_t>(y.AsInteger());
                    x = GOCalcValue::Integer(GOCalcWrap(op == kAnd ? (a & b) : op == kOr ? (a | b) : (a ^ b)));
                } else {
                    GOCalcFail();
                }
                --top;
                break;
            }
            case kNot: {
                GO_CALC_NEED(1);
                GOCalcValue& x = s[top];
                if (x.IsBoolean()) {
                    x = GOCalcValue::Boolean(!x.GetBoolean());
                } else if (x.IsInteger()) {
                    // Flips all bits: 52 becomes -53.
                    x = GOCalcValue::Integer(~x.AsInteger());
                } else {
                    GOCalcFail();
                }
                break;
            }
            case kEq:
            case kGe:
            case kGt:
            case kLe:
            case kLt:
            case kNe: {
                GO_CALC_NEED(2);
                GOCalcValue& x = s[top - 1];
                const GOCalcValue& y = s[top];
                int32_t order;  // -1, 0, 1; 2 when unordered (NaN)
                // One real operand is enough to compare both as reals; otherwise both are compared
                // as integers.
                if (x.IsReal() || y.IsReal()) {
                    const double a = x.AsReal();
                    const double b = y.AsReal();
                    // With a NaN all three comparisons are false and order is 2, which makes "ne"
                    // true and the other five false.
                    order = a < b ? -1 : a > b ? 1 : a == b ? 0 : 2;
                } else {
                    const int32_t a = x.AsInteger();
                    const int32_t b = y.AsInteger();
                    order = a < b ? -1 : a > b ? 1 : 0;
                }
                bool result = false;
                switch (op) {
                    case kEq: result = order == 0; break;
                    case kNe: result = order != 0; break;
                    case kGe: result = order == 0 || order == 1; break;
                    case kGt: result = order == 1; break;
                    case kLe: result = order == 0 || order == -1; break;
                    default: result = order == -1; break;
                }
                x = GOCalcValue::Boolean(result);
                --top;
                break;
            }
            case kPop:
                GO_CALC_NEED(1);
                --top;
                break;
            case kDup:
                GO_CALC_NEED(1);
                GO_CALC_ROOM(1);
                s[top + 1] = s[top];
                ++top;
                break;
            case kCopy: {
                GO_CALC_NEED(2);
                const int32_t n = s[top].AsInteger();
                --top;
                // The count has been popped, so it is checked against the entries that remain. For
                // a b 2 copy, top is 1 and entries 0 and 1 are repeated at 2 and 3.
                if (n < 0 || n > top + 1) GOCalcFail();
                GO_CALC_ROOM(n);
                for (int32_t k = 0; k < n; ++k) s[top + 1 + k] = s[top + 1 - n + k];
                top += n;
                break;
            }
            case kExch: {
                GO_CALC_NEED(2);
                const GOCalcValue t = s[top];
                s[top] = s[top - 1];
                s[top - 1] = t;
                break;
            }
            case kIndex: {
                GO_CALC_NEED(1);
                const int32_t n = s[top].AsInteger();
                // The operand sits at index top, so top entries lie below it and n may be at most
                // top - 1. For a b c 1 index, top is 3 and s[1], b, replaces the 1.
                if (n < 0 || n >= top) GOCalcFail();
                s[top] = s[top - 1 - n];
                break;
            }
            case kRoll: {
                GO_CALC_NEED(2);
                const int64_t j = s[top].AsInteger();
                const int32_t n = s[top - 1].AsInteger();
                top -= 2;
                if (n < 0 || n > top + 1) GOCalcFail();
                // Leaves before the modulo below, which zero would make undefined.
                if (n == 0) break;
                // Brings any j, negative ones included, into 0 to n - 1. For a b c 3 -1 roll, the
                // shift is (-1 + 3) % 3 = 2: a moves to place 2, b to 0, c to 1, giving b c a.
                const int32_t shift = static_cast<int32_t>(((j % n) + n) % n);
                if (shift == 0) break;
                // The group is rotated through a scratch table, since writing in place would
                // overwrite entries not yet moved. The extra 50 entries spare a resize when a
                // slightly larger group follows.
                if (fRollScratch.Count() <= n) fRollScratch.SetCount(n + 50);
                GOCalcValue* group = s + (top + 1 - n);
                for (int32_t k = 0; k < n; ++k) fRollScratch[(k + shift) % n] = group[k];
                for (int32_t k = 0; k < n; ++k) group[k] = fRollScratch[k];
                break;
            }
            case kAbs:
            case kNeg: {
                GO_CALC_NEED(1);
                GOCalcValue& x = s[top];
                if (x.IsInteger()) {
                    const int32_t v = x.AsInteger();
                    const bool negate = op == kNeg || v < 0;
                    // Negated in 64 bits, because -(-2147483648) does not fit in 32; the result
                    // wraps back to -2147483648 and stays an integer.
                    x = GOCalcValue::Integer(negate ? GOCalcWrap(-static_cast<int64_t>(v)) : v);
                } else {
                    const double v = x.AsReal();
                    x = GOCalcValue::Real(op == kNeg ? -v : std::fabs(v));
                }
                break;
            }
            case kAdd:
            case kSub:
            case kMul: {
                GO_CALC_NEED(2);
                GOCalcValue& x = s[top - 1];
                const GOCalcValue& y = s[top];
                // Integers stay integers, computed exactly in 64 bits and then wrapped: 2147483647
                // 1 add gives -2147483648. In any other case the result is a real.
                if (x.IsInteger() && y.IsInteger()) {
                    const int64_t a = x.AsInteger();
                    const int64_t b = y.AsInteger();
                    x = GOCalcValue::Integer(GOCalcWrap(op == kAdd ? a + b : op == kSub ? a - b : a * b));
                } else {
                    const double a = x.AsReal();
                    const double b = y.AsReal();
                    x = GOCalcValue::Real(op == kAdd ? a + b : op == kSub ? a - b : a * b);
                }
                --top;
                break;
            }
            case kAtan: {
                GO_CALC_NEED(2);
                const double num = s[top - 1].AsReal();
                const double den = s[top].AsReal();
                double angle = 0.0;
                // Zero over zero gives 0. Otherwise the angle is in degrees and moved into 0 to
                // 360: 1 0 atan gives 90, and -1 0 atan turns from -90 into 270.
                if (num != 0.0 || den != 0.0) {
                    angle = std::atan2(num, den) * 180.0 / M_PI;
                    if (angle < 0.0) angle += 360.0;
                }
                s[top - 1] = GOCalcValue::Real(angle);
                --top;
                break;
            }
            case kBitShift: {
                GO_CALC_NEED(2);
                const uint32_t x = static_cast<uint32_t>(s[top - 1].AsInteger());
                const int64_t y = s[top].AsInteger();
                int32_t result;
                // A positive count shifts left, a negative one right: 7 3 gives 56. The count is
                // taken modulo 32, because C++ leaves shifts by the full width undefined, and y is
                // 64 bits wide so that -y cannot overflow.
                if (y >= 0) {
                    result = GOCalcWrap(static_cast<uint32_t>(x << (y % 32)));
                } else {
                    result = static_cast<int32_t>(x) >> ((-y) % 32);
                }
                s[top - 1] = GOCalcValue::Integer(result);
                --top;
                break;
            }
            case kCeiling:
            case kFloor:
            case kCos:
            case kSin:
            case kCvr:
            case kLn:
            case kLog:
            case kSqrt: {
                GO_CALC_NEED(1);
                const double v = s[top].AsReal();
                double r;
                // Angles are in degrees. Arguments outside a function's domain do not stop the
                // program: ln of 0 gives minus infinity and sqrt of -1 gives NaN, which stay on
                // the stack as reals.
                switch (op) {
                    case kCeiling: r = std::ceil(v); break;
                    case kFloor: r = std::floor(v); break;
                    case kCos: r = std::cos(v * M_PI / 180.0); break;
                    case kSin: r = std::sin(v * M_PI / 180.0); break;
                    case kLn: r = std::log(v); break;
                    case kLog: r = std::log10(v); break;
                    case kSqrt: r = std::sqrt(v); break;
                    default: r = v; break;
                }
                s[top] = GOCalcValue::Real(r);
                break;
            }
            case kCvi:
                GO_CALC_NEED(1);
                s[top] = GOCalcValue::Integer(s[top].AsInteger());
                break;
            case kRound:
            case kTruncate: {
                GO_CALC_NEED(1);
                GOCalcValue& x = s[top];
                // Integers pass through unchanged; a real becomes an integer.
                if (x.IsReal()) {
                    const double v = x.AsReal();
                    double r = std::trunc(v);
                    if (op == kRound) {
                        // Halves go up: 2.5 gives 3, and -2.5 gives -3 + 1 = -2. Comparing the
                        // fraction avoids floor(v + 0.5), whose sum can itself round up for a v
                        // just below 0.5.
                        r = std::floor(v);
                        if (v - r >= 0.5) r += 1.0;
                    }
                    x = GOCalcValue::Integer(GOCalcValue::Truncate(r));
                }
                break;
            }
            case kDiv: {
                GO_CALC_NEED(2);
                const double a = s[top - 1].AsReal();
                const double b = s[top].AsReal();
                // The quotient is a real even for two integers, 7 2 div giving 3.5; a zero divisor
                // gives 0 instead of infinity or NaN.
                s[top - 1] = GOCalcValue::Real(b == 0.0 ? 0.0 : a / b);
                --top;
                break;
            }
            case kExp: {
                GO_CALC_NEED(2);
                // The base lies below the exponent: 9 0.5 exp gives 3.
                s[top - 1] = GOCalcValue::Real(std::pow(s[top - 1].AsReal(), s[top].AsReal()));
                --top;
                break;
            }
            case kIdiv:
            case kMod: {
                GO_CALC_NEED(2);
                const int64_t a = s[top - 1].AsInteger();
                const int64_t b = s[top].AsInteger();
                int64_t r = 0;
                // C++ division cuts toward zero and the remainder takes the dividend's sign: -7 2
                // gives -3 for idiv and -1 for mod. A zero divisor gives 0. In 64 bits -2147483648
                // / -1 is defined, and the wrap below brings it back to 32.
                if (b != 0) r = op == kIdiv ? a / b : a % b;
                s[top - 1] = GOCalcValue::Integer(GOCalcWrap(r));
                --top;
                break;
            }
            case kTrue:
            case kFalse:
                GO_CALC_ROOM(1);
                s[++top] = GOCalcValue::Boolean(op == kTrue);
                break;
            case kPushReal: {
                if (length - pc < 8) GOCalcFail();
                GO_CALC_ROOM(1);
                double v;
                // Operands lie at arbitrary byte positions, so they are copied rather than read
                // through a double pointer.
                std::memcpy(&v, code + pc, sizeof v);
                pc += 8;
                s[++top] = GOCalcValue::Real(v);
                break;
            }
            case kPushInteger: {
                if (length - pc < 4) GOCalcFail();
                GO_CALC_ROOM(1);
                int32_t v;
                std::memcpy(&v, code + pc, sizeof v);
                pc += 4;
                s[++top] = GOCalcValue::Integer(v);
                break;
            }
            case kJump:
            case kJumpIfFalse: {
                if (length - pc < 4) GOCalcFail();
                int32_t target;
                std::memcpy(&target, code + pc, sizeof target);
                pc += 4;
                // Targets may only lead forward, so pc grows with each step and the loop is bound
                // to end. A target equal to pc is valid: it comes from an empty block.
                if (target < pc || target > length) GOCalcFail();
                if (op == kJump) {
                    pc = target;
                    break;
                }
                GO_CALC_NEED(1);
                // Only a boolean decides: PostScript refuses any other
                // condition, and so does the calculator.
                if (!s[top].IsBoolean()) GOCalcFail();
                const bool condition = s[top].GetBoolean();
                --top;
                // A true condition runs on into the first block.
                if (!condition) pc = target;
                break;
            }
            default:
                // Any code without a case above ends here, including kIf and kIfElse, which
                // ParseProcedure never emits.
                GOCalcFail();
        }
    }
#undef GO_CALC_NEED
#undef GO_CALC_ROOM
    // Written back only when the program ends normally; Evaluate derives the number of results
    // from it.
    fTop = top;
}
