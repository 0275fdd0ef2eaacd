#pragma once
// Where an error or a preflight result lies, kept in the error's properties:
// the object, its content, the document, the page and the object's index
// among the engine objects of the page, the area, the action that reported
// it, the entry of the preflight report and its sign-off. The results
// window turns a list of errors back into the objects they concern.
#include <cstdint>
#include <memory>
#include <vector>

#include "Error.h"
#include "Geometry.h"

namespace KvelDoc {

class Content;
class ContentObject;
class Document;

// The property keys, spelling their four characters.
enum ErrorLocationKey : long {
    kErrorObjectID = 0x4F624944,             // 'ObID': unsigned 64-bit identity
    kErrorContent = 0x436F6E74,              // 'Cont': Content*
    kErrorDocument = 0x446F6375,             // 'Docu': Document*
    kErrorPageIndex = 0x50674978,            // 'PgIx': long
    kErrorObjectIndex = 0x4F624978,          // 'ObIx': long
    kErrorBoundingBox = 0x42626F78,          // 'Bbox': rectangle
    kErrorActionID = 0x41634944,             // 'AcID': long
    kErrorReportEntry = 0x5270456E,          // 'RpEn': long
    kErrorReportEntryLocation = 0x5270454C,  // 'RpEL': long
    kErrorSignOff = 0x53694F66,              // 'SiOf': bool
    kErrorSignOffReason = 0x53694F52,        // 'SiOR': 16-bit text
};

// Identities of errors that no action reported.
enum SpecialActionID : int32_t { kLoadErrorsActionID = -2, kCertifyReportActionID = -3 };

// Where a preflight result lies.
struct Location {
    // The content's page index when it is a page's content, else -1; no
    // object index.
    Location(Content* content, const KvelObj::Rectangle& area);
    Location(int32_t pageIndex, const KvelObj::Rectangle& area, int32_t objectIndex);

    Content* content;
    int32_t pageIndex;
    int32_t objectIndex;
    KvelObj::Rectangle area;
};

// The object's identity, the content, and the object's transformed bounds.
void SetObjectLocation(KvelSys::Core::Error& error, ContentObject& object, Content* content);
// The same with the object's own content.
void SetObjectLocation(KvelSys::Core::Error& error, ContentObject& object);
// The document, the page and object indices and the area of the location.
void SetReportLocation(KvelSys::Core::Error& error, Document* document, const Location& location);
void SetActionIdentity(KvelSys::Core::Error& error, int32_t serial);
void SetReportEntry(KvelSys::Core::Error& error, int32_t index);
void SetReportEntryLocation(KvelSys::Core::Error& error, int32_t index);
void SetSignOff(KvelSys::Core::Error& error, bool signOff);
void SetSignOffReason(KvelSys::Core::Error& error, const KvelSys::Core::uni16string& reason);

// Each answers its default when the error lacks the property, and adds
// nothing: -1, -1, 0, 0, false, empty, the empty rectangle.
int32_t GetErrorPageIndex(const KvelSys::Core::Error& error);
int32_t GetActionIdentity(const KvelSys::Core::Error& error);
int32_t GetReportEntry(const KvelSys::Core::Error& error);
int32_t GetReportEntryLocation(const KvelSys::Core::Error& error);
bool IsSignOff(const KvelSys::Core::Error& error);
KvelSys::Core::uni16string GetSignOffReason(const KvelSys::Core::Error& error);
KvelObj::Rectangle GetErrorBoundingBox(const KvelSys::Core::Error& error);
// The content, else the content of the page of the document the error
// names (a page index within the document's pages); else none.
Content* GetErrorContent(const KvelSys::Core::Error& error);

// One entry in each list per error that has a content: the object (null
// when it is not found), the content and the area. Objects are found by
// identity, else by their page's and index's engine object; of several
// objects read from one engine object, the first met. The errors are of
// one document.
void ResolveErrorObjects(const std::vector<std::shared_ptr<KvelSys::Core::Error>>& errors,
                         std::vector<ContentObject*>& objects, std::vector<Content*>& contents,
                         std::vector<KvelObj::Rectangle>& areas);

}  // namespace KvelDoc
