/*
 * Turns the engine's clip objects into editor objects that can be edited as clipping paths.
 * ClipToEditable chooses by kind: a path clip becomes a single object, while a text clip or a
 * group of them becomes a clipping group of Text objects, with nested groups flattened. Each path
 * or text made is bound to its engine clip when a document is given. Results are held in smart
 * pointers until they are returned, and then belong to the caller.
 */
#include "ClipConversion.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ChangeReports.h"
#include "Compound.h"
#include "ContentClasses.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOTextClippingGroup.h"
#include "GOTypeSet.h"
#include "GPathBuffer.h"
#include "ObjectTypes.h"
#include "PathBuilder.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

bool ClipIsOfKind(const GOClippingObject& clip, int32_t kind) { return clip.GetTypeSet().Intersects(GOTypeSet(kind)); }

// Binds an object read from a clip to it, so that writing it back finds
// the engine object.
void BindToClip(ContentObject& object, GOContentObject& clip, Document* document) {
    if (document == nullptr) return;
    if (const auto binding = GetPdfContentObject(object.GetID(), *document)) binding->SetEngineObject(&clip);
}

Group* NewTextClipGroup() {
    auto* group = new Group;
    group->SetClippingPath(true);
    return group;
}

}  // namespace

ContentObject* ClipPathToPath(GOClipPath& clip, const KvelObj::Transformation& base, Document* document) {
    GMatrixBase<double> matrix;
    clip.GetMatrix(matrix);
    const KvelObj::Transformation placement = ToEditorTransformation(matrix);
    std::unique_ptr<ContentObject> made;
    KvelObj::Transformation frame;
    bool covers = true;
    KvelObj::Transformation inverse;
    try {
        inverse = placement.Inverse();
    } catch (const std::invalid_argument&) {
        // Everything maps onto a line or a point: the clip hides all.
        covers = false;
    }
    if (covers) {
        GRectBase<double> engineBox;
        clip.GetBoundingBox(engineBox);
        // The box is taken back through the placement, because the frame is chosen for the
        // geometry before it is placed.
        const KvelObj::Rectangle box = inverse.Apply(ToEditorRect(engineBox));
        KvelObj::Transformation drawing = base;
        drawing *= placement;
        frame = GeometryFrame(box, drawing);
        std::unique_ptr<KvelObj::Compound> geometry(ToEditorCompound(clip, frame));
        // Without a fitting object the result is null and the geometry becomes a plain Path.
        // Either way the new object owns the geometry, so the local pointer must let go of it.
        made.reset(NewObjectFromGeometry(geometry.get()));
        if (made)
            geometry.release();
        else
            made.reset(new Path(geometry.release()));
    } else {
        made.reset(new Path(new KvelObj::Compound()));
    }
    if (auto* transformable = dynamic_cast<Transformable*>(made.get())) {
        if (covers) {
            // The geometry was built in the frame, so the frame's inverse is put into the
            // transformation: the two cancel and the original placement remains.
            KvelObj::Transformation own = placement;
            own *= frame.Inverse();
            transformable->SetTransformation(own, Transformable::kGeometryOnly);
        }
    }
    // Engine rule 2 becomes non-zero; every other value is read as even-odd.
    if (auto* fillable = dynamic_cast<Fillable*>(made.get()))
        fillable->SetFillRule(clip.GetFillRule() == 2 ? Fillable::kNonZero : Fillable::kEvenOdd);
    BindToClip(*made, clip, document);
    // Must follow the binding, since a report does nothing for an object without one.
    if (frame.a != 1) ReportTextChanged(made.get());
    return made.release();
}

