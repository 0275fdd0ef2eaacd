#include "GOType3FontResource.h"

#include "GAArray.h"
#include "GANumber.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOType3FontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSimpleFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOType3FontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOType3FontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginType3FontResource(this); });
    GuardedVisit(visitor, [&] { visitor.EndType3FontResource(this); });
}

GOObject* GOType3FontResource::Clone(GOCloneStrategy&) const { return new GOType3FontResource(*this); }

bool GOType3FontResource::GetFontFileStream(GAStream&) const { return false; }

void GOType3FontResource::LoadFont(GFFont& out) { out = GFFont(); }

double GOType3FontResource::ComputeMHeight() { return 0; }

void GOType3FontResource::GetFontMatrix(double matrix[6]) const {
    GOFontResource::GetFontMatrix(matrix);
    GAArray m;
    if (!gofont::GetArrayOf(GADict(GetObject()), "FontMatrix", m) || m.GetCount() != 6) return;
    double values[6];
    for (int32_t i = 0; i < 6; ++i) {
        GAObject v;
        m.Get(v, i);
        if (v.GetType() != kGANumber) return;
        values[i] = GANumber(v).GetValue();
    }
    for (int32_t i = 0; i < 6; ++i) matrix[i] = values[i];
}

bool GOType3FontResource::IsGlyphMissing(int32_t code) {
    std::string name = GetGlyphName(code);
    GADict procs;
    if (name.empty() || !gofont::GetDictOf(GADict(GetObject()), "CharProcs", procs)) return true;
    GAStream proc;
    return !gofont::GetStreamOf(procs, name.c_str(), proc);
}

bool GOType3FontResource::GetGlyphBox(int32_t, double[4]) { return false; }

bool GOType3FontResource::GetGlyphOutline(int32_t, std::vector<GFPathOp>& out) {
    out.clear();
    return false;
}
