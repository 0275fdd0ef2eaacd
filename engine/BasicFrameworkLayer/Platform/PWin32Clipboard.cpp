#include "PWin32Clipboard.h"

#include <cstring>
#include <vector>

#include "GBuffer.h"
#include "GBufferUtilities.h"
#include "GPlatformEncoding.h"
#include "GString.h"
#include "GUnicodeEncoding.h"
#include "platform/PlatformClipboard.h"

namespace {

// Holds the clipboard open for a scope; closes it when an exception passes.
class OpenClipboardScope {
public:
    OpenClipboardScope() : fOpen(ovplatform::OpenClipboard()) {}
    ~OpenClipboardScope() { Close(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

    bool IsOpen() const { return fOpen; }
    bool Close() {
        if (!fOpen) return false;
        fOpen = false;
        return ovplatform::CloseClipboard();
    }

private:
    bool fOpen;
};

std::vector<uint8_t> Terminated(const GBuffer& bytes, int32_t zeros) {
    std::vector<uint8_t> data(static_cast<size_t>(bytes.Length()) + static_cast<size_t>(zeros), 0);
    if (bytes.Length() > 0) std::memcpy(data.data(), bytes.Data(), static_cast<size_t>(bytes.Length()));
    return data;
}

// Bytes up to the first zero byte, within the data.
size_t TextBytes(const std::vector<uint8_t>& data) {
    const void* zero = data.empty() ? nullptr : std::memchr(data.data(), 0, data.size());
    return zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data.data()) : data.size();
}

// Bytes of the units up to the first zero unit, within the data (an odd last
// byte is no unit).
size_t UnicodeBytes(const std::vector<uint8_t>& data) {
    const size_t units = data.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        if (data[2 * i] == 0 && data[2 * i + 1] == 0) return 2 * i;
    }
    return 2 * units;
}

}  // namespace

PWin32Clipboard::~PWin32Clipboard() {}

int32_t PWin32Clipboard::GetTextLength() {
    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen()) return 0;
    std::vector<uint8_t> data;
    if (!ovplatform::GetClipboardData(ovplatform::kClipboardText, data)) return 0;
    const size_t length = TextBytes(data);
    return length > static_cast<size_t>(GBuffer::kMaxCapacity) ? GBuffer::kMaxCapacity : static_cast<int32_t>(length);
}

bool PWin32Clipboard::GetText(GString& out) {
    out.Clear();
    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen()) return false;
    std::vector<uint8_t> data;
    if (ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardUnicodeText) &&
        ovplatform::GetClipboardData(ovplatform::kClipboardUnicodeText, data)) {
        out.Assign(data.data(), static_cast<int32_t>(UnicodeBytes(data)), GUnicodeEncoding::Instance());
    } else if (ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardText) &&
               ovplatform::GetClipboardData(ovplatform::kClipboardText, data)) {
        out.Assign(data.data(), static_cast<int32_t>(TextBytes(data)), GPlatformEncoding::Default());
    }
    return clipboard.Close();
}

void PWin32Clipboard::SetText(const GString& text) {
    GBuffer units;
    text.ConvertTo(units, GUnicodeEncoding::Instance());
    GBufferNormalizeLineEnds(units, true);
    GBuffer narrow;
    GPlatformEncoding::Default()->FromUnicode(units, narrow);

    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen()) return;
    ovplatform::EmptyClipboard();
    ovplatform::SetClipboardData(ovplatform::kClipboardUnicodeText, Terminated(units, 2));
    ovplatform::SetClipboardData(ovplatform::kClipboardText, Terminated(narrow, 1));
}

bool PWin32Clipboard::SetBytes(const GBuffer& bytes) {
    std::vector<uint8_t> data = Terminated(bytes, 1);
    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen()) return false;
    const bool done = ovplatform::EmptyClipboard() &&
                      ovplatform::SetClipboardData(ovplatform::kClipboardText, std::move(data));
    return clipboard.Close() && done;
}
