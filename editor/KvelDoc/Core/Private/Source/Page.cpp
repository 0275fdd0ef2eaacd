/*
 * Loads a page from its engine page on demand and keeps the boxes, notes, nicks, rotation and
 * content that the editor then works on. Accessors such as GetBox and GetContent go through
 * EnsureLoaded, whose single pass in ReadFromEngine takes the rotation and boxes first and builds
 * the content last, so a failing content leaves the rest in place. Coordinates are scaled by the
 * page's user unit on the way in. Box edits set a change bit on the engine twin, while a new
 * current box is posted to the document's listeners by page index.
 */
#include "Page.h"

#include <cmath>
#include <exception>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "GAArray.h"
#include "GABool.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GOAnnotation.h"
#include "GString.h"
#include "PageLabels.h"
#include "GADict.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GException.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GOPage.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

// Engine codes of the page boxes by kind: media, crop, bleed, trim, art.
const int32_t kEngineBoxCode[kPageBoxKindCount] = {1, 2, 5, 4, 3};
// Nicks farther out than this are no positions on any sheet.
constexpr double kMaxNickPoints = 1e9;

// Holds the counted reference the twin hands out.
class EnginePageRef {
public:
    explicit EnginePageRef(const PdfPage& twin) : fPage(twin.GetPage()) {}
    ~EnginePageRef() {
        if (fPage != nullptr) fPage->Release();
    }
    // A copy would release the same reference twice.
    EnginePageRef(const EnginePageRef&) = delete;
    EnginePageRef& operator=(const EnginePageRef&) = delete;
    GOPage* Get() const { return fPage; }

private:
    GOPage* fPage;
};

// A rectangle in points, scaled by the user unit, in the editor's unit;
// standard exceptions for values that are no coordinates.
KvelObj::Rectangle ToRectangle(const GOPage::Rect& box, double unit) {
    const KvelObj::Point a(KvelObj::PointsToCoordinate(box.left * unit), KvelObj::PointsToCoordinate(box.bottom * unit));
    const KvelObj::Point b(KvelObj::PointsToCoordinate(box.right * unit), KvelObj::PointsToCoordinate(box.top * unit));
    // Two 32-bit coordinates can lie farther apart than a 32-bit size can hold: -2,000,000,000 and
    // 2,000,000,000 give 4,000,000,000, which is above INT32_MAX and throws below. The subtraction
    // is therefore done in 64 bits.
    const int64_t width = std::llabs(static_cast<int64_t>(a.x) - b.x);
    const int64_t height = std::llabs(static_cast<int64_t>(a.y) - b.y);
    if (width > INT32_MAX || height > INT32_MAX) throw std::out_of_range("Box is too large");
    return KvelObj::Rectangle::FromPoints(a, b);
}

void ReportError(Document* document, const GException& error) {
    if (document != nullptr) document->GetErrorAggregator().Report(GExceptionWrapper(error));
}

}  // namespace

// Uses GetPdfPage, which does not load the page, so this can run inside the page's constructor and
// in the middle of ReadFromEngine. Without an engine page the content stays unbound.
PageContent::PageContent(Page& page)
    : Content(page.GetDocument()), fPage(&page), fPdfContent(std::make_shared<PdfPageContent>()) {
    const EnginePageRef engine(*page.GetPdfPage());
    if (engine.Get() == nullptr) return;
    GOContextScope scope(engine.Get()->GetDocument());
    fPdfContent->Bind(engine.Get()->GetContent());
}

std::shared_ptr<PageContent> MakePageContent(Page& page) { return std::make_shared<PageContent>(page); }

Page::Page(Document* document, const KvelObj::Rectangle& mediaBox)
    : fDocument(document), fPdfPage(std::make_shared<PdfPage>()) {
    // Made in the body because the content's constructor reaches back into fDocument and fPdfPage,
    // which must exist by then.
    fContent = MakePageContent(*this);
    fBoxes[kMediaBox].reset(new KvelObj::Rectangle(mediaBox));
}

Page::Page(Document* document) : fDocument(document), fPdfPage(std::make_shared<PdfPage>()) {}

Page::~Page() = default;

void Page::AcceptChildren(VisitorBase& visitor) {
    EnsureLoaded();
    if (fContent) fContent->Accept(visitor);
}

