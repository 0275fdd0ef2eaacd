/*
 * Pairs each text id with its English text and hands the whole table to the string table in one
 * call. The count is worked out from the array, so an added row is registered without another
 * change here.
 */
#include "GfmtToolStrings.h"

namespace {

const GStringTableItem kGfmtToolStrings[] = {
    {kGfmtTextCopy, "copy"},
    {kGfmtTextFavorites, "Favorites"},
    {kGfmtTextRecent, "Recent"},
    {kGfmtTextSaveFailed, "Save failed"},
    {kGfmtTextCannotSaveHere, "The changes could not be saved in this location."},
    {kGfmtTextSaveLocalInstead,
     "Changes can not be saved in a read-only location. Do you want to save in the \"Local\" category instead?"},
};

}  // namespace

void GfmtRegisterToolStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGfmtToolStrings,
                             static_cast<int32_t>(sizeof(kGfmtToolStrings) / sizeof(kGfmtToolStrings[0])));
}
