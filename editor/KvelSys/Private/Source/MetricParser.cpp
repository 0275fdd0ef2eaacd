/*
 * Parses typed quantities with Boost.Spirit Classic grammars whose actions work on a stack of
 * metrics. Numbers and units are pushed as they are recognised, and each operator's action runs
 * after its operands, replacing the top two entries by their result. The plain grammar stops at
 * one number with its unit; the arithmetic one builds sums and products on the same rules. Both go
 * through one function, which bounds the nesting, demands that the whole text is consumed, applies
 * the implicit unit to a bare number and turns exceptions into a refusal.
 */
#include "MetricParser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

// A parser that fails returns a match whose optional value it leaves
// unset, and the match is copied whole: g++ takes the copy for a use of the
// unset value, which nothing reads. A grammar's definitions are held by
// shared pointers that stay alive over the parse, and g++ follows a release
// that cannot be the last into a use after the delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#if __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
#endif
#include <boost/spirit/include/classic_chset.hpp>
#include <boost/spirit/include/classic_core.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "Uni16Conversions.h"
#include "UnitRegistry.h"

namespace KvelSys {

namespace {

namespace sc = boost::spirit::classic;

using ValueStack = std::deque<Metric>;

// The cast matters for bytes above 127, which can be negative as char and are then outside what
// isspace accepts.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty stack throws; ParseMetricText catches that and answers false.
Metric Pop(ValueStack& stack) {
    if (stack.empty()) throw std::logic_error("empty value stack");
    Metric top = stack.back();
    stack.pop_back();
    return top;
}

// A signed real number whose decimal point is "." or ","; an exponent
// marker must be followed by digits. Digits beyond a double's range give an
// infinity.
struct RealNumberParser : sc::parser<RealNumberParser> {
    typedef RealNumberParser self_t;
    template <typename ScannerT>
    struct result {
        typedef typename sc::match_result<ScannerT, double>::type type;
    };

    template <typename ScannerT>
    typename sc::parser_result<self_t, ScannerT>::type parse(ScannerT const& scan) const {
        typename ScannerT::iterator_t save = scan.first;
        // The rest works on raw character pointers, which is possible because the grammars are run
        // over a contiguous buffer. The scanner itself moves only on success, so a failed match
        // consumes nothing.
        const char* p = &*scan.first;
        const char* end = p + (scan.last - scan.first);
        const char* start = p;
        std::string digits;
        if (p != end && (*p == '+' || *p == '-')) digits.push_back(*p++);
        size_t mantissaDigits = 0;
        while (p != end && IsDigit(*p)) digits.push_back(*p++), ++mantissaDigits;
        // Either mark is stored as ".", so "-2,5" is collected as "-2.5". Digits may be absent on
        // one side, as in ".5" or "5.", but not on both. A second mark is not read: "1.234,5"
        // gives 1.234 and leaves ",5" over, which makes the whole parse fail.
        if (p != end && (*p == '.' || *p == ',')) {
            const char* afterDot = p + 1;
            size_t fraction = 0;
            std::string fractionDigits;
            while (afterDot != end && IsDigit(*afterDot)) fractionDigits.push_back(*afterDot++), ++fraction;
            if (mantissaDigits + fraction > 0) {
                digits.push_back('.');
                digits += fractionDigits;
                mantissaDigits += fraction;
                p = afterDot;
            }
        }
        if (mantissaDigits == 0) return scan.no_match();
        if (p != end && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            std::string exponent = "e";
            if (q != end && (*q == '+' || *q == '-')) exponent.push_back(*q++);
            size_t exponentDigits = 0;
            while (q != end && IsDigit(*q)) exponent.push_back(*q++), ++exponentDigits;
            // The number is refused altogether instead of ending before the marker, so "2e" and
            // "2e+" do not match as 2.
            if (exponentDigits == 0) return scan.no_match();
            digits += exponent;
            p = q;
        }
        const double value = std::strtod(digits.c_str(), nullptr);
        // The length is counted in the source text, not in the rebuilt digits, because the scanner
        // has to advance over what was typed.
        const std::ptrdiff_t length = p - start;
        scan.first += length;
        return scan.create_match(static_cast<std::size_t>(length), value, save, scan.first);
    }
};

// One spelling of a unit. The text is the byte form compared with the input, the key is the
// registry's own form for looking the unit up, and exact marks an abbreviation, whose case must
// agree.
struct UnitEntry {
    std::string text;
    Core::uni16string key;
    bool exact;
};

std::vector<UnitEntry> CollectEntries() {
    const UnitRegistry& registry = UnitRegistry::Instance();
    std::vector<UnitEntry> entries;
    for (const auto& text : registry.GetAbbreviations()) entries.push_back({Uni16ToAnsi(text), text, true});
    for (const auto& text : registry.GetNames()) entries.push_back({Uni16ToAnsi(text), text, false});
    // Longest first, so that with both "in" and "inch" listed the input "inch" is not cut short
    // after "in". The stable sort keeps abbreviations ahead of names of equal length.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const UnitEntry& a, const UnitEntry& b) { return a.text.size() > b.text.size(); });
    return entries;
}

// A unit by its localised abbreviation (exact) or name (any case), longest
// entry first, without asking for a word boundary.
struct symbol_parser : sc::parser<symbol_parser> {
    typedef symbol_parser self_t;
    template <typename ScannerT>
    struct result {
        typedef typename sc::match_result<ScannerT, Unit>::type type;
    };

