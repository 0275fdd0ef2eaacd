/*
 * Holds only the out-of-line definition of the swatch's virtual destructor.
 */
#include "GOColorPatchContents.h"

GOColorPatchContents::~GOColorPatchContents() = default;
