#pragma once
// The library's own string files: the ".lng" files of its lng folder
// (standard folder 22) whose names carry the product's two-letter code and a
// version from 4000 up to this program's, major version x 1000 + minor
// version. They are set up once, on first need; while the folder or the
// product's flavour data is missing nothing is set up, so a later call tries
// again.
#include <cstdint>

// True when the string files are set up (now or before).
bool GPrConfigureStringFiles();
// Forgets the set-up, for the library's shut-down: the next call sets up
// again.
void GPrForgetStringFiles();
