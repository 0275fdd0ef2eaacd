#pragma once
// The font picker's side of the support layer: its entries (GotFont), the
// tools that list fonts for the picker window, the client that is told of a
// selection, and the process-wide factory of tools. The visitor layer
// provides the system tool and a factory that makes it; the user interface
// installs a factory of its own that also lists a document's and a page's
// fonts.
#include <cstdint>

#include "GFFileManager.h"
#include "GFFont.h"
#include "GString.h"
#include "GSubject.h"
#include "GTable.h"

// One font of a picker list: a catalogue entry and the option flag the
// client gives it meaning.
class GotFont {
public:
    GotFont(const GFFileManager::Entry& entry, bool flag);
    GotFont(const GotFont& other) = default;
    GotFont& operator=(const GotFont& other) = default;

    void GetName(GString& out) const;
    bool GetFlag() const { return fFlag; }
    void SetFlag(bool flag) { fFlag = flag; }
    // The font program, read on first demand (GFException when the file no
    // longer parses).
    const GFFont& GetFont() const;
    const GFFileManager::Entry& GetEntry() const { return fEntry; }

private:
    GFFileManager::Entry fEntry;
    bool fFlag;
    mutable GFFont fFont;
};

class GotFontPickerTool;

// Told when the selection of a tool changes.
class GotFontPickerClient {
public:
    virtual ~GotFontPickerClient();
    // `font` is the tool's selection (owned by the tool), or null.
    virtual void FontSelected(GotFontPickerTool* tool, const GotFont* font) = 0;
};

// A list of fonts for the picker. Observers learn code kListChanged when the
// list changed and kSelectionChanged when the selection or a flag changed.
class GotFontPickerTool : public GSubject {
public:
    enum : int32_t { kListChanged = 10, kSelectionChanged = 11 };

    virtual void SetClient(GotFontPickerClient* client) = 0;
    virtual const GTable<GotFont*>& GetFonts() = 0;
    virtual void SelectFont(const GotFont& font) = 0;
    virtual void SetOptionFlag(bool flag) = 0;
    virtual bool GetOptionFlag() const = 0;
    virtual void SetUniqueOnly(bool unique) = 0;
    virtual bool GetUniqueOnly() const = 0;
};

// A tool with the flag that says whether its holder deletes it.
class GotFontPickerToolHolder {
public:
    GotFontPickerToolHolder() = default;
    GotFontPickerToolHolder(GotFontPickerTool* tool, bool owned) : fTool(tool), fOwned(owned) {}
    GotFontPickerToolHolder(GotFontPickerToolHolder&& other) noexcept : fTool(other.fTool), fOwned(other.fOwned) {
        other.fTool = nullptr;
        other.fOwned = false;
    }
    GotFontPickerToolHolder& operator=(GotFontPickerToolHolder&& other) noexcept;
    GotFontPickerToolHolder(const GotFontPickerToolHolder&) = delete;
    GotFontPickerToolHolder& operator=(const GotFontPickerToolHolder&) = delete;
    ~GotFontPickerToolHolder();

    GotFontPickerTool* Get() const { return fTool; }
    bool IsOwned() const { return fOwned; }

private:
    GotFontPickerTool* fTool = nullptr;
    bool fOwned = false;
};

class GotFontPickerToolFactory {
public:
    GotFontPickerToolFactory() = default;
    GotFontPickerToolFactory(const GotFontPickerToolFactory&) = delete;
    GotFontPickerToolFactory& operator=(const GotFontPickerToolFactory&) = delete;
    virtual ~GotFontPickerToolFactory();

    virtual GotFontPickerToolHolder MakeSystemTool() = 0;
    virtual GotFontPickerToolHolder MakeDocumentTool() = 0;
    virtual GotFontPickerToolHolder MakePageTool() = 0;

    // The process-wide factory: none at first. Setting one (or none) deletes
    // the one set before.
    static GotFontPickerToolFactory* Get();
    static void Set(GotFontPickerToolFactory* factory);
};
