/*
 * Picks dictionary capacities from an ascending series, so a request of 7 or less, even a negative
 * one, gives 7.
 */
#include "GDict.h"

namespace {

const int32_t kPrimes[] = {7,    13,   23,   41,   67,    89,    127,   173,   263,   307,   389,
                           467,  587,  751,  937,  1091,  1367,  1709,  2131,  2663,  3329,  4177,
                           5471, 8219, 10949, 13691, 16433, 19181, 21911, 27407, 32887, 38371, 43853};

}  // namespace

int32_t GDictNextSize(int32_t n) {
    for (int32_t p : kPrimes) {
        if (p >= n) return p;
    }
    // Held in 64 bits so that doubling cannot overflow before the limit check; 43854 gives 87706.
    int64_t size = kPrimes[sizeof(kPrimes) / sizeof(kPrimes[0]) - 1];
    while (size < n) size *= 2;
    // A dictionary counts its entries in 32 bits.
    if (size > INT32_MAX) throw GMemoryException();
    return static_cast<int32_t>(size);
}
