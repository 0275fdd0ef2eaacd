/*
 * Holds English message texts as constant rows of id and text, and enters them into the shared
 * string tables. Each array of rows gets a descriptor with its length, language and encoding.
 * GetTables hands out the descriptors for reading, while Register walks the same descriptors and
 * passes their contents on to GStringTable. Lookups go to GStringTable by id and see these rows
 * only after Register has run. Placeholders such as "%1" or "%ObjectType%" are entered as they
 * stand, and whoever fetches a text fills them in afterwards.
 */
#include "GOVMessageTables.h"

namespace {

// Messages and report labels with positional placeholders.
const GStringTableItem kGOVMessages1[] = {
    {300001, "xchgError"},
    {300252, "Powered by"},
    {300501, "binary"},
    {301000, "Fixed"},
    {301021, "Page %1 is empty"},
    {301027, "Trim box size %1 of page %2 is not equal to %3"},
    {301054, "Font %1 is not embedded"},
    {302001, "General File Information"},
    {303001, "Font Information"},
    {304001, "Color Information"},
    {305001, "Image Information"},
    {306001, "OPI Information"},
    {307130, "Document Status"},
    {308001, "Document is not a PDF document"},
    {308121, "Removed object"},
    {308122, "Removed annotation"},
    {308145, "Removed embedded PostScript fragments"},
    {309103, "Failure (%1) occurred"},
    {1200010, "Invalid ICC profile was found"},
};

// Names of interactive edits and action names.
const GStringTableItem kGOVMessages2[] = {
    {311000, "Move selection"},
    {311001, "Scale selection"},
    {311002, "Rotate selection"},
    {311003, "Shear selection"},
    {311004, "Transform selection"},
    {400000, "Select line art"},
    {400010, "Select embedded PostScript fragments"},
    {400015, "Select text segments"},
    {400016, "Select clipping and non-clipping text"},
    {400020, "Select forms"},
    {400025, "Select images"},
    {400029, "Select shading objects"},
    {400030, "Select XObjects"},
    {400031, "Select subpaths"},
    {400034, "Select rendering objects"},
    {400035, "Select all"},
    {400040, "OR"},
    {400045, "AND"},
    {400050, "NOT"},
    {400051, "CLEAR"},
    {400052, "XOR"},
    {400057, "Duplicate top of selection stack"},
    {400058, "Remove top of selection stack"},
    {400065, "Split in characters"},
    {410030, "Remove selection"},
    {410330, "Unknown action"},
    {410355, "Change matrix"},
    {410580, "Select last added objects"},
    {410700, "Gray"},
    {410701, "RGB"},
    {410702, "CMYK"},
    {410703, "Calibrated Gray"},
    {410704, "Calibrated RGB"},
    {410705, "Lab"},
    {410706, "ICC Profile"},
    {410707, "Spot Color"},
    {410708, "Multiple Spot Colors"},
    {410709, "Indexed Color"},
    {410710, "Pattern"},
    {410720, "Uncolored Tile"},
    {410721, "Colored Tile"},
    {410722, "Smooth Shading"},
};

// Value words of the action editors.
const GStringTableItem kGOVMessages3[] = {
    {440000, "less than"},
    {441030, "Remove annotation"},
    {441500, "Text"},
};

// Action names, descriptions and editor texts.
const GStringTableItem kGOVMessages4[] = {
    {405000, "Check document permissions"},
    {433040, "Convert NChannel color space to DeviceN"},
    {433165, "Set report context"},
    {433170, "Reset report context"},
    {433403, "Line %1: No DeviceLink profile selected"},
    {433420, "Select clipping objects"},
    {433421, "Select objects by type"},
    {471500, "Add object"},
    {492260, "Normal"},
    {492261, "Multiply"},
    {492262, "Screen"},
    {492263, "Difference"},
    {492264, "Darken"},
    {492265, "Lighten"},
    {492266, "Colordodge"},
    {492267, "Colorburn"},
    {492268, "Exclusion"},
    {492269, "Hardlight"},
    {492270, "Overlay"},
    {492271, "Softlight"},
    {492272, "Luminosity"},
    {492273, "Hue"},
    {492274, "Saturation"},
    {492275, "Color"},
    {492276, "Compatible"},
    {494076, "Change angle to %1"},
    {494160, "Set last added object"},
};

// The preflight-profile panel.
const GStringTableItem kGOVMessages5[] = {
    {4150, "Vudurudiz Profile Description:"},
};

// The action-list panel and editor, with the check of visitor programs.
const GStringTableItem kGOVMessages6[] = {
    {14107, "Remove"},
    {14700, "Correct"},
    {14701, "Line %1: OR needs to be preceded by 2 Selects"},
    {14702, "Line %1: AND needs to be preceded by 2 Selects"},
    {14705, "Line %1: XOR needs to be preceded by 2 Selects"},
    {14710, "Line %1: Incomplete Action"},
    {14711, "Line %1: Remove top of selection stack needs to be preceded by a Select"},
    {14712, "Line %1: Duplicate top of selection stack needs to be preceded by a Select"},
    {14713, "Line %1: NOT needs to be preceded by a Select"},
};

// Messages with named variables.
const GStringTableItem kGOVMessages7[] = {
    {4301007, "Critical PDF failure"},
    {4301008, "Not allowed to edit the page content"},
    {4301021, "Page is empty"},
    {4301054, "Font %[]FontName% is not embedded"},
    {4301102, "Custom halftone is used for %ObjectType%"},
    {4308122, "Removed annotation"},
    {4308145, "Removed %ObjectType%"},
    {4308542, "front"},
    {4308543, "back"},
    {4308605, "media box"},
    {4308606, "crop box"},
    {4308607, "art box"},
    {4308608, "trim box"},
    {4308609, "bleed box"},
    {4309100, "Failure (%FailureDescription%) occurred during %ActionTitle%"},
    {4309515, "Changed matrix"},
    {4309517, "Split text in characters"},
    {4309528, "Added content object to %Position%"},
    {4309531, "embedded PostScript fragments"},
    {4309532, "object"},
    {4309587, "Split text in characters failed: %Reason%"},
    {4309880, "%Context%"},
    {4310060, "Incompatible writing mode"},
    {4310063, "Font does not exist"},
    {4310090, "CMap not found"},
};

// Messages of flattening, trapping and file handling.
const GStringTableItem kGOVMessages8[] = {
    {311728, "Invalid PDF file"},
};

// The position is part of the contract: a table's number is its index plus one, so kGOVMessages7
// at index 6 is table 7, and the tests check its ids against the ranges of that number. Moving a
// line here would fail them. The counts are computed from the arrays, so a new row is counted
// without another edit: kGOVMessages3 has three rows and gets 3. This works only on the arrays
// themselves, as sizeof on a pointer would give a wrong count. The rows have no end mark, so a
// reader depends on the count.
const GOVMessageTable kGOVMessageTables[GOVMessageTables::kTableCount] = {
    {kGOVMessages1, static_cast<int32_t>(sizeof(kGOVMessages1) / sizeof(kGOVMessages1[0])), "enUS", "WinAnsiEncoding"},
    {kGOVMessages2, static_cast<int32_t>(sizeof(kGOVMessages2) / sizeof(kGOVMessages2[0])), "enUS", "WinAnsiEncoding"},
    {kGOVMessages3, static_cast<int32_t>(sizeof(kGOVMessages3) / sizeof(kGOVMessages3[0])), "enUS", "WinAnsiEncoding"},
    {kGOVMessages4, static_cast<int32_t>(sizeof(kGOVMessages4) / sizeof(kGOVMessages4[0])), "enUS", "WinAnsiEncoding"},
    {kGOVMessages5, static_cast<int32_t>(sizeof(kGOVMessages5) / sizeof(kGOVMessages5[0])), "enUS", "WinAnsiEncoding"},
    {kGOVMessages6, static_cast<int32_t>(sizeof(kGOVMessages6) / sizeof(kGOVMessages6[0])), "enUS", "WinAnsiEncoding"},
    {kGOVMessages7, static_cast<int32_t>(sizeof(kGOVMessages7) / sizeof(kGOVMessages7[0])), "enUS", "WinAnsiEncoding"},
    {kGOVMessages8, static_cast<int32_t>(sizeof(kGOVMessages8) / sizeof(kGOVMessages8[0])), "enUS", "WinAnsiEncoding"},
};

}  // namespace

// The result points to constant data that lives as long as the program, so the caller must not
// free it. It is the first descriptor of the array, with the others behind it, and it can be read
// without calling Register first.
const GOVMessageTable* GOVMessageTables::GetTables() { return kGOVMessageTables; }

// Keeps no note of having run, so each call enters the rows again. That is also what makes it
// usable after GStringTable::Terminate: the tests end the string tables and then call this to fill
// them anew.
void GOVMessageTables::Register() {
    // The descriptors are taken by reference and in array order. The language is wrapped in a
    // buffer for the call, while the encoding name and the rows are passed as the pointers held in
    // the descriptor. An id is looked up across tables of the same language, so the ids must not
    // repeat between the arrays: two rows with one id would compete for the same entry.
    for (const GOVMessageTable& table : kGOVMessageTables)
        GStringTable::AddStrings(GBuffer(table.language), table.encoding, table.items, table.count, false);
}
