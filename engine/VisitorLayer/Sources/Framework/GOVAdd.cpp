/*
 * Routes the begin, end and document visits into the one template AddTo, which tests the
 * selection, runs the matching add hook and logs according to its answer. The visits differ only
 * in what they pass: whether boxes of added elements are wanted, the hook and the report call. The
 * lambdas hold on to the typed container, so AddTo itself can work on a plain GOObject.
 * GOVDefaultAdd then fills in the hooks, sending those for contents to two shared ones, so that an
 * action overrides only what it needs. No state is carried from one visit to the next.
 */
#include "GOVAdd.h"

#include "GOElement.h"
#include "GOObject.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOTilingPatternContent.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOTypeSet.h"
#include "GOVChangeLogger.h"
#include "GrReportDatabase.h"

GOVAdd::~GOVAdd() = default;

// The template is declared in the header but defined here, so only code in this file can
// instantiate it. Both callables run at most once and before the return, which is why the visits
// can capture their parameter by reference.
template <class Hook, class Log>
void GOVAdd::AddTo(GOObject* container, bool contentContainer, Hook hook, Log log) {
    if (!container || !container->IsSelected()) return;
    GOVAddedObjects added;
    // The answer is compared with 1 as a whole, not tested bit by bit as in GOVChange: a hook
    // answering 2 or 3 is treated as having added nothing, and its table is dropped unread.
    if (hook(added) != 1) return;
    if (contentContainer) {
        // An added element's box appears from the empty box.
        const GRectBase<double> empty;
        for (int32_t i = 0; i < added.Count(); ++i) {
            // Null entries and objects that are not elements are passed over without a box. With a
            // table of one path, one null and one non-element, a single box change is logged, and
            // the container is still reported once below.
            GOObject* object = added[i];
            if (!object || !object->GetTypeSet().Intersects(GOTypeSet(GOElement::kKind))) continue;
            GRectBase<double> box;
            ObjectBox(object, box);
            box = GOVNormalizedBox(box);
            // The box logger is optional, while the change logger is called without a test and so
            // has to exist.
            if (GOVBBoxLogger* boxes = GetBBoxLogger()) boxes->LogBoxes(empty, box);
            GetChangeLogger()->LogBoxChange(this, empty, box);
        }
    }
    if (GetLevel() != 1 && GrReportDatabase::GetCurrent()) log();
    // Content containers log no plain change here, as their changes went out element by element in
    // the loop. If the hook answered 1 but left the table empty, the report is therefore the only
    // trace.
    if (!contentContainer) GetChangeLogger()->LogChange(this);
}

void GOVAdd::BeginTilingPatternContent(GOTilingPatternContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddBeginTilingPatternContent(object, added); }, [&] { LogTilingPatternContent(object); });
}
// A font resource passes false: whatever the hook puts in the table is not measured, and one plain
// change stands for the whole addition.
void GOVAdd::BeginType3FontResource(GOType3FontResource* object) {
    AddTo(object, false, [&](GOVAddedObjects& added) { return AddBeginType3FontResource(object, added); }, [&] { LogType3FontResource(object); });
}
void GOVAdd::BeginType3GlyphContent(GOType3GlyphContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddBeginType3GlyphContent(object, added); }, [&] { LogType3GlyphContent(object); });
}
void GOVAdd::BeginMarkedContainerContent(GOMarkedContainerContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddBeginMarkedContainerContent(object, added); }, [&] { LogContent(object); });
}
void GOVAdd::BeginPageContent(GOPageContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddBeginPageContent(object, added); }, [&] { LogPageContent(object); });
}
// A page counts as a content container here, so elements added through it get their boxes logged,
// although its default hook does not forward to AddBeginContent.
void GOVAdd::BeginPage(GOPage* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddBeginPage(object, added); }, [&] { LogPage(object); });
}
void GOVAdd::VisitDocument(GODocument* object) {
    AddTo(object, false, [&](GOVAddedObjects& added) { return AddDocument(object, added); }, [&] { LogDocument(object); });
}
void GOVAdd::BeginFormContent(GOFormContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddBeginFormContent(object, added); }, [&] { LogFormContent(object); });
}
void GOVAdd::BeginContent(GOContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddBeginContent(object, added); }, [&] { LogContent(object); });
}
void GOVAdd::EndTilingPatternContent(GOTilingPatternContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddEndTilingPatternContent(object, added); }, [&] { LogTilingPatternContent(object); });
}
void GOVAdd::EndType3FontResource(GOType3FontResource* object) {
    AddTo(object, false, [&](GOVAddedObjects& added) { return AddEndType3FontResource(object, added); }, [&] { LogType3FontResource(object); });
}
void GOVAdd::EndType3GlyphContent(GOType3GlyphContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddEndType3GlyphContent(object, added); }, [&] { LogType3GlyphContent(object); });
}
void GOVAdd::EndMarkedContainerContent(GOMarkedContainerContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddEndMarkedContainerContent(object, added); }, [&] { LogContent(object); });
}
void GOVAdd::EndPageContent(GOPageContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddEndPageContent(object, added); }, [&] { LogPageContent(object); });
}
void GOVAdd::EndPage(GOPage* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddEndPage(object, added); }, [&] { LogPage(object); });
}
void GOVAdd::EndDocument(GODocument* object) {
    AddTo(object, false, [&](GOVAddedObjects& added) { return AddEndDocument(object, added); }, [&] { LogDocument(object); });
}
void GOVAdd::EndFormContent(GOFormContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddEndFormContent(object, added); }, [&] { LogFormContent(object); });
}
void GOVAdd::EndContent(GOContent* object) {
    AddTo(object, true, [&](GOVAddedObjects& added) { return AddEndContent(object, added); }, [&] { LogContent(object); });
}

