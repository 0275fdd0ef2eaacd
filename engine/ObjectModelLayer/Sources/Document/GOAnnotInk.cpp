#include "GOAnnotInk.h"

#include "GAArray.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"

GOAnnotInk::~GOAnnotInk() = default;

void GOAnnotInk::GetInkList(GTable<GPathBuffer>& out) const {
    out.RemoveAll();
    try {
        GAArray strokes;
        fDict.GetArray(strokes, GName("InkList"));
        for (int32_t s = 0; s < strokes.GetCount(); ++s) {
            GAArray points;
            strokes.GetArray(points, s);
            const int32_t n = points.GetCount();
            GPathBuffer path;
            // A stroke starts with its first point, also when it has no
            // second one; a stroke without a whole first point ends the read.
            for (int32_t i = 0; i == 0 || i < n / 2; ++i) {
                GANumber x;
                GANumber y;
                points.GetNumber(x, 2 * i);
                points.GetNumber(y, 2 * i + 1);
                if (i == 0)
                    path.SetMoveTo(GPointBase<double>(x.GetValue(), y.GetValue()));
                else
                    path.AppendLineTo(GPointBase<double>(x.GetValue(), y.GetValue()));
            }
            out.Append(path);
        }
    } catch (GAException&) {
    }
}
