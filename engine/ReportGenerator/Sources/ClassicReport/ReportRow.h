#pragma once
// One row of the errors and warnings section while it is being built: its
// cells in the order they were added, each quoted and followed by a tab.
#include <cstdint>

#include "GString.h"

struct ReportRow {
    GString text;
    // The record type being reported when the row was made; -1 for none.
    int32_t recordType = -1;
};
