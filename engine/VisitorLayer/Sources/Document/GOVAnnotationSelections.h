#pragma once
// The selections of annotations: by type bit, by flags, by the Print flag,
// by the external target of links, and the contents of the appearances of
// selected annotations.
#include "GOVSelectAnnotAppearanceContentsFromAnnot.h"
#include "GOVSelectAnnotation.h"
#include "GOVSelectAnnotationByFlags.h"
#include "GOVSelectAnnotationByPrint.h"
#include "GOVSelectExtLinkAnnot.h"
#include "GOVSelectHitElement.h"
