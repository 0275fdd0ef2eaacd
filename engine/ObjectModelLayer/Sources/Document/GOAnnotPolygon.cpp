/*
 * Reads the intent name of a polygon, with a default for a missing or unreadable one.
 */
#include "GOAnnotPolygon.h"

#include "GAException.h"
#include "GAName.h"
#include "GName.h"

GOAnnotPolygon::~GOAnnotPolygon() = default;

bool GOAnnotPolygon::GetIntent(GBuffer& out) const {
    try {
        if (fDict.Has(GName("IT"))) {
            GAName intent;
            fDict.GetName(intent, GName("IT"));
            intent.GetString(out);
            return true;
        }
    } catch (GAException&) {
    }
    // A raise above also ends here, so the default replaces whatever out held.
    out = GBuffer("Polygon");
    return false;
}
