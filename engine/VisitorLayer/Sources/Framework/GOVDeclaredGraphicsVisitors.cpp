#include "GOVDeclaredVisitors.h"

#include <cstdio>

#include "GOVChangeOptOnAllSeps.h"
#include "GOVChangeSubstituteFont.h"
#include "GOVCheckByFontName.h"
#include "GOVCheckCityFonts.h"
#include "GOVCheckFlipped.h"
#include "GOVCheckFontArtificial.h"
#include "GOVCheckFontComplSubset.h"
#include "GOVCheckFontType.h"
#include "GOVCheckFontVendor.h"
#include "GOVCheckOverprint.h"
#include "GOVCheckRotated.h"
#include "GOVCheckSkewed.h"
#include "GOVCheckTextPointSize.h"
#include "GOVCheckXYScalingDifference.h"
#include "GOVRemoveInvisible.h"
#include "GOVSelectByColorSpace.h"
#include "GOVSelectByOverprint.h"
#include "GOVSelectColorRange.h"
#include "GOVSelectInRegion.h"
#include "GOVSelectTextPointSize.h"
#include "GOVUnEmbedFont.h"
#include "GOValueDict.h"
#include "GPlatformEncoding.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

std::string GOVSubstituteAsUTF8(const std::string& platformText) {
    return GString(platformText, GPlatformEncoding::Default()).ToStdString(GUTF8Encoding::Instance());
}

}  // namespace

void GOVChangeSubstituteFont::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, static_cast<int32_t>(fRemapTable.size()));
    int32_t key = 1;
    for (const auto& pair : fRemapTable) {
        stored.PutString(key++, GString(pair.first, GPlatformEncoding::Default()));
        stored.PutString(key++, GString(pair.second, GPlatformEncoding::Default()));
    }
}

void GOVChangeSubstituteFont::LoadParameters(const GOValueDict& stored) {
    int32_t count = 0;
    if (!stored.GetLong(0, count) || count < 0) return;
    RemapTable loaded;
    for (int32_t i = 0; i < count; ++i) {
        GString name, substitute;
        // A pair that is not all there ends the table.
        if (!stored.GetString(1 + 2 * i, name) || !stored.GetString(2 + 2 * i, substitute)) break;
        loaded[name.ToStdString(GPlatformEncoding::Default())] = substitute.ToStdString(GPlatformEncoding::Default());
    }
    fRemapTable.swap(loaded);
}

std::string GOVChangeSubstituteFont::DescribeArguments() const {
    std::string out = "(";
    for (const auto& pair : fRemapTable) {
        if (out.size() > 1) out += ", ";
        out += "\"" + GOVSubstituteAsUTF8(pair.first) + "\" -> \"" + GOVSubstituteAsUTF8(pair.second) + "\"";
    }
    return out + ")";
}

std::string GOVDeclaredVisitors::DescribeFilterMask(int32_t mask) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(mask));
    return text;
}

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeGraphicsPrototypes() {
    return {
        new GOVUnEmbedFont(0),
        new GOVUnEmbedFont(1),
        new GOVCheckFontComplSubset(1, 0),
        new GOVCheckFontComplSubset(0, 0),
        new GOVCheckFontType(1, 0, 0),
        new GOVCheckFontType(2, 0, 0),
        new GOVCheckFontType(3, 0, 0),
        new GOVCheckFontType(4, 0, 0),
        new GOVCheckFontType(5, 0, 0),
        new GOVCheckFontArtificial(1),
        new GOVCheckFontArtificial(2),
        new GOVCheckFontArtificial(3),
        new GOVCheckTextPointSize(5.0, 1, -1),
        new GOVCheckTextPointSize(5.0, 2, -1),
        new GOVCheckTextPointSize(8.0, 3, 2),
        new GOVSelectByColorSpace(-1, -1, -1),
        new GOVCheckRotated(0, 0),
        new GOVCheckSkewed(),
        new GOVCheckFlipped(),
        new GOVCheckXYScalingDifference(0),
        new GOVSelectColorRange(0.0, 1.0, 1, 520),
        new GOVChangeSubstituteFont(GOVChangeSubstituteFont::RemapTable()),
    };
}
