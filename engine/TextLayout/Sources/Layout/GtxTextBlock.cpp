/*
 * Puts strings on a document page as text objects, either as one positioned line or as a paragraph
 * wrapped in a box. SplitIntoRuns first cuts the string into runs by the font able to draw them. A
 * line that fits is shifted into place and appended directly. Otherwise FlowParagraph lays the
 * runs out on a scratch page through a GtxEditText and moves the outcome to the target page. The
 * current style, its cached variants per font and the scratch switch that RunVisitors reads are
 * shared by these paths.
 */
#include "GtxTextBlock.h"

#include <algorithm>
#include <cmath>

#include "GADoc.h"
#include "GBuffer.h"
#include "GEncoding.h"
#include "GException.h"
#include "GMatrixBase.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVAddContentObject.h"
#include "GOVChange.h"
#include "GOVChangeLogger.h"
#include "GOVChangeSplitInCharacters.h"
#include "GOVDefaultRemove.h"
#include "GOVSelectLastAdded.h"
#include "GOVSelectObjects.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GString.h"
#include "GTable.h"
#include "GUnicodeEncoding.h"
#include "GtxEditText.h"
#include "GtxEditTextLayout.h"
#include "GtxFontIterator.h"
#include "GtxGatherTextItemsVisitor.h"
#include "GtxLayoutFactory.h"
#include "GtxTextInfoReport.h"

namespace {

// The kind of the content a page's text is added to.
constexpr int32_t kGtxBlockPageContentKind = 6;
// A multiple of the font size: size 20 puts baselines about 22 apart, and SetStyle keeps the extra
// 2 as the line gap.
constexpr double kGtxBlockLineAdvance = 1.1;
constexpr int32_t kGtxBlockGeneralError = 2450;

typedef GMatrixBase<double> GtxBlockMatrix;

// Whether the units convert exactly into the encoding.
bool GtxBlockDraws(const GEncoding* encoding, const GString& unicode, int32_t at, int32_t count) {
    // A missing encoding draws nothing, so all characters are then offered to the fallback fonts.
    if (!encoding) return false;
    // Positions and counts are in 16-bit units, hence the factor 2 for bytes.
    const GString unit(unicode.Bytes().Data() + 2 * at, 2 * count, GUnicodeEncoding::Instance());
    GBuffer bytes;
    return unit.ConvertTo(bytes, encoding) == kEncodingExact;
}

// A surrogate pair is one character: both its units go or stay together.
int32_t GtxBlockUnitCount(const GString& unicode, int32_t at) {
    // The units D83D DE00 count as 2. A surrogate without its partner, also one at the very end of
    // the text, counts as 1, so the scan always moves on.
    const char16_t unit = unicode.UnitAt(at);
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < unicode.UnitLength()) {
        const char16_t next = unicode.UnitAt(at + 1);
        if (next >= 0xDC00 && next <= 0xDFFF) return 2;
    }
    return 1;
}

void GtxBlockBaseline(const GOText& run, GtxPoint& start, GtxPoint& end) {
    GOTextBase::Point s, e;
    run.GetStartAndEndPoints(s, e);
    start = GtxPoint(s.x, s.y);
    end = GtxPoint(e.x, e.y);
}

void GtxBlockTranslate(GOText& run, double dx, double dy) {
    GtxBlockMatrix m = run.GetTextMatrix();
    m.e += dx;
    m.f += dy;
    run.SetTextMatrix(m);
}

bool GtxBlockSameDocument(const GADoc& a, const GADoc& b) { return a.GetDocImp() == b.GetDocImp(); }

// Puts the previous value of the change-logging switch back however the
// run ends.
class GtxBlockLoggingOff {
public:
    GtxBlockLoggingOff() : fWas(SetChangeLoggingEnabled(false)) {}
    ~GtxBlockLoggingOff() { SetChangeLoggingEnabled(fWas); }
    // A copy would put the switch back a second time, possibly after someone else had changed it.
    GtxBlockLoggingOff(const GtxBlockLoggingOff&) = delete;
    GtxBlockLoggingOff& operator=(const GtxBlockLoggingOff&) = delete;

private:
    bool fWas;
};

}  // namespace

