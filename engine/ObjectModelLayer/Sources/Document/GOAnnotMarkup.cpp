/*
 * Reads the corner points of a text markup annotation from the flat number array "QuadPoints".
 */
#include "GOAnnotMarkup.h"

#include "GAArray.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"

GOAnnotMarkup::~GOAnnotMarkup() = default;

void GOAnnotMarkup::GetQuadPoints(GTable<GPointBase<double>>& out) const {
    out.RemoveAll();
    try {
        GAArray quads;
        fDict.GetArray(quads, GName("QuadPoints"));
        const int32_t n = quads.GetCount();
        // The division rounds down: 9 numbers give 4 points and the ninth is never read.
        for (int32_t i = 0; i < n / 2; ++i) {
            GANumber x;
            GANumber y;
            quads.GetNumber(x, 2 * i);
            quads.GetNumber(y, 2 * i + 1);
            out.Append(GPointBase<double>(x.GetValue(), y.GetValue()));
        }
    } catch (GAException&) {
    }
}
