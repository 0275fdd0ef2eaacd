#pragma once
// The normal appearance that a rendering makes for an annotation that has
// none of its own, as viewers and printers make one: a text field or a
// combo box shows its value, a free text annotation its text, each in the
// font, size and colour of its default appearance ("DA"), over the field's
// background and border colours ("MK"); text markup, ink, line, square,
// circle, polygon and polyline annotations their drawing in their colour. The appearance lives in a private
// document of its own, so that the annotation's document is never changed
// and nothing of it is saved; the font is copied there from the form's
// default resources, or is the standard font the name stands for.
#include <memory>
#include <string>

#include "GADoc.h"

class GADict;
class GOAnnotation;
class GOAnnotationAppearance;

class GprMadeAppearance {
public:
    // The appearance made for `annotation`; null for an annotation of
    // another kind, one without text to show, or whose entries cannot be
    // read.
    static std::unique_ptr<GprMadeAppearance> Make(GOAnnotation& annotation);
    ~GprMadeAppearance();
    GprMadeAppearance(const GprMadeAppearance&) = delete;
    GprMadeAppearance& operator=(const GprMadeAppearance&) = delete;

    GOAnnotationAppearance* Get() const { return fAppearance.get(); }

private:
    GprMadeAppearance() = default;
    // The form of the drawing `content` over a box of the annotation's
    // size, in the private document.
    void Finish(GOAnnotation& annotation, double width, double height, const GADict& resources,
                const std::string& content);

    GADoc fDocument;
    std::unique_ptr<GOAnnotationAppearance> fAppearance;
};
