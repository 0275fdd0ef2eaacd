/*
 * Reads report levels and sizes from a profile's settings and formats a size as text, independent
 * of the locale the host program has set.
 */
#include "GmVersion1Settings.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

#include "GASCIIEncoding.h"
#include "GOVNumberPair.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"

namespace {

locale_t GmVersion1CLocale() {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return cLocale;
}

}  // namespace

int32_t GmVersion1::Level(const GmProfile& profile, int32_t key) {
    return GmProfileBuild::ReadVersion1ReportLevel(profile, key);
}

bool GmVersion1::LevelOn(const GmProfile& profile, int32_t key) { return Level(profile, key) > 1; }

void GmVersion1::ReadSize(const GmProfile& profile, int32_t key, double& width, double& height) {
    ReadNumberPair(GmProfileBuild::ReadText(profile, key), width, height);
}

GString GmVersion1::SizeText(double width, double height) {
    char text[80];
    const locale_t cLocale = GmVersion1CLocale();
    // uselocale switches the calling thread only, so the decimal separator stays a point even
    // where the user's locale has a comma. The previous locale must be put back before returning;
    // if newlocale failed, the current locale is used.
    const locale_t previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    int n = std::snprintf(text, sizeof text, "%.15g %.15g", width, height);
    if (previous) uselocale(previous);
    if (n < 0) n = 0;
    if (n >= static_cast<int>(sizeof text)) n = static_cast<int>(sizeof text) - 1;
    return GString(text, n, GASCIIEncoding::Instance());
}
