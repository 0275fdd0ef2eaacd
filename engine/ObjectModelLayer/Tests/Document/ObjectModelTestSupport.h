/*
 * Gives the object model's tests a template that makes a model class instantiable and cloneable,
 * an exception handler that collects ids, and visitors that log a walk. TraceVisitor logs a
 * visit's name and then calls the GOVDefault version, so visits which that version makes in turn
 * come back through the overrides and follow in the log. SpaceReplacingVisitor adds its own
 * strategy and IdRecorder, which a walk reaches through the two getters. Logs and ids only grow,
 * so a test that needs a fresh record uses a fresh object.
 */
#pragma once
// Helpers of the object model's tests: concrete stand-ins for the classes
// whose copies later parts of the model define, and a visitor that records
// every visit it receives before passing it on to the default forwarding.
#include <string>
#include <type_traits>
#include <vector>

#include "GOCloneStrategy.h"
#include "GOVDefault.h"
#include "GException.h"
#include "GExceptionHandler.h"
#include "GOAnnotation.h"
#include "GOBeginCompatibility.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"
#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOEndCompatibility.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOMMFontResource.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOPSXObject.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOProcessingStrategy.h"
#include "GOPropertiesResource.h"
#include "GOResource.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTextClippingGroup.h"
#include "GOTilingPatternContent.h"
#include "GOTrueTypeFontResource.h"
#include "GOType0FontResource.h"
#include "GOType1FontResource.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOUnknownObject.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"

namespace omtest {

// Makes a class of the model concrete for tests: its copy is a plain copy,
// or the class's own clone when the class cannot be copied plainly.
template <class T>
class Concrete : public T {
public:
    using T::T;
    // The copying branch returns a new object through a raw pointer, so the caller owns it. The
    // strategy plays no part in a plain copy; it matters only when the call goes on to the base
    // class.
    GOObject* Clone(GOCloneStrategy& strategy) const override {
        // The question is asked of Concrete, not of T: a copy constructor that T keeps protected
        // still counts, since the derived class can reach it, while a private or deleted one makes
        // the implicit copy of Concrete deleted and selects the other branch. The trait can be
        // used here because the class is complete inside a member function's body.
        if constexpr (std::is_copy_constructible<Concrete>::value) {
            // Copying as Concrete keeps the dynamic type, so a clone can itself be cloned through
            // this override.
            return new Concrete(*this);
        } else {
            // The qualified name calls T's own version directly, where a virtual call would come
            // back here without end. The branch is instantiated only for classes without a usable
            // copy, so only those need a Clone with a body.
            return T::Clone(strategy);
        }
    }
};

// Keeps the message ids of the exceptions a walk hands to it, and lets the
// walk go on.
class IdRecorder : public GExceptionHandler {
public:
    // The three handlers return normally instead of rethrowing. They share one list, so a test
    // sees which ids arrived and in what order, but not which handler took them.
    void HandleSimpleException(GSimpleException& e) override { ids.push_back(e.GetID()); }
    void HandleMemoryException(GMemoryException& e) override { ids.push_back(e.GetID()); }
    void HandleException(GException& e) override { ids.push_back(e.GetID()); }
    // Ids in order of arrival, duplicates included; an empty list means that no exception was
    // handed over.
    std::vector<int32_t> ids;
};

// Records the name of every visit, then forwards as GOVDefault does.
class TraceVisitor : public GOVDefault {
public:
    // The handler is borrowed: the visitor stores the pointer, never deletes it, and needs it to
    // stay valid for as long as walks ask for it. Without an argument a walk gets a null handler.
    explicit TraceVisitor(GExceptionHandler* handler = nullptr) : fHandler(handler) {}
    // There is no strategy at this level. A test that wants to steer the walk derives from this
    // class and returns its own, as SpaceReplacingVisitor does.
    GOProcessingStrategy* GetProcessingStrategy() override { return nullptr; }
    GExceptionHandler* GetExceptionHandler() override { return fHandler; }

