#pragma once
// The FreeType library shared by the font programs. Every program holds a
// share of the library it was parsed with, so a program that outlives the
// font layer's last stop still frees its face before the library goes.
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

typedef std::shared_ptr<FT_LibraryRec_> GFFreeTypeLibrary;

// The library of the running font layer; throws GFException when the layer
// is not started.
GFFreeTypeLibrary GFGetFreeTypeLibrary();
// Used by GFInitialize and GFTerminate.
void GFSetFreeTypeLibrary(const GFFreeTypeLibrary& library);
