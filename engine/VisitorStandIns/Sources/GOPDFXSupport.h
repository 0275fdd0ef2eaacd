#pragma once
// What the colour side asks of a document's output intents: the profile of
// the intent that colour conversions honour.
#include <cstdint>

class GInStream;
class GODocument;

namespace GOPDFXSupport {

// The decoded data of the destination profile of the document's output
// intent of `kind` (0: the first intent in "OutputIntents" whose
// "DestOutputProfile" is a stream), or null. A stream answered is the
// caller's (`owned` is then true) and reads the document's data, so it is
// used while the document is open.
GInStream* OpenOutputIntentProfile(GODocument& document, int32_t kind, bool& owned);

// How many profiles OpenOutputIntentProfile has opened in this process.
int64_t GetOpenedProfileCount();

}  // namespace GOPDFXSupport
