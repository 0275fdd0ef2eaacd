/*
 * Holds the texts of the editors' two message ids and adds them to the shared string table, where
 * %1 stands for the action list.
 */
#include "GmtSimpleException.h"

#include "GStringTable.h"

namespace {

const GStringTableItem kGmtEditorStrings[] = {
    {kGmtTextListConfigurationErrors, "Action List %1 contains configuration errors"},
    {kGmtTextProfileTooRecent, "The version of the Vudurudiz Profile is too recent."},
};

}  // namespace

void GmtRegisterEditorStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGmtEditorStrings,
                             static_cast<int32_t>(sizeof(kGmtEditorStrings) / sizeof(kGmtEditorStrings[0])));
}
