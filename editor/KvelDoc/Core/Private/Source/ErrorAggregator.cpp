/*
 * Keeps a list of errors and tells listeners of a change once it has been made, so that a listener
 * reading the list already sees the new state. The exception wrapper settles its text in the
 * constructor: an id with a known key gives a localised text, any other id is written out with the
 * engine's message.
 */
#include "ErrorAggregator.h"

#include <string>

#include "BroadcastParameter.h"
#include "DocumentTexts.h"
#include "EngineTypes.h"
#include "GException.h"
#include "GString.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

void ErrorAggregator::LogErrors(const_iterator first, const_iterator last) {
    // The old count is also the index of the first new entry: with 3 errors held and 2 delivered,
    // listeners receive 3 and find the new ones at 3 and 4.
    const uint32_t before = GetCount();
    for (; first != last; ++first) fErrors.push_back(*first);
    if (GetCount() == before) return;
    KvelSys::BroadcastSingleParameter<unsigned int> previous(before);
    BroadcastMessage(kErrorsGrew, &previous);
}

void ErrorAggregator::Clear() {
    fErrors.clear();
    BroadcastMessage(kErrorsCleared);
}

bool ErrorAggregator::NotifyUpdated() { return BroadcastMessage(kErrorUpdated); }

namespace {

const char* EngineMessageKey(int32_t id) {
    switch (id) {
    case 2456:
        return "JPEG_ERROR";
    case 1110005:
        return "ERROR_UNKNOWN_CHAR";
    case 1111000:
        return "ERROR_EXTGSTATE_MISSINGRESOURCE";
    case 1111002:
        return "ERROR_XOBJECT_MISSINGRESOURCE";
    case 1122100:
    case 1122101:
        return "ERROR_MODIFYING_NOT_ALLOWED";
    default:
        return nullptr;
    }
}

}  // namespace

GExceptionWrapper::GExceptionWrapper(const GException& exception) : Error(3) {
    const int32_t id = exception.GetID();
    if (const char* key = EngineMessageKey(id)) {
        LocalizeDocKey(fDescription, key);
        return;
    }
    fDescription = AnsiStringToUni16("There was an error parsing the content (ID: " + std::to_string(id) + ")\"");
    fDescription += KvelColor::ToUni16String(exception.GetMessageText());
    fDescription += u"\"";
}

GExceptionWrapper::~GExceptionWrapper() = default;

}  // namespace KvelDoc