    // The overrides down to EndClippingGroup share one pattern: the name is logged before the
    // forwarding, so a visit stands ahead of those it causes. Logged after the call, nested visits
    // would come first.
    void VisitUnknownObject(GOUnknownObject* object) override {
        log.push_back("VisitUnknownObject");
        // The explicit GOVDefault qualifier is needed: an unqualified call would be dispatched to
        // this override again and recurse without end.
        GOVDefault::VisitUnknownObject(object);
    }
    void VisitAnnotation(GOAnnotation* object) override {
        log.push_back("VisitAnnotation");
        GOVDefault::VisitAnnotation(object);
    }
    void BeginTilingPatternContent(GOTilingPatternContent* object) override {
        log.push_back("BeginTilingPatternContent");
        GOVDefault::BeginTilingPatternContent(object);
    }
    void VisitImageResource(GOImageResource* object) override {
        log.push_back("VisitImageResource");
        GOVDefault::VisitImageResource(object);
    }
    // This is the opening half of a pair although its name starts with Visit; EndFormResource
    // closes it. A test that matches openings with endings therefore cannot rely on the Begin
    // prefix alone.
    void VisitFormResource(GOFormResource* object) override {
        log.push_back("VisitFormResource");
        GOVDefault::VisitFormResource(object);
    }
    void VisitXObjectResource(GOXObjectResource* object) override {
        log.push_back("VisitXObjectResource");
        GOVDefault::VisitXObjectResource(object);
    }
    void VisitShadingResource(GOShadingResource* object) override {
        log.push_back("VisitShadingResource");
        GOVDefault::VisitShadingResource(object);
    }
    void VisitPropertiesResource(GOPropertiesResource* object) override {
        log.push_back("VisitPropertiesResource");
        GOVDefault::VisitPropertiesResource(object);
    }
    // Of the font resource visits only this one has an End counterpart; the others leave an
    // opening entry and no closing one.
    void BeginType3FontResource(GOType3FontResource* object) override {
        log.push_back("BeginType3FontResource");
        GOVDefault::BeginType3FontResource(object);
    }
    void VisitType1FontResource(GOType1FontResource* object) override {
        log.push_back("VisitType1FontResource");
        GOVDefault::VisitType1FontResource(object);
    }
    void VisitType0FontResource(GOType0FontResource* object) override {
        log.push_back("VisitType0FontResource");
        GOVDefault::VisitType0FontResource(object);
    }
    void VisitTrueTypeFontResource(GOTrueTypeFontResource* object) override {
        log.push_back("VisitTrueTypeFontResource");
        GOVDefault::VisitTrueTypeFontResource(object);
    }
    void VisitMMFontResource(GOMMFontResource* object) override {
        log.push_back("VisitMMFontResource");
        GOVDefault::VisitMMFontResource(object);
    }
    void VisitFontResource(GOFontResource* object) override {
        log.push_back("VisitFontResource");
        GOVDefault::VisitFontResource(object);
    }
    void VisitExtGStateResource(GOExtGStateResource* object) override {
        log.push_back("VisitExtGStateResource");
        GOVDefault::VisitExtGStateResource(object);
    }
    void VisitColorSpaceResource(GOColorSpaceResource* object) override {
        log.push_back("VisitColorSpaceResource");
        GOVDefault::VisitColorSpaceResource(object);
    }
    void VisitResource(GOResource* object) override {
        log.push_back("VisitResource");
        GOVDefault::VisitResource(object);
    }
    void BeginType3GlyphContent(GOType3GlyphContent* object) override {
        log.push_back("BeginType3GlyphContent");
        GOVDefault::BeginType3GlyphContent(object);
    }
    void VisitShading(GOShading* object) override {
        log.push_back("VisitShading");
        GOVDefault::VisitShading(object);
    }
    void VisitEndCompatibility(GOEndCompatibility* object) override {
        log.push_back("VisitEndCompatibility");
        GOVDefault::VisitEndCompatibility(object);
    }
    void VisitBeginCompatibility(GOBeginCompatibility* object) override {
        log.push_back("VisitBeginCompatibility");
        GOVDefault::VisitBeginCompatibility(object);
    }
    void BeginMarkedContainerContent(GOMarkedContainerContent* object) override {
        // Tests look entries up by their exact text; GOColorRetouchLayerTest checks this one for
        // both absence and presence. A misspelt name here would let an absence check pass for the
        // wrong reason.
        log.push_back("BeginMarkedContainerContent");
        GOVDefault::BeginMarkedContainerContent(object);
    }
    void BeginMarkedContainer(GOMarkedContainer* object) override {
        log.push_back("BeginMarkedContainer");
        GOVDefault::BeginMarkedContainer(object);
    }
    void VisitMark(GOMark* object) override {
        log.push_back("VisitMark");
        GOVDefault::VisitMark(object);
    }
    void VisitInlinePS(GOInlinePS* object) override {
        log.push_back("VisitInlinePS");
        GOVDefault::VisitInlinePS(object);
    }
    void VisitInlineImage(GOInlineImage* object) override {
        log.push_back("VisitInlineImage");
        GOVDefault::VisitInlineImage(object);
    }
    void VisitImage(GOImage* object) override {
        log.push_back("VisitImage");
        GOVDefault::VisitImage(object);
    }
    void VisitText(GOText* object) override {
        log.push_back("VisitText");
        GOVDefault::VisitText(object);
    }
    void VisitSubPath(GOSubPath* object) override {
        log.push_back("VisitSubPath");
        GOVDefault::VisitSubPath(object);
    }
    void VisitPSXObject(GOPSXObject* object) override {
        log.push_back("VisitPSXObject");
        GOVDefault::VisitPSXObject(object);
    }
    void VisitPath(GOPath* object) override {
        log.push_back("VisitPath");
        GOVDefault::VisitPath(object);
    }
    void BeginPageContent(GOPageContent* object) override {
        log.push_back("BeginPageContent");
        GOVDefault::BeginPageContent(object);
    }
    void BeginPage(GOPage* object) override {
        log.push_back("BeginPage");
        GOVDefault::BeginPage(object);
    }
    // Like VisitFormResource, this opens a pair without the Begin prefix; EndDocument closes it.
    void VisitDocument(GODocument* object) override {
        log.push_back("VisitDocument");
        GOVDefault::VisitDocument(object);
    }
    void VisitObject(GOObject* object) override {
        log.push_back("VisitObject");
        GOVDefault::VisitObject(object);
    }
    void BeginFormContent(GOFormContent* object) override {
        log.push_back("BeginFormContent");
        GOVDefault::BeginFormContent(object);
    }
    void BeginForm(GOForm* object) override {
        log.push_back("BeginForm");
        GOVDefault::BeginForm(object);
    }
    void VisitXObject(GOXObject* object) override {
        log.push_back("VisitXObject");
        GOVDefault::VisitXObject(object);
    }
    void VisitElement(GOElement* object) override {
        log.push_back("VisitElement");
        GOVDefault::VisitElement(object);
    }
    void VisitTextBase(GOTextBase* object) override {
        log.push_back("VisitTextBase");
        GOVDefault::VisitTextBase(object);
    }
    void VisitPathBase(GOPathBase* object) override {
        log.push_back("VisitPathBase");
        GOVDefault::VisitPathBase(object);
    }
    void VisitContentObject(GOContentObject* object) override {
        log.push_back("VisitContentObject");
        GOVDefault::VisitContentObject(object);
    }
    void BeginContent(GOContent* object) override {
        log.push_back("BeginContent");
        GOVDefault::BeginContent(object);
    }
    void VisitClipText(GOClipText* object) override {
        log.push_back("VisitClipText");
        GOVDefault::VisitClipText(object);
    }
    void VisitClipPath(GOClipPath* object) override {
        log.push_back("VisitClipPath");
        GOVDefault::VisitClipPath(object);
    }
    void VisitClippingObject(GOClippingObject* object) override {
        log.push_back("VisitClippingObject");
        GOVDefault::VisitClippingObject(object);
    }
    void BeginMarkedClipSequence(GOMarkedClipSequence* object) override {
        log.push_back("BeginMarkedClipSequence");
        GOVDefault::BeginMarkedClipSequence(object);
    }
    void BeginTextClippingGroup(GOTextClippingGroup* object) override {
        log.push_back("BeginTextClippingGroup");
        GOVDefault::BeginTextClippingGroup(object);
    }
    void BeginClippingGroup(GOClippingGroup* object) override {
        log.push_back("BeginClippingGroup");
        GOVDefault::BeginClippingGroup(object);
    }
    // The End overrides also log before forwarding, so an ending stands ahead of any further
    // visits the GOVDefault version makes, not behind them as a mirror image of the opening would.
    void EndTilingPatternContent(GOTilingPatternContent* object) override {
        log.push_back("EndTilingPatternContent");
        GOVDefault::EndTilingPatternContent(object);
    }
    void EndFormResource(GOFormResource* object) override {
        log.push_back("EndFormResource");
        GOVDefault::EndFormResource(object);
    }
    void EndType3FontResource(GOType3FontResource* object) override {
        log.push_back("EndType3FontResource");
        GOVDefault::EndType3FontResource(object);
    }
    void EndType3GlyphContent(GOType3GlyphContent* object) override {
        log.push_back("EndType3GlyphContent");
        GOVDefault::EndType3GlyphContent(object);
    }
    void EndMarkedContainerContent(GOMarkedContainerContent* object) override {
        log.push_back("EndMarkedContainerContent");
        GOVDefault::EndMarkedContainerContent(object);
    }
    void EndMarkedContainer(GOMarkedContainer* object) override {
        log.push_back("EndMarkedContainer");
        GOVDefault::EndMarkedContainer(object);
    }
    void EndPageContent(GOPageContent* object) override {
        log.push_back("EndPageContent");
        GOVDefault::EndPageContent(object);
    }
    void EndPage(GOPage* object) override {
        log.push_back("EndPage");
        GOVDefault::EndPage(object);
    }
    void EndDocument(GODocument* object) override {
        log.push_back("EndDocument");
        GOVDefault::EndDocument(object);
    }
    void EndFormContent(GOFormContent* object) override {
        log.push_back("EndFormContent");
        GOVDefault::EndFormContent(object);
    }
    void EndForm(GOForm* object) override {
        log.push_back("EndForm");
        GOVDefault::EndForm(object);
    }
    void EndContent(GOContent* object) override {
        log.push_back("EndContent");
        GOVDefault::EndContent(object);
    }
    void EndMarkedClipSequence(GOMarkedClipSequence* object) override {
        log.push_back("EndMarkedClipSequence");
        GOVDefault::EndMarkedClipSequence(object);
    }
    void EndTextClippingGroup(GOTextClippingGroup* object) override {
        log.push_back("EndTextClippingGroup");
        GOVDefault::EndTextClippingGroup(object);
    }
    void EndClippingGroup(GOClippingGroup* object) override {
        log.push_back("EndClippingGroup");
        GOVDefault::EndClippingGroup(object);
    }

