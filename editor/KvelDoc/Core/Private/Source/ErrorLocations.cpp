/*
 * Writes the place of an error into its properties, reads it back with a default for what is
 * absent, and turns a list of errors into the content objects they concern. The setters leave
 * either an object identity with its content, or a document with page and object indices.
 * Resolving tries the identity first. What is left is grouped by page and object index, the page's
 * engine signature gives the engine objects at those indices, and a visitor finds the content
 * objects bound to them.
 */
#include "ErrorLocations.h"

#include <map>
#include <set>

#include "ContentClasses.h"
#include "Document.h"
#include "GAException.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "Page.h"
#include "PdfBindings.h"
#include "Visitor.h"

namespace KvelDoc {

namespace {

// The removed flag of an object's engine twin.
constexpr uint32_t kTwinRemoved = 1024;

// The result is returned by value, so a default built in the call itself, such as an empty text or
// rectangle, may end with that call.
template <typename T>
T ErrorValueOr(const KvelSys::Core::Error& error, long key, const T& absent) {
    const T* found = error.Find<T>(key);
    return found ? *found : absent;
}

// The content objects of a page whose engine twins are among the wanted
// engine objects, the first met for each.
class EngineTwinFinder : public VisitorBase {
public:
    EngineTwinFinder(Document& document, std::set<const GOObject*>& wanted,
                     std::map<const GOObject*, ContentObject*>& found)
        : fBindings(document.GetObjectBindings()), fWanted(wanted), fFound(found) {}

