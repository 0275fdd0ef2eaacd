/*
 * Holds the English display texts of colour spaces under numeric ids and hands them out through
 * the shared string table. GOGetColorString looks an id up first and registers the texts only when
 * that fails, so no separate set-up call is needed before it.
 */
#include "GOColorStrings.h"

#include "GBuffer.h"
#include "GStringTable.h"

namespace {

// The id blocks run in parallel: 1130500 to 1130503 take a name at %1, and 1130510 to 1130513 are
// the same four cases without one. NChannel ids are the DeviceN ids plus 10.
const GStringTableItem kGOColorStringItems[] = {
    {1130500, "Separation: %1 (Registration color)"},
    {1130501, "Separation: %1 (Process color)"},
    {1130502, "Separation: %1 (Spot color)"},
    {1130503, "Separation: %1 (Non-printing)"},
    {1130510, "Separation (Registration color)"},
    {1130511, "Separation (Process color)"},
    {1130512, "Separation (Spot color)"},
    {1130513, "Separation (Non-printing)"},
    {1130520, "DeviceN"},
    {1130521, "DeviceN (Multiple process colors)"},
    {1130522, "DeviceN (Multiple spot colors)"},
    {1130523, "DeviceN (Spot + process colors)"},
    {1130524, "DeviceN (Non-printing)"},
    {1130530, "NChannel"},
    {1130531, "NChannel (Multiple process colors)"},
    {1130532, "NChannel (Multiple spot colors)"},
    {1130533, "NChannel (Spot + process colors)"},
    {1130534, "NChannel (Non-printing)"},
    {1130551, "Unknown"},
    {1130552, "Gray"},
    {1130553, "RGB"},
    {1130554, "CMYK"},
    {1130555, "CalGray"},
    {1130556, "CalRGB"},
    {1130557, "Lab"},
    {1130558, "ICC based"},
    {1130559, "Spot Color"},
    {1130560, "DeviceN"},
    {1130561, "Indexed"},
    {1130562, "Pattern"},
    {1130563, "NChannel"},
};

}  // namespace

void GORegisterColorStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGOColorStringItems,
                             static_cast<int32_t>(sizeof(kGOColorStringItems) / sizeof(kGOColorStringItems[0])));
}

GString GOGetColorString(int32_t id) {
    GString text;
    if (!GStringTable::GetString(id, text)) {
        GORegisterColorStrings();
        GStringTable::GetString(id, text);
    }
    // An id that neither lookup finds raises no error here.
    return text;
}
