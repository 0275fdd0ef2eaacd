/*
 * Reads and writes the two end points of a line annotation as four numbers of "L", in the order
 * start x, start y, end x, end y.
 */
#include "GOAnnotLine.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"
#include "GOAnnotChangeMessage.h"

GOAnnotLine::~GOAnnotLine() = default;

void GOAnnotLine::GetLine(GPointBase<double>& start, GPointBase<double>& end) const {
    start = GPointBase<double>(0, 0);
    end = GPointBase<double>(0, 0);
    // Index i of the array fills outputs[i], so a read that raises at index 2 leaves start
    // complete and end at (0, 0).
    double* outputs[] = {&start.x, &start.y, &end.x, &end.y};
    try {
        GAArray line;
        fDict.GetArray(line, GName("L"));
        for (int32_t i = 0; i < 4; ++i) {
            GANumber number;
            line.GetNumber(number, i);
            *outputs[i] = number.GetValue();
        }
    } catch (GAException&) {
        // What was read before stays.
    }
}

void GOAnnotLine::SetLine(const GPointBase<double>& start, const GPointBase<double>& end) {
    // Announces the change now and again when it is destroyed, so it has to stand before the Put.
    GOAnnotChangeMessage message(*this, GName("L"));
    const GADoc doc = fDict.GetDoc();
    const GAArray line(doc, kGADirect);
    for (double v : {start.x, start.y, end.x, end.y}) line.Append(GANumber(doc, v, kGADirect));
    fDict.Put(GName("L"), line);
}