GtxTextBlock::GtxTextBlock(GODocument* document, int32_t pageIndex, GOFontResource* font, double size,
                           const GOColorSpec& colour)
    : fDocument(document),
      fPageIndex(pageIndex),
      fClone(new GOCloneStrategyMergeRes(document->GetGADoc())) {
    const GSharedObject<GOPage> target = TargetPage();
    // The scratch page takes the target page's media box. TargetPage throws when the page does not
    // exist, so a block is never made without one.
    fScratchPage = new GOPage(document, target->GetBox(GOPage::kMediaBox, false));
    SetStyle(font, size, colour);
    // Last: nothing after it can fail and leave it behind.
    fFontIterator = new GtxEmptyFontIterator;
    fOwnsFontIterator = true;
}

GtxTextBlock::~GtxTextBlock() {
    // The cached styles were made with fonts the iterator handed out, so they go before it does.
    fStyleCache.clear();
    if (fOwnsFontIterator) delete fFontIterator;
}

GSharedObject<GOPage> GtxTextBlock::TargetPage() const {
    GSharedObject<GOPage> page = fDocument->GetPage(fPageIndex);
    if (!page) throw GException(kGtxBlockGeneralError);
    return page;
}

void GtxTextBlock::SetStyle(GOFontResource* font, double size, const GOColorSpec& colour) {
    fStyle = GOGraphicsState(GOGraphicsState::GetDefault(), *fClone);
    // A font of another document cannot be used here directly: it is cloned into this one through
    // fClone, as the colour is. A null font is passed on as it is.
    if (font && !GtxBlockSameDocument(font->GetDocument(), fDocument->GetGADoc()))
        font = static_cast<GOFontResource*>(fClone->CloneResource(font));
    fStyle.SetFont(font);
    fStyle.SetFillColor(GOColorSpec(colour, *fClone));
    fStyle.SetFontSize(size);
    fLineGap = (kGtxBlockLineAdvance - 1.0) * fStyle.GetFontSize();
    // The cached styles are copies of fStyle with another font, so any change to fStyle makes them
    // stale.
    fStyleCache.clear();
}

void GtxTextBlock::SetColour(const GOColorSpec& colour) {
    fStyle.SetFillColor(GOColorSpec(colour, *fClone));
    fStyleCache.clear();
}

void GtxTextBlock::SetFontIterator(GtxFontIterator* iterator, bool owned) {
    // Handing in the current iterator again only changes who owns it and must not delete it. The
    // iterator must not be null, as SplitIntoRuns calls it without a test.
    if (fOwnsFontIterator && fFontIterator != iterator) delete fFontIterator;
    fFontIterator = iterator;
    fOwnsFontIterator = owned;
    fStyleCache.clear();
}

// Copies the current style on the first request for a font and reuses it afterwards. The reference
// holds until the cache is next cleared, by a change of style, colour or iterator.
const GOGraphicsState& GtxTextBlock::StyleForFont(GOFontResource* font) {
    std::unique_ptr<GOGraphicsState>& cached = fStyleCache[font];
    if (!cached) {
        cached.reset(new GOGraphicsState(fStyle));
        cached->SetFont(font);
    }
    return *cached;
}

// --- runs

void GtxTextBlock::AppendRun(const GString& unicode, int32_t from, int32_t to, const GOGraphicsState& style,
                             Runs& runs) {
    // `from` and `to` are unit positions, with `to` excluded.
    const GString piece(unicode.Bytes().Data() + 2 * from, 2 * (to - from), GUnicodeEncoding::Instance());
    std::unique_ptr<GOText> run(new GOText(piece, style));
    GtxBlockMatrix m;
    if (!runs.empty()) {
        // Each run starts where the one before it ends.
        const GOText& previous = *runs.back();
        GtxPoint s, e;
        GtxBlockBaseline(previous, s, e);
        m = previous.GetTextMatrix();
        // Only the horizontal offset grows; the height is taken over from the previous run. If
        // that run starts at 0 and ends at 42, this one starts at 42.
        m.e += e.x - s.x;
    }
    run->SetTextMatrix(m);
    runs.push_back(std::move(run));
}

