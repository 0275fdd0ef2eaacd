/*
 * Gives the document checks and fixes their reading of file structures, their report lines and
 * their copies of dictionaries, colours and colour spaces. The line writers take the severity from
 * the record's level and write through the current interpreter, if there is one. CopyColorInto
 * relies on CopySpaceInto, which reuses a space already in the document, while FreshSpaceCopy
 * makes a new one in the document that RunDocumentFor picks.
 */
#include "GOVDocumentSupport.h"

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GAShallowCloneStrategy.h"
#include "GName.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOColorSpaceResource.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOObjectFactory.h"
#include "GODBInterpreter.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

// What reading an object that the file does not hold in readable form raises.
constexpr int32_t kGOVDSUnreadableObject = 1000110;

// True says only that the read raised nothing; the object read may still be null.
template <class Read>
bool GOVDSReadOrAbsent(Read read, GAObject& out) {
    try {
        read();
        return true;
    } catch (const GAException& e) {
        // Only the unreadable-object error is absorbed; any other one goes on to the caller.
        // Resetting the output drops whatever it held before or received halfway.
        if (e.GetID() != kGOVDSUnreadableObject) throw;
        out = GAObject();
        return false;
    }
}

}  // namespace

namespace GOVDocumentSupport {

bool ReadEntry(const GADict& dict, const GName& key, GAObject& out) {
    return GOVDSReadOrAbsent([&] { dict.Get(out, key); }, out);
}

bool ReadElement(const GAArray& array, int32_t index, GAObject& out) {
    return GOVDSReadOrAbsent([&] { array.Get(out, index); }, out);
}

RecordObject ReadRecordObject(const XAReportRecordCursor& record) {
    RecordObject object;
    record.GetLong(kFieldCount, object.count);
    XAReportArea area;
    const int32_t field = record.IsArea(kFieldValue1) ? kFieldValue1 : kFieldValue3;
    if (record.GetArea(field, area)) {
        // The stored page counts from 0; a file may store any number.
        object.page = area.numbers[0] == INT32_MAX ? INT32_MAX : area.numbers[0] + 1;
        object.box = GRectBase<double>(area.rect[0], area.rect[1], area.rect[2], area.rect[3]);
    }
    return object;
}

// A record without a level counts as fixed, whereas CheckWord takes such a record for an error.
int32_t FixWord(const XAReportRecordCursor& record) {
    int32_t level = 0;
    return record.GetLong(kFieldLevel, level) && level == 14 ? kWordError : kWordFixed;
}

int32_t CheckWord(const XAReportRecordCursor& record) {
    int32_t level = 0;
    return record.GetLong(kFieldLevel, level) && level == 13 ? kWordWarning : kWordError;
}

void WriteLine(int32_t word, const GString& text) {
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) interpreter->WriteMessage(word, text, 0);
}

bool NameEntryIs(const GADict& dict, const char* key, const char* name) {
    GAObject value;
    dict.Get(value, GName(key));
    // A value of another type answers false before a GAName is made of it. Unlike ReadEntry, this
    // lets the error for an unreadable object through.
    if (value.GetType() != kGAName) return false;
    GBuffer text;
    GAName(value).GetString(text);
    return text == GBuffer(name);
}

bool WriteCheckObjectLine(const XAReportRecordCursor& record, int32_t textId) {
    return WriteCheckObjectLine(record, GStringTable::GetString(textId));
}

bool WriteCheckObjectLine(const XAReportRecordCursor& record, const GString& text) {
    // Worked out before the interpreter is looked up, so the answer is the same when no line is
    // written.
    const int32_t word = CheckWord(record);
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) {
        const RecordObject object = ReadRecordObject(record);
        interpreter->WriteCountedObjectLine(word, text, object.count, 1, object.page, object.box, 0);
    }
    return word == kWordWarning;
}

GString FormatText(int32_t id, const GString& first, const GString& second, const GString& third) {
    GString text;
    GStringTable::GetString(id, text);
    // "%1 of %2" with "3" and "7" becomes "3 of 7". A text left out is empty, so its placeholder
    // simply disappears.
    text.ReplaceAll(0, GString("%1"), first);
    text.ReplaceAll(0, GString("%2"), second);
    text.ReplaceAll(0, GString("%3"), third);
    return text;
}

GADict StreamDictCopy(const GADict& dict) {
    GAObject copy(dict);
    GAShallowCloneStrategy shallow;
    copy.Clone(shallow, dict.GetDoc());
    const GADict own(copy);
    // The entries are removed from the clone, so the source stream keeps its own. Left in, they
    // would make a reader decode the new data with the old filters and length.
    for (const char* key : {"Length", "DL", "Filter", "DecodeParms"}) own.Remove(GName(key));
    return own;
}

GOColorSpec CopyColorInto(const GOColorSpec& color, const GADoc& document) {
    if (!color.HasColorSpace()) return color;
    GSharedObject<GOColorSpaceResource> space(CopySpaceInto(color.GetColorSpace(), document));
    // Without its space the value has no meaning, so the whole colour is dropped.
    if (!space) return GOColorSpec();
    return GOColorSpec(space.Get(), color.GetValue() ? color.GetValue()->Clone() : nullptr);
}

GSharedObject<GOColorSpaceResource> CopySpaceInto(GOColorSpaceResource* space, const GADoc& document) {
    if (!space) return nullptr;
    GAObject object = space->GetObject();
    // The implementations are compared because GADoc is only a handle. Here the caller's own
    // resource comes back, so a change to it shows in both places; FreshSpaceCopy avoids that.
    if (object.GetDoc().GetDocImp() == document.GetDocImp()) return space;
    GAAdoptObject(object, document, false);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->CreateColorSpace(object, false) : nullptr;
}

GADoc RunDocumentFor(GOColorSpaceResource* space) {
    // The current document wins even when the space belongs to another one; the scratch document
    // serves only when there is neither.
    if (GODocument* current = GOContext::CurrentDocument()) return current->GetGADoc();
    return space ? space->GetObject().GetDoc() : GADoc::GetScratchDoc();
}

GSharedObject<GOColorSpaceResource> FreshSpaceCopy(GOColorSpaceResource* space) {
    if (!space) return nullptr;
    GOCloneStrategyDeepRes deep(RunDocumentFor(space), 1);
    GOResource* made = deep.CloneResource(space);
    // The clone comes back as a plain GOResource, so its kind must be checked before the static
    // cast below.
    if (!made || !made->GetTypeSet().Intersects(GOTypeSet(GOColorSpaceResource::kKind))) return nullptr;
    return GSharedObject<GOColorSpaceResource>(static_cast<GOColorSpaceResource*>(made));
}

}  // namespace GOVDocumentSupport
