/*
 * Holds the objects of a page or form under one root list, reads them from the engine on first
 * use, and keeps the selection, the lookup by id and the copying between contents. Accessors that
 * need the objects call EnsureParsed first, which runs the installed reader once and records the
 * outcome in the content's source. The reader, the error sink and the id counter are shared by all
 * contents. Selection rebuilds its list from the objects' flags when it is asked after being
 * marked stale.
 */
#include <algorithm>
#include <new>

#include "ChangeReports.h"
#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "CopyContext.h"
#include "DocumentTexts.h"
#include "PatternTiling.h"
#include "PdfBindings.h"
#include "SelectionWatcher.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

namespace {

uint64_t& ContentCounter() {
    static uint64_t counter = 1;
    return counter;
}

ContentReader& Reader() {
    static ContentReader reader;
    return reader;
}

ContentErrorSink& ErrorSink() {
    static ContentErrorSink sink;
    return sink;
}

const KvelSys::Core::uni16string& BeingParsedKey() {
    static const KvelSys::Core::uni16string key = AnsiStringToUni16("Content::IsBeingParsed");
    return key;
}

// Indexed by the exception's kind, so the order must match the kind constants. GetKey takes
// kContentTooComplex as the last valid index: a new kind needs its key here and that bound moved.
const char* const kParseKeys[] = {
    "CONTENT_PARSE_MISSING_FONT",         "CONTENT_PARSE_INVALID_COLORFUNCTION",
    "CONTENT_PARSE_INVALID_DEVICESPACE",  "CONTENT_PARSE_INVALID_FUNCTIONRESOURCE",
    "CONTENT_PARSE_RGBCONVERSION",        "CONTENT_PARSE_RADIAL_SHADING_HIGHLIGHT",
    "CONTENT_PARSE_FORM_DRAWS_ITSELF",    "CONTENT_PARSE_TOO_COMPLEX",
};

// Both lists hold the same separations, in any order.
bool SameSeparations(const KvelColor::SeparationSet& a, const KvelColor::SeparationSet& b) {
    // With equal sizes a search in one direction is enough, provided neither list repeats a
    // separation.
    if (a.IsAll() != b.IsAll() || a.size() != b.size()) return false;
    for (const auto& entry : a)
        if (b.Find(entry.GetSeparation()) == b.end()) return false;
    return true;
}

}  // namespace

ContentParseException::ContentParseException(int32_t kind) : Error(3), fKind(kind) {}
ContentParseException::~ContentParseException() = default;

std::string ContentParseException::GetKey() const {
    if (fKind < 0 || fKind > kContentTooComplex) return "CONTENT_PARSE_UNKNOWN";
    return kParseKeys[fKind];
}

KvelSys::Core::uni16string ContentParseException::GetDescription() const {
    KvelSys::Core::uni16string out;
    LocalizeDocKey(out, GetKey() + "_TITLE");
    return out;
}

KvelSys::Core::uni16string ContentParseException::GetMessageText() const {
    KvelSys::Core::uni16string out;
    LocalizeDocKey(out, GetKey());
    return out;
}

KvelSys::Core::Error* ContentParseException::Clone() const { return new ContentParseException(*this); }

void SetContentReader(const ContentReader& reader) { Reader() = reader; }
bool HasContentReader() { return !Reader().empty(); }
void SetContentErrorSink(const ContentErrorSink& sink) { ErrorSink() = sink; }

// Marking the source failed keeps EnsureParsed from starting another read; this happens even when
// no sink is installed.
void ReportContentParseError(Content& content, const ContentParseException& error) {
    if (const auto source = content.GetSource()) source->SetReadFailed(true);
    if (!ErrorSink().empty()) ErrorSink()(content, error);
}

// Peeks at the counter without advancing it, so repeated calls give the same id until a content is
// constructed.
uint64_t Content::NextID() { return ContentCounter(); }

Content::Content(Document* document)
    : fID(ContentCounter()++),
      fDocument(document),
      fTree(KvelDB::treenew()),
      fRoot(KvelDB::laynew()),
      fSelection(new Selection(this)),
      fSource(std::make_shared<PdfPageContent>()) {
    // The destructor does not run when a constructor throws, and the tree does not own the root
    // before objapp links it, so both are freed by hand here.
    if (fTree == nullptr || fRoot == nullptr) {
        delete fRoot;
        delete fTree;
        throw std::bad_alloc();
    }
    // Pattern paints reach their cells' colours once a content exists.
    InstallPatternCells();
    KvelDB::objapp(fTree, fRoot);
}

