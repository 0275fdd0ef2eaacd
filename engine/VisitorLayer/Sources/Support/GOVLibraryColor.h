#pragma once
// Entries of colour libraries: a named colour in any PDF colour space, and a
// named process colour whose four inks a CMYK library stores as text.
#include <cstdint>

#include "GAutoPtr.h"
#include "GOColorSpec.h"
#include "GString.h"
#include "GTable.h"

class GOColorPatchContents;

class GOVLibraryColor {
public:
    // How deep GetColorSpaceName and GetProcessColor follow alternate and
    // underlying spaces; a chain that a file makes longer ends there.
    static constexpr int32_t kMaxSpaceDepth = 16;

    // Copies the name and the colour (the space shared, the value cloned).
    GOVLibraryColor(const GString& name, const GOColorSpec& color);

    virtual void Clone(GAutoPtr<GOVLibraryColor>& out) const;
    virtual ~GOVLibraryColor();
    virtual const GString& GetName() const;
    virtual const GOColorSpec& GetColor() const;
    // A name and a colour space.
    virtual bool IsValid() const;
    // A display text of the kind of the colour's space ("Spot Color: CMYK");
    // for a kind without text the output is left as it is.
    virtual void GetColorSpaceName(GString& out) const;
    // The colour in a device, calibrated or Lab space: `kind` 0 RGB, 1 CMYK,
    // 2 one tint, 3 Lab, 4 anything else (with `components` untouched when
    // the colour does not resolve).
    virtual void GetProcessColor(int32_t& kind, GTable<double>& components) const;
    // A swatch showing the colour.
    virtual void MakePatch(GAutoPtr<GOColorPatchContents>& out) const;

private:
    GString fName;
    GOColorSpec fColor;
};

class GOVCMYKColorEntry {
public:
    GOVCMYKColorEntry();
    GOVCMYKColorEntry(const GString& name, double cyan, double magenta, double yellow, double black);
    // From the one-block text of an entry: a missing key gives an empty name
    // or a 0; a text that is no such block gives an empty name and zeros.
    explicit GOVCMYKColorEntry(const GString& text);

    // Replaces `out` by the one-block text of the entry ("%f" numbers).
    void ToText(GString& out) const;

    GString name;
    double cyan;
    double magenta;
    double yellow;
    double black;
};
