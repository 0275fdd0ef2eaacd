#pragma once
// The English texts of the object layer's and the file layer's failures
// (1000000 to 1000002, 1000101 to 1000127, 1000300 to 1000303), and the
// syntax checker's messages for nesting beyond its limit (1001032) and for
// the limits of reals, strings and DeviceN colorants (1001040 to 1001044).
#include <cstdint>

#include "GStringTable.h"

extern const GStringTableItem kGAObjectLayerGeneralMessages[];
extern const int32_t kGAObjectLayerGeneralMessageCount;
extern const GStringTableItem kGAObjectLayerNativeMessages[];
extern const int32_t kGAObjectLayerNativeMessageCount;
extern const GStringTableItem kGAObjectLayerCheckerMessages[];
extern const int32_t kGAObjectLayerCheckerMessageCount;

// Registers the tables for "enUS" in WinAnsiEncoding.
void RegisterObjectLayerMessages();
