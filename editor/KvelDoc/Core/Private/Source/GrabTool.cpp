/*
 * Hands the current selection to a caller as engine objects, as one line of text or as a font, and
 * reports the selection's size and the current page's index. Each grab looks up the current
 * content afresh, runs the commit hook, then collects the selected objects and maps them through
 * the document's bindings to the engine objects behind them. Depending on the call, those engine
 * objects are passed on as they are or cloned into another engine document. The two hooks are
 * shared by all tools, and the tool also notifies its listeners when the current content changes.
 */
#include "GrabTool.h"

#include <cmath>
#include <memory>
#include <new>
#include <set>

#include "ContentClasses.h"
#include "GOCloneStrategyMergeRes.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOVGrabbedTextInfo.h"
#include "GotGrabbedObjects.h"
#include "GotGrabbedTextLine.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

// The function-local static is built on first use, so a hook can be set even while other static
// objects are still being initialised.
GrabTool::CommitHook& GrabCommitHook() {
    static GrabTool::CommitHook hook;
    return hook;
}

GrabTool::ScratchDocumentHook& GrabScratchHook() {
    static GrabTool::ScratchDocumentHook hook;
    return hook;
}

Content* GrabCurrentContent() { return ChangesNotifier::Instance().GetCurrentContent(); }

// Engine objects in the order of their addresses, each once.
using GrabbedSet = std::set<GOObject*>;

// The engine objects bound to a selected object: its first and, when there
// is one, its second.
struct GrabbedBinding {
    GOObject* first = nullptr;
    GOObject* second = nullptr;
};

// Both pointers stay null when the object has no content, its content has no document, or its ID
// has no binding or an empty one.
GrabbedBinding BindingOfObject(const ContentObject& object) {
    GrabbedBinding binding;
    Document* document = object.GetContent() != nullptr ? object.GetContent()->GetDocument() : nullptr;
    if (document == nullptr) return binding;
    const auto found = document->GetObjectBindings().find(object.GetID());
    if (found == document->GetObjectBindings().end() || !found->second) return binding;
    binding.first = found->second->GetEngineObject();
    binding.second = found->second->GetAuxiliaryObject();
    return binding;
}

// The selected texts' engine text objects, and the angle of the last text
// that gave one (radians).
struct GrabbedTexts {
    GrabbedSet objects;
    double angle = 0;
};

GrabbedTexts CollectSelectedTexts(Content& content) {
    GrabbedTexts texts;
    SimpleVisitor<Text> visitor(
        [&texts](Text& text) {
            if (!text.IsSelected()) return true;
            const GrabbedBinding binding = BindingOfObject(text);
            bool contributed = false;
            // The cast yields null for a missing binding and for an engine object of another kind,
            // so only text objects enter the set. GrabTextLine and GrabFont rely on this when they
            // static_cast its members.
            for (GOObject* engine : {binding.first, binding.second}) {
                if (dynamic_cast<GOText*>(engine) == nullptr) continue;
                texts.objects.insert(engine);
                contributed = true;
            }
            if (contributed) {
                const KvelObj::Transformation m = text.GetObjectTransformation();
                // The direction of the text's x axis: a = 0 and b = 1 give pi/2, a quarter turn.
                // With several texts the one visited last decides, whatever the address order of
                // the set.
                texts.angle = std::atan2(m.b, m.a);
            }
            return true;
        },
        True<Text>(), True<Text>());
    content.GetSelection().Accept(visitor);
    return texts;
}

// Unlike the text collection, this walks the whole content and tests each object's selected flag.
// The set keeps an engine object bound to several selected objects from being grabbed twice.
GrabbedSet CollectSelectedObjects(Content& content) {
    GrabbedSet objects;
    SimpleVisitor<Selectable> visitor(
        [&objects](Selectable& object) {
            if (!object.IsSelected()) return true;
            const GrabbedBinding binding = BindingOfObject(object);
            if (binding.first != nullptr) objects.insert(binding.first);
            if (binding.second != nullptr) objects.insert(binding.second);
            return true;
        },
        True<Selectable>(), True<Selectable>());
    content.Accept(visitor);
    return objects;
}

// Must run before the bindings are read, so that the grab sees the engine objects as the hook
// leaves them.
void CommitBeforeGrab(Content& content) {
    if (GrabCommitHook() && content.GetDocument() != nullptr) GrabCommitHook()(*content.GetDocument());
}

}  // namespace

GrabTool::GrabTool() {
    // The predicate lets through only changes to the content that is current at that moment;
    // changes to other contents cause no notification.
    ChangesNotifier::Instance().RegisterContentListener(
        this, 4, [](Content* content) { return content != nullptr && content == GrabCurrentContent(); }, 0);
}

GrabTool::~GrabTool() = default;

void GrabTool::SetCommitHook(const CommitHook& hook) { GrabCommitHook() = hook; }
void GrabTool::SetScratchDocumentHook(const ScratchDocumentHook& hook) { GrabScratchHook() = hook; }

void GrabTool::ContentChanged(Content*, const ContentChanges&) { Notify(0); }

int32_t GrabTool::GetSelectedObjectCount() {
    Content* content = GrabCurrentContent();
    if (content == nullptr) return 0;
    Selection& selection = content->GetSelection();
    return static_cast<int32_t>(selection.End() - selection.Begin());
}

