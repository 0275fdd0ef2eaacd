#pragma once
// The clipboard service over the platform's clipboard, in its two text
// formats: 8-bit text in the platform's code page ended by one zero byte, and
// UTF-16 text ended by one zero unit.
#include "GClipboard.h"

class PWin32Clipboard : public GClipboard {
public:
    PWin32Clipboard() {}
    ~PWin32Clipboard() override;

    int32_t GetTextLength() override;
    bool GetText(GString& out) override;
    void SetText(const GString& text) override;
    bool SetBytes(const GBuffer& bytes) override;
};