// The delegated constructor has finished by the time the copying starts, so if CopyFrom throws,
// the destructor still runs and frees the tree with the clones linked so far.
Content::Content(Content& source, CopyContext& context) : Content(context.GetTargetDocument()) {
    CopyFrom(source, context);
}

Content::~Content() {
    ChangesNotifier::Instance().ForgetContent(this);
    SelectionWatcher::ContentDestroyed(this);
    // The tree deletes every object in it; nothing reports meanwhile.
    fSelection.reset();
    fObjects.clear();
    delete fTree;
}

void Content::CopyFrom(Content& source, CopyContext& context) {
    // The fields below are read directly, without the accessors that would trigger the read, so
    // the source must be parsed first.
    source.EnsureParsed();
    fSeparations = source.fSeparations;
    fFlag1 = source.fFlag1;
    fFlag2 = source.fFlag2;
    fSetting = source.fSetting;
    for (ObjectIterator at = source.ContentBegin(), end = source.ContentEnd(); at != end; ++at) {
        ContentObject* copy = (*at)->Clone(context);
        // Linked directly rather than through AddObject, so a clone is not reported as a newly
        // placed object.
        KvelDB::objapp(fRoot, copy);
        copy->SetContent(this);
        // The current layer is matched among the top-level objects the iterator shows; when none
        // of them is the source's layer, this content keeps the one it had.
        if (*at == static_cast<ContentObject*>(source.fCurrentLayer)) fCurrentLayer = dynamic_cast<Group*>(copy);
    }
}

Content* Content::MakeShell(CopyContext&) { return nullptr; }

Content* Content::Clone(CopyContext& context) {
    Content* copy = MakeShell(context);
    if (copy != nullptr) copy->CopyFrom(*this, context);
    return copy;
}


std::shared_ptr<PdfContent> Content::GetSource() { return fSource; }

bool Content::IsBeingParsed() { return GetBool(BeingParsedKey()); }

void Content::EnsureParsed(KvelSys::StatusReporting* statusReporter) {
    const auto source = GetSource();
    if (!source || !source->IsBound() || source->IsRead() || source->IsReadFailed()) return;
    // Without a reader the content stays unread (IsParsed says so).
    if (Reader().empty()) return;
    // Set before the reader runs: calls it makes on this content, such as AddObject, come back to
    // EnsureParsed and must return at once instead of starting a second read.
    source->SetRead(true);
    if (statusReporter != nullptr) {
        KvelSys::Core::uni16string text;
        LocalizeDocKey(text, "STATUS_READING");
        statusReporter->SetPhaseText(text);
    }
    try {
        Reader()(*this, source->GetEngineContent(), nullptr, statusReporter);
    } catch (...) {
        // What was read is not the whole content: never read it again, and
        // keep the writer from replacing the engine content with it.
        source->SetReadFailed(true);
        source->ClearChanges(PdfContent::kModified);
        SetBool(BeingParsedKey(), false);
        throw;
    }
    // Objects added during the read may have marked the source modified; reading is not an edit,
    // so the mark is dropped.
    source->ClearChanges(PdfContent::kModified);
}

// Also true for a content with nothing to read, and after a read that threw, since EnsureParsed
// leaves the read mark set then.
bool Content::IsParsed() {
    const auto source = GetSource();
    return !source || !source->IsBound() || source->IsRead();
}

KvelColor::SeparationSet& Content::GetColorList() {
    EnsureParsed();
    return fSeparations;
}

ObjectIterator Content::ContentBegin() {
    EnsureParsed();
    return ObjectIterator(
        new KvelObj::SequenceIteratorImpl<ContentObject*>(fRoot, KvelDB::kContent, KvelDB::kExcluded, 0, false));
}

ObjectIterator Content::ContentEnd() {
    EnsureParsed();
    return ObjectIterator(
        new KvelObj::SequenceIteratorImpl<ContentObject*>(fRoot, KvelDB::kContent, KvelDB::kExcluded, 0, true));
}

void Content::AddObject(ContentObject* object) {
    // Reading first puts the new object after those from the engine; a later read would append
    // them behind it.
    EnsureParsed();
    KvelDB::objapp(fRoot, object);
    object->SetContent(this);
    // The reader's objects are the engine content itself.
    if (!IsBeingParsed()) ReportPlaced(object);
}

Group* Content::AddObjectToCurrentLayer(ContentObject* object) {
    if (fCurrentLayer == nullptr) {
        AddObject(object);
        return nullptr;
    }
    fCurrentLayer->AddObject(object);
    return fCurrentLayer;
}

