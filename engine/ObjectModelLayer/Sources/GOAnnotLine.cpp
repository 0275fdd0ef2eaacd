/*
 * Reads and writes a line's end points under "L" and its two ending names under "LE", directly in
 * the annotation's dictionary. Getters set defaults first and catch object layer exceptions, so
 * callers get usable values from absent or malformed entries. Setters build a new direct array and
 * put it in whole.
 */
#include "GOAnnotLine.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GName.h"
#include "GOAnnotChangeMessage.h"

GOAnnotLine::~GOAnnotLine() = default;

void GOAnnotLine::GetLine(GPointBase<double>& start, GPointBase<double>& end) const {
    start = GPointBase<double>(0, 0);
    end = GPointBase<double>(0, 0);
    // Matches the array's order: if the fourth read of [10 20 30] throws, start is (10, 20) and
    // end (30, 0).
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
    // Constructed before the dictionary changes and alive until return, so its lifetime spans the
    // whole update.
    GOAnnotChangeMessage message(*this, GName("L"));
    const GADoc doc = fDict.GetDoc();
    const GAArray line(doc, kGADirect);
    for (double v : {start.x, start.y, end.x, end.y}) line.Append(GANumber(doc, v, kGADirect));
    fDict.Put(GName("L"), line);
}

bool GOAnnotLine::GetLineEndings(GBuffer& beginning, GBuffer& end) const {
    beginning = GBuffer("None");
    end = GBuffer("None");
    try {
        GAArray endings;
        fDict.GetArray(endings, GName("LE"));
        GAName name;
        endings.GetName(name, 0);
        // Stored before the second name is read, so a false result can still come with a changed
        // beginning.
        name.GetString(beginning);
        endings.GetName(name, 1);
        name.GetString(end);
        return true;
    } catch (GAException&) {
        return false;
    }
}

void GOAnnotLine::SetLineEndings(const GBuffer& beginning, const GBuffer& end) {
    const GADoc doc = fDict.GetDoc();
    const GAArray endings(doc, kGADirect);
    endings.Append(GAName(doc, beginning, kGADirect));
    endings.Append(GAName(doc, end, kGADirect));
    fDict.Put(GName("LE"), endings);
}
