/*
 * Builds the texts of the module's exceptions. The virtual GetTypeName stands in for an empty
 * message, and GetDescription joins name and message, to which ErrorException adds the code and
 * the system's text.
 */
#include "NetException.h"

#include <cstdio>

#include "platform/PlatformSockets.h"

namespace KvelNet {

const char* Exception::what() const noexcept { return fMessage.empty() ? GetTypeName() : fMessage.c_str(); }

std::string Exception::GetMessage() const { return fMessage.empty() ? std::string(GetTypeName()) : fMessage; }

std::string Exception::GetDescription() const {
    std::string description = GetTypeName();
    const std::string message = GetMessage();
    if (!message.empty() && static_cast<unsigned char>(message[0]) < 0x80) {
        description += ". ";
        description += message;
    }
    description += ". ";
    return description;
}

std::string ErrorException::GetDescription() const {
    std::string description = Exception::GetDescription();
    // The base text already ends in ". ", so message "Lost" with code 5 gives "Error exception.
    // Lost. (5) " and then the system's text.
    if (fErrorCode != 0) {
        char code[32];
        std::snprintf(code, sizeof(code), "(%d) ", static_cast<int>(fErrorCode));
        description += code;
        description += GetSystemErrorText();
    }
    return description;
}

std::string ErrorException::GetSystemErrorText() const { return ovplatform::SocketErrorText(fErrorCode); }

}  // namespace KvelNet
