#include "GcwStrings.h"

#include "GStringTable.h"

const GStringTableItem kGcwStrings[] = {
    {1201010, "Changed annotation(s)"},
    {1201011, "Changed bookmark(s)"},
    {1201012, "Changed article thread(s)"},
    {1201013, "Changed name tree"},
    {1201014, "Changed num tree"},
    {1201015, "Pages are inserted"},
    {1201016, "Pages are moved"},
    {1201017, "Annotations are imported"},
    {1201018, "Article thread has been added"},
    {1201019, "Article thread has been removed"},
    {1201020, "Thumbnails have changed"},
    {1201021, "Page labels have changed"},
    {1201022, "Page content has been modified"},
    {1201023, "Pages were deleted"},
    {1201024, "Pages were replaced"},
    {1201025, "Annotation was added"},
    {1201026, "Annotation was removed"},
    {1201027, "Pages have changed (deleted, moved or removed)"},
    {1201028, "Vudurudiz Signature was updated"},
    {1201029, "Modified before Edit Log was started"},
    {1201061, "Certified Job Info Changed"},
    {1201065, "Proof of Vudurudiz Ticket was added"},
    {1201070, "Original document"},
    {1201071, "Non-Certified session"},
    {1201072, "Active Session"},
    {1201073, "Session started by adding Proof of Vudurudiz Ticket"},
    {1201080, "Not in Varnet workflow"},
    {1201081, "In Varnet workflow"},
    {1201082, "Edited outside the Varnet workflow"},
    {1201083, "Corrupt"},
    {1201090, "Palvenne Vudurudiz Certificate v%1"},
    {1201094, "Conforms to Vudurudiz Profile"},
    {1201095, "Conforms to Vudurudiz Profile %1"},
    {1201096, "Conforms to Vudurudiz Profile (no Vudurudiz Profile set)"},
    {1201105, "Not preflighted"},
    {1201106, "Vudurudized with errors"},
    {1201107, "Vudurudized successfully"},
    {1201110, "Unknown edits done outside the Varnet workflow"},
    {1201111, "Unknown edits detected (the digital signature has been made invalid)"},
    {1201150, "Varnet PDF 2 signing failed"},
    {1201151, "Signing the digital signature failed for unknown reasons"},
    {1201152, "Signing the digital signature failed: %1"},
    {1201154, "Could not add digital signature"},
    {1201156, "Could not remove digital signature"},
    {1201200, "Non-existing certificate ID"},
};

const int32_t kGcwStringCount = static_cast<int32_t>(sizeof(kGcwStrings) / sizeof(kGcwStrings[0]));

void GcwRegisterStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGcwStrings, kGcwStringCount);
}
