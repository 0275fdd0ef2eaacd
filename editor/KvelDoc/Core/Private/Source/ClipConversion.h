#pragma once
// The clips of engine elements made editable objects: a clip path becomes a
// path flagged as a clipping path, text clips a clipping group of texts.
// Their geometry is converted as ValueConversions.h says.
#include <cstdint>

#include "ContentClasses.h"
#include "GMatrixBase.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "Geometry.h"
#include "ValueConversions.h"

class GOClipPath;
class GOClipText;
class GOClippingGroup;
class GOClippingObject;
class GOFontResource;
class GOPathBase;
class GOSubPath;
class GOTextBase;

namespace KvelObj {
class Compound;
class Outline;
}  // namespace KvelObj

namespace KvelDoc {

class ContentObject;
class Document;
class Group;
class Text;

// Text clipping groups nest no deeper than the engine's parser builds them.
constexpr int32_t kMaxTextClipNesting = 4096;

// The object the clip becomes, owned by the caller, or null for no clip and
// for a plain clipping group; the reference to the clip is given up.
ContentObject* ClipToEditable(GSharedObject<GOClippingObject> clip, const KvelObj::Transformation& base,
                              Document* document);
// The text clips of the group and of the groups inside it, in order, added
// to the editable group; std::length_error past kMaxTextClipNesting levels.
void AddTextClips(Group& group, GOClippingGroup& clips, Document* document);
// A path (through the object types) with the clip's geometry, rule and
// placement, bound to the clip. A clip whose transformation is singular
// covers nothing: its path is empty.
ContentObject* ClipPathToPath(GOClipPath& clip, const KvelObj::Transformation& base, Document* document);

// Where a text of a clip stands: the scale of its text matrix as the text
// matrix, the rest (rotation, skew, position, horizontal scaling) in the
// transformation.
struct TextClipPlacement {
    KvelObj::Transformation transformation;
    KvelObj::Transformation textMatrix;
};
TextClipPlacement GetTextClipPlacement(const GOClipText& clip);
// The clip's glyphs in the document's font of its resource (see
// ConvertText), placed as the clip's text and bound to it. Without a
// document there are no fonts: the text has its place and no glyphs.
Text* TextClipToText(GOClipText& clip, Document* document);

// The editor font of an engine font resource in the document's font list,
// made on first use; null without a document, its engine document or a
// resource.
Text::FontRef GetDocumentFont(Document* document, GOFontResource* resource);
// A new text of the engine text's codes, the adjustments before them (in
// em) and its text state, in the font; no transformation or text matrix.
// ContentParseException (missing font) without a font.
Text* ConvertText(GOTextBase& engine, const Text::FontRef& font);

}  // namespace KvelDoc