// Looks at selection alone, not at bindings, so GrabTextLine can still return an empty line after
// this has returned true.
bool GrabTool::CanGrabTextLine() {
    Content* content = GrabCurrentContent();
    if (content == nullptr) return false;
    bool found = false;
    SimpleVisitor<Text> visitor(
        [&found](Text& text) {
            if (!found && text.IsSelected()) found = true;
            return true;
        },
        True<Text>(), True<Text>());
    content->GetSelection().Accept(visitor);
    return found;
}

// Without copy the table receives the bound engine objects themselves and the target is ignored.
// With copy it receives clones made for the target, and stays empty if the target is null. An
// empty selection also gives an empty table, not a null result.
GotGrabbedObjects* GrabTool::GrabObjects(bool copy, GODocument* target, int32_t) {
    GotGrabbedObjects::Objects table(new GPtrTable<GOObject>(copy));
    Content* content = GrabCurrentContent();
    if (content != nullptr && GetSelectedObjectCount() > 0) {
        CommitBeforeGrab(*content);
        const GrabbedSet objects = CollectSelectedObjects(*content);
        if (copy && target != nullptr) {
            GOCloneStrategyMergeRes strategy(target->GetGADoc());
            for (GOObject* object : objects) table->Append(object->Clone(strategy));
        } else if (!copy) {
            for (GOObject* object : objects) table->Append(object);
        }
    }
    return new (std::nothrow) GotGrabbedObjects(table);
}

GotGrabbedTextLine* GrabTool::GrabTextLine() {
    GOVGrabbedTextInfo::Line line(new GPtrTable<GOText>(true));
    Content* content = GrabCurrentContent();
    double angle = 0;
    if (content != nullptr && GetSelectedObjectCount() > 0) {
        CommitBeforeGrab(*content);
        const GrabbedTexts texts = CollectSelectedTexts(*content);
        angle = texts.angle;
        // A hook that is set decides alone: if it returns null there is no fallback to the
        // content's own engine document, and the line stays empty.
        GODocument* scratch = GrabScratchHook() ? GrabScratchHook()()
                              : content->GetDocument() != nullptr ? content->GetDocument()->GetEngineDocument()
                                                                   : nullptr;
        if (scratch != nullptr && !texts.objects.empty()) {
            GOCloneStrategyMergeRes strategy(scratch->GetGADoc());
            for (GOObject* object : texts.objects) {
                auto* copy = static_cast<GOText*>(object->Clone(strategy));
                // Done on the clone, so the text on the page keeps its clip.
                copy->SetClip(nullptr);
                line->Append(copy);
            }
        }
    }
    double rotation = 0;
    // Content that isn't a page's, or no content at all, fails the cast and leaves the rotation at
    // 0.
    if (auto* pageContent = dynamic_cast<PageContent*>(content)) {
        Page* page = pageContent->GetPage();
        // The binding hands out a counted reference; kept, it would hold the
        // engine page past its document.
        GOPage* counted = page != nullptr && page->GetPdfPage() ? page->GetPdfPage()->GetPage() : nullptr;
        if (counted != nullptr) {
            rotation = counted->GetRotate();
            counted->Release();
        }
    }
    // The factor turns radians into degrees, the unit the page rotation is subtracted in. Text at
    // pi/2 on a page rotated by 90 gives 90 - 90 = 0 as its angle and -90 as the second value.
    GotGrabbedTextLine::Line info(new GOVGrabbedTextInfo(line, angle * 57.29577951308232 - rotation, -rotation));
    return new (std::nothrow) GotGrabbedTextLine(info);
}

// The font is both input and output: on entry it must be null or a reference the caller owns,
// which is given up here. On return it holds a new counted reference, or null if nothing was found
// or a copy was asked for without a target.
void GrabTool::GrabFont(GOFontResource*& font, bool copy, GODocument* target) {
    GOFontResource* result = nullptr;
    Content* content = GrabCurrentContent();
    if (content != nullptr && GetSelectedObjectCount() > 0) {
        CommitBeforeGrab(*content);
        const GrabbedTexts texts = CollectSelectedTexts(*content);
        // With several selected texts, the one whose engine object has the lowest address supplies
        // the font.
        GOFontResource* found = texts.objects.empty() ? nullptr : static_cast<GOText*>(*texts.objects.begin())->GetFont();
        if (found != nullptr && copy && target != nullptr) {
            GOCloneStrategyMergeRes strategy(target->GetGADoc());
            result = static_cast<GOFontResource*>(strategy.CloneResource(found));
        } else if (!copy) {
            result = found;
        }
    }
    // Adding the new reference comes before releasing the old one, because both may be the same
    // font and the release could otherwise drop its last reference.
    if (result != nullptr) result->AddRef();
    if (font != nullptr) font->Release();
    font = result;
}

int32_t GrabTool::GetCurrentPageIndex() {
    Content* content = GrabCurrentContent();
    if (content == nullptr || content->GetDocument() == nullptr) return -1;
    Document* document = content->GetDocument();
    int32_t index = 0;
    // Pages without content are still counted, so the index is the zero-based position in the
    // document: content on the third page gives 2. Content that belongs to no page gives -1.
    for (auto at = document->PagesBegin(); at != document->PagesEnd(); ++at, ++index) {
        const std::shared_ptr<PageContent> pageContent = (*at)->GetContent();
        if (pageContent && pageContent.get() == content) return index;
    }
    return -1;
}

GotGrabTool* GrabToolFactory::MakeTool() { return new (std::nothrow) GrabTool; }

}  // namespace KvelDoc
