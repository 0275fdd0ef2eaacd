/*
 * Reads and writes the interior colour of a polyline as three plain numbers in "IC", with no
 * colour space chosen for them.
 */
#include "GOAnnotPolyLine.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"

GOAnnotPolyLine::~GOAnnotPolyLine() = default;

bool GOAnnotPolyLine::GetInteriorColor(GORGBValue& out) const {
    if (!fDict.Has(GName("IC"))) return false;
    try {
        GAArray color;
        fDict.GetArray(color, GName("IC"));
        // Collected here first: a raise at the third number must not leave out with two new
        // components and one old one.
        double components[3];
        for (int32_t i = 0; i < 3; ++i) {
            GANumber number;
            color.GetNumber(number, i);
            components[i] = number.GetValue();
        }
        out.Set(components[0], components[1], components[2]);
        return true;
    } catch (GAException&) {
        return false;
    }
}

// Writes a new array of three numbers, the form GetInteriorColor reads.
void GOAnnotPolyLine::SetInteriorColor(const GORGBValue& components) {
    const GADoc doc = fDict.GetDoc();
    const GAArray color(doc, kGADirect);
    double c[3];
    components.Get(c[0], c[1], c[2]);
    for (double v : c) color.Append(GANumber(doc, v, kGADirect));
    fDict.Put(GName("IC"), color);
}
