#pragma once
// The paints of one content being read: flat colours of the content's
// separations and shadings as the editor's shading paints. One reader per
// content read, used by one thread; its colourant map maps the PDF file's
// colourant names to the document's separations for the whole content.
#include <memory>

#include "ColorantMap.h"
#include "Geometry.h"
#include "Paint.h"

class GOColorSpec;
class GOShading;

namespace KvelDoc {

class Document;

class PdfPaintReader {
public:
    // `inks` is the content's list of separations in use; the readings add
    // the separations they meet.
    PdfPaintReader(SeparationSet& inks, Document& document);

    // The colour as tints of separations.
    TintList ReadFlatColor(const GOColorSpec& color, bool overprint, bool overprintModeOne);
    // The shading object (of the content, or built for a shading pattern)
    // under the enclosing transformation. No paint for shading types outside
    // 1 to 7. ContentParseException 1, and no paint, for an axial or radial
    // shading without its coordinates or whose colour function has fewer
    // outputs than its colour space has components; a radial shading whose
    // circles touch is made and warned about (reason 5).
    std::shared_ptr<const KvelPaint::Paint> ReadShadingPaint(GOShading& shading,
                                                             const KvelObj::Transformation& transformation,
                                                             bool overprint);

    ColorantMap& GetColorantMap() { return fColorants; }

private:
    Document* fDocument;
    SeparationSet* fInks;
    ColorantMap fColorants;
};

}  // namespace KvelDoc
