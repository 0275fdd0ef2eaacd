/*
 * Routes a record about one object from its specific kind up to more general ones, and writes the
 * report line for a fix. The calls between the log operations are virtual, so an override at one
 * level also receives the narrower kinds that forward to it, unless a class cuts the chain by
 * overriding one of those without calling the base. Objects with two natures, such as images,
 * texts and paths, run down two chains in turn. The report half is separate: WriteFixedRecord
 * fetches a text and WriteFixedRecordText sends it to the current interpreter.
 */
#include "GOVisitorDefaultLogging.h"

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
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOMMFontResource.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOObject.h"
#include "GOPSXObject.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOPathBase.h"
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
#include "GODBInterpreter.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVDLFixedText = 301000;
// Read through the record cursor, whose key for 8 is the single character "8".
constexpr int32_t kGOVDLCountField = 8;
}  // namespace

GOVisitorDefaultLogging::~GOVisitorDefaultLogging() = default;

// An unknown object still counts as a content object, so overrides of LogContentObject and
// LogObject receive it.
void GOVisitorDefaultLogging::LogUnknownObject(GOUnknownObject* object) {
    LogContentObject(object);
}
// Annotations skip the content object level: an override of LogContentObject does not see them.
void GOVisitorDefaultLogging::LogAnnotation(GOAnnotation* object) {
    LogObject(object);
}
void GOVisitorDefaultLogging::LogTilingPatternContent(GOTilingPatternContent* object) {
    LogContent(object);
}
// Image and form resources take one step more than the other resources, through
// LogXObjectResource, so both can be caught there together.
void GOVisitorDefaultLogging::LogImageResource(GOImageResource* object) {
    LogXObjectResource(object);
}
void GOVisitorDefaultLogging::LogFormResource(GOFormResource* object) {
    LogXObjectResource(object);
}
void GOVisitorDefaultLogging::LogXObjectResource(GOXObjectResource* object) {
    LogResource(object);
}
void GOVisitorDefaultLogging::LogShadingResource(GOShadingResource* object) {
    LogResource(object);
}
void GOVisitorDefaultLogging::LogPropertiesResource(GOPropertiesResource* object) {
    LogResource(object);
}
// The five specific font kinds meet in LogFontResource; overriding that one is enough to record a
// font of each of these kinds.
void GOVisitorDefaultLogging::LogType3FontResource(GOType3FontResource* object) {
    LogFontResource(object);
}
void GOVisitorDefaultLogging::LogType1FontResource(GOType1FontResource* object) {
    LogFontResource(object);
}
void GOVisitorDefaultLogging::LogType0FontResource(GOType0FontResource* object) {
    LogFontResource(object);
}
void GOVisitorDefaultLogging::LogTrueTypeFontResource(GOTrueTypeFontResource* object) {
    LogFontResource(object);
}
void GOVisitorDefaultLogging::LogMMFontResource(GOMMFontResource* object) {
    LogFontResource(object);
}
void GOVisitorDefaultLogging::LogFontResource(GOFontResource* object) {
    LogResource(object);
}
void GOVisitorDefaultLogging::LogExtGStateResource(GOExtGStateResource* object) {
    LogResource(object);
}
void GOVisitorDefaultLogging::LogColorSpaceResource(GOColorSpaceResource* object) {
    LogResource(object);
}
void GOVisitorDefaultLogging::LogResource(GOResource* object) {
    LogObject(object);
}
void GOVisitorDefaultLogging::LogType3GlyphContent(GOType3GlyphContent* object) {
    LogContent(object);
}
// A painted shading is an element, while LogShadingResource follows the resource chain; the two
// meet only in LogObject.
void GOVisitorDefaultLogging::LogShading(GOShading* object) {
    LogElement(object);
}
void GOVisitorDefaultLogging::LogEndCompatibility(GOEndCompatibility* object) {
    LogContentObject(object);
}
void GOVisitorDefaultLogging::LogBeginCompatibility(GOBeginCompatibility* object) {
    LogContentObject(object);
}
void GOVisitorDefaultLogging::LogMark(GOMark* object) {
    LogContentObject(object);
}
// Ends the second chain of images. It must not forward to LogObject, because the first chain
// already gets there and the image would be recorded twice.
void GOVisitorDefaultLogging::LogImageInterface(GOImageInterface*) {}
void GOVisitorDefaultLogging::LogInlinePS(GOInlinePS* object) {
    LogContentObject(object);
}
// An inline image is an element but no XObject, so it bypasses LogXObject; LogImageInterface is
// where it meets LogImage.
void GOVisitorDefaultLogging::LogInlineImage(GOInlineImage* object) {
    LogElement(object);
    LogImageInterface(object);
}
// The order is fixed: XObject, element, content object and object first, the image interface last.
// A class that records in both chains gets two calls for one image.
void GOVisitorDefaultLogging::LogImage(GOImage* object) {
    LogXObject(object);
    LogImageInterface(object);
}
// The text base comes before the element chain here, the reverse of the order for images.
void GOVisitorDefaultLogging::LogText(GOText* object) {
    LogTextBase(object);
    LogElement(object);
}
void GOVisitorDefaultLogging::LogSubPath(GOSubPath* object) {
    LogContentObject(object);
}
void GOVisitorDefaultLogging::LogPSXObject(GOPSXObject* object) {
    LogXObject(object);
}
// As with texts, the shared base comes first; LogPathBase also receives clip paths, LogElement
// does not.
void GOVisitorDefaultLogging::LogPath(GOPath* object) {
    LogPathBase(object);
    LogElement(object);
}
void GOVisitorDefaultLogging::LogPageContent(GOPageContent* object) {
    LogContent(object);
}
void GOVisitorDefaultLogging::LogPage(GOPage* object) {
    LogObject(object);
}
void GOVisitorDefaultLogging::LogDocument(GODocument* object) {
    LogObject(object);
}
// The common end for annotations, resources, contents, content objects, pages and documents. An
// override here receives all of these unless a narrower override stops the chain.
void GOVisitorDefaultLogging::LogObject(GOObject*) {}
void GOVisitorDefaultLogging::LogFormContent(GOFormContent* object) {
    LogContent(object);
}
void GOVisitorDefaultLogging::LogForm(GOForm* object) {
    LogXObject(object);
}
void GOVisitorDefaultLogging::LogXObject(GOXObject* object) {
    LogElement(object);
}
void GOVisitorDefaultLogging::LogElement(GOElement* object) {
    LogContentObject(object);
}
// Shared by LogText and LogClipText. It stays apart from LogObject so that a text reaches
// LogObject once, through its element chain.
void GOVisitorDefaultLogging::LogTextBase(GOTextBase*) {}
void GOVisitorDefaultLogging::LogPathBase(GOPathBase*) {}
void GOVisitorDefaultLogging::LogContentObject(GOContentObject* object) {
    LogObject(object);
}
void GOVisitorDefaultLogging::LogContent(GOContent* object) {
    LogObject(object);
}
// With the defaults a clip text reaches LogTextBase and LogClippingObject but not LogObject.
void GOVisitorDefaultLogging::LogClipText(GOClipText* object) {
    LogTextBase(object);
    LogClippingObject(object);
}
void GOVisitorDefaultLogging::LogClipPath(GOClipPath* object) {
    LogPathBase(object);
    LogClippingObject(object);
}
// A container goes up as a content object, not through LogContent.
void GOVisitorDefaultLogging::LogMarkedContainer(GOMarkedContainer* object) {
    LogContentObject(object);
}
void GOVisitorDefaultLogging::LogMarkedClipSequence(GOMarkedClipSequence* object) {
    LogClippingGroup(object);
}
void GOVisitorDefaultLogging::LogTextClippingGroup(GOTextClippingGroup* object) {
    LogClippingGroup(object);
}
// Marked clip sequences and text clipping groups pass here as well, so one override covers the
// groups but leaves out single clip texts and clip paths.
void GOVisitorDefaultLogging::LogClippingGroup(GOClippingGroup* object) {
    LogClippingObject(object);
}
// A class that wants clips recorded has to override this or a narrower clip operation; an override
// of LogObject alone gets none of them.
void GOVisitorDefaultLogging::LogClippingObject(GOClippingObject*) {}

