/*
 * Keeps a lazily built list of loadable system fonts and a separately owned copy of the selected
 * one. Changing the unique setting discards the list, and the next GetFonts rebuilds it.
 */
#include "GOVFontPickerTool.h"

GOVSystemFontPickerTool::~GOVSystemFontPickerTool() {
    ClearFonts();
    delete fSelected;
}

// Pointers handed out by GetFonts end here; the selection is a copy and survives.
void GOVSystemFontPickerTool::ClearFonts() {
    for (int32_t i = fFonts.Count() - 1; i >= 0; --i) delete fFonts[i];
    fFonts.RemoveAll();
    fFontsValid = false;
}

const GTable<GotFont*>& GOVSystemFontPickerTool::GetFonts() {
    if (fFontsValid) return fFonts;
    GFFileManager& catalogue = GFFileManager::Instance();
    const std::vector<GFFileManager::Entry>& entries =
        fUniqueOnly ? catalogue.GetUniqueFonts() : catalogue.GetAllFiles();
    for (const GFFileManager::Entry& entry : entries) {
        if (!entry.IsLoadableFormat()) continue;
        GotFont* font = new GotFont(entry, fOptionFlag);
        // Until Append succeeds the list does not own the font, so a failure has to delete it
        // here.
        try {
            fFonts.Append(font);
        } catch (...) {
            delete font;
            throw;
        }
    }
    fFontsValid = true;
    return fFonts;
}

void GOVSystemFontPickerTool::SelectFont(const GotFont& font) {
    // Copied before the old selection is deleted, since the caller may pass that very selection.
    GotFont* copy = new GotFont(font);
    copy->SetFlag(fOptionFlag);
    delete fSelected;
    fSelected = copy;
    if (fClient) fClient->FontSelected(this, fSelected);
}

void GOVSystemFontPickerTool::SetOptionFlag(bool flag) {
    if (flag == fOptionFlag) return;
    if (fSelected && fSelected->GetFlag() != flag) {
        fSelected->SetFlag(flag);
        if (fClient) fClient->FontSelected(this, fSelected);
    }
    fOptionFlag = flag;
    Notify(kSelectionChanged);
}

void GOVSystemFontPickerTool::SetUniqueOnly(bool unique) {
    if (unique == fUniqueOnly) return;
    fUniqueOnly = unique;
    // Emptied before the notifications, so that an observer calling GetFonts gets the new list.
    ClearFonts();
    Notify(kListChanged);
    Notify(kSelectionChanged);
}

GotFontPickerToolHolder GOVFontPickerToolFactory::MakeSystemTool() {
    return GotFontPickerToolHolder(new GOVSystemFontPickerTool(), true);
}
