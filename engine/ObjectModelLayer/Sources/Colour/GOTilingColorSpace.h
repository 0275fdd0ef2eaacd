#pragma once
// A tiling pattern used as a colour: a pattern stream (PatternType 1) whose
// content paints one cell. The entries are read when asked; the cell's
// content is parsed on first request and written back as a new pattern
// stream when a visitor changed it (the pattern stream itself is never
// changed). Uncoloured patterns (PaintType 2) are painted through
// GOUncoloredTilingColorSpace.
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOContainer.h"
#include "GOGraphicsState.h"
#include "GOPatternResource.h"
#include "GRectBase.h"

class GADict;
class GOContent;
class GOResourceManager;
class GOTilingPatternContent;

class GOTilingColorSpace : public GOPatternResource, public GOContainer {
public:
    static constexpr int32_t kKind = 75;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // Reads nothing.
    explicit GOTilingColorSpace(const GAObject& object);
    ~GOTilingColorSpace() override;

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // The space, then (when the strategy wants pattern content) its cell's
    // content; a changed content is written anew and the new pattern is
    // recorded as the replacement of this one.
    void Accept(GOVisitor& visitor) override;

    void ClampValue(GOColorValue&) override {}
    // Patterns take no values: the value is deleted.
    GOColorValue* ConvertValue(GOColorValue* value) override;
    GOColorValue* CreateDefaultValue() override { return nullptr; }
    bool IsEqual(GOColorSpaceResource* other) override;
    int32_t GetColorSpaceType() override { return kTilingPattern; }
    void GetFamilyName(GBuffer& out) override { out = GBuffer("TilingPattern"); }
    bool IsUniform() override { return false; }
    // A tiling pattern has no base space: 1118000.
    GOColorSpaceResource* GetBaseSpace() override;
    GOColorSpaceResource* GetFinalSpace() override { return nullptr; }

    // "BBox" as written, not normalised (1118002).
    virtual void GetBBox(GRectBase<double>& out);
    // Whether "PaintType" is 1 (1118000).
    virtual bool IsColored();
    // "XStep" and "YStep" (1118002 when missing or no number).
    virtual double GetXStep();
    virtual double GetYStep();
    // "Matrix", or the identity when there is no array there.
    virtual void GetMatrix(GMatrixBase<double>& out) const;
    virtual void SetMatrix(const GMatrixBase<double>& matrix);
    // Concatenates the pattern matrix to `out` (the identity when unreadable).
    virtual void GetPatternMatrix(GMatrixBase<double>& out) const;
    // Until the content is parsed: the state the content starts from, with
    // no transformation, clip or soft mask of its own.
    virtual void SetInitialGraphicsState(const GOGraphicsState& state);
    // A new pattern space over a new stream holding the changed content
    // (Flate-compressed with `compress`); null when nothing changed, no
    // content writer is installed or the document is read-only (the changed
    // content then stays this pattern's).
    virtual GOTilingColorSpace* RegenerateStream(bool compress);
    bool IsContentParsed() const { return fParsed; }

    // The cell's content, parsed on first request.
    GOContent* GetContent() override;
    // The pattern's resources (1118001), empty when it has none.
    GOResourceManager* GetResourceManager() override;
    void GetInitialGraphicsState(GOGraphicsState& out) override;

    // What reads a pattern's content stream into a content and writes a
    // content back into bytes. The content parser and generator install
    // themselves; without a reader the content starts empty, without a
    // writer a changed content is not written back.
    typedef void (*ContentReader)(GOTilingColorSpace& pattern, GOTilingPatternContent& content);
    typedef void (*ContentWriter)(GOContent& content, GOResourceManager& resources, GBuffer& out);
    static void SetContentReader(ContentReader reader);
    static void SetContentWriter(ContentWriter writer);
    static ContentWriter GetContentWriter();

protected:
    GOTilingColorSpace(const GOTilingColorSpace& other, GOCloneStrategy& strategy);

private:
    double ReadStep(const char* key);
    // Whether this pattern's content is already being walked further up.
    bool IsBeingWalked() const;

    GOTilingPatternContent* fContent;   // owned
    GOResourceManager* fResources;      // owned
    GOGraphicsState fInitialState;
    bool fParsed;
};
