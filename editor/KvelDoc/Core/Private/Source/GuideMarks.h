#pragma once
// Guides as they live in contents: a guide is a very long, zero-thickness
// path flagged as a guide, written inside an "inpd:PathProps" section whose
// properties hold "isGuide" true. After a content is read its guide paths
// become the document's guide records; before a page content is written
// its guide sections are taken out of the engine content.
#include <cstdint>
#include <vector>

#include "GOProcessingStrategy.h"
#include "GOVDefaultSelect.h"
#include "Guides.h"
#include "Visitor.h"

class GOValueDict;

namespace KvelObj {
class Outline;
}

namespace KvelDoc {

class Content;
class ContentObject;

// The line of a guide from -8192 pt to 8191 pt across the page, a new
// outline the caller owns: horizontal at y = position, vertical at
// x = position.
KvelObj::Outline* MakeGuideLine(const Guide& guide);
// One guide-flagged path per record, in order, at the top of the content.
void AddGuidePaths(const std::vector<Guide>& guides, Content& content);

// The scriptable property "IsGuide"; reading inserts false when absent.
bool IsGuide(ContentObject& object);
void SetGuide(ContentObject& object, bool value);

// Collects the guides of a content's guide-flagged shapes and marks every
// such shape for removal: a vertical guide for a shape one unit wide and
// more than 8192 pt high, a horizontal one for a shape one unit high and
// more than 8192 pt wide; others give no record.
class GuideConsumer : public VisitorBase {
public:
    explicit GuideConsumer(std::vector<Guide>* guides) : fGuides(guides) {}
    bool VisitShape(Shape& shape) override;
    void LeaveShape(Shape& shape) override;
    // The shapes to take out of the content once the walk is over (taken
    // out during the walk, a shape would free the node the walk steps
    // from).
    const std::vector<Shape*>& GetConsumed() const { return fConsumed; }

private:
    std::vector<Guide>* fGuides;
    bool fRemoveCurrent = false;
    std::vector<Shape*> fConsumed;
};

// After a content was read: its guide-flagged shapes leave it, and the
// guides they make are appended to its document's guide list, which then
// tells of the change (also when there were none).
void ConsumeGuides(Content& content);

// Selects every "inpd:PathProps" section whose properties hold "isGuide"
// true, with everything in it, nested sections included. Tiling-pattern
// contents are not entered.
class SelectGuidesVisitor : public GOVDefaultSelect {
public:
    SelectGuidesVisitor() = default;
    // The copy keeps the depth.
    SelectGuidesVisitor(const SelectGuidesVisitor& other);
    GOVisitorBase* Clone() const override { return new SelectGuidesVisitor(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &fGuideStrategy; }

    bool SelectBeginMarkedContainer(GOMarkedContainer* container) override;
    bool SelectEndMarkedContainer(GOMarkedContainer* container) override;
    bool SelectObject(GOObject* object) override;
    int32_t GetDepth() const { return fDepth; }

private:
    class GuideStrategy : public GOProcessingStrategyDefault {
    public:
        bool WantsObject(const GOTypeSet& kinds) const override;
    };

    int32_t fDepth = 0;
    GuideStrategy fGuideStrategy;
};

// Before a page content is written: its engine content without its guide
// sections. Nothing for other contents or a content without engine content.
void RemoveGuideSections(Content& content);

}  // namespace KvelDoc