    explicit symbol_parser(const std::vector<UnitEntry>* entries) : fEntries(entries) {}

    template <typename ScannerT>
    typename sc::parser_result<self_t, ScannerT>::type parse(ScannerT const& scan) const {
        typename ScannerT::iterator_t save = scan.first;
        if (scan.first == scan.last) return scan.no_match();
        const char* p = &*scan.first;
        const size_t available = static_cast<size_t>(scan.last - scan.first);
        for (const UnitEntry& entry : *fEntries) {
            // Also keeps the comparison below from reading past the end of the input.
            if (entry.text.size() > available) continue;
            bool same = true;
            for (size_t i = 0; same && i < entry.text.size(); ++i) {
                const unsigned char a = static_cast<unsigned char>(p[i]);
                const unsigned char b = static_cast<unsigned char>(entry.text[i]);
                // Case is folded byte by byte, through unsigned char because tolower does not
                // accept other negative values.
                same = entry.exact ? a == b : std::tolower(a) == std::tolower(b);
            }
            if (!same) continue;
            const UnitRegistry& registry = UnitRegistry::Instance();
            Unit unit = entry.exact ? registry.FindByAbbreviation(entry.key) : registry.FindByName(entry.key);
            scan.first += static_cast<std::ptrdiff_t>(entry.text.size());
            return scan.create_match(entry.text.size(), unit, save, scan.first);
        }
        return scan.no_match();
    }

