#include "GOAnnotationAppearance.h"

GOAnnotationAppearance::~GOAnnotationAppearance() = default;

void GOAnnotationAppearance::GetMatrix(GMatrixBase<double>& out) const { out = GMatrixBase<double>(); }
