#pragma once
// The visitor over the object model: one visit per object kind, called by
// the object's Accept. Containers call a begin visit, let their children
// accept the visitor and call an end visit. VisitPathBase and VisitTextBase
// receive the path or text part of an object rather than the object.
// EndFormResource is called by no object; EndDocument is called by whoever
// runs a visitor over a whole document, after its last page.
//
// GetProcessingStrategy and GetExceptionHandler must not return null while
// the visitor walks: Accept uses both without a test.

class GExceptionHandler;
class GOProcessingStrategy;
class GOAnnotation;
class GOBeginCompatibility;
class GOClipPath;
class GOClipText;
class GOClippingGroup;
class GOClippingObject;
class GOColorSpaceResource;
class GOContent;
class GOContentObject;
class GODocument;
class GOElement;
class GOEndCompatibility;
class GOExtGStateResource;
class GOFontResource;
class GOForm;
class GOFormContent;
class GOFormResource;
class GOImage;
class GOImageResource;
class GOInlineImage;
class GOInlinePS;
class GOMMFontResource;
class GOMark;
class GOMarkedClipSequence;
class GOMarkedContainer;
class GOMarkedContainerContent;
class GOObject;
class GOPSXObject;
class GOPage;
class GOPageContent;
class GOPath;
class GOPathBase;
class GOPropertiesResource;
class GOResource;
class GOShading;
class GOShadingResource;
class GOSubPath;
class GOText;
class GOTextBase;
class GOTextClippingGroup;
class GOTilingPatternContent;
class GOTrueTypeFontResource;
class GOType0FontResource;
class GOType1FontResource;
class GOType3FontResource;
class GOType3GlyphContent;
class GOUnknownObject;
class GOXObject;
class GOXObjectResource;

class GOVisitor {
public:
    virtual ~GOVisitor();

    virtual void VisitUnknownObject(GOUnknownObject* object) = 0;
    virtual void VisitAnnotation(GOAnnotation* object) = 0;
    virtual void BeginTilingPatternContent(GOTilingPatternContent* object) = 0;
    virtual void VisitImageResource(GOImageResource* object) = 0;
    virtual void VisitFormResource(GOFormResource* object) = 0;
    virtual void VisitXObjectResource(GOXObjectResource* object) = 0;
    virtual void VisitShadingResource(GOShadingResource* object) = 0;
    virtual void VisitPropertiesResource(GOPropertiesResource* object) = 0;
    virtual void BeginType3FontResource(GOType3FontResource* object) = 0;
    virtual void VisitType1FontResource(GOType1FontResource* object) = 0;
    virtual void VisitType0FontResource(GOType0FontResource* object) = 0;
    virtual void VisitTrueTypeFontResource(GOTrueTypeFontResource* object) = 0;
    virtual void VisitMMFontResource(GOMMFontResource* object) = 0;
    virtual void VisitFontResource(GOFontResource* object) = 0;
    virtual void VisitExtGStateResource(GOExtGStateResource* object) = 0;
    virtual void VisitColorSpaceResource(GOColorSpaceResource* object) = 0;
    virtual void VisitResource(GOResource* object) = 0;
    virtual void BeginType3GlyphContent(GOType3GlyphContent* object) = 0;
    virtual void VisitShading(GOShading* object) = 0;
    virtual void VisitEndCompatibility(GOEndCompatibility* object) = 0;
    virtual void VisitBeginCompatibility(GOBeginCompatibility* object) = 0;
    virtual void BeginMarkedContainerContent(GOMarkedContainerContent* object) = 0;
    virtual void BeginMarkedContainer(GOMarkedContainer* object) = 0;
    virtual void VisitMark(GOMark* object) = 0;
    virtual void VisitInlinePS(GOInlinePS* object) = 0;
    virtual void VisitInlineImage(GOInlineImage* object) = 0;
    virtual void VisitImage(GOImage* object) = 0;
    virtual void VisitText(GOText* object) = 0;
    virtual void VisitSubPath(GOSubPath* object) = 0;
    virtual void VisitPSXObject(GOPSXObject* object) = 0;
    virtual void VisitPath(GOPath* object) = 0;
    virtual void BeginPageContent(GOPageContent* object) = 0;
    virtual void BeginPage(GOPage* object) = 0;
    virtual void VisitDocument(GODocument* object) = 0;
    virtual void VisitObject(GOObject* object) = 0;
    virtual void BeginFormContent(GOFormContent* object) = 0;
    virtual void BeginForm(GOForm* object) = 0;
    virtual void VisitXObject(GOXObject* object) = 0;
    virtual void VisitElement(GOElement* object) = 0;
    virtual void VisitTextBase(GOTextBase* object) = 0;
    virtual void VisitPathBase(GOPathBase* object) = 0;
    virtual void VisitContentObject(GOContentObject* object) = 0;
    virtual void BeginContent(GOContent* object) = 0;
    virtual void VisitClipText(GOClipText* object) = 0;
    virtual void VisitClipPath(GOClipPath* object) = 0;
    virtual void VisitClippingObject(GOClippingObject* object) = 0;
    virtual void BeginMarkedClipSequence(GOMarkedClipSequence* object) = 0;
    virtual void BeginTextClippingGroup(GOTextClippingGroup* object) = 0;
    virtual void BeginClippingGroup(GOClippingGroup* object) = 0;
    virtual void EndTilingPatternContent(GOTilingPatternContent* object) = 0;
    virtual void EndFormResource(GOFormResource* object) = 0;
    virtual void EndType3FontResource(GOType3FontResource* object) = 0;
    virtual void EndType3GlyphContent(GOType3GlyphContent* object) = 0;
    virtual void EndMarkedContainerContent(GOMarkedContainerContent* object) = 0;
    virtual void EndMarkedContainer(GOMarkedContainer* object) = 0;
    virtual void EndPageContent(GOPageContent* object) = 0;
    virtual void EndPage(GOPage* object) = 0;
    virtual void EndDocument(GODocument* object) = 0;
    virtual void EndFormContent(GOFormContent* object) = 0;
    virtual void EndForm(GOForm* object) = 0;
    virtual void EndContent(GOContent* object) = 0;
    virtual void EndMarkedClipSequence(GOMarkedClipSequence* object) = 0;
    virtual void EndTextClippingGroup(GOTextClippingGroup* object) = 0;
    virtual void EndClippingGroup(GOClippingGroup* object) = 0;

    virtual GOProcessingStrategy* GetProcessingStrategy() = 0;
    virtual GExceptionHandler* GetExceptionHandler() = 0;
};