    const std::vector<UnitEntry>* fEntries;
};

// Starts each number as a plain one; a unit that follows is multiplied in later. The actions hold
// a pointer because the grammar copies them, and all copies must work on the same stack.
struct PushValue {
    ValueStack* stack;
    void operator()(double value) const { stack->push_back(Metric(value, Unit::Number())); }
};

// Pushes one of the unit, so that units can be multiplied and divided like any other quantity.
struct PushUnit {
    ValueStack* stack;
    void operator()(const Unit& unit) const { stack->push_back(Metric(1.0, unit)); }
};

// Replaces the top two entries by their quotient or product. The matched text passed in is not
// needed.
template <bool Divide>
struct DoOperation {
    ValueStack* stack;
    template <typename IteratorT>
    void operator()(IteratorT, IteratorT) const {
        // The right operand was pushed last and comes off first: for "6/2" the stack holds 6, 2
        // and the result is 6 / 2 = 3.
        const Metric right = Pop(*stack);
        const Metric left = Pop(*stack);
        stack->push_back(Divide ? left / right : left * right);
    }
};

// Negates the top entry in place, so the unit and the depth of the stack stay as they are.
struct DoNegation {
    ValueStack* stack;
    template <typename IteratorT>
    void operator()(IteratorT, IteratorT) const {
        if (stack->empty()) throw std::logic_error("empty value stack");
        stack->back().SetValue(-stack->back().GetValue());
    }
};

// Adds or subtracts the top two entries, giving a dimensionless operand the implicit unit when the
// dimensions differ. With points implied, "12 mm + 3" adds 3 pt and the sum is in mm. In "1 + 2"
// both sides agree, so the sum stays a plain 3 until the end of the parse.
template <bool Subtract>
struct DoImplicitOperation {
    ValueStack* stack;
    Unit implicitUnit;
    template <typename IteratorT>
    void operator()(IteratorT, IteratorT) const {
        Metric right = Pop(*stack);
        Metric left = Pop(*stack);
        if (!left.Units().SameDimension(right.Units())) {
            if (right.Units().IsDimensionless()) right = Metric(right.GetValue(), implicitUnit);
            if (left.Units().IsDimensionless()) left = Metric(left.GetValue(), implicitUnit);
        }
        // Dimensions that still differ make the operator throw, which ends the parse with false.
        stack->push_back(Subtract ? left - right : left + right);
    }
};

// The rules both grammars share: a number with an optional unit expression.
template <typename ScannerT>
struct MeasureRules {
    MeasureRules(ValueStack* stack, const std::vector<UnitEntry>* entries) {
        ws = *sc::chset<>("\t\n\v\f\r ");
        number = ws >> RealNumberParser()[PushValue{stack}];
        unit_name = ws >> symbol_parser(entries)[PushUnit{stack}];
        // Parentheses may group units too, as in "5 kg/(m*s)", so even the plain grammar recurses.
        unit_primary = unit_name | (ws >> '(' >> unit_expression >> ws >> ')');
        // The loop backs off when no unit follows the operator: in "12 mm / 3" it gives the "/"
        // back, and the arithmetic grammar's term divides by 3.
        unit_expression = unit_primary >> *((ws >> '*' >> unit_primary)[DoOperation<false>{stack}] |
                                            (ws >> '/' >> unit_primary)[DoOperation<true>{stack}]);
        // For "300 px/in" the stack goes from 300, 1 px, 1 in to 300, 1 px/in, and this action
        // multiplies them into 300 px/in. Without a unit the plain number stays.
        measure = number >> !(unit_expression[DoOperation<false>{stack}]);
    }
    sc::rule<ScannerT> ws, number, unit_name, unit_primary, unit_expression, measure;
};

struct simple_metric_parser : sc::grammar<simple_metric_parser> {
    simple_metric_parser(ValueStack* stack, const std::vector<UnitEntry>* entries) : fStack(stack), fEntries(entries) {}

    template <typename ScannerT>
    struct definition {
        explicit definition(const simple_metric_parser& self) : rules(self.fStack, self.fEntries) {}
        const sc::rule<ScannerT>& start() const { return rules.measure; }
        // Spirit rules refer to each other by reference, so they have to live in the definition
        // for as long as the parse runs.
        MeasureRules<ScannerT> rules;
    };

    ValueStack* fStack;
    const std::vector<UnitEntry>* fEntries;
};

// Layers sums over products over primaries, which gives "*" and "/" precedence. The actions sit
// inside the loops, so operators group from the left: "8 - 3 - 2" computes 5, then 3.
struct metric_parser : sc::grammar<metric_parser> {
    metric_parser(ValueStack* stack, const std::vector<UnitEntry>* entries, const Unit& implicitUnit)
        : fStack(stack), fEntries(entries), fImplicitUnit(implicitUnit) {}

