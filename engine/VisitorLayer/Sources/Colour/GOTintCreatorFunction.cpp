#include "GOTintCreatorFunction.h"

#include <algorithm>

GOTintCreatorFunction::GOTintCreatorFunction(int32_t labMode) : fLabMode(labMode), fReferenceLightness(100.0) {
    fRange.Append(0.0);
    fRange.Append(1.0);
    fDomain.Append(0.0);
    fDomain.Append(1.0);
}

GOTintCreatorFunction::GOTintCreatorFunction(int32_t labMode, double referenceLightness)
    : fLabMode(labMode), fReferenceLightness(referenceLightness) {
    fRange.Append(0.0);
    fRange.Append(1.0);
    for (double v : {0.0, 100.0, -100.0, 100.0, -100.0, 100.0}) fDomain.Append(v);
}

void GOTintCreatorFunction::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    const double first = in.Count() > 0 ? in[0] : 0.0;
    double tint;
    if (fLabMode == 0) {
        tint = 1.0 - first;
    } else if (fReferenceLightness == 100.0) {
        tint = 0.0;
    } else {
        // Darker than the solid is the solid; lighter than white is not
        // bounded here: the space's range takes care of it.
        tint = std::min(1.0, (100.0 - first) / (100.0 - fReferenceLightness));
    }
    out.RemoveAll();
    out.Append(tint);
}