void Content::AcceptChildren(VisitorBase& visitor) {
    EnsureParsed();
    // The next link is read after the visit, so a visitor must not delete or unlink the node it is
    // given.
    for (KvelDB::Object* node = fRoot->head; node != nullptr; node = node->next)
        if ((node->flags & KvelDB::kContent) != 0) static_cast<ContentObject*>(node)->Accept(visitor);
}

KvelObj::Rectangle Content::GetBoundingBox(int32_t kinds, double precision) {
    KvelObj::Rectangle box;
    for (ObjectIterator at = ContentBegin(), end = ContentEnd(); at != end; ++at)
        box.Unite((*at)->GetBoundingBox(kinds, precision));
    return box;
}

bool Content::CopyObjectsInto(Content& target, CopyContext& context) {
    EnsureParsed();
    for (ObjectIterator at = ContentBegin(), end = ContentEnd(); at != end; ++at) {
        ContentObject* copy = (*at)->Clone(context);
        target.EnsureParsed();
        KvelDB::objapp(target.fRoot, copy);
        copy->SetContent(&target);
        if (*at == static_cast<ContentObject*>(fCurrentLayer)) target.fCurrentLayer = dynamic_cast<Group*>(copy);
    }
    // Needed for a source without objects, where the loop never reads the target; its separations
    // must be known before they are compared.
    target.EnsureParsed();
    bool changed = false;
    // Differing is enough to answer true, even if nothing is added: a source with one separation
    // and a target holding that one and another differ in size, yet the merge appends nothing.
    if (!SameSeparations(fSeparations, target.fSeparations)) {
        for (const auto& entry : fSeparations)
            if (target.fSeparations.Find(entry.GetSeparation()) == target.fSeparations.end())
                target.fSeparations.GetEntries().push_back(entry);
        changed = true;
    }
    target.fSetting = fSetting;
    return changed;
}

void Selection::Update() {
    if (!fStale) return;
    fObjects.clear();
    SimpleVisitor<Selectable> visitor(
        [this](Selectable& object) {
            fObjects.push_back(&object);
            return false;
        },
        [](Selectable& object) { return object.IsSelected(); }, True<Selectable>());
    fContent->Accept(visitor);
    fStale = false;
    fExtent = 0;
    if (fObjects.empty()) return;
    fExtent = 2;
    // One unselected top-level object lowers the extent to 1: with three objects, two selected
    // give 1 and three give 2. An object selected inside an unselected group also gives 1. Objects
    // that are not selectable do not count against 2.
    for (ObjectIterator at = fContent->ContentBegin(), end = fContent->ContentEnd(); at != end; ++at) {
        const auto* selectable = dynamic_cast<const Selectable*>(*at);
        if (selectable != nullptr && !selectable->IsSelected()) {
            fExtent = 1;
            break;
        }
    }
}

void Selection::Accept(VisitorBase& visitor) {
    Update();
    // An extent of 0 visits nothing. In the partial case a visitor may mark the selection stale,
    // but must not ask it for its contents: that would rebuild the list while it is being walked.
    if (fExtent == 2)
        fContent->Accept(visitor);
    else if (fExtent == 1)
        for (Selectable* object : fObjects) object->Accept(visitor);
}

KvelObj::Rectangle Selection::GetBoundingBox() {
    Update();
    KvelObj::Rectangle box;
    for (Selectable* object : fObjects) box.Unite(object->KvelObj::Object::GetBoundingBox(16, 1.0));
    return box;
}

Selection::Objects::const_iterator Selection::Begin() {
    Update();
    return fObjects.begin();
}

Selection::Objects::const_iterator Selection::End() {
    Update();
    return fObjects.end();
}

int32_t Selection::GetExtent() {
    Update();
    return fExtent;
}

void Content::UnregisterObject(ContentObject* object) {
    // The selection lists plain pointers: it must not hand this one out.
    if (fSelection) fSelection->MarkStale();
    SelectionWatcher::ObjectLeft(this);
    // A replacement can take over an object's id, so the entry goes only if it still points to
    // this object; otherwise the new holder would become impossible to find.
    const auto found = fObjects.find(object->GetID());
    if (found != fObjects.end() && found->second == object) fObjects.erase(found);
}

// Does not trigger a read: objects of a content not yet parsed are not found.
ContentObject* Content::FindObject(uint64_t id) const {
    const auto found = fObjects.find(id);
    return found != fObjects.end() ? found->second : nullptr;
}

}  // namespace KvelDoc