void Page::EnsureLoaded() {
    // An unbound page has nothing to read. The read flag is not reset after a failure, so a page
    // that failed keeps what it got and is not tried again here.
    if (!fPdfPage->IsBound() || fPdfPage->IsRead()) return;
    // Set first, so that accessors used while reading do not read again.
    fPdfPage->SetRead(true);
    const EnginePageRef engine(*fPdfPage);
    if (engine.Get() == nullptr) return;
    try {
        ReadFromEngine(*engine.Get());
    } catch (const GException& error) {
        ReportError(fDocument, error);
    }
}

void Page::ReadFromEngine(GOPage& enginePage) {
    double unit = 1.0;
    enginePage.GetUserUnit(unit);
    unit = SaneUserUnit(unit);
    fRotation = PageRotationOfRotate(enginePage.GetRotate());

    // A box that is no rectangle of coordinates is an error of that box.
    for (int32_t kind : AllBoxKinds()) {
        // The media box is fetched without asking, the others only when the engine page has them.
        // One that is missing or fails stays unset, and GetBox then falls back.
        if (kind != kMediaBox && !enginePage.HasBox(kEngineBoxCode[kind])) continue;
        try {
            SetBox(kind, ToRectangle(enginePage.GetBox(kEngineBoxCode[kind], false), unit));
        } catch (const std::exception&) {
            ReportError(fDocument, GException());
        }
    }

    ReadNotes(enginePage, unit);

    const GADict& dict = enginePage.GetDict();
    if (dict.IsValid() && dict.Has(GName("PieceInfo"))) {
        GADict pieceInfo;
        dict.GetDict(pieceInfo, GName("PieceInfo"));
        if (pieceInfo.Has(GName("inPDF"))) {
            GADict inPdf;
            pieceInfo.GetDict(inPdf, GName("inPDF"));
            if (inPdf.Has(GName("Nicks"))) {
                GAArray nicks;
                inPdf.GetArray(nicks, GName("Nicks"));
                DieNicks points;
                // The array holds x, y pairs. An odd count makes the condition false at once and
                // the property becomes an empty list; four numbers give two nicks.
                for (int32_t i = 0; nicks.GetCount() % 2 == 0 && i + 1 < nicks.GetCount(); i += 2) {
                    GAObject x;
                    GAObject y;
                    nicks.Get(x, i);
                    nicks.Get(y, i + 1);
                    if (x.GetType() != kGANumber || y.GetType() != kGANumber) continue;
                    const double px = GANumber(x).GetValue();
                    const double py = GANumber(y).GetValue();
                    // Written as a negated <= so that NaN, which fails the comparison, is skipped
                    // too.
                    if (!(std::fabs(px) <= kMaxNickPoints && std::fabs(py) <= kMaxNickPoints)) continue;
                    try {
                        points.emplace_back(KvelObj::PointsToCoordinate(px * unit), KvelObj::PointsToCoordinate(py * unit));
                    } catch (const std::exception&) {
                        ReportError(fDocument, GException());
                    }
                }
                fProperties.Set("DieNicks", points);
            }
        }
    }

    try {
        fContent = MakePageContent(*this);
    } catch (const GException&) {
        // The page shows an empty content, and the error is listed.
        fPdfPage->SetReadFailed(true);
        // GetPage hands out a counted reference, which holds the engine page while the twin is
        // unbound. MakePageContent then finds no engine page and makes an unbound content; once
        // the twin is bound again, the extra reference is released.
        GOPage* kept = fPdfPage->GetPage();
        fPdfPage->Bind(nullptr);
        fContent = MakePageContent(*this);
        fPdfPage->Bind(kept);
        if (kept != nullptr) kept->Release();
        throw;
    }
    if (unit != 1.0) fContent->Set(KvelSys::Core::uni16string(u"Content::UserScaling"), unit);
}

namespace {

KvelSys::Core::uni16string TextOf(const GADict& dict, const char* key) {
    if (!dict.IsValid() || !dict.Has(GName(key))) return {};
    GAString value;
    dict.GetString(value, GName(key));
    GString text;
    value.GetText(text);
    return GStringToUni16(text);
}

}  // namespace

