#include "VP2Base64.h"

#include <openssl/evp.h>

#include <cctype>

namespace VP2 {

std::string EncodeBase64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

bool DecodeBase64(const std::string& text, std::string& bytes) {
    bytes.clear();
    std::string packed;
    packed.reserve(text.size());
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) packed.push_back(c);
    }
    if (packed.size() % 4 != 0) return false;
    if (packed.empty()) return true;
    // The block decoder takes "=" anywhere; padding is only the last one or
    // two characters.
    const size_t firstPad = packed.find('=');
    if (firstPad != std::string::npos) {
        if (firstPad < packed.size() - 2) return false;
        if (packed.find_first_not_of('=', firstPad) != std::string::npos) return false;
    }
    std::string out(packed.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                  reinterpret_cast<const unsigned char*>(packed.data()), static_cast<int>(packed.size()));
    if (n < 0) return false;
    // The block decoder counts the bytes that the "=" padding stands for.
    size_t length = static_cast<size_t>(n);
    if (packed[packed.size() - 1] == '=') --length;
    if (packed[packed.size() - 2] == '=') --length;
    out.resize(length);
    bytes.swap(out);
    return true;
}

}  // namespace VP2
