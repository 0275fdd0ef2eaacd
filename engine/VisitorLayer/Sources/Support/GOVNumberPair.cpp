#include "GOVNumberPair.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

#include "GASCIIEncoding.h"
#include "GBuffer.h"

namespace {

locale_t GOVNumberPairCLocale() {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return cLocale;
}

}  // namespace

void ReadNumberPair(const GString& value, double& first, double& second) {
    first = 0;
    second = 0;
    if (value.IsEmpty()) return;
    GBuffer ascii;
    value.ConvertTo(ascii, GASCIIEncoding::Instance());
    // Stored numbers are written with a decimal point whatever the user's
    // locale, so they are read the same way.
    const locale_t cLocale = GOVNumberPairCLocale();
    const locale_t previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    double a = 0, b = 0;
    const int read = std::sscanf(ascii.CString(), "%lf %lf", &a, &b);
    if (previous) uselocale(previous);
    if (read >= 1) first = a;
    if (read >= 2) second = b;
}
