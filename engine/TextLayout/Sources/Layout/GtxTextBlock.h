#pragma once
// Puts report text on the pages of a document: a line at an anchor, a line
// turned by an angle, or text in a box, as one line when it fits the box's
// width and as a wrapped paragraph otherwise. Characters that the style's
// font cannot draw go to the first fallback font that can. Paragraphs are
// laid out on a private scratch page and reach the target page only when
// they are complete; every placement answers the height it reached, so that
// callers can stack texts downward and see a box overflow.
//
// Coordinates are user-space points of the target page; a box is left,
// bottom, right, top.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GOGraphicsState.h"
#include "GSharedObject.h"
#include "GtxGeometry.h"

class GOCloneStrategyMergeRes;
class GOColorSpec;
class GODocument;
class GOFontResource;
class GOPage;
class GOText;
class GOTextBase;
class GOVTable;
class GString;
class GtxEditText;
class GtxEditTextLayout;
class GtxFontIterator;

struct GtxTextBox {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

// (0 line, 1 paragraph) and (0 left, 1 centred, 2 right, 3 justified).
struct GtxPlacementKind {
    int32_t kind = 1;
    int32_t alignment = 0;
};

class GtxTextBlock {
public:
    typedef std::vector<std::unique_ptr<GOText>> Runs;
    typedef std::vector<GOTextBase*> Placed;

    // The document is not owned; its page at `pageIndex` receives the text.
    GtxTextBlock(GODocument* document, int32_t pageIndex, GOFontResource* font, double size,
                 const GOColorSpec& colour);
    GtxTextBlock(const GtxTextBlock&) = delete;
    GtxTextBlock& operator=(const GtxTextBlock&) = delete;
    ~GtxTextBlock();

    void SetPageIndex(int32_t pageIndex) { fPageIndex = pageIndex; }
    int32_t PageIndex() const { return fPageIndex; }
    // Font and colour are copied into the document when they belong to another.
    void SetStyle(GOFontResource* font, double size, const GOColorSpec& colour);
    void SetColour(const GOColorSpec& colour);
    // Deletes the current iterator when it was owned and is not the new one.
    void SetFontIterator(GtxFontIterator* iterator, bool owned);
    void SetLineGap(double gap) { fLineGap = gap; }
    double LineGap() const { return fLineGap; }
    // Whether the changes the block makes are reported to the box and
    // change loggers (off after construction).
    void SetReportChanges(bool report) { fReportChanges = report; }
    bool ReportChanges() const { return fReportChanges; }
    const GOGraphicsState& Style() const { return fStyle; }

    // One line whose first run starts at the anchor's x (left), is centred
    // on it or ends at it (right); the baseline, one size below the anchor,
    // is the answer. An empty text places nothing and answers the anchor's y.
    double PlaceLine(const GString& text, int32_t alignment, const GtxPoint& anchor);
    // Whether the text fitted the box; `reached` the y it reached.
    bool PlaceInBox(const GString& text, const GtxPlacementKind& kind, const GtxTextBox& box, double& reached);
    // As PlaceInBox, handing the placed text parts to the caller.
    bool PlaceInBoxCollect(const GString& text, const GtxPlacementKind& kind, const GtxTextBox& box, Placed& placed,
                           double& reached);
    // A line turned counter-clockwise by `angle` degrees whose turned box
    // has its top at the anchor's y; answers the box's bottom.
    double PlaceRotatedLine(Placed& placed, const GString& text, int32_t alignment, const GtxPoint& anchor,
                            double angle);
    // Takes the placed text objects out of the page again, last first.
    void RemovePlaced(Placed& placed);

    // The runs of a text: each as long as one font draws it, one after the
    // other on one baseline.
    void SplitIntoRuns(const GString& text, Runs& runs);
    // The block's style with the fallback font in place of its own.
    const GOGraphicsState& StyleForFont(GOFontResource* font);
    GOPage* ScratchPage() const { return fScratchPage.Get(); }

private:
    double PositionRuns(Runs& runs, int32_t alignment, const GtxPoint& anchor, Placed& placed);
    bool PrepareLine(const GString& text, const GtxPlacementKind& kind, const GtxTextBox& box, Runs& runs,
                     GtxPoint& anchor);
    std::unique_ptr<GtxEditTextLayout> MakeLayoutTemplate(const GtxPlacementKind& kind, const GtxTextBox& box,
                                                          double size) const;
    bool LayOutParagraph(Runs& runs, const GtxPlacementKind& kind, const GtxTextBox& box, double& y,
                         std::unique_ptr<GtxEditText>& holder);
    bool FlowParagraph(Runs& runs, const GtxPlacementKind& kind, const GtxTextBox& box, double& y, Placed& placed);
    bool PlaceInBoxOf(const GString& text, const GtxPlacementKind& kind, const GtxTextBox& box, Placed& placed,
                      double& reached);
    void MoveScratchContent();
    void RunVisitors(GOVTable& table);
    GSharedObject<GOPage> TargetPage() const;
    // The run of units [from, to) of the Unicode text, in the style.
    void AppendRun(const GString& unicode, int32_t from, int32_t to, const GOGraphicsState& style, Runs& runs);

    GODocument* fDocument;
    int32_t fPageIndex;
    GSharedObject<GOPage> fScratchPage;
    bool fScratchMode = false;
    std::unique_ptr<GOCloneStrategyMergeRes> fClone;
    GOGraphicsState fStyle;
    GtxFontIterator* fFontIterator = nullptr;
    bool fOwnsFontIterator = false;
    std::unordered_map<GOFontResource*, std::unique_ptr<GOGraphicsState>> fStyleCache;
    double fLineGap = 0.0;
    bool fReportChanges = false;
};
