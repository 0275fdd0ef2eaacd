#include "platform/PlatformErrors.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <string.h>

namespace ovplatform {

namespace {

// strerror_r comes in two forms: the XSI one returns a status and fills the
// buffer, the GNU one returns a pointer to the text (which may or may not be
// the buffer). Overloads pick the right reading for whichever is declared.
[[maybe_unused]] const char* ReadStrerror(int status, const char* buffer, uint32_t& error) {
    if (status == 0) return buffer;
    error = static_cast<uint32_t>(status > 0 ? status : errno);
    return nullptr;
}

[[maybe_unused]] const char* ReadStrerror(const char* text, const char*, uint32_t&) { return text; }

// Whether the C library knows the code at all: for codes it does not know it
// still makes up a text ("Unknown error N", translated in other locales).
bool IsKnownCode(int32_t code, const char* text) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    (void)text;
    return ::strerrorname_np(code) != nullptr;
#else
    (void)code;
    static const char kUnknown[] = "Unknown error";
    return std::strncmp(text, kUnknown, sizeof(kUnknown) - 1) != 0;
#endif
}

// Switches the calling thread to a locale for the lifetime of the object.
class ThreadLocale {
public:
    explicit ThreadLocale(ErrorTextLanguage language) : fLocale(nullptr), fPrevious(nullptr), fError(0) {
        if (language == ErrorTextLanguage::kSystem) {
            fPrevious = ::uselocale(LC_GLOBAL_LOCALE);
            return;
        }
        fLocale = ::newlocale(LC_ALL_MASK, language == ErrorTextLanguage::kEnglish ? "C" : "", nullptr);
        if (!fLocale) {
            fError = static_cast<uint32_t>(errno ? errno : ENOENT);
            return;
        }
        fPrevious = ::uselocale(fLocale);
    }
    ~ThreadLocale() {
        if (fPrevious) ::uselocale(fPrevious);
        if (fLocale) ::freelocale(fLocale);
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

    uint32_t Error() const { return fError; }

private:
    locale_t fLocale;
    locale_t fPrevious;
    uint32_t fError;
};

}  // namespace

int32_t LastError() { return errno; }

uint32_t SystemErrorText(int32_t code, ErrorTextLanguage language, std::string& out) {
    out.clear();
    const int savedErrno = errno;
    uint32_t error = 0;
    {
        ThreadLocale locale(language);
        error = locale.Error();
        if (error == 0) {
            char buffer[1024];
            buffer[0] = '\0';
            const char* text = ReadStrerror(::strerror_r(code, buffer, sizeof(buffer)), buffer, error);
            if (text && !IsKnownCode(code, text)) {
                text = nullptr;
                error = EINVAL;
            }
            if (text)
                out = text;
            else if (error == 0)
                error = EINVAL;
        }
    }
    errno = savedErrno;
    return error;
}

}  // namespace ovplatform
