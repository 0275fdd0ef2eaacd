/*
 * Pairs are compared by position, so equal pairs in another order make the tables unequal.
 */
#include "TextPairTableEqual.h"

bool TextPairTableEqual(const GOTextPairTable& a, const GOTextPairTable& b) {
    if (&a == &b) return true;
    if (a.Count() != b.Count()) return false;
    for (int32_t i = 0; i < a.Count(); ++i)
        if (!(a[i].first == b[i].first) || !(a[i].second == b[i].second)) return false;
    return true;
}