void GOVisitorDefaultLogging::LogDocumentEnd() {}

bool GOVisitorDefaultLogging::WriteRecordReport(XAReportRecordCursor&) { return true; }

int32_t GOVisitorDefaultLogging::GetReportVariant() const { return 1; }

// Only looks up the text; the count and the interpreter are dealt with in WriteFixedRecordText.
bool GOVisitorDefaultLogging::WriteFixedRecord(XAReportRecordCursor& record, int32_t textId) {
    GString text;
    GStringTable::GetString(textId, text);
    return WriteFixedRecordText(record, text);
}

bool GOVisitorDefaultLogging::WriteFixedRecordText(XAReportRecordCursor& record, const GString& text) {
    int32_t count = 1;
    // GetLong leaves its output alone when the field is absent, so the count is 1 either way.
    if (!record.GetLong(kGOVDLCountField, count)) count = 1;
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // Having nowhere to write is not a failure, so the caller carries on with its next record.
    if (!interpreter) return true;
    // A count of 3 is written as a line with the number 3; counts of 1, 0 or below give the plain
    // message without a number.
    if (count > 1) {
        interpreter->WriteLine(kGOVDLFixedText, text, count, 0);
    } else {
        interpreter->WriteMessage(kGOVDLFixedText, text, 0);
    }
    return true;
}
