#pragma once
// Adds a varnish plate: directly above every painted object of the walked
// contents it inserts a new object that paints the same area in a spot
// colour of the varnish ink, a Separation over DeviceCMYK whose alternate
// adds no process ink. Paths and text are copied and recoloured, image
// masks copied and given the varnish as their colour; other images, forms
// and shadings are covered by a filled rectangle (the image's unit square,
// the form's box as placed, the shading's box within ±15000). The varnish
// objects overprint or knock out as the overprint flag says; each is
// marked as added last.
#include <cstdint>

#include "GOColorSpec.h"
#include "GOVChange.h"
#include "GString.h"

class GOContentObject;
class GOElement;

class GOVChangeCreateVarnish : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2060;
    // The square that bounds what a shading can cover.
    static constexpr double kShadingLimit = 15000;

    GOVChangeCreateVarnish(const GString& name, bool overprint);
    GOVChangeCreateVarnish(const GOVChangeCreateVarnish& other);

    static void Register();

    // Each document gets its own varnish space.
    void VisitDocument(GODocument* object) override;
    GOVisitorBase* Clone() const override;
    // Select all, clear the last-added marks, pop, then the fix.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeInlineImage(GOInlineImage* object) override;
    int32_t ChangeImage(GOImage* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;
    int32_t ChangeBeginForm(GOForm* object) override;

    const GString& GetVarnishName() const { return fName; }
    bool GetOverprint() const { return fOverprint; }
    // The varnish colour of the current document, made on first use.
    const GOColorSpec& GetVarnishColor();

private:
    // Puts `made` (owned) right after `source` in the innermost content
    // being walked and records the hit: 3. When the source is not there,
    // `made` is deleted and nothing is recorded: 0.
    int32_t InsertAfter(GOElement* source, GOContentObject* made);
    // The copy of a path or text recoloured where it paints.
    template <class Painted>
    int32_t CopyPainted(Painted* source);
    // The copy of an image mask in the varnish colour.
    template <class Image>
    int32_t CopyMask(Image* source);
    // A filled rectangle in the varnish colour over `rect` under `matrix`,
    // with the source's matrix state, transparency state and clip.
    int32_t CoverWithRectangle(GOElement* source, const GRectBase<double>& rect, const GMatrixBase<double>& matrix,
                               bool stroked);

    GString fName;
    bool fOverprint;
    GOColorSpec fVarnish;
};
