/*
 * Turns doubles into text and text into numbers, either as one plain number or as an arithmetic
 * expression. The calculator is a recursive-descent parser that evaluates while it reads:
 * Expression calls Term, Term calls Factor, and each recognised number or operator acts at once on
 * a shared value stack. A rules type supplies the number syntax and the arithmetic, so doubles and
 * 32-bit integers share one grammar. A failure at any level ends the whole parse, and the caller's
 * value is written only on success.
 */
#include "KvelUIExpressions.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include <locale.h>

#include "MetricParser.h"
#include "Uni16Conversions.h"

namespace KvelUI {

namespace {

using KvelSys::Core::uni16string;

// Written out by hand because isspace follows the program's locale and is undefined for negative
// char values. The range from tab to carriage return covers codes 9 to 13.
bool IsCalculatorBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsCalculatorDigit(char c) { return c >= '0' && c <= '9'; }

// The C locale for strtod, whatever the program's locale is.
locale_t CalculatorClassicLocale() {
    // Created once on first use and kept for the life of the program, so no call has to free it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// The number kinds of the two calculators: how a number token reads and how
// the operators combine (false rejects the text).
struct DoubleRules {
    using Value = double;
    // Scans the token itself before strtod sees it, which keeps out forms strtod would take, such
    // as "inf", "nan" or hexadecimal. "5." and ".5" pass, while "." and "2e" fail. The position
    // and the number change only on success.
    static bool ReadNumber(const std::string& text, size_t& at, double& number) {
        size_t p = at;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
        const size_t digits = p;
        while (p < text.size() && IsCalculatorDigit(text[p])) ++p;
        bool any = p > digits;
        if (p < text.size() && text[p] == '.') {
            ++p;
            const size_t fraction = p;
            while (p < text.size() && IsCalculatorDigit(text[p])) ++p;
            any = any || p > fraction;
        }
        if (!any) return false;
        if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
            ++p;
            if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
            const size_t exponent = p;
            while (p < text.size() && IsCalculatorDigit(text[p])) ++p;
            if (p == exponent) return false;
        }
        const std::string token = text.substr(at, p - at);
        const double read = strtod_l(token.c_str(), nullptr, CalculatorClassicLocale());
        // A literal too large for a double, such as 1e999, is rejected here, although an infinity
        // produced by an operator is allowed.
        if (std::isinf(read)) return false;
        number = read;
        at = p;
        return true;
    }
    static bool Apply(char op, double left, double right, double& result) {
        switch (op) {
            case '+': result = left + right; break;
            case '-': result = left - right; break;
            case '*': result = left * right; break;
            default: result = left / right; break;
        }
        return true;
    }
    static bool Negate(double value, double& result) {
        result = -value;
        return true;
    }
};

struct IntRules {
    using Value = int32_t;
    static bool Fits(int64_t value) {
        return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    }
    // The sign is read together with the digits so that -2147483648 is accepted: its magnitude,
    // 2^31, fits only once it is negated.
    static bool ReadNumber(const std::string& text, size_t& at, int32_t& number) {
        size_t p = at;
        bool negative = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
        const size_t digits = p;
        int64_t magnitude = 0;
        for (; p < text.size() && IsCalculatorDigit(text[p]); ++p) {
            magnitude = magnitude * 10 + (text[p] - '0');
            // Testing after each digit keeps the magnitude at no more than 2^31 before the next
            // multiplication by ten, so a long run of digits cannot overflow 64 bits.
            if (magnitude > int64_t(1) << 31) return false;
        }
        if (p == digits) return false;
        const int64_t value = negative ? -magnitude : magnitude;
        if (!Fits(value)) return false;
        number = static_cast<int32_t>(value);
        at = p;
        return true;
    }
    static bool Apply(char op, int32_t left, int32_t right, int32_t& result) {
        // Working in 64 bits lets the range test see the true result. The lowest int divided by -1
        // gives 2^31 here, which Fits rejects, where a 32-bit division would overflow.
        int64_t wide;
        switch (op) {
            case '+': wide = int64_t(left) + right; break;
            case '-': wide = int64_t(left) - right; break;
            case '*': wide = int64_t(left) * right; break;
            default:
                if (right == 0) return false;
                wide = int64_t(left) / right;
                break;
        }
        if (!Fits(wide)) return false;
        result = static_cast<int32_t>(wide);
        return true;
    }
    static bool Negate(int32_t value, int32_t& result) {
        // The lowest value has no positive counterpart in 32 bits.
        if (value == std::numeric_limits<int32_t>::min()) return false;
        result = -value;
        return true;
    }
};

// The semantic actions work on the evaluation stack: numbers push their
// value, operators pop their operands and push the result.
template <typename Rules>
struct PushNumber {
    std::deque<typename Rules::Value>& stack;
    void operator()(typename Rules::Value value) const { stack.push_back(value); }
};

template <typename Rules>
struct DoOperation {
    std::deque<typename Rules::Value>& stack;
    bool operator()(char op) const {
        if (stack.size() < 2) return false;
        // The right operand was pushed last, so it comes off first; for "7-2" that is 2, and
        // swapping the two would give -5.
        const typename Rules::Value right = stack.back();
        stack.pop_back();
        const typename Rules::Value left = stack.back();
        stack.pop_back();
        typename Rules::Value result;
        if (!Rules::Apply(op, left, right, result)) return false;
        stack.push_back(result);
        return true;
    }
};

template <typename Rules>
struct DoNegation {
    std::deque<typename Rules::Value>& stack;
    bool operator()() const {
        if (stack.empty()) return false;
        typename Rules::Value result;
        if (!Rules::Negate(stack.back(), result)) return false;
        stack.back() = result;
        return true;
    }
};

// Each matched factor leaves exactly one more value on the stack, and each operator turns two into
// one, so a successful Parse ends with a single value. The text and the stack are held by
// reference and must outlive the calculator.
template <typename Rules>
class Calculator {
public:
    Calculator(const std::string& text, std::deque<typename Rules::Value>& stack)
        : fText(text), fPush{stack}, fOperation{stack}, fNegation{stack} {}

