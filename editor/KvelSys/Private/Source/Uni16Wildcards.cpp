// Wildcard matching with wildcards on both sides.
//
// The rules, for positions i in a and j in b (both inside their texts):
// an active "?" facing an active "*" takes the "?" alone; an active "?"
// facing anything else takes one unit of each; an active "*" on either side
// succeeds when it is its text's last unit, or when the rest behind it
// matches the other text from some position in [j, end); otherwise the
// units must be equal. When a text is used up, the other must hold nothing
// but "*" units from its position on.
//
// Tried directly, every "*" tries every suffix of the other text, which
// takes exponential time on patterns like "*a*a*a*b" and a recursion as
// deep as the texts are long. Here the outcome of every pair of positions
// is computed once, row by row from the ends of the texts, keeping one row
// and the running "some position from here on" answers: time in the product
// of the two lengths behind the first "*", memory in the shorter one, and no
// recursion.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "Uni16String.h"

namespace {

using KvelSys::Core::uni16string;

struct WildText {
    explicit WildText(const uni16string& text) : units(text), starsFrom(text.size() + 1, false) {
        starsFrom[units.size()] = true;
        for (std::size_t k = units.size(); k-- > 0;) starsFrom[k] = units[k] == u'*' && starsFrom[k + 1];
    }
    std::size_t Size() const { return units.size(); }
    // A wildcard right behind a backslash is an ordinary unit.
    bool Active(std::size_t k, char16_t wildcard) const {
        return units[k] == wildcard && !(k > 0 && units[k - 1] == u'\\');
    }
    bool Star(std::size_t k) const { return Active(k, u'*'); }
    bool Question(std::size_t k) const { return Active(k, u'?'); }

    uni16string units;
    // Whether the text holds only "*" units from k on.
    std::vector<bool> starsFrom;
};

// The outcome from (i0, j0), where a "*" makes the first choice.
bool MatchFrom(const WildText& a, const WildText& b, std::size_t i0, std::size_t j0) {
    const std::size_t n = a.Size();
    const std::size_t m = b.Size();
    // Row i + 1 (below) and row i (current), for the columns j0..m; the
    // "some column from j on" answers of row i + 1; and for each column the
    // "some row from i + 1 on" answers, rows below n only.
    std::vector<char> below(m + 2, 0), current(m + 2, 0), belowFrom(m + 2, 0), columnFrom(m + 2, 0);
    for (std::size_t i = n + 1; i-- > i0;) {
        for (std::size_t j = m + 1; j-- > j0;) {
            bool result;
            if (i == n && j == m) {
                result = true;
            } else if (i == n) {
                result = b.starsFrom[j];
            } else if (j == m) {
                result = a.starsFrom[i];
            } else if (a.Question(i) && b.Star(j)) {
                result = below[j];
            } else if (b.Question(j) && a.Star(i)) {
                result = current[j + 1];
            } else if (a.Question(i) || b.Question(j)) {
                result = below[j + 1];
            } else if (a.Star(i) || b.Star(j)) {
                result = false;
                if (a.Star(i)) result = i + 1 == n || belowFrom[j];
                if (!result && b.Star(j)) result = j + 1 == m || current[j + 1] || columnFrom[j + 1];
            } else {
                result = a.units[i] == b.units[j] && below[j + 1];
            }
            current[j] = result;
        }
        if (i < n) {
            for (std::size_t j = j0; j < m; ++j) columnFrom[j] = columnFrom[j] || current[j];
        }
        belowFrom[m] = 0;
        for (std::size_t j = m; j-- > j0;) belowFrom[j] = current[j] || belowFrom[j + 1];
        std::swap(below, current);
    }
    return below[j0];
}

}  // namespace

bool KvelSys::Core::MatchWildcards(const uni16string& a, const uni16string& b, uint32_t flags) {
    const bool noCase = (flags & 1u) != 0;
    WildText first(noCase ? ToUpper(a) : uni16string(a.c_str()));
    WildText second(noCase ? ToUpper(b) : uni16string(b.c_str()));

    // Up to the first "*" every step is forced.
    std::size_t i = 0;
    std::size_t j = 0;
    while (true) {
        if (i == first.Size() || j == second.Size()) return first.starsFrom[i] && second.starsFrom[j];
        if (first.Question(i) && second.Star(j)) {
            ++i;
        } else if (second.Question(j) && first.Star(i)) {
            ++j;
        } else if (first.Question(i) || second.Question(j)) {
            ++i;
            ++j;
        } else if (first.Star(i) || second.Star(j)) {
            break;
        } else if (first.units[i] != second.units[j]) {
            return false;
        } else {
            ++i;
            ++j;
        }
    }
    // A "*" that ends its text matches whatever the other holds.
    if ((first.Star(i) && i + 1 == first.Size()) || (second.Star(j) && j + 1 == second.Size())) return true;
    // The rules read the same with the texts swapped; the shorter rest
    // gives the columns.
    if (second.Size() - j > first.Size() - i) return MatchFrom(second, first, j, i);
    return MatchFrom(first, second, i, j);
}
