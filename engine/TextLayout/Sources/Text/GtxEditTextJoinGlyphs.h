#pragma once
// Rebuilds compact text from a laid-out paragraph of one text object per
// character: on each line every character that continues the one before it
// (same font, size, colours, orientation and baseline) is appended to that
// object as a positioning adjustment and its string, and its own object is
// deleted. The objects that stay get the layout's character and word
// spacing and are listed for the caller.
//
// It is made from an editable text that is emptied right afterwards: it
// keeps what it needs of the text and reads nothing from it while it runs.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "GMatrixBase.h"
#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"
#include "GtxGeometry.h"

class GOTextBase;
class GtxEditText;

class GtxEditTextJoinGlyphs : public GOVisitorBase {
public:
    typedef GMatrixBase<double> Matrix;
    typedef std::vector<GOTextBase*> TextParts;

    // `placed` (not owned) receives the text parts that stay objects of their own.
    GtxEditTextJoinGlyphs(const GtxEditText& text, TextParts& placed);
    // The same fields, each line list copied.
    GtxEditTextJoinGlyphs(const GtxEditTextJoinGlyphs& other);
    ~GtxEditTextJoinGlyphs() override;

    GOVisitorBase* Clone() const override { return new GtxEditTextJoinGlyphs(*this); }
    int32_t GetFamily() const override { return kFamilyControl; }
    bool ChangesDocument() const override { return true; }
    int32_t GetCategory() const override { return 0; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void VisitText(GOText* object) override;
    void VisitClipText(GOClipText* object) override;
    // Joins the line that starts with the part, when one does.
    void VisitTextPart(GOTextBase* part);

    void SetReportChangedAreas(bool report) { fReportChangedAreas = report; }
    bool GetReportChangedAreas() const { return fReportChangedAreas; }
    int32_t LineCount() const { return static_cast<int32_t>(fLines.size()); }

    // The pen position after `part`'s last glyph, which ends at
    // `baselineEnd`, its character spacing (and word spacing with
    // `afterSpace`) included, in its parent's space.
    static GtxPoint PenEnd(const GOTextBase& part, const GtxPoint& baselineEnd, bool afterSpace);
    // The positioning number that moves `part`'s pen by `gap` (a vector of
    // its parent's space); not finite when the text state or the matrices
    // allow no such move.
    static double Adjustment(const GOTextBase& part, const GtxVector& gap);
    // Tm followed by the object's matrix.
    static Matrix CombinedMatrix(const GOTextBase& part);

private:
    void JoinLine(const TextParts& line);
    bool TryJoin(GOTextBase* previous, GOTextBase* part);
    void Append(GOTextBase& previous, GOTextBase& part, double adjustment);
    // The part's box carried to the page.
    static GRectBase<double> PageBox(GOTextBase& part);

    std::unordered_map<const GOTextBase*, TextParts> fLines;
    GtxMatrix fToLocal;
    TextParts& fPlaced;
    bool fPreviousEndsWithSpace = false;
    // Where the kept text's last glyph ends: the end of the character joined
    // last, so that a long line is not measured again at every join.
    GtxPoint fPreviousEnd;
    double fCharacterSpacingRatio = 0.0;
    double fWordSpacingRatio = 0.0;
    bool fReportChangedAreas = true;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
