#pragma once
// The logging part of an action: its reporting settings (GrDefaultLogging)
// and one log operation per object kind, through which the family bases
// record a hit or a fix on an object. Like the default visits, each log
// operation forwards to the one of the more general kind; every chain ends in
// one that does nothing, so a class records only the kinds it overrides. A
// clipping object, unlike its visit, does not reach LogContentObject.
#include <cstdint>

#include "GrDefaultLogging.h"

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
class GOImageInterface;
class GOImageResource;
class GOInlineImage;
class GOInlinePS;
class GOMMFontResource;
class GOMark;
class GOMarkedClipSequence;
class GOMarkedContainer;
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
class XAReportRecordCursor;

class GOVisitorDefaultLogging : public GrDefaultLogging {
public:
    GOVisitorDefaultLogging() = default;
    GOVisitorDefaultLogging(const GOVisitorDefaultLogging&) = default;
    GOVisitorDefaultLogging& operator=(const GOVisitorDefaultLogging&) = default;
    ~GOVisitorDefaultLogging() override;

    virtual void LogUnknownObject(GOUnknownObject* object);
    virtual void LogAnnotation(GOAnnotation* object);
    virtual void LogTilingPatternContent(GOTilingPatternContent* object);
    virtual void LogImageResource(GOImageResource* object);
    virtual void LogFormResource(GOFormResource* object);
    virtual void LogXObjectResource(GOXObjectResource* object);
    virtual void LogShadingResource(GOShadingResource* object);
    virtual void LogPropertiesResource(GOPropertiesResource* object);
    virtual void LogType3FontResource(GOType3FontResource* object);
    virtual void LogType1FontResource(GOType1FontResource* object);
    virtual void LogType0FontResource(GOType0FontResource* object);
    virtual void LogTrueTypeFontResource(GOTrueTypeFontResource* object);
    virtual void LogMMFontResource(GOMMFontResource* object);
    virtual void LogFontResource(GOFontResource* object);
    virtual void LogExtGStateResource(GOExtGStateResource* object);
    virtual void LogColorSpaceResource(GOColorSpaceResource* object);
    virtual void LogResource(GOResource* object);
    virtual void LogType3GlyphContent(GOType3GlyphContent* object);
    virtual void LogShading(GOShading* object);
    virtual void LogEndCompatibility(GOEndCompatibility* object);
    virtual void LogBeginCompatibility(GOBeginCompatibility* object);
    virtual void LogMark(GOMark* object);
    virtual void LogImageInterface(GOImageInterface* object);
    virtual void LogInlinePS(GOInlinePS* object);
    virtual void LogInlineImage(GOInlineImage* object);
    virtual void LogImage(GOImage* object);
    virtual void LogText(GOText* object);
    virtual void LogSubPath(GOSubPath* object);
    virtual void LogPSXObject(GOPSXObject* object);
    virtual void LogPath(GOPath* object);
    virtual void LogPageContent(GOPageContent* object);
    virtual void LogPage(GOPage* object);
    virtual void LogDocument(GODocument* object);
    virtual void LogObject(GOObject* object);
    virtual void LogFormContent(GOFormContent* object);
    virtual void LogForm(GOForm* object);
    virtual void LogXObject(GOXObject* object);
    virtual void LogElement(GOElement* object);
    virtual void LogTextBase(GOTextBase* object);
    virtual void LogPathBase(GOPathBase* object);
    virtual void LogContentObject(GOContentObject* object);
    virtual void LogContent(GOContent* object);
    virtual void LogClipText(GOClipText* object);
    virtual void LogClipPath(GOClipPath* object);
    virtual void LogMarkedContainer(GOMarkedContainer* object);
    virtual void LogMarkedClipSequence(GOMarkedClipSequence* object);
    virtual void LogTextClippingGroup(GOTextClippingGroup* object);
    virtual void LogClippingGroup(GOClippingGroup* object);
    virtual void LogClippingObject(GOClippingObject* object);

    // Called by the check family at the end of a document.
    virtual void LogDocumentEnd();
    // Writes the report lines of one stored record of this action; the
    // default writes nothing and succeeds.
    virtual bool WriteRecordReport(XAReportRecordCursor& record);
    // The version of the records that the action writes.
    virtual int32_t GetReportVariant() const;
    // Writes "Fixed" and the text of `textId` through the current report
    // interpreter, with the record's occurrence count (field 8, 1 when
    // absent) when it is above 1. Writes nothing without a current
    // interpreter; succeeds either way.
    virtual bool WriteFixedRecord(XAReportRecordCursor& record, int32_t textId);
};
