#include "GOAnnotationAppearance.h"

#include <algorithm>
#include <cmath>

#include "GAArray.h"
#include "GADict.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GASaveStamp.h"
#include "GAShallowCloneStrategy.h"
#include "GAString.h"
#include "GAValueUtilities.h"
#include "GDate.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOAppearanceContent.h"
#include "GOContentEntryGuard.h"
#include "GOContentGenerator.h"
#include "GOContentParser.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOVisitor.h"

namespace {

// The content generator over the appearance's resources.
void GOAppearanceGenerate(GOAppearanceContent& content, GOResourceManager& manager, GBuffer& out) {
    GOContentGenerator::Generate(content, manager, out);
}

GOAnnotationAppearance::ContentWriter& GOAppearanceWriter() {
    static GOAnnotationAppearance::ContentWriter writer = GOAppearanceGenerate;
    return writer;
}

}  // namespace

void GOAnnotationAppearance::SetContentWriter(ContentWriter writer) { GOAppearanceWriter() = writer; }
GOAnnotationAppearance::ContentWriter GOAnnotationAppearance::GetContentWriter() { return GOAppearanceWriter(); }

GOAnnotationAppearance::GOAnnotationAppearance(const GAStream& stream, char kind, const GBuffer& state,
                                               GOAnnotation* annotation)
    : fStream(stream), fKind(kind == 'D' || kind == 'R' ? kind : 'N'), fState(state), fAnnotation(annotation) {}

GOAnnotationAppearance::~GOAnnotationAppearance() {
    fContent.reset();
    delete fResources;
}

void GOAnnotationAppearance::GetMatrix(GMatrixBase<double>& out) const {
    out = GMatrixBase<double>();
    if (!fStream.IsValid()) return;
    GADict dict;
    fStream.GetDict(dict);
    GAObject matrix;
    dict.Get(matrix, GName("Matrix"));
    if (matrix.GetType() != kGAArray) return;
    double m[6];
    ::GetMatrix(GAArray(matrix), m[0], m[1], m[2], m[3], m[4], m[5]);
    out = GMatrixBase<double>(m[0], m[1], m[2], m[3], m[4], m[5]);
}

bool GOAnnotationAppearance::GetBBox(GRectBase<double>& out) const {
    out = GRectBase<double>();
    if (!fStream.IsValid()) return false;
    GADict dict;
    fStream.GetDict(dict);
    GAObject box;
    dict.Get(box, GName("BBox"));
    if (box.GetType() != kGAArray) return false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ::GetRect(GAArray(box), x0, y0, x1, y1);
    out = GRectBase<double>(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    return true;
}

void GOAnnotationAppearance::GetPlacement(const GRectBase<double>& rect, GMatrixBase<double>& out) const {
    GetMatrix(out);
    GRectBase<double> box;
    GetBBox(box);
    // The corners mapped one by one: a box of no width keeps its place.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (double x : {box.left, box.right}) {
        for (double y : {box.bottom, box.top}) {
            const double mx = out.a * x + out.c * y + out.e;
            const double my = out.b * x + out.d * y + out.f;
            x0 = first ? mx : std::min(x0, mx);
            x1 = first ? mx : std::max(x1, mx);
            y0 = first ? my : std::min(y0, my);
            y1 = first ? my : std::max(y1, my);
            first = false;
        }
    }
    const double left = std::min(rect.left, rect.right), bottom = std::min(rect.bottom, rect.top);
    const double sx = x1 - x0 > 0 ? std::fabs(rect.right - rect.left) / (x1 - x0) : 1;
    const double sy = y1 - y0 > 0 ? std::fabs(rect.top - rect.bottom) / (y1 - y0) : 1;
    // A Rect or box beyond every number places by the Matrix alone.
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(left) || !std::isfinite(bottom)) return;
    out.Concat(GMatrixBase<double>(sx, 0, 0, sy, left - x0 * sx, bottom - y0 * sy));
}

