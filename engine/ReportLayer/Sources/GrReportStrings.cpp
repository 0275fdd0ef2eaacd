/*
 * Holds the layer's English texts as id and text pairs and hands them to the string table in one
 * call.
 */
#include "GrReportStrings.h"

// Ids are fixed by their users: the header's constants and the color space values name them by
// number, so a text may change but its id may not. Comparator texts follow their codes: code 1
// gives 5201059 + 1 = 5201060, "less than", and code 6 gives 5201065, "more than".
const GStringTableItem kGrReportStrings[] = {
    {5201000, "(%1x)"},
    {5201001, "(%1x on pages %2)"},
    {5201002, "(%1x on page %2)"},
    {5201010, "yes"},
    {5201011, "no"},
    {5201012, "-"},
    {5201013, "+"},
    {5201014, "true"},
    {5201015, "false"},
    {5201030, "Unknown color space"},
    {5201031, "Device grayscale color space"},
    {5201032, "Device RGB color space"},
    {5201033, "Device CMYK color space"},
    {5201034, "Calibrated grayscale color space"},
    {5201035, "Calibrated RGB color space"},
    {5201036, "Lab color space"},
    {5201037, "ICC based color space"},
    {5201038, "Separation color space"},
    {5201039, "DeviceN color space"},
    {5201040, "Color space with tiling pattern"},
    {5201041, "Color space with uncolored tiling pattern"},
    {5201042, "Tiling base color space"},
    {5201043, "Color space with shading pattern"},
    {5201044, "Indexed color space"},
    {5201045, "NChannel color space"},
    {5201060, "less than"},
    {5201061, "less than or equal to"},
    {5201062, "equal to"},
    {5201063, "not equal to"},
    {5201064, "more than or equal to"},
    {5201065, "more than"},
    {5201070, "%FileInfo%"},
    {5201071, "%EngineFlavor% %VudurudizDateTime% %HostAppName%"},
};
// Taken from the array, so a new row is registered without a second edit.
const int32_t kGrReportStringCount = static_cast<int32_t>(sizeof(kGrReportStrings) / sizeof(kGrReportStrings[0]));

void GrRegisterReportStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGrReportStrings, kGrReportStringCount);
}