    // Objects without a binding, with an unbound twin or with a twin flagged as removed are passed
    // over, so they never take an engine object that a later object could still match.
    bool VisitContentObject(ContentObject& object) override {
        const auto binding = fBindings.find(object.GetID());
        if (binding == fBindings.end() || !binding->second) return true;
        const PdfContentObject& twin = *binding->second;
        if (!twin.IsBound() || (twin.GetChanges() & kTwinRemoved) != 0) return true;
        const GOObject* const engines[] = {twin.GetEngineObject(), twin.GetAuxiliaryObject()};
        for (const GOObject* engine : engines) {
            // Erasing answers 1 only the first time an engine object is met, which makes the first
            // content object win and later ones bound to the same engine object leave the entry
            // alone.
            if (engine == nullptr || fWanted.erase(engine) == 0) continue;
            fFound[engine] = &object;
        }
        return true;
    }

private:
    const Document::ObjectBindings& fBindings;
    // This is the caller's own set and it shrinks during the walk; what remains afterwards are the
    // engine objects no content object matched.
    std::set<const GOObject*>& fWanted;
    std::map<const GOObject*, ContentObject*>& fFound;
};

// Fills the positions of the objects recorded by (object index) on one page.
void ResolveOnPage(Page& page, const std::map<int32_t, std::vector<size_t>>& byObjectIndex,
                   std::vector<ContentObject*>& objects) {
    Document* document = page.GetDocument();
    if (document == nullptr) return;
    GOPage* engine = page.GetPdfPage()->GetPage();
    if (engine == nullptr) return;
    GOPageSignature signature;
    try {
        // The scope ends with the try block, also when the signature throws, so it is closed
        // before either Release gives the page back.
        GOContextScope scope(engine);
        engine->ComputeSignature(signature);
    } catch (const GException&) {
        engine->Release();
        return;
    }
    engine->Release();
    std::set<const GOObject*> wanted;
    std::map<const GOObject*, std::vector<size_t>> positions;
    const GOTypeSet contentObjectKind(GOContentObject::kKind);
    for (const auto& entry : byObjectIndex) {
        // The map is sorted by object index, so the first index past the end finishes the loop:
        // with 10 entries and indices 2, 7, 12 and 15, it stops at 12. The caller has already
        // dropped negative indices.
        if (entry.first >= signature.GetCount()) break;
        const GOObject* object = signature.GetEntry(entry.first).object;
        if (object == nullptr || !object->GetTypeSet().Intersects(contentObjectKind)) continue;
        wanted.insert(object);
        auto& at = positions[object];
        at.insert(at.end(), entry.second.begin(), entry.second.end());
    }
    if (wanted.empty()) return;
    const std::shared_ptr<PageContent> content = page.GetContent();
    if (!content) return;
    std::map<const GOObject*, ContentObject*> found;
    EngineTwinFinder finder(*document, wanted, found);
    content->Accept(finder);
    for (const auto& entry : found)
        for (size_t position : positions[entry.first]) objects[position] = entry.second;
}

}  // namespace

// The page index stays -1 for a null content, for content of another kind and for page content
// that has no page.
Location::Location(Content* where, const KvelObj::Rectangle& box)
    : content(where), pageIndex(-1), objectIndex(-1), area(box) {
    if (auto* pageContent = dynamic_cast<PageContent*>(where))
        if (Page* page = pageContent->GetPage()) pageIndex = page->GetPageIndex();
}

Location::Location(int32_t page, const KvelObj::Rectangle& box, int32_t object)
    : content(nullptr), pageIndex(page), objectIndex(object), area(box) {}

void SetObjectLocation(KvelSys::Core::Error& error, ContentObject& object, Content* content) {
    error.Set<uint64_t>(kErrorObjectID, object.GetID());
    error.Set<Content*>(kErrorContent, content);
    error.Set<KvelObj::Rectangle>(kErrorBoundingBox, object.GetBoundingBox(4, 1.0));
}

void SetObjectLocation(KvelSys::Core::Error& error, ContentObject& object) {
    SetObjectLocation(error, object, object.GetContent());
}

// The location's content pointer is not stored; GetErrorContent finds the content again from the
// document and page index.
void SetReportLocation(KvelSys::Core::Error& error, Document* document, const Location& location) {
    error.Set<Document*>(kErrorDocument, document);
    error.Set<long>(kErrorPageIndex, location.pageIndex);
    error.Set<long>(kErrorObjectIndex, location.objectIndex);
    error.Set<KvelObj::Rectangle>(kErrorBoundingBox, location.area);
}

void SetActionIdentity(KvelSys::Core::Error& error, int32_t serial) { error.Set<long>(kErrorActionID, serial); }
void SetReportEntry(KvelSys::Core::Error& error, int32_t index) { error.Set<long>(kErrorReportEntry, index); }
void SetReportEntryLocation(KvelSys::Core::Error& error, int32_t index) {
    error.Set<long>(kErrorReportEntryLocation, index);
}
void SetSignOff(KvelSys::Core::Error& error, bool signOff) { error.Set<bool>(kErrorSignOff, signOff); }
void SetSignOffReason(KvelSys::Core::Error& error, const KvelSys::Core::uni16string& reason) {
    error.Set<KvelSys::Core::uni16string>(kErrorSignOffReason, reason);
}

// Numbers are stored as long and must be read as long. An error that only went through
// SetObjectLocation has no page index property and answers -1, even when its content belongs to a
// page.
int32_t GetErrorPageIndex(const KvelSys::Core::Error& error) {
    return static_cast<int32_t>(ErrorValueOr<long>(error, kErrorPageIndex, -1));
}
int32_t GetActionIdentity(const KvelSys::Core::Error& error) {
    return static_cast<int32_t>(ErrorValueOr<long>(error, kErrorActionID, -1));
}
int32_t GetReportEntry(const KvelSys::Core::Error& error) {
    return static_cast<int32_t>(ErrorValueOr<long>(error, kErrorReportEntry, 0));
}
int32_t GetReportEntryLocation(const KvelSys::Core::Error& error) {
    return static_cast<int32_t>(ErrorValueOr<long>(error, kErrorReportEntryLocation, 0));
}
bool IsSignOff(const KvelSys::Core::Error& error) { return ErrorValueOr<bool>(error, kErrorSignOff, false); }
KvelSys::Core::uni16string GetSignOffReason(const KvelSys::Core::Error& error) {
    return ErrorValueOr<KvelSys::Core::uni16string>(error, kErrorSignOffReason, KvelSys::Core::uni16string());
}
KvelObj::Rectangle GetErrorBoundingBox(const KvelSys::Core::Error& error) {
    return ErrorValueOr<KvelObj::Rectangle>(error, kErrorBoundingBox, KvelObj::Rectangle());
}

Content* GetErrorContent(const KvelSys::Core::Error& error) {
    // A content property that is present decides the answer even if it holds null; the page is
    // tried only when the property is absent.
    if (Content* const* content = error.Find<Content*>(kErrorContent)) return *content;
    Document* const* document = error.Find<Document*>(kErrorDocument);
    const long* page = error.Find<long>(kErrorPageIndex);
    // The index comes from a preflight of the file: only a page the
    // document has is taken.
    if (document == nullptr || *document == nullptr || page == nullptr || *page < 0 ||
        static_cast<size_t>(*page) >= (*document)->GetPageCount())
        return nullptr;
    Page* found = *((*document)->PagesBegin() + *page);
    const std::shared_ptr<PageContent> content = found->GetContent();
    return content.get();
}

void ResolveErrorObjects(const std::vector<std::shared_ptr<KvelSys::Core::Error>>& errors,
                         std::vector<ContentObject*>& objects, std::vector<Content*>& contents,
                         std::vector<KvelObj::Rectangle>& areas) {
    objects.clear();
    contents.clear();
    areas.clear();
    Document* passDocument = nullptr;
    // Positions to fill, by page index, then by object index.
    std::map<int32_t, std::map<int32_t, std::vector<size_t>>> byPage;
    for (const std::shared_ptr<KvelSys::Core::Error>& error : errors) {
        if (!error) continue;
        Content* content = GetErrorContent(*error);
        if (content == nullptr) continue;
        contents.push_back(content);
        areas.push_back(GetErrorBoundingBox(*error));
        if (const uint64_t* id = error->Find<uint64_t>(kErrorObjectID)) {
            if (ContentObject* object = content->FindObject(*id)) {
                objects.push_back(object);
                continue;
            }
        }
        // Each error with a content adds exactly one entry to all three lists, so the slot is
        // reserved with null and its position remembered. If the first error is found by identity,
        // the second has no content and the third has page 2 and object index 7, the third gets
        // position 1 and byPage[2][7] holds 1.
        const size_t position = objects.size();
        objects.push_back(nullptr);
        auto* pageContent = dynamic_cast<PageContent*>(content);
        Document* const* document = error->Find<Document*>(kErrorDocument);
        if (pageContent == nullptr || pageContent->GetPage() == nullptr || document == nullptr) continue;
        if (passDocument == nullptr) passDocument = *document;
        const int32_t pageIndex = pageContent->GetPage()->GetPageIndex();
        const long objectIndex = ErrorValueOr<long>(*error, kErrorObjectIndex, -1);
        if (pageIndex < 0 || objectIndex < 0) continue;
        byPage[pageIndex][static_cast<int32_t>(objectIndex)].push_back(position);
    }
    if (passDocument == nullptr) return;
    // Grouping lets each page compute its signature and walk its content at most once, however
    // many errors lie on it.
    for (const auto& page : byPage) {
        if (static_cast<size_t>(page.first) >= passDocument->GetPageCount()) continue;
        ResolveOnPage(**(passDocument->PagesBegin() + page.first), page.second, objects);
    }
}

}  // namespace KvelDoc
