#pragma once
// The Type 1 font resource that reports use for a standard-14 font: its
// program is an installed font file of the font's name, or of one of the
// names under which that standard font's program is installed.
#include "GOType1FontResource.h"

class GOutStream;

class GrBase14FontResource : public GOType1FontResource {
public:
    // Over a font dictionary; another kind of object is an engine error.
    explicit GrBase14FontResource(const GAObject& object);

    GOObject* Clone(GOCloneStrategy& strategy) const override;

    // The installed program of the font's base font name (OpenType CFF
    // first, then Type 1), else of its standard-14 alternative names in
    // turn, written to `out`; false when none is installed.
    bool LoadFontProgram(GOutStream& out);

protected:
    GrBase14FontResource(const GrBase14FontResource& other) = default;
    void LoadFont(GFFont& out) override;
};