void Page::ReadNotes(GOPage& enginePage, double unit) {
    GTable<GOAnnotation*>& annotations = enginePage.GetAnnotations();
    for (int32_t i = 0; i < annotations.Count(); ++i) {
        GOAnnotation* annotation = annotations[i];
        if (annotation == nullptr) continue;
        GBuffer subtype;
        annotation->GetSubtype(subtype);
        // The length is tested first because four bytes are then read from the buffer; it also
        // keeps out longer names that begin with Text.
        if (subtype.Length() != 4 || std::string(subtype.CString(), 4) != "Text") continue;
        GRectBase<double> r;
        annotation->GetRect(r);
        // A note whose rectangle is not finite has no place on the page.
        if (!std::isfinite(r.left) || !std::isfinite(r.right) || !std::isfinite(r.bottom) || !std::isfinite(r.top))
            continue;
        // At least 15 pt by 15 pt, keeping the left and top edges.
        if (r.right - r.left < 15) r.right = r.left + 15;
        // The vertical axis points up, so the top is held and the bottom moves down: top 700 with
        // bottom 695 gets bottom 685.
        if (r.top - r.bottom < 15) r.bottom = r.top - 15;
        Annotation note;
        try {
            note.fRectangle = ToRectangle(r, unit);
            const GADict& dict = annotation->GetDict();
            if (dict.IsValid() && dict.Has(GName("M"))) {
                GAString date;
                dict.GetString(date, GName("M"));
                GBuffer bytes;
                date.GetBytes(bytes);
                note.fModified.ParsePDFDate(bytes);
            } else {
                note.fModified = GDate(true);
            }
            note.fContents = TextOf(dict, "Contents");
            note.fAuthor = TextOf(dict, "T");
            note.fPdfAnnotation->Bind(annotation);
            if (GOAnnotation* popup = annotation->GetPopup()) {
                GRectBase<double> p;
                popup->GetRect(p);
                // A pop-up rectangle that does not convert throws as well, and then the whole note
                // is left out.
                note.fPopupRectangle = ToRectangle(p, unit);
                const GADict& popupDict = popup->GetDict();
                if (popupDict.IsValid() && popupDict.Has(GName("Open"))) {
                    GABool open;
                    popupDict.GetBool(open, GName("Open"));
                    note.fOpen = open.GetValue();
                }
                note.fPdfPopup->Bind(popup);
            } else {
                note.fPopupRectangle = note.fRectangle;
                // Without a pop-up the note's own place is used, with each side raised to at least
                // 80000: a width of 79999 becomes 80000, and 120000 stays.
                if (note.fPopupRectangle.width / 1000 < 80) note.fPopupRectangle.width = 80000;
                if (note.fPopupRectangle.height / 1000 < 80) note.fPopupRectangle.height = 80000;
            }
        } catch (const std::exception&) {
            ReportError(fDocument, GException());
            continue;
        }
        fNotes.push_back(note);
    }
}

Page::Notes::const_iterator Page::NotesBegin() {
    EnsureLoaded();
    return fNotes.begin();
}

Page::Notes::const_iterator Page::NotesEnd() {
    EnsureLoaded();
    return fNotes.end();
}

void Page::AppendNotesTo(Page& other) {
    EnsureLoaded();
    other.EnsureLoaded();
    // Taken by value so that the twins can be replaced: a plain copy would share them, and binding
    // one note would bind the other. The target must be another page, since adding to the list
    // being walked would invalidate the loop.
    for (Annotation note : fNotes) {
        note.fPdfAnnotation = std::make_shared<PdfAnnotation>();
        note.fPdfPopup = std::make_shared<PdfAnnotation>();
        other.fNotes.push_back(note);
    }
}

std::shared_ptr<PageContent> Page::GetContent() {
    EnsureLoaded();
    return fContent;
}

// An unknown kind counts as the media box. An unset trim box leads to the crop box, then to the
// media box. The pointer goes to the stored rectangle, which SetBox changes in place and removing
// the box destroys.
const KvelObj::Rectangle* Page::GetBox(int32_t kind) {
    EnsureLoaded();
    if (kind < 0 || kind >= kPageBoxKindCount) kind = kMediaBox;
    while (!fBoxes[kind] && kind != kMediaBox) kind = FallbackBoxKind(kind);
    return fBoxes[kind].get();
}

bool Page::HasBox(int32_t kind) {
    EnsureLoaded();
    return kind >= 0 && kind < kPageBoxKindCount && fBoxes[kind] != nullptr;
}

void Page::ReportAttributesChanged() {
    if (fPdfPage->IsBound()) fPdfPage->SetChanges(kAttributesChanged);
}

