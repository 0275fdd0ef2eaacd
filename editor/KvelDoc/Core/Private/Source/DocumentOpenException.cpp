/*
 * Turns a failed open into an error that carries a reason and the file's path, and builds the
 * localised message from both on each request.
 */
#include "DocumentOpenException.h"

#include "DocumentTexts.h"

namespace KvelDoc {

DocumentOpenException::DocumentOpenException(const KvelSys::FileSpec& file, int32_t reason)
    : Error(3), fReason(reason) {
    file.GetPath(fFilePath);
}

DocumentOpenException::~DocumentOpenException() = default;

const char* DocumentOpenException::what() const noexcept {
    // The text is a literal because the returned pointer must outlive the call; the localised one
    // is a temporary string.
    return "DocumentOpenException (use GetDescription() for more details on the error)";
}

int32_t DocumentOpenException::ReasonOfSystemError(int32_t code) {
    if (code == 2) return kFileNotFound;
    if (code == 5) return kAccessDenied;
    return kUnknown;
}

KvelSys::Core::uni16string DocumentOpenException::GetDescription() const {
    static const char* const keys[] = {"ERROR_FILE_NOT_FOUND", "ERROR_FILE_ACCESS_DENIED", "ERROR_FILE_INVALID",
                                       "ERROR_WRONG_PASSWORD", "ERROR_FILE_UNKNOWN"};
    KvelSys::Core::uni16string text;
    // The keys stand in the order of the reason constants, so both must change together. A reason
    // outside 0 to 3, such as -1 or 7, picks the last key.
    LocalizeDocKey(text, keys[fReason >= 0 && fReason < kUnknown ? fReason : kUnknown]);
    static const KvelSys::Core::uni16string placeholder = u"__FILE_NAME__";
    const auto at = text.find(placeholder);
    if (at != KvelSys::Core::uni16string::npos) text.replace(at, placeholder.size(), fFilePath);
    return text;
}

}  // namespace KvelDoc