// Alternates between the longest stretch the main font can draw and a stretch drawn by one
// fallback font. Two letters of the main font, two characters only a fallback draws and another
// letter give three runs. Characters no font can draw are dropped, so the result may be empty for
// a text that is not.
void GtxTextBlock::SplitIntoRuns(const GString& text, Runs& runs) {
    fFontIterator->Reset();
    GString unicode(text);
    if (!unicode.IsEmpty()) unicode.ConvertToUnicode();
    // Without text or usable fallback fonts the whole string becomes one run in the main font,
    // whether or not that font can draw it. Empty text therefore still gives one run, which
    // PrepareLine relies on.
    if (unicode.IsEmpty() || !fFontIterator->IsValid()) {
        std::unique_ptr<GOText> run(new GOText(text, fStyle));
        run->SetTextMatrix(GtxBlockMatrix());
        runs.push_back(std::move(run));
        return;
    }
    GOFontResource* mainFont = fStyle.GetFont();
    const GEncoding* mainEncoding = mainFont ? mainFont->GetTextEncoding() : nullptr;
    const int32_t n = unicode.UnitLength();
    int32_t at = 0;
    while (at < n) {
        const int32_t mainStart = at;
        while (at < n) {
            const int32_t count = GtxBlockUnitCount(unicode, at);
            if (!GtxBlockDraws(mainEncoding, unicode, at, count)) break;
            at += count;
        }
        if (at > mainStart) AppendRun(unicode, mainStart, at, fStyle, runs);
        if (at >= n) break;

        GOFontResource* font = nullptr;
        const GEncoding* encoding = nullptr;
        int32_t start = at;
        while (at < n) {
            const int32_t count = GtxBlockUnitCount(unicode, at);
            if (!font) {
                if (GtxBlockDraws(mainEncoding, unicode, at, count)) break;
                // The search restarts from the first font for each new stretch, so the iterator's
                // order is the order of preference.
                fFontIterator->Reset();
                while (fFontIterator->Next()) {
                    const GEncoding* candidate = fFontIterator->Encoding();
                    if (GtxBlockDraws(candidate, unicode, at, count)) {
                        font = fFontIterator->Font();
                        encoding = candidate;
                        break;
                    }
                }
                at += count;
                // No font draws it: it is left out.
                if (!font) start = at;
                continue;
            }
            // The main font takes over again as soon as it can draw the next character, even if
            // the fallback font could go on.
            if (GtxBlockDraws(mainEncoding, unicode, at, count) || !GtxBlockDraws(encoding, unicode, at, count)) break;
            at += count;
        }
        if (font) AppendRun(unicode, start, at, StyleForFont(font), runs);
    }
}

// Needs at least one run. The runs already follow each other from a common start, so a single
// shift places the whole line: the anchor gives the top, and the baseline lies one font size below
// it. For a run from 0 to 80 at size 12 and an anchor of (200, 700), centred text moves by 160,
// right-aligned text by 120, and both get the baseline 688.
double GtxTextBlock::PositionRuns(Runs& runs, int32_t alignment, const GtxPoint& anchor, Placed& placed) {
    const double size = fStyle.GetFontSize();
    GtxPoint s, e, unused;
    GtxBlockBaseline(*runs.front(), s, unused);
    GtxBlockBaseline(*runs.back(), unused, e);
    double dx = anchor.x;
    double baseline = anchor.y - size;
    if (alignment == kGtxAlignCentred) {
        dx = anchor.x - (e.x + s.x) / 2;
        baseline = anchor.y - (e.y + s.y) / 2 - size;
    } else if (alignment == kGtxAlignRight) {
        dx = anchor.x - e.x + s.x;
        baseline = anchor.y - e.y + s.y - size;
    }
    GOContent* content = TargetPage()->GetContent();
    for (std::unique_ptr<GOText>& run : runs) {
        GtxBlockTranslate(*run, dx, baseline);
        // The address is taken before release() empties the pointer. From then on the page content
        // holds the object, and `placed` merely points to it.
        GOText* object = run.get();
        content->Append(run.release());
        placed.push_back(object);
    }
    runs.clear();
    return baseline;
}

