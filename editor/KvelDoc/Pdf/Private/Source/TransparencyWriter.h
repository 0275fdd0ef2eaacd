#pragma once
// The transparency of edited objects back into the engine: blend mode,
// opacities and alpha-is-shape into the element's transparency state, and a
// soft mask as its group form XObject with its soft-mask dictionary. Before
// a save, a changed leaf object with a soft mask is moved into a new group
// that carries the mask (a leaf's own element could not hold the mask's
// placement), as an undoable action.
#include <memory>

#include "Actions.h"
#include "Geometry.h"
#include "Transparency.h"

class GODocument;
class GOGraphicsState;

namespace KvelDoc {

class Blendable;
class Document;
class Group;
class PdfPatternCache;
class WriteOptions;

// Sets the element's transparency state from the transparency (none: a new
// default state). `objectTransformation` places the object; `base` is the
// content writer's base transformation. A soft mask of an object whose
// transformation cannot be inverted raises std::invalid_argument and leaves
// the state as it was.
void WriteTransparency(const std::shared_ptr<KvelBlend::Transparency>& transparency, GOGraphicsState& state,
                       const KvelObj::Transformation& objectTransformation, GODocument& document,
                       PdfPatternCache& patterns, const KvelObj::Transformation& base);

// The backdrop as the "BC" values of a mask group of the editor colour-space
// code: three values for RGB, one for Gray, four (CMYK) otherwise.
std::vector<double> SoftMaskBackdrop(const KvelColor::TintList& backdrop, int32_t groupSpace);

// The save step: every changed leaf with a soft mask, outside groups picked
// as one object, moves into a group of its own that takes the mask.
void ReplaceSoftMaskedLeaves(Document& document);
// Adds the step to the document writers run before every save (once).
void RegisterSoftMaskSaveStep();

// Moves a leaf's transparency onto a new group around it.
class MoveTransparencyToGroupAction : public ContentAction {
public:
    explicit MoveTransparencyToGroupAction(Blendable& leaf);
    ~MoveTransparencyToGroupAction() override;

    KvelSys::Core::uni16string GetName() const override;
    void Do() override;
    void Redo() override { Do(); }
    void Undo() override;
    // A step of the save, kept for undo and told to nobody.
    int32_t GetKind() const override { return 16; }
    bool IsSilent() const override { return true; }

    Group* GetGroup() const { return fGroup; }

private:
    Blendable* fLeaf;
    Group* fGroup;
    bool fOwnedByDocument = false;
};

}  // namespace KvelDoc
