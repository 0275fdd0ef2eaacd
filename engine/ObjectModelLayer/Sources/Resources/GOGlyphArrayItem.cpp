/*
 * Appends a glyph's metrics to a table, one width or w1y, vx, vy.
 */
#include "GOGlyphArrayItem.h"

GOGlyphArrayItem::~GOGlyphArrayItem() = default;

void GOGlyphWItem::AppendTo(GTable<double>& out) const { out.Append(fWidth); }

void GOGlyphW2Item::AppendTo(GTable<double>& out) const {
    out.Append(fValues[0]);
    out.Append(fValues[1]);
    out.Append(fValues[2]);
}
