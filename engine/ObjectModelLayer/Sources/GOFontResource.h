#pragma once
// Base of the font resources. A font loads its font data (the embedded font
// file or an installed font) when it is first needed; the object factory
// keeps at most a fixed number of fonts loaded and tells the least recently
// used one to let go of its data.
#include "GOResource.h"

class GString;

class GOFontResource : public GOResource {
public:
    static constexpr int32_t kKind = 34;
    static const GOTypeSet& ClassTypeSet();

    explicit GOFontResource(const GAObject& object);
    ~GOFontResource() override;

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    // Lets go of the loaded font data; it is loaded again when needed.
    virtual void ReleaseFontData();
    // Writes the font's name into `out`; `flags` 1 asks for the name as
    // shown in messages.
    virtual void GetFontName(GString& out, int32_t flags) const;

protected:
    GOFontResource(const GOFontResource& other);
};