double GtxTextBlock::PlaceLine(const GString& text, int32_t alignment, const GtxPoint& anchor) {
    if (text.IsEmpty()) return anchor.y;
    Runs runs;
    SplitIntoRuns(text, runs);
    // Reached when no font can draw any of the text. The anchor's height comes back unchanged, as
    // for empty text.
    if (runs.empty()) return anchor.y;
    Placed placed;
    return PositionRuns(runs, alignment, anchor, placed);
}

// Returns whether the text can stand as one line, and sets the anchor for it. On false the runs
// are still filled, for FlowParagraph to use.
bool GtxTextBlock::PrepareLine(const GString& text, const GtxPlacementKind& kind, const GtxTextBox& box, Runs& runs,
                               GtxPoint& anchor) {
    SplitIntoRuns(text, runs);
    // Both ways of placing read the first run, so an empty one stands in when every character was
    // dropped.
    if (runs.empty()) SplitIntoRuns(GString(), runs);
    if (kind.alignment == kGtxAlignJustified) return false;
    const double x = kind.alignment == kGtxAlignCentred ? (box.left + box.right) / 2
                     : kind.alignment == kGtxAlignRight ? box.right
                                                        : box.left;
    anchor = GtxPoint(x, box.top);
    GtxPoint s, e, unused;
    GtxBlockBaseline(*runs.front(), s, unused);
    GtxBlockBaseline(*runs.back(), unused, e);
    // A text exactly as wide as the box does not count as fitting and goes through the paragraph
    // layout.
    return e.x - s.x < box.right - box.left;
}

bool GtxTextBlock::PlaceInBox(const GString& text, const GtxPlacementKind& kind, const GtxTextBox& box,
                              double& reached) {
    if (text.IsEmpty()) {
        reached = box.bottom;
        return true;
    }
    Placed placed;
    return PlaceInBoxOf(text, kind, box, placed, reached);
}

bool GtxTextBlock::PlaceInBoxCollect(const GString& text, const GtxPlacementKind& kind, const GtxTextBox& box,
                                     Placed& placed, double& reached) {
    placed.clear();
    // Here empty text reports the top of the box, while PlaceInBox reports the bottom.
    if (text.IsEmpty()) {
        reached = box.top;
        return true;
    }
    return PlaceInBoxOf(text, kind, box, placed, reached);
}

bool GtxTextBlock::PlaceInBoxOf(const GString& text, const GtxPlacementKind& kind, const GtxTextBox& box,
                                Placed& placed, double& reached) {
    Runs runs;
    GtxPoint anchor;
    // The runs are handed over for good on this path: LayOutParagraph gives them to the page and
    // clears the list.
    if (!PrepareLine(text, kind, box, runs, anchor)) return FlowParagraph(runs, kind, box, reached, placed);
    reached = PositionRuns(runs, kind.alignment, anchor, placed);
    // The baseline is compared, not the glyphs' lower edge. In a box from 700 down to 690, size 12
    // gives a baseline of 688, so the line is taken off again and false is returned with `reached`
    // still at 688.
    if (reached >= box.bottom) return true;
    RemovePlaced(placed);
    return false;
}

void GtxTextBlock::RemovePlaced(Placed& placed) {
    while (!placed.empty()) {
        GOTextBase* part = placed.back();
        // Each entry leaves the list before its object is deleted, so no pointer to a deleted
        // object remains in it. Objects without a parent are passed over.
        placed.pop_back();
        GOContentObject* object = part ? part->GetOwner() : nullptr;
        if (object && object->GetParent()) object->GetParent()->Delete(object);
    }
}