GOVDefaultAdd::GOVDefaultAdd() : fHandler(this) { fStrategy.AddTypes(GOTypeSet(GOPage::kKind)); }

// The handler is given the visitor it belongs to, so it is built on this object instead of being
// copied. GOPage is not added again: the copied strategy has to bring it along.
GOVDefaultAdd::GOVDefaultAdd(const GOVDefaultAdd& other) : GOVAdd(other), fStrategy(other.fStrategy), fHandler(this) {}

GOVDefaultAdd::~GOVDefaultAdd() = default;

// The hooks for contents end in AddBeginContent, so one override of it serves marked content,
// patterns, glyphs, page contents and form contents. An action that needs to treat one of them
// differently overrides that hook, which then no longer reaches the shared one.
int32_t GOVDefaultAdd::AddBeginMarkedContainerContent(GOMarkedContainerContent* container, GOVAddedObjects& added) { return AddBeginContent(container, added); }
int32_t GOVDefaultAdd::AddBeginTilingPatternContent(GOTilingPatternContent* container, GOVAddedObjects& added) { return AddBeginContent(container, added); }
int32_t GOVDefaultAdd::AddBeginType3FontResource(GOType3FontResource*, GOVAddedObjects&) { return 0; }
int32_t GOVDefaultAdd::AddBeginType3GlyphContent(GOType3GlyphContent* container, GOVAddedObjects& added) { return AddBeginContent(container, added); }
int32_t GOVDefaultAdd::AddBeginPageContent(GOPageContent* container, GOVAddedObjects& added) { return AddBeginContent(container, added); }
// Does not forward, so an override of AddBeginContent runs for the contents of a page but not for
// the page itself.
int32_t GOVDefaultAdd::AddBeginPage(GOPage*, GOVAddedObjects&) { return 0; }
int32_t GOVDefaultAdd::AddDocument(GODocument*, GOVAddedObjects&) { return 0; }
int32_t GOVDefaultAdd::AddBeginFormContent(GOFormContent* container, GOVAddedObjects& added) { return AddBeginContent(container, added); }
int32_t GOVDefaultAdd::AddBeginContent(GOContent*, GOVAddedObjects&) { return 0; }
int32_t GOVDefaultAdd::AddEndMarkedContainerContent(GOMarkedContainerContent* container, GOVAddedObjects& added) { return AddEndContent(container, added); }
int32_t GOVDefaultAdd::AddEndTilingPatternContent(GOTilingPatternContent* container, GOVAddedObjects& added) { return AddEndContent(container, added); }
int32_t GOVDefaultAdd::AddEndType3FontResource(GOType3FontResource*, GOVAddedObjects&) { return 0; }
int32_t GOVDefaultAdd::AddEndType3GlyphContent(GOType3GlyphContent* container, GOVAddedObjects& added) { return AddEndContent(container, added); }
int32_t GOVDefaultAdd::AddEndPageContent(GOPageContent* container, GOVAddedObjects& added) { return AddEndContent(container, added); }
int32_t GOVDefaultAdd::AddEndPage(GOPage*, GOVAddedObjects&) { return 0; }
int32_t GOVDefaultAdd::AddEndDocument(GODocument*, GOVAddedObjects&) { return 0; }
int32_t GOVDefaultAdd::AddEndFormContent(GOFormContent* container, GOVAddedObjects& added) { return AddEndContent(container, added); }
// An answer of 0 makes AddTo return before any logging, so an action that overrides nothing leaves
// no trace.
int32_t GOVDefaultAdd::AddEndContent(GOContent*, GOVAddedObjects&) { return 0; }