// Splits the engine's text matrix into a pure scale, kept as the Text's own matrix, and the rest,
// which joins the transformation. If (12, 0, 0, 12, 100, 200) gives scales of 12 and 12, the text
// matrix is (12, 0, 0, 12, 0, 0) and (1, 0, 0, 1, 100, 200) goes into the transformation.
TextClipPlacement GetTextClipPlacement(const GOClipText& clip) {
    const KvelObj::Transformation tm = ToEditorTransformation(clip.GetTextMatrix());
    GMatrixBase<double> matrix;
    clip.GetMatrix(matrix);
    std::pair<double, double> scales = LinearScalesOf(tm.a, tm.b, tm.c, tm.d);
    // A text matrix without extent keeps its text unscaled, so that the
    // scale can be taken out again.
    if (scales.first == 0 || scales.second == 0 || !std::isfinite(scales.first) || !std::isfinite(scales.second))
        scales = {1.0, 1.0};
    TextClipPlacement placement;
    placement.textMatrix = KvelObj::Transformation(scales.first, 0, 0, scales.second, 0, 0);
    placement.transformation = ToEditorTransformation(matrix);
    placement.transformation *= tm;
    placement.transformation *= placement.textMatrix.Inverse();
    // Stretches x only. Both this and the text matrix are plain axis scales, so their order does
    // not affect the combined result.
    placement.transformation *= KvelObj::Transformation(clip.GetHorizontalScaling(), 0, 0, 1, 0, 0);
    return placement;
}

Text* TextClipToText(GOClipText& clip, Document* document) {
    const TextClipPlacement placement = GetTextClipPlacement(clip);
    std::unique_ptr<Text> text;
    // Fonts are looked up through the document; without its resource registry the Text stays empty
    // but still gets its placement and matrices.
    if (document != nullptr && document->GetResourceRegistry() != nullptr)
        text.reset(ConvertText(clip, GetDocumentFont(document, clip.GetFont())));
    else
        text.reset(new Text);
    text->SetTransformation(placement.transformation, Transformable::kGeometryOnly);
    text->SetTextMatrix(placement.textMatrix);
    BindToClip(*text, clip, document);
    return text.release();
}

void AddTextClips(Group& group, GOClippingGroup& clips, Document* document) {
    // Groups being walked, each with its next member: files nest as deep as
    // they like, the stack does not.
    std::vector<std::pair<GOClippingGroup*, int32_t>> open{{&clips, 0}};
    while (!open.empty()) {
        GOClippingGroup* at = open.back().first;
        const int32_t index = open.back().second;
        if (index >= at->GetCount()) {
            open.pop_back();
            continue;
        }
        // Advanced before a nested group is pushed, so that the walk resumes behind that group,
        // and because the push may move the vector's elements.
        ++open.back().second;
        GOClippingObject* member = at->GetAt(index);
        if (member == nullptr) continue;
        if (ClipIsOfKind(*member, GOClipText::kKind)) {
            group.AddObject(TextClipToText(static_cast<GOClipText&>(*member), document));
        } else if (ClipIsOfKind(*member, GOClippingGroup::kKind)) {
            // The outermost group counts towards the limit. Texts added before the throw stay in
            // the caller's group.
            if (static_cast<int32_t>(open.size()) >= kMaxTextClipNesting)
                throw std::length_error("text clips nested too deeply");
            open.emplace_back(static_cast<GOClippingGroup*>(member), 0);
        }
    }
}

ContentObject* ClipToEditable(GSharedObject<GOClippingObject> clip, const KvelObj::Transformation& base,
                              Document* document) {
    // Keeps a reference to the clip until the conversion is finished, as the code below works
    // through plain references.
    const GSharedObject<GOClippingObject> held(std::move(clip));
    if (!held) return nullptr;
    GOClippingObject& engine = *held;
    if (ClipIsOfKind(engine, GOClipPath::kKind)) {
        std::unique_ptr<ContentObject> path(ClipPathToPath(static_cast<GOClipPath&>(engine), base, document));
        if (auto* clippable = dynamic_cast<Clippable*>(path.get())) clippable->SetClippingPath(true);
        return path.release();
    }
    if (ClipIsOfKind(engine, GOClipText::kKind)) {
        // Even a single text is wrapped, so that the clipping flag sits on a group just as it does
        // for several texts.
        std::unique_ptr<Group> group(NewTextClipGroup());
        group->AddObject(TextClipToText(static_cast<GOClipText&>(engine), document));
        return group.release();
    }
    if (ClipIsOfKind(engine, GOTextClippingGroup::kKind)) {
        // The smart pointer frees the group and its texts if the nesting limit makes AddTextClips
        // throw.
        std::unique_ptr<Group> group(NewTextClipGroup());
        AddTextClips(*group, static_cast<GOClippingGroup&>(engine), document);
        return group.release();
    }
    // Other kinds of clip have no editable form here, and the caller gets null as it does for an
    // empty clip.
    return nullptr;
}

}  // namespace KvelDoc
