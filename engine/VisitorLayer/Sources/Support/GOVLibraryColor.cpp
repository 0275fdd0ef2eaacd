/*
 * Two independent kinds of library entry. The first pairs a name with a colour and derives from it
 * a display text for its space and a set of process components, following alternate and base
 * spaces up to a depth limit because the chain is given by the colour itself. The second turns a
 * name and four ink amounts into dictionary text and back, with one set of keys for both
 * directions.
 */
#include "GOVLibraryColor.h"

#include "GDictText.h"
#include "GOColorPatchContents.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOICCSpace.h"
#include "GOSpecialColorSpace.h"
#include "GStringTable.h"

namespace {

// The text of a space's kind into `out`; false (out untouched) for a kind
// without text.
bool GOVLibraryColorSpaceName(GOColorSpaceResource* space, GString& out, int32_t depth) {
    // Depth counts from 0, so with a limit of 16 up to 17 nested spaces are named before the
    // recursion ends. This also stops a space that leads back to itself.
    if (!space || depth > GOVLibraryColor::kMaxSpaceDepth) return false;
    int32_t id = 0;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceGray: id = 410700; break;
        case GOColorSpaceResource::kDeviceRGB: id = 410701; break;
        case GOColorSpaceResource::kDeviceCMYK: id = 410702; break;
        case GOColorSpaceResource::kCalGray: id = 410703; break;
        case GOColorSpaceResource::kCalRGB: id = 410704; break;
        case GOColorSpaceResource::kLab: id = 410705; break;
        case GOColorSpaceResource::kICCBased: id = 410706; break;
        case GOColorSpaceResource::kDeviceN: id = 410708; break;
        case GOColorSpaceResource::kIndexed: id = 410709; break;
        case GOColorSpaceResource::kShadingPattern: id = 410722; break;
        // The text is a prefix, ": " and the name of the alternate space, found by recursion; a
        // DeviceCMYK alternate adds the text of 410702. When the alternate has no name the prefix
        // stands alone and the answer is still true.
        case GOColorSpaceResource::kSeparation: {
            GString text(GStringTable::GetString(410707));
            text.Append(GString(": "));
            GString alternate;
            if (GOVLibraryColorSpaceName(static_cast<GOSpecialColorSpace*>(space)->GetAlternateSpace(), alternate,
                                         depth + 1))
                text.Append(alternate);
            out = text;
            return true;
        }
        case GOColorSpaceResource::kTilingPattern:
        case GOColorSpaceResource::kUncoloredTilingPattern: {
            GString text(GStringTable::GetString(410710));
            text.Append(GString(": "));
            text.Append(GStringTable::GetString(
                space->GetColorSpaceType() == GOColorSpaceResource::kTilingPattern ? 410721 : 410720));
            out = text;
            return true;
        }
        default:
            return false;
    }
    out = GStringTable::GetString(id);
    return true;
}

// The components of `value` as a value of `space` (new, owned by the caller).
GOColorSpec* GOVLibraryColorRebased(GOColorSpaceResource* space, const GOColorValue& value) {
    // The numbers are carried over unchanged and only the space they are read in is replaced; no
    // colour conversion takes place here.
    GTable<double> components;
    value.AppendComponents(components);
    return new GOColorSpec(space, new GOColorNValue(components));
}

