#pragma once
// Enciphering of the preference values that must not be readable on disk.
// The key is random, one per user, kept in the file "Preferences Key"
// (mode 0600) in the user's preferences folder and made on first use. A
// value is AES-256-GCM: twelve bytes of nonce, the cipher text and the
// sixteen-byte tag, written as uppercase hexadecimal digits.
#include <string>

namespace KvelSys {
namespace Core {

// False, and `hex` empty, when no key can be had.
bool EncipherPreferenceText(const std::string& plain, std::string& hex);
// False, and `plain` empty, for a text that does not decipher with the key.
bool DecipherPreferenceText(const std::string& hex, std::string& plain);

}  // namespace Core
}  // namespace KvelSys
