#pragma once
// The fill and stroke paints of edited objects as engine colours: flat
// colours in the smallest colour space that carries their inks (one ink a
// Separation space, process inks alone DeviceCMYK, any other mix DeviceN,
// the registration colour the "All" separation), axial and radial shadings
// as shading patterns, other shadings around the engine shading they were
// read from, and tiling patterns with their cell content. One writer per
// content-writing run; the pattern cache outlives it for the whole save.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GAObject.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GSharedObject.h"
#include "Geometry.h"
#include "Paint.h"
#include "PatternPaint.h"

class GADict;
class GODocument;
class GOGraphicsState;

namespace KvelDoc {

class Content;

// What one save writes once and shares. The pattern colours, by the
// pattern object they were made for: a pattern met again in the same save
// is not written again. The colour spaces, by what they are made of: equal
// spaces are one object with one tint transform and one engine space, so
// that a content names each once and the file holds it once however many
// objects use it.
class PdfPatternCache {
public:
    // Null when the object has no entry.
    const GOColorSpec* Find(const GAObject& pattern) const;
    void Put(const GAObject& pattern, const GOColorSpec& color);
    size_t Size() const { return fEntries.size(); }

    // The space written in `document` under `key`; null when none is.
    GOColorSpaceResource* FindSpace(const GADoc& document, const std::string& key) const;
    void PutSpace(const GADoc& document, const std::string& key, GOColorSpaceResource* space);
    size_t SpaceCount() const { return fSpaces.size(); }

private:
    std::map<const void*, std::pair<GAObject, GOColorSpec>> fEntries;
    std::map<std::pair<const void*, std::string>, GSharedObject<GOColorSpaceResource>> fSpaces;
};

class PdfPaintWriter {
public:
    using PaintPointer = std::shared_ptr<const KvelPaint::Paint>;

    // `content` is the content whose objects are written (may be null);
    // every object the writer makes goes into `document`'s file.
    // `pageTransformation` maps editor coordinates into the PDF space of
    // the content being written.
    PdfPaintWriter(Content* content, GODocument& document, const KvelObj::Transformation& pageTransformation,
                   PdfPatternCache& patternCache);
    ~PdfPaintWriter();
    PdfPaintWriter(const PdfPaintWriter&) = delete;
    PdfPaintWriter& operator=(const PdfPaintWriter&) = delete;

    // The colour and overprint of the paint into the state; may set the
    // overprint mode. SaveException (unsupported shading) for a shading no
    // engine shading can be made of: the state is left as it was.
    void WriteFillPaint(const PaintPointer& paint, GOGraphicsState& state);
    void WriteStrokePaint(const PaintPointer& paint, GOGraphicsState& state);
    // Overprint off, then the registration colour.
    void SetRegistrationFill(GOGraphicsState& state);
    void SetRegistrationStroke(GOGraphicsState& state);
    // The "None" separation at tint 1.0 (paints nothing); made once.
    const GOColorSpec& NoneColor();
    // The "All" separation at tint 0.5; made once.
    const GOColorSpec& RegistrationColor();
    // Whether a pattern paint's cell must be written again: its pattern is
    // new or its cell changed. False for any other paint.
    static bool PatternNeedsWriting(const PaintPointer& paint);

    // The paint as it is written: a flat colour or an axial or radial
    // shading whose inks are all but one at zero becomes a paint of that
    // one ink; any other paint is the paint itself.
    static PaintPointer Simplify(const PaintPointer& paint);

    Content* GetContent() const { return fContent; }
    GODocument& GetDocument() const { return *fDocument; }

private:
    void WritePaint(const PaintPointer& paint, GOGraphicsState& state, bool stroke);
    GOColorSpec TilingPatternColor(const KvelPaint::PatternPaint& paint, const GAObject& base,
                                   const std::vector<double>& components);
    // The shading object of a shading paint for the chosen colour space.
    GAObject ShadingFor(const PaintPointer& paint, int32_t spaceKind, const GAObject& space);

    Content* fContent;
    GODocument* fDocument;
    KvelObj::Transformation fPageTransformation;
    PdfPatternCache* fPatterns;
    std::unique_ptr<GOColorSpec> fRegistration;
    std::unique_ptr<GOColorSpec> fNone;
    // Shadings made in this run, by the paint they were made for, so that
    // one paint used for fill and stroke is one shading.
    std::map<const KvelPaint::Paint*, std::pair<PaintPointer, GAObject>> fShadings;
};

}  // namespace KvelDoc