// The colour one step into a final space (new, owned by the caller), or
// null: ICC-based and uncoloured pattern colours are taken further, the
// others are not.
GOColorSpec* GOVLibraryColorResolve(const GOColorSpec& color) {
    // A private copy, so that each turn can delete `current` without touching the caller's colour.
    GOColorSpec* current = new GOColorSpec(color);
    // Each turn either returns or replaces `current` by the colour in the space underneath. An
    // ICC-based colour with a DeviceCMYK alternate is rebased in turn 0 and returned in turn 1.
    // After 17 turns without a final space the result is null.
    for (int32_t depth = 0; depth <= GOVLibraryColor::kMaxSpaceDepth; ++depth) {
        GOColorSpaceResource* space = current->GetColorSpace();
        const GOColorValue* value = current->GetValue();
        if (!space || !value) break;
        GOColorSpec* next = nullptr;
        try {
            switch (space->GetColorSpaceType()) {
                case GOColorSpaceResource::kDeviceGray:
                case GOColorSpaceResource::kDeviceRGB:
                case GOColorSpaceResource::kDeviceCMYK:
                case GOColorSpaceResource::kCalGray:
                case GOColorSpaceResource::kCalRGB:
                case GOColorSpaceResource::kLab:
                    // Already final: ownership of `current` passes to the caller, so it must not
                    // be deleted on this path.
                    return current;
                case GOColorSpaceResource::kIndexed:
                    // The base colour is returned without another look at its space, unlike the
                    // ICC-based case. It has to be fetched before `current`, which it is derived
                    // from, is deleted.
                    next = current->GetBaseColor();
                    delete current;
                    return next;
                case GOColorSpaceResource::kSeparation:
                case GOColorSpaceResource::kDeviceN:
                    next = current->GetAlternateColor();
                    delete current;
                    return next;
                case GOColorSpaceResource::kICCBased:
                    next = GOVLibraryColorRebased(static_cast<GOICCSpace*>(space)->GetAlternateSpace(), *value);
                    break;
                case GOColorSpaceResource::kUncoloredTilingPattern:
                    next = GOVLibraryColorRebased(space->GetBaseSpace(), *value);
                    break;
                // `next` stays null for kinds not listed, such as tiling or shading patterns, so
                // the function frees `current` and answers null below.
                default:
                    break;
            }
        } catch (...) {
            // The conversions above can throw while `current` is held by a raw pointer; this frees
            // it before the exception goes on.
            delete current;
            throw;
        }
        // Only now may the old colour go: `space` and `value` were obtained from it and were still
        // read while `next` was built.
        delete current;
        current = next;
        if (!current) return nullptr;
    }
    // Reached when a colour lacks its space or value, or when the depth limit is used up.
    delete current;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Library colours

GOVLibraryColor::GOVLibraryColor(const GString& name, const GOColorSpec& color) : fName(name), fColor(color) {}

GOVLibraryColor::~GOVLibraryColor() = default;

void GOVLibraryColor::Clone(GAutoPtr<GOVLibraryColor>& out) const { out = GAutoPtr<GOVLibraryColor>(new GOVLibraryColor(fName, fColor)); }

const GString& GOVLibraryColor::GetName() const { return fName; }

const GOColorSpec& GOVLibraryColor::GetColor() const { return fColor; }

bool GOVLibraryColor::IsValid() const { return !fName.IsEmpty() && fColor.HasColorSpace(); }

void GOVLibraryColor::GetColorSpaceName(GString& out) const {
    // The answer is dropped, so a caller that must tell a missing text from a found one has to
    // clear `out` beforehand.
    GOVLibraryColorSpaceName(fColor.GetColorSpace(), out, 0);
}

void GOVLibraryColor::GetProcessColor(int32_t& kind, GTable<double>& components) const {
    // Set before anything can fail, so that an unresolved colour reports 4.
    kind = 4;
    GOColorSpec* resolved = GOVLibraryColorResolve(fColor);
    if (!resolved) return;
    if (const GOColorValue* value = resolved->GetValue()) {
        // Collected in a local table, so that the caller's components are replaced, not appended
        // to, and stay as they were if the read throws.
        GTable<double> out;
        try {
            value->AppendComponents(out);
        } catch (...) {
            delete resolved;
            throw;
        }
        components = out;
        // The kind follows the resolved value and not the space the library colour was defined in:
        // a spot colour whose alternate value is CMYK reports 1.
        switch (value->GetKind()) {
            case GOColorValue::kRGB: kind = 0; break;
            case GOColorValue::kCMYK: kind = 1; break;
            case GOColorValue::kTint: kind = 2; break;
            case GOColorValue::kLab: kind = 3; break;
            default: kind = 4; break;
        }
    }
    delete resolved;
}

void GOVLibraryColor::MakePatch(GAutoPtr<GOColorPatchContents>& out) const {
    GAutoPtr<GOColorPatchContents> patch(new GOColorPatchContents());
    patch->SetColor(fColor);
    // Assigned last, so a throw while the patch is built leaves `out` as it was.
    out = patch;
}

// ---------------------------------------------------------------------------
// CMYK entries

namespace {

// Reader and writer share these keys. Changing one makes text stored earlier read as if that entry
// were missing.
const char* const kGOVCMYKEntryName = "Name";
const char* const kGOVCMYKEntryCyan = "Cyan";
const char* const kGOVCMYKEntryMagenta = "Magenta";
const char* const kGOVCMYKEntryYellow = "Yellow";
const char* const kGOVCMYKEntryBlack = "Black";

double GOVCMYKEntryNumber(const GDictTextEntries& entries, const char* key) {
    GString text;
    return entries.Get(GString(key), text) ? GDictTextToDouble(text) : 0;
}

}  // namespace

GOVCMYKColorEntry::GOVCMYKColorEntry() : cyan(0), magenta(0), yellow(0), black(0) {}

GOVCMYKColorEntry::GOVCMYKColorEntry(const GString& name, double cyan, double magenta, double yellow, double black)
    : name(name), cyan(cyan), magenta(magenta), yellow(yellow), black(black) {}

// The inks are zeroed before parsing, so the early return on unreadable text still leaves a fully
// initialised entry.
GOVCMYKColorEntry::GOVCMYKColorEntry(const GString& text) : cyan(0), magenta(0), yellow(0), black(0) {
    GDictTextEntries entries;
    if (!GDictTextRead(text, entries)) return;
    entries.Get(GString(kGOVCMYKEntryName), name);
    cyan = GOVCMYKEntryNumber(entries, kGOVCMYKEntryCyan);
    magenta = GOVCMYKEntryNumber(entries, kGOVCMYKEntryMagenta);
    yellow = GOVCMYKEntryNumber(entries, kGOVCMYKEntryYellow);
    black = GOVCMYKEntryNumber(entries, kGOVCMYKEntryBlack);
}

// All five keys are written, zero inks and an empty name included, so the text does not depend on
// the reader's defaults.
void GOVCMYKColorEntry::ToText(GString& out) const {
    GDictTextEntries entries;
    entries.Set(GString(kGOVCMYKEntryName), name);
    entries.Set(GString(kGOVCMYKEntryCyan), GDictTextFromDouble(cyan));
    entries.Set(GString(kGOVCMYKEntryMagenta), GDictTextFromDouble(magenta));
    entries.Set(GString(kGOVCMYKEntryYellow), GDictTextFromDouble(yellow));
    entries.Set(GString(kGOVCMYKEntryBlack), GDictTextFromDouble(black));
    GDictTextWrite(entries, out);
}
