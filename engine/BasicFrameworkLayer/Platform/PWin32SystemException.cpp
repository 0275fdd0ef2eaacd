/*
 * Carries an operating-system error code in an exception and turns it into readable text on
 * request. The two static checks take the thread's last error at the point of failure and throw
 * it; fErrorCode then holds it. GetMessage looks the text up only when called, so the wording
 * follows the engine language of that moment, not of the throw.
 */
#include "PWin32SystemException.h"

#include <string>

#include "GASCIIEncoding.h"
#include "GLocalizedMessage.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "platform/PlatformErrors.h"

namespace {
constexpr int32_t kSystemErrorID = 40073;
}

PWin32SystemException::PWin32SystemException(int32_t errorCode) : GException(kSystemErrorID), fErrorCode(errorCode) {}

PWin32SystemException::PWin32SystemException(const PWin32SystemException& other)
    : GException(other), fErrorCode(other.fErrorCode) {}

PWin32SystemException& PWin32SystemException::operator=(const PWin32SystemException& other) {
    GException::operator=(other);
    fErrorCode = other.fErrorCode;
    return *this;
}

void PWin32SystemException::GetMessage(GLocalizedMessage& out) const {
    GString language;
    GStringTable::GetCurrentLanguage(language);
    const bool english = language == GString("enUS", GASCIIEncoding::Instance());

    std::string systemText;
    uint32_t failure = 0;
    bool found = false;
    if (english) found = (failure = ovplatform::SystemErrorText(fErrorCode, ovplatform::ErrorTextLanguage::kEnglish,
                                                               systemText)) == 0;
    // Reached for other languages, and for enUS when no English text was found. Each attempt
    // overwrites failure, so the fallback sentence reports why the last one, in the system
    // language, failed.
    if (!found)
        found = (failure = ovplatform::SystemErrorText(fErrorCode, ovplatform::ErrorTextLanguage::kUser,
                                                       systemText)) == 0;
    if (!found)
        found = (failure = ovplatform::SystemErrorText(fErrorCode, ovplatform::ErrorTextLanguage::kSystem,
                                                       systemText)) == 0;

    if (!found) {
        GLocalizedMessage fallback(GString("Get system error string for error code %1 failed with error code %2",
                                           GASCIIEncoding::Instance()));
        fallback.AddInt(fErrorCode);
        fallback.AddString(GString(failure));
        out = fallback;
        return;
    }

    GString text(systemText, GUTF8Encoding::Instance());
    text.ConvertToUnicode();
    const int32_t length = text.UnitLength();
    // Drops one closing line break so the text can stand inside other text: "Denied.\r\n" goes
    // from 9 units to 7. A lone "\n" stays.
    if (length >= 2 && text.UnitAt(length - 2) == u'\r' && text.UnitAt(length - 1) == u'\n') text.Remove(length - 2, 2);
    out = GLocalizedMessage(text);
}

void PWin32SystemException::ThrowIfFalse(bool result) {
    if (result) return;
    // Read before anything else runs, since another system call could change it. With an error of
    // 0 the function returns normally, so returning does not prove that result was true.
    const int32_t error = ovplatform::LastError();
    if (error != 0) throw PWin32SystemException(error);
}

void PWin32SystemException::ThrowIfInvalidHandle(int handle) {
    if (handle != -1) return;
    const int32_t error = ovplatform::LastError();
    if (error != 0) throw PWin32SystemException(error);
}