void Page::SetBox(int32_t kind, const KvelObj::Rectangle& box) {
    EnsureLoaded();
    if (kind < 0 || kind >= kPageBoxKindCount) return;
    if (!fBoxes[kind]) fBoxes[kind].reset(new KvelObj::Rectangle(0, 0, 0, 0));
    if (*fBoxes[kind] == box) return;
    *fBoxes[kind] = box;
    ReportAttributesChanged();
}

// Expects a loaded page and a valid kind other than the media box; RemoveBox and CopyBoxesTo see
// to that.
void Page::DropBox(int32_t kind) {
    if (fBoxes[kind]) {
        fBoxes[kind].reset();
        ReportAttributesChanged();
    }
    // Runs even if there was no box, because SetCurrentBox accepts a kind whose box is not set.
    MoveCurrentBoxOff(kind);
}

void Page::MoveCurrentBoxOff(int32_t kind) {
    if (kind != fCurrentBox) return;
    // The dropped kind is unset by now, so the walk leaves it: from the trim box to the crop box
    // if that is set, else to the media box.
    int32_t next = kind;
    while (next != kMediaBox && !fBoxes[next]) next = FallbackBoxKind(next);
    SetCurrentBox(next);
}

void Page::RemoveBox(int32_t kind) {
    EnsureLoaded();
    if (kind <= kMediaBox || kind >= kPageBoxKindCount) return;
    DropBox(kind);
}

int32_t Page::GetRotation() {
    EnsureLoaded();
    return fRotation;
}

void Page::SetCurrentBox(int32_t kind) {
    EnsureLoaded();
    if (kind == fCurrentBox) return;
    fCurrentBox = kind;
    if (fDocument == nullptr) return;
    DocumentChanges changes(fDocument);
    const int32_t index = GetPageIndex();
    changes.Add(index, index, kCurrentBoxChanged);
    ChangesNotifier::Instance().PostDocumentChanges(changes);
}

// A page matches by identity or by a shared content object. Comparing contents calls GetContent,
// so a search can load the pages that come before the match.
int32_t Page::GetPageIndex() {
    if (fDocument == nullptr) return 0;
    const std::shared_ptr<PageContent> own = GetContent();
    int32_t index = 0;
    for (auto it = fDocument->PagesBegin(); it != fDocument->PagesEnd(); ++it, ++index) {
        if (*it == this || (own && (*it)->GetContent() == own)) return index;
    }
    return index;
}

Page* Page::Resolve() {
    if (fDocument == nullptr) return this;
    const int32_t index = GetPageIndex();
    const int32_t count = static_cast<int32_t>(fDocument->GetPageCount());
    if (index < count) return this;
    // When a page cached at index 3 is taken out of five, its index equals the new count 4, and
    // the page now at 3 stands in. Had it been the last of four, 3 would lie outside the remaining
    // three and the result would be null.
    if (fCachedIndex >= 0 && fCachedIndex < count) return *(fDocument->PagesBegin() + fCachedIndex);
    return nullptr;
}

bool Page::HasSameContent(Page& a, Page& b) {
    const auto content = a.GetContent();
    return content != nullptr && content == b.GetContent();
}

void Page::CopyBoxesTo(Page& source, Page& target) {
    source.EnsureLoaded();
    target.EnsureLoaded();
    for (int32_t kind : AllBoxKinds()) {
        if (source.fBoxes[kind])
            target.SetBox(kind, *source.fBoxes[kind]);
        else if (kind != kMediaBox)
            target.DropBox(kind);
    }
}

// CopyBoxesTo has loaded both pages, so a later first read cannot overwrite what is copied here.
// The rotation replaces the target's, while notes are added to those it has.
void Page::CopyPage(Page& source, Page& target, CopyContext& context) {
    CopyBoxesTo(source, target);
    const auto from = source.GetContent();
    const auto to = target.GetContent();
    if (from && to) from->CopyObjectsInto(*to, context);
    source.AppendNotesTo(target);
    target.fRotation = source.GetRotation();
}

Page::DieNicks Page::GetDieNicks() {
    EnsureLoaded();
    const DieNicks* nicks = fProperties.Find<DieNicks>("DieNicks");
    return nicks != nullptr ? *nicks : DieNicks();
}

}  // namespace KvelDoc
