/*
 * Stores a message id with up to three texts, appended in placeholder order, and builds the
 * localized message from them on request.
 */
#include "GAException.h"

#include "GLocalizedMessage.h"

GAException::GAException(int32_t id) : GException(id) {}

GAException::GAException(int32_t id, const GString& first) : GException(id) { fArguments.Append(first); }

GAException::GAException(int32_t id, const GString& first, const GString& second) : GException(id) {
    fArguments.Append(first);
    fArguments.Append(second);
}

GAException::GAException(int32_t id, const GString& first, const GString& second, const GString& third)
    : GException(id) {
    fArguments.Append(first);
    fArguments.Append(second);
    fArguments.Append(third);
}

GAException::~GAException() {}

// Assembled in a local message, so `out` keeps its old value if adding a text throws.
void GAException::GetMessage(GLocalizedMessage& out) const {
    GLocalizedMessage message(GetID());
    for (int32_t i = 0; i < fArguments.Count(); ++i) message.AddString(fArguments[i]);
    out = message;
}
