#pragma once
// The fix that moves, scales, rotates or shears the selected content by one
// matrix, given in page space or in the viewer's coordinates of a page box.
// Every fix that displaces content runs one of these with the matrix it
// worked out. The matrix is carried into each content's own coordinates, so
// a selected object inside an unselected form moves as far on the page as
// one at page level. Inside pattern cells, glyph procedures and soft-mask
// groups nothing moves: the pattern's matrix (in a copy of the pattern, one
// per pattern and matrix) or the element's soft-mask matrix carries the
// change. Annotation rectangles, line end points and quadrilaterals move
// with the content, and so do the positions of OPI dictionaries.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "GMatrixBase.h"
#include "GOPage.h"
#include "GOVChange.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOContent;

class GOVChangeMatrix : public GOVDefaultChange {
public:
    typedef GMatrixBase<double> Matrix;

    static constexpr int32_t kIdentity = 1002;
    // Sub-actions with names of their own; every internal user passes the
    // identity code.
    static constexpr int32_t kMoveSelection = 1065;
    static constexpr int32_t kScaleSelection = 1066;
    static constexpr int32_t kRotateSelection = 1068;
    static constexpr int32_t kShearSelection = 1069;

    GOVChangeMatrix(const Matrix& matrix, bool inViewerSpace, GOPage::PageBoxType box, int32_t subAction);
    // The identity matrix in viewer space.
    GOVChangeMatrix(GOPage::PageBoxType box, int32_t subAction);
    // The settings and the effective matrix; nothing of a run.
    GOVChangeMatrix(const GOVChangeMatrix& other);
    ~GOVChangeMatrix() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeMatrix(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    void VisitImage(GOImage* object) override;
    void BeginForm(GOForm* object) override;
    void EndForm(GOForm* object) override;
    void EndPage(GOPage* object) override;
    // The effective matrix belongs to the content being walked; when that
    // content ends it is forgotten, so a content later made at the same
    // address never inherits it.
    void EndPageContent(GOPageContent* object) override;
    void EndFormContent(GOFormContent* object) override;
    void EndTilingPatternContent(GOTilingPatternContent* object) override;
    void EndType3GlyphContent(GOType3GlyphContent* object) override;
    void EndMarkedContainerContent(GOMarkedContainerContent* object) override;
    void EndContent(GOContent* object) override;

    int32_t ChangeAnnotation(GOAnnotation* object) override;
    int32_t ChangeColorSpaceResource(GOColorSpaceResource* object) override;
    int32_t ChangeSubPath(GOSubPath* object) override;
    int32_t ChangeElement(GOElement* object) override;
    int32_t ChangeClipText(GOClipText* object) override;
    int32_t ChangeClipPath(GOClipPath* object) override;

    // Gives an existing visitor new settings, as the constructor would; the
    // effective matrix is worked out afresh for the next object.
    void SetMatrix(const Matrix& matrix, bool inViewerSpace, GOPage::PageBoxType box, int32_t subAction);

    const Matrix& GetChangeMatrix() const { return fChangeMatrix; }
    bool GetInViewerSpace() const { return fInViewerSpace; }
    GOPage::PageBoxType GetPageBox() const { return fPageBox; }
    int32_t GetSubActionID() const { return fSubAction; }
    // The change matrix in the coordinates of the content being walked.
    const Matrix& GetEffectiveMatrix();

    // Whether two matrices are equal number by number under the engine's
    // tolerance.
    static bool IsEqualMatrix(const Matrix& a, const Matrix& b);

private:
    struct PatternCopy {
        Matrix matrix;
        GSharedObject<GOColorSpaceResource> copy;
    };
    struct PatternEntry {
        GSharedObject<GOColorSpaceResource> original;  // keeps the key alive
        std::vector<PatternCopy> copies;
    };

    void Construct();
    // A copy of the OPI dictionary with its positions mapped by m (when m is
    // not the identity); an invalid object when `opi` is no dictionary.
    static GAObject MovedOPI(const GAObject& opi, const Matrix& m);
    // Whether the walk stands in a pattern cell, a glyph procedure or a
    // soft-mask group, where nothing is transformed, or in a form this
    // visitor has transformed as a whole, whose content moves with it.
    bool InsideUntransformable() const;
    template <class Clip>
    int32_t ChangeClipMatrix(Clip* object);

    Matrix fChangeMatrix;
    std::vector<Matrix> fOPIStack;
    // Per open form, whether this visitor transformed it as a whole.
    std::vector<bool> fFormMoved;
    int32_t fMovedForms = 0;
    bool fInViewerSpace = true;
    GOPage::PageBoxType fPageBox = GOPage::kCropBox;
    Matrix fEffective;
    const GOContent* fCachedContent = nullptr;  // compared only
    int32_t fSubAction = kIdentity;
    // Per pattern colour space (tiling and shading alike: a space is one
    // or the other), its copies by matrix.
    std::unordered_map<GOColorSpaceResource*, PatternEntry> fPatternCopies;
};
