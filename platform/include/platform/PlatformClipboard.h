#pragma once
// The clipboard: an in-process store of data by format (no display is
// assumed). As with a system clipboard, a thread opens it, works on it and
// closes it; while one thread has it open, others that open it wait.
#include <cstdint>
#include <vector>

namespace ovplatform {

// Formats.
constexpr uint32_t kClipboardText = 1;          // 8-bit text ended by a zero byte
constexpr uint32_t kClipboardUnicodeText = 13;  // UTF-16 text ended by a zero unit

// Opens the clipboard for the calling thread (true when it already has it).
bool OpenClipboard();
// False when the calling thread does not have it open.
bool CloseClipboard();
// The calls below need the clipboard open by the calling thread (false
// otherwise).
// Removes every format.
bool EmptyClipboard();
// Stores the data as the format, replacing what it held.
bool SetClipboardData(uint32_t format, std::vector<uint8_t> data);
// False when the clipboard holds nothing in that format.
bool GetClipboardData(uint32_t format, std::vector<uint8_t>& data);
// Whether data of the format is there; needs no opening.
bool IsClipboardFormatAvailable(uint32_t format);

// A program that has a window system's clipboard sends the six calls there
// instead of the in-process store; null goes back to the store. The
// backend is kept, not copied.
struct ClipboardBackend {
    bool (*open)();
    bool (*close)();
    bool (*empty)();
    bool (*set)(uint32_t format, std::vector<uint8_t> data);
    bool (*get)(uint32_t format, std::vector<uint8_t>& data);
    bool (*available)(uint32_t format);
};
void SetClipboardBackend(const ClipboardBackend* backend);

}  // namespace ovplatform
