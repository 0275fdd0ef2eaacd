#pragma once
// The font picker's side of the support layer: its entries (GotFont), the
// tools that list fonts for the picker window, the client that is told of a
// selection, and the process-wide factory of tools. The visitor layer
// provides the system tool and a factory that makes it; the user interface
// installs a factory of its own that also lists a document's and a page's
// fonts.
#include <cstdint>

#include "GFFileManager.h"
#include "GOFontResource.h"
#include "GSharedObject.h"
#include "GFFont.h"
#include "GString.h"
#include "GSubject.h"
#include "GTable.h"

class GODocument;
class GOResourceManager;
class GPathName;

// A chosen font with what it takes to put it into a document later: a font
// resource of an open document, or a font file of the installed fonts.
// The mode of a document font is 0 without an embedded program, 1 with one
// under a name without subset tag, 2 with one under a tagged name; the mode
// of a system font is the picker's option (1 when set, else 0).
class GotFont {
public:
    GotFont() = default;
    // A system font: the file's name, the given mode.
    GotFont(const GFFileManager::Entry& entry, int32_t mode);
    // A document font: its name and mode read from the resource, which is
    // held for the font's life.
    explicit GotFont(GOFontResource* resource);
    GotFont(const GotFont& other) = default;
    GotFont& operator=(const GotFont& other) = default;
    virtual ~GotFont();

    void GetName(GString& out) const { out = fName; }
    int32_t GetMode() const { return fMode; }
    // The picker's option of a system font (mode 1 or 0).
    bool GetFlag() const { return fMode == 1; }
    void SetFlag(bool flag) { fMode = flag ? 1 : 0; }
    GOFontResource* GetResource() const { return fResource.Get(); }
    bool HasFile() const { return fHasFile; }
    const GFFileManager::Entry& GetEntry() const { return fEntry; }

    // The file's path; cleared without a file.
    void GetFilePath(GPathName& out) const;
    bool IsFileUsable() const;
    // The file's format (a GFFileManager kind); a static -1 without a file.
    const int32_t& GetFileFormat() const;
    // 1 a document font, 2 a system font the font layer loads, 3 a name
    // alone, 0 nothing.
    int32_t GetSource() const;
    // The font for `document`: the resource cloned deeply into it, else a
    // new resource made from the file or, failing that, from the name
    // (embedded for mode 1), named in `resources` when given. None when
    // nothing works. The caller takes its own reference.
    GOFontResource* CreateResource(GODocument& document, GOResourceManager* resources) const;
    // The embedded program of the resource, else the loaded file.
    bool LoadFontProgram(GFFont& out) const;
    // The object factory's creation mode for a font made from the file or
    // the name: 2 (embedded) for mode 1, else 1.
    int32_t GetCreationMode() const { return fMode == 1 ? 2 : 1; }
    // The resource's type code (1 Type 1, 3 Type 0, 5 TrueType ...; 0
    // without a resource).
    int32_t GetResourceFontType() const;
    // The same, a Type 0 font judged by its descendant: 1 for
    // CIDFontType0, 5 for CIDFontType2.
    int32_t GetOutlineFontType() const;
    bool IsEmbeddedOpenType() const;
    // The program of the file, read on first demand (GFException when the
    // file no longer parses); empty without a file.
    const GFFont& GetFont() const;

private:
    GString fName;
    int32_t fMode = 0;
    GSharedObject<GOFontResource> fResource;
    bool fHasFile = false;
    GFFileManager::Entry fEntry;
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
