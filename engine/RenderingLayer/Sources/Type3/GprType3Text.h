#pragma once
// Text in Type 3 fonts in the blender: every glyph's procedure is rendered
// into a raster of its own (an isolated knockout group) and composited
// with the text's paint settings.
#include "GTable.h"
#include "GprBlendKernels.h"
#include "GprObjectBlender.h"

class GOContent;
class GOContentObject;

// One glyph rendered: its raster (none when it paints nothing) and the
// overprint record it is composited with.
struct GprType3Glyph {
    GprBlendResult raster;
    GprOverprintInfo overprint;
};

// The elements of a glyph procedure in order, those inside marked-content
// sequences included; everything else is left out.
void GprCollectGlyphElements(GOContent& content, GTable<GOContentObject*>& out);