    // True when the whole text is one expression.
    bool Parse() { return Expression() && fAt == fText.size(); }

private:
    void SkipBlanks() {
        while (fAt < fText.size() && IsCalculatorBlank(fText[fAt])) ++fAt;
    }
    // The operator that stands next, after white space; 0 when none of them.
    char PeekOperator(char a, char b) {
        // Looks ahead with a separate index: a match moves fAt past the operator, but a miss
        // leaves fAt in front of the blanks. That is why "1+2 " fails the end test in Parse.
        size_t p = fAt;
        while (p < fText.size() && IsCalculatorBlank(fText[p])) ++p;
        if (p < fText.size() && (fText[p] == a || fText[p] == b)) {
            fAt = p + 1;
            return fText[p];
        }
        return 0;
    }
    bool Expression() {
        if (!Term()) return false;
        // The loop applies each operator as soon as its right side is read, which groups from the
        // left: 10-4-3 becomes 6, then 3. Products are finished inside Term, so 2+3*4 pushes 12
        // before adding and gives 14.
        while (const char op = PeekOperator('+', '-'))
            if (!Term() || !fOperation(op)) return false;
        return true;
    }
    bool Term() {
        if (!Factor()) return false;
        while (const char op = PeekOperator('*', '/'))
            if (!Factor() || !fOperation(op)) return false;
        return true;
    }
    bool Factor() {
        // The text was checked against the nesting limit; this keeps the
        // recursion bounded whatever that check lets through.
        if (++fDepth > 4 * KvelSys::kMaxExpressionNesting) return false;
        const bool matched = FactorBody();
        --fDepth;
        return matched;
    }
    bool FactorBody() {
        SkipBlanks();
        typename Rules::Value number;
        // A sign directly before digits is taken here as part of the number. The sign branches
        // below serve cases such as "-(2)" or "- 5", where no digit follows the sign.
        if (Rules::ReadNumber(fText, fAt, number)) {
            fPush(number);
            return true;
        }
        if (fAt >= fText.size()) return false;
        const char c = fText[fAt];
        if (c == '(') {
            ++fAt;
            if (!Expression()) return false;
            SkipBlanks();
            if (fAt >= fText.size() || fText[fAt] != ')') return false;
            ++fAt;
            return true;
        }
        if (c == '-') {
            ++fAt;
            return Factor() && fNegation();
        }
        if (c == '+') {
            ++fAt;
            return Factor();
        }
        return false;
    }

    const std::string& fText;
    size_t fAt = 0;
    int fDepth = 0;
    PushNumber<Rules> fPush;
    DoOperation<Rules> fOperation;
    DoNegation<Rules> fNegation;
};

template <typename Rules>
bool EvaluateWithRules(const uni16string& text, typename Rules::Value& value) {
    // A character the code page lacks becomes '?', which no number or
    // operator is.
    const std::string bytes = Uni16ToAnsi(text);
    if (KvelSys::ExpressionNestsTooDeep(bytes)) return false;
    std::deque<typename Rules::Value> stack;
    Calculator<Rules> calculator(bytes, stack);
    if (!calculator.Parse() || stack.empty()) return false;
    value = stack.back();
    return true;
}

// Texts of any length a caller asks for stay within what a double can show.
constexpr int32_t kMaxFixedPrecision = 1100;

}  // namespace

uni16string FormatFixedDouble(double value, int32_t precision, int32_t flags) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.setf(std::ios::fixed, std::ios::floatfield);
    // A negative precision counts as 0. The upper limit of 1100 leaves room for the 1074 decimals
    // of the smallest double.
    stream.precision(std::max<int32_t>(0, std::min(precision, kMaxFixedPrecision)));
    if (flags & 1) {
        stream.setf(std::ios::showpos);
        // A negative zero is no negative value: it shows as "+0".
        if (value == 0) value = 0.0;
    }
    stream << value;
    const std::string text = stream.str();
    return uni16string(text.begin(), text.end());
}

bool ReadWholeDouble(const uni16string& text, double& value) {
    std::string bytes;
    for (const char16_t unit : text) {
        // Narrowing would fold other characters onto ASCII ones; U+0131, for instance, would turn
        // into the digit '1' (0x31).
        if (unit == 0 || unit > 0x7F) return false;
        bytes += static_cast<char>(unit);
    }
    std::istringstream stream(bytes);
    stream.imbue(std::locale::classic());
    double read = 0;
    stream >> read;
    // Reaching the end during extraction proves that nothing follows the number, so "1.5x" and
    // "1.5 " are both refused.
    if (stream.fail() || !stream.eof()) return false;
    value = read;
    return true;
}

bool EvaluateDoubleExpression(const uni16string& text, double& value) {
    return EvaluateWithRules<DoubleRules>(text, value);
}

// "7/2" gives 3 here and 3.5 in the double calculator. "2.5" is rejected, because the number ends
// at the point and Parse finds text left over.
bool EvaluateIntExpression(const uni16string& text, int32_t& value) {
    return EvaluateWithRules<IntRules>(text, value);
}

}  // namespace KvelUI