// Rotates the line and aligns the upright rectangle around the result, not the baseline: its top
// goes to the anchor's height, and its left, middle or right to the anchor's x. Returns the bottom
// of that rectangle. New objects are added to `placed` without clearing it.
double GtxTextBlock::PlaceRotatedLine(Placed& placed, const GString& text, int32_t alignment,
                                      const GtxPoint& anchor, double angle) {
    Runs runs;
    SplitIntoRuns(text, runs);
    if (runs.empty()) return anchor.y;
    GRectBase<double> first, last;
    runs.front()->GetBoundingBox(first);
    runs.back()->GetBoundingBox(last);
    const double r = angle * kGtxDegreesToRadians;
    const double c = std::cos(r), s = std::sin(r);
    const GtxBlockMatrix rotation(c, s, -s, c, 0, 0);
    const GtxPoint corners[4] = {GtxPoint(first.left, first.bottom), GtxPoint(last.right, first.bottom),
                                 GtxPoint(last.right, last.top), GtxPoint(first.left, last.top)};
    double left = 0, right = 0, bottom = 0, top = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = c * corners[i].x - s * corners[i].y;
        const double y = s * corners[i].x + c * corners[i].y;
        if (i == 0 || x < left) left = x;
        if (i == 0 || x > right) right = x;
        if (i == 0 || y < bottom) bottom = y;
        if (i == 0 || y > top) top = y;
    }
    double dx = anchor.x - left;
    if (alignment == kGtxAlignCentred) dx = anchor.x - (left + right) / 2;
    if (alignment == kGtxAlignRight) dx = anchor.x - right;
    const double dy = anchor.y - top;
    GOContent* content = TargetPage()->GetContent();
    for (std::unique_ptr<GOText>& run : runs) {
        GtxBlockMatrix m = run->GetTextMatrix();
        // Rotation about the origin comes first and the same shift is added to every run after it,
        // so the runs stay joined along the slanted baseline.
        m.Concat(rotation);
        m.e += dx;
        m.f += dy;
        run->SetTextMatrix(m);
        GOText* object = run.get();
        content->Append(run.release());
        placed.push_back(object);
    }
    return bottom + dy;
}

// --- paragraphs

std::unique_ptr<GtxEditTextLayout> GtxTextBlock::MakeLayoutTemplate(const GtxPlacementKind& kind,
                                                                    const GtxTextBox& box, double size) const {
    // The font size serves as the offset, which puts the first baseline one size below the top of
    // the box, as PositionRuns does for a single line.
    std::unique_ptr<GtxEditTextLayout> made(GtxLayoutFactory::Instance()->MakeTemplate(
        kind.kind, kind.alignment, box.left, box.bottom, box.right, box.top, size, 0.0, 0.0,
        kGtxBlockLineAdvance * size, 0.0));
    // Justified text and unknown kinds have no layout to set the paragraph with.
    if (!made) throw GCustomException(kGtxBlockGeneralError, GString("The text block has no layout for this placement"));
    return made;
}

// Works in two passes over the page. The first adds the runs, splits them into characters and
// gathers them into the report; the second runs the visitors the GtxEditText supplies to reflow
// and update the text. On success the text passes to `holder`; otherwise its objects are removed
// again. `y` is set in both cases.
bool GtxTextBlock::LayOutParagraph(Runs& runs, const GtxPlacementKind& kind, const GtxTextBox& box, double& y,
                                   std::unique_ptr<GtxEditText>& holder) {
    // Has to be read before the loop below releases the runs.
    const double size = runs.front()->GetEffectiveFontSize();
    const std::unique_ptr<GtxEditTextLayout> layoutTemplate = MakeLayoutTemplate(kind, box, size);

    GtxTextInfoReport report;
    GOVTable table;
    table.Append(new GOVSelectType(GOTypeSet(kGtxBlockPageContentKind)));
    for (std::unique_ptr<GOText>& run : runs) {
        GOVAddContentObject::Holder objects = std::make_shared<GOVAddContentObject::Objects>();
        objects->Append(run.release());
        GOVAddContentObject* add = new GOVAddContentObject();
        add->SetObjects(objects);
        table.Append(add);
        table.Append(new GOVSelectLastAdded());
        table.Append(new GOVSelectOperator(GOVSelectOperator::kOr));
    }
    runs.clear();
    table.Append(new GOVChangeSplitInCharacters());
    table.Append(new GtxGatherTextItemsVisitor(true, &report));
    RunVisitors(table);

    std::unique_ptr<GtxEditText> text(new GtxEditText(report, layoutTemplate.get()));
    // The visitors of the first pass must be gone, or the second run would add and split the text
    // again.
    table.DeleteAll();
    text->AddReflowVisitors(table);
    text->AddUpdateVisitors(table);
    RunVisitors(table);

    // The start of the last glyph lies on the last baseline, so this is the same test against the
    // bottom of the box as for a single line.
    y = text->StartPointOf(text->GlyphCount() - 1).y;
    if (y >= box.bottom) {
        holder = std::move(text);
        return true;
    }
    std::vector<GOObject*> objects;
    text->CollectTextObjects(objects);
    GTable<GOObject*> selection;
    for (GOObject* object : objects) selection.Append(object);
    table.DeleteAll();
    table.Append(new GOVSelectObjects(selection));
    table.Append(new GOVDefaultRemove());
    RunVisitors(table);
    return false;
}

