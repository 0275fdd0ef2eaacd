#pragma once
// The operating system's error codes and their texts, as the engine's
// platform errors use them: the "last error" of a thread is errno here.
#include <cstdint>
#include <string>

namespace ovplatform {

// The calling thread's last error (errno).
int32_t LastError();

// Which language a system error text is wanted in.
enum class ErrorTextLanguage {
    kEnglish,  // the texts of the "C" locale
    kUser,     // the user's locale, from the environment
    kSystem    // the process's global locale
};

// The system's text (UTF-8, as the locale gives it) for an error code. Returns
// 0 with the text in `out`, or the error that made the attempt fail, with
// `out` empty: EINVAL for a code the system has no text for.
uint32_t SystemErrorText(int32_t code, ErrorTextLanguage language, std::string& out);

}  // namespace ovplatform
