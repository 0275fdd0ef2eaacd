/*
 * Implements the picker's font entries, the holder that moves tool ownership around, and the slot
 * for the one installed factory, which the slot owns.
 */
#include "GotFontPicker.h"

#include <memory>

#include "GUTF8Encoding.h"

namespace {

std::unique_ptr<GotFontPickerToolFactory>& GotFPInstalledFactory() {
    static std::unique_ptr<GotFontPickerToolFactory> factory;
    return factory;
}

}  // namespace

GotFont::GotFont(const GFFileManager::Entry& entry, bool flag) : fEntry(entry), fFlag(flag) {}

void GotFont::GetName(GString& out) const { out = GString(fEntry.name, GUTF8Encoding::Instance()); }

const GFFont& GotFont::GetFont() const {
    // The font is cached in a mutable member, so a const entry loads it on demand; copies made
    // afterwards carry the cached font along.
    if (fFont.IsEmpty()) fFont = fEntry.LoadFont();
    return fFont;
}

GotFontPickerClient::~GotFontPickerClient() = default;

GotFontPickerToolHolder& GotFontPickerToolHolder::operator=(GotFontPickerToolHolder&& other) noexcept {
    // Without this test a self-move would delete an owned tool and then clear the pointer.
    if (this != &other) {
        if (fOwned) delete fTool;
        fTool = other.fTool;
        fOwned = other.fOwned;
        other.fTool = nullptr;
        other.fOwned = false;
    }
    return *this;
}

GotFontPickerToolHolder::~GotFontPickerToolHolder() {
    if (fOwned) delete fTool;
}

GotFontPickerToolFactory::~GotFontPickerToolFactory() = default;

GotFontPickerToolFactory* GotFontPickerToolFactory::Get() { return GotFPInstalledFactory().get(); }

void GotFontPickerToolFactory::Set(GotFontPickerToolFactory* factory) {
    std::unique_ptr<GotFontPickerToolFactory>& installed = GotFPInstalledFactory();
    // Resetting to the pointer already held would delete the factory and leave the slot pointing
    // at it.
    if (installed.get() != factory) installed.reset(factory);
}
