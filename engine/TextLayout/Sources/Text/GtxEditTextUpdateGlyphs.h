#pragma once
// Measures each text object of an editable text again after it moved and
// writes the measured baseline and size back into its glyph.
#include <cstdint>
#include <memory>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOTextBase;
class GtxEditText;
class GtxGatherTextItemsVisitor;
class GtxTextInfoReport;

class GtxEditTextUpdateGlyphs : public GOVisitorBase {
public:
    // The text is not owned; the report and the measuring visitor are
    // shared with copies.
    explicit GtxEditTextUpdateGlyphs(GtxEditText& text);
    GtxEditTextUpdateGlyphs(const GtxEditTextUpdateGlyphs& other);
    ~GtxEditTextUpdateGlyphs() override;

    GOVisitorBase* Clone() const override { return new GtxEditTextUpdateGlyphs(*this); }
    int32_t GetFamily() const override { return kFamilyControl; }
    bool ChangesDocument() const override { return false; }
    int32_t GetCategory() const override { return 0; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void VisitText(GOText* object) override;
    void VisitClipText(GOClipText* object) override;

private:
    void UpdateGlyph(GOTextBase* part);

    GtxEditText& fText;
    std::shared_ptr<GtxTextInfoReport> fReport;
    std::shared_ptr<GtxGatherTextItemsVisitor> fGather;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