GOResourceManager* GOAnnotationAppearance::GetResourceManager() {
    if (fResources || !fStream.IsValid()) return fResources;
    GADict dict;
    fStream.GetDict(dict);
    if (dict.Has(GName("Resources"))) {
        GADict resources;
        dict.GetDict(resources, GName("Resources"));
        fResources = new GOResourceManager(resources);
    } else {
        fResources = new GOResourceManager(fStream.GetDoc());
    }
    GOPage* page = fAnnotation ? fAnnotation->GetPage() : nullptr;
    if (page) fResources->SetParent(page->GetResourceManager(), false);
    return fResources;
}

GOAppearanceContent* GOAnnotationAppearance::GetContent() {
    if (fContent) return fContent.get();
    fContent.reset(new GOAppearanceContent(this));
    // Only a parse that completes marks the content loaded: an unparsed or
    // half-parsed appearance is never written back.
    fContent->SetLoaded(false);
    if (!fStream.IsValid()) return fContent.get();
    GTable<GAStream> streams;
    streams.Append(fStream);
    fContent->DisableTracking();
    try {
        GOContentParser parser;
        parser.Parse(streams, GetResourceManager(), *fContent);
    } catch (...) {
        fContent->EnableTracking();
        throw;
    }
    fContent->EnableTracking();
    return fContent.get();
}

void GOAnnotationAppearance::VisitContent(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (strategy && !strategy->WantsObject(GOTypeSet(GOAppearanceContent::kKind))) return;
    if (!fStream.IsValid()) return;
    GOContentEntryGuard entry(fStream);
    if (!entry.Entered()) return;
    GetContent()->Accept(visitor);
}

bool GOAnnotationAppearance::Regenerate(bool compress) {
    // A content not read completely (a failed parse, elements the parser
    // passed over) would lose what it misses: it is never written back.
    if (!fContent || !fContent->IsModified() || !fContent->IsLoaded() ||
        fContent->HasProblemCode(GOContentParser::kProblemElementSkipped))
        return false;
    ContentWriter writer = GOAppearanceWriter();
    if (!writer) return false;
    // The annotation's own document when it has a page, so that the
    // permission asked is never that of an unrelated document.
    GODocument* document = fAnnotation && fAnnotation->GetPage() ? fAnnotation->GetPage()->GetDocument() : nullptr;
    if (!document) document = GOContext::CurrentDocument();
    if (document) document->CheckPermission(GODocument::kAnnotatePermission);

    GADict old;
    fStream.GetDict(old);
    const GADoc doc = fStream.GetDoc();
    GAShallowCloneStrategy shallow;
    GAObject copied(old);
    copied.Clone(shallow, doc);
    const GADict dict(copied);

    GOResourceManager* manager = GetResourceManager();
    manager->SetResourceDict(GADict(doc, kGAIndirect));
    GAObject oldResources;
    old.Get(oldResources, GName("Resources"));
    if (oldResources.GetType() == kGADict) manager->ImportCategories(GADict(oldResources));

    GBuffer bytes;
    writer(*fContent, *manager, bytes);
    dict.Put(GName("Resources"), manager->GetResourceDict());
    manager->ClearModified();

    GTable<GAFilter> filters;
    if (compress) filters.Append(GAFlateFilter(1, 1, 1, 8));  // no predictor
    // 0: the data is encoded through the list and the filter entries rewritten.
    fStream = GAStream(doc, dict, bytes, filters, 0);
    fContent->ClearModified();
    TouchLastModified();
    return true;
}

void GOAnnotationAppearance::TouchLastModified() {
    if (!fStream.IsValid()) return;
    GADict dict;
    fStream.GetDict(dict);
    GBuffer text;
    // The moment of a reproducible save when one is asked for, as for the
    // dates of forms and pages, so that such a save writes the same bytes.
    GASaveStampNow().ToPDFString(text);
    dict.Put(GName("LastModified"), GAString(dict.GetDoc(), text, kGADirect));
}