    // Holds method names without the objects, so visits to two objects of one kind leave equal
    // entries. Nothing here clears it: a second walk with the same visitor appends to the entries
    // of the first.
    std::vector<std::string> log;

private:
    // Not owned, and null when the constructor was given no handler.
    GExceptionHandler* fHandler;
};

// A traced walk with a strategy that wants colour spaces; with `replaceRGB`
// set, every DeviceRGB space it meets is recorded as replaced by that space.
class SpaceReplacingVisitor : public TraceVisitor {
public:
    // Base classes are constructed before members, so the handler does not exist yet when its
    // address is passed. That works because the TraceVisitor constructor stores the pointer
    // without using it; a call through it there would reach an unconstructed object.
    SpaceReplacingVisitor() : TraceVisitor(&handler) {
        // This belongs in the body, where the strategy member is already constructed.
        strategy.AddTypes(GOColorSpaceResource::GetColorSpaceTypeSet());
    }
    // Hands out the same object at each call, so a replacement registered during a visit lands in
    // the strategy that the walk consults.
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    void VisitColorSpaceResource(GOColorSpaceResource* space) override {
        // The trace comes first: the visit is logged and forwarded with the space as it was met,
        // before a replacement for it is registered.
        TraceVisitor::VisitColorSpaceResource(space);
        // The null test comes first, so with replaceRGB unset the visitor only traces. A space of
        // another type, such as DeviceCMYK, is logged but gets no replacement.
        if (replaceRGB && space->GetColorSpaceType() == GOColorSpaceResource::kDeviceRGB)
            strategy.ReplaceResource(space, replaceRGB, false);
    }

    // Public so that a test can add further types before the walk. It lives as long as the
    // visitor, and pointers from GetProcessingStrategy must not outlast it.
    GOProcessingStrategyDefault strategy;
    // Filled through the pointer the base class holds; a test reads its ids after the walk.
    IdRecorder handler;
    // Borrowed and never deleted here. It has to be set before the walk, since spaces visited
    // while it is null get no replacement.
    GOColorSpaceResource* replaceRGB = nullptr;
};

}  // namespace omtest