bool GtxTextBlock::FlowParagraph(Runs& runs, const GtxPlacementKind& kind, const GtxTextBox& box, double& y,
                                 Placed& placed) {
    struct ScratchMode {
        bool& mode;
        bool was;
        ~ScratchMode() { mode = was; }
    } scratch{fScratchMode, fScratchMode};
    // RunVisitors picks its page by this switch. The guard above saved the earlier value first and
    // puts it back on return as well as on an exception.
    fScratchMode = true;
    placed.clear();
    std::unique_ptr<GtxEditText> text;
    bool fits = false;
    try {
        fits = LayOutParagraph(runs, kind, box, y, text);
        if (fits) {
            GOVTable table;
            // Runs only for text that fits, and fills `placed` with the parts the caller gets
            // back.
            text->AddJoinVisitorAndReset(placed, table, fReportChanges);
            RunVisitors(table);
        }
    } catch (...) {
        // A paragraph left half made must not reach the next placement's page.
        placed.clear();
        // `placed` is emptied first because it may point to objects deleted here.
        GOContent* scratchContent = fScratchPage->GetContent();
        while (scratchContent->GetCount() > 0) scratchContent->Delete(scratchContent->GetAt(0));
        throw;
    }
    // Also reached when the text did not fit; LayOutParagraph has by then removed its text objects
    // from the scratch page.
    MoveScratchContent();
    return fits;
}

void GtxTextBlock::MoveScratchContent() {
    GOContent* scratch = fScratchPage->GetContent();
    GOContent* target = TargetPage()->GetContent();
    while (scratch->GetCount() > 0) {
        // Remove detaches the object without deleting it, so it can be handed to the target.
        // Taking from the front and appending keeps the order in which the objects are painted.
        GOContentObject* object = scratch->Remove(scratch->GetAt(0));
        target->Append(object);
    }
}

void GtxTextBlock::RunVisitors(GOVTable& table) {
    const GSharedObject<GOPage> page = fScratchMode ? fScratchPage : TargetPage();
    table.ExpandAll();
    // Destruction runs in reverse order, so the visitors finish while both scopes are open and
    // logging is still off.
    GtxBlockLoggingOff loggingOff;
    GOContextScope documentScope(fDocument);
    GOContextScope pageScope(page.Get());
    GTable<GOVisitorBase*>& visitors = table.GetVisitors();
    for (int32_t i = 0; i < visitors.Count(); ++i) visitors[i]->PrepareRun();
    struct Finish {
        GTable<GOVisitorBase*>& visitors;
        ~Finish() {
            for (int32_t i = 0; i < visitors.Count(); ++i) {
                // An exception leaving a destructor would end the program. Catching it per visitor
                // also lets the remaining ones finish.
                try {
                    visitors[i]->FinishRun();
                } catch (...) {
                }
            }
        }
    } finish{visitors};
    // Each visitor goes over the whole page before the next starts, since later ones work on what
    // earlier ones added or selected. The order in the table therefore matters.
    for (int32_t i = 0; i < visitors.Count(); ++i) {
        GOVisitorBase* visitor = visitors[i];
        if (!fReportChanges && visitor->GetFamily() == GOVisitorBase::kFamilyChange)
            if (GOVChange* change = dynamic_cast<GOVChange*>(visitor)) change->SetLogElementBoxes(false);
        page->Accept(*visitor);
        if (GOProcessingStrategy* strategy = visitor->GetProcessingStrategy()) strategy->ResetSharedChildren();
    }
}