    template <typename ScannerT>
    struct definition {
        explicit definition(const metric_parser& self) : rules(self.fStack, self.fEntries) {
            ValueStack* stack = self.fStack;
            // Refers to the shared member rule. A local rule would be gone once the constructor
            // returns, while the expressions would still point to it.
            sc::rule<ScannerT>& ws = rules.ws;
            expression = term >> *((ws >> '+' >> term)[DoImplicitOperation<false>{stack, self.fImplicitUnit}] |
                                   (ws >> '-' >> term)[DoImplicitOperation<true>{stack, self.fImplicitUnit}]);
            term = primary >> *((ws >> '*' >> primary)[DoOperation<false>{stack}] |
                                (ws >> '/' >> primary)[DoOperation<true>{stack}]);
            // A measure is tried first and takes a sign written directly before its digits, as in
            // "-2". The sign alternatives serve the rest, such as "-(2 mm)" or "- 2", where a
            // space parts sign and digits.
            primary = rules.measure | (ws >> '(' >> expression >> ws >> ')') |
                      (ws >> '-' >> primary)[DoNegation{stack}] | (ws >> '+' >> primary);
        }
        const sc::rule<ScannerT>& start() const { return expression; }
        MeasureRules<ScannerT> rules;
        sc::rule<ScannerT> expression, term, primary;
    };

    ValueStack* fStack;
    const std::vector<UnitEntry>* fEntries;
    Unit fImplicitUnit;
};

bool ParseMetricText(const Core::uni16string& text, Metric& result, const Unit& implicitUnit, bool arithmetic) {
    try {
        const std::string bytes = Uni16ToAnsi(text);
        // Comes before either grammar starts, since the recursion cannot be stopped from within.
        if (ExpressionNestsTooDeep(bytes)) return false;
        // Built on the first parse that gets here and kept from then on, so units have to be
        // registered before that to be recognised.
        static const std::vector<UnitEntry> entries = CollectEntries();
        ValueStack stack;
        const char* first = bytes.c_str();
        const char* last = first + bytes.size();
        sc::parse_info<const char*> info;
        if (arithmetic)
            info = sc::parse(first, last, metric_parser(&stack, &entries, implicitUnit));
        else
            info = sc::parse(first, last, simple_metric_parser(&stack, &entries));
        // Text left over refuses the whole input, so "12 mm x" is not taken as 12 mm.
        if (!info.full || stack.empty()) return false;
        Metric value = stack.back();
        // A plain number takes the implicit unit here, after all arithmetic: "2 * 3" with mm
        // implied gives 6 mm. A dimensionless unit with a factor other than 1 is kept.
        if (value.Units().IsDimensionless() && value.Units().GetFactor() == 1.0)
            value = value * Metric(1.0, implicitUnit);
        result = value;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool ParseMetric(const Core::uni16string& text, Metric& result, const Unit& implicitUnit) {
    return ParseMetricText(text, result, implicitUnit, false);
}

bool ParseMetricExpression(const Core::uni16string& text, Metric& result, const Unit& implicitUnit) {
    return ParseMetricText(text, result, implicitUnit, true);
}

// Open parentheses plus the signs in a row before an operand bound how deep
// a grammar of expressions recurses.
bool ExpressionNestsTooDeep(const std::string& text) {
    int parentheses = 0;
    int signs = 0;
    // In "- -(2" the count reaches two signs and one parenthesis, 3 in all, and falls to 1 at the
    // digit. Blanks and parentheses do not end a run of signs.
    for (char c : text) {
        if (c == '(') {
            ++parentheses;
        } else if (c == ')') {
            // Stops at zero, so that stray closing parentheses earn no credit for later opening
            // ones.
            if (parentheses > 0) --parentheses;
        } else if (c == '+' || c == '-') {
            ++signs;
        } else if (!IsSpace(c)) {
            signs = 0;
        }
        if (parentheses + signs > kMaxExpressionNesting) return true;
    }
    return false;
}

}  // namespace KvelSys
