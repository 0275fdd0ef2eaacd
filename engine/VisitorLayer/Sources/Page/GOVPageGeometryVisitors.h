#pragma once
// The registration of the page size, format, orientation and rotation
// selections, checks and fixes, and what their report lines share.
#include <cstdint>

class GODocument;
class GOVRegistrationBlock;
class XAReportRecordCursor;

namespace GOVPageGeometryVisitors {

// Files one prototype per identity.
void Register();
GOVRegistrationBlock* MakeRegistration();

// Writes the line of text `textId` with the severity word of the record
// and its hit count; answers whether it was a warning.
bool WriteCheckLine(XAReportRecordCursor& record, int32_t textId);
// The id of the lower-case word of a page box ("media box" ..), the media
// box's for a code outside 1 to 5.
int32_t LowerCaseBoxWord(int32_t boxType);

// The numbers of the document's portrait and landscape pages as shown,
// judged on the box; square pages count for neither.
void CountOrientations(GODocument& document, int32_t boxType, int32_t& portrait, int32_t& landscape);

}  // namespace GOVPageGeometryVisitors
