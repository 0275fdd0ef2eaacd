#include "GOVCMYKColorLibrary.h"

#include "GDictText.h"
#include "GOCMYKValue.h"
#include "GOColorSpec.h"
#include "GOObjectFactory.h"
#include "GStringTable.h"
#include "GTableText.h"

namespace {

constexpr int32_t kGOVCMYKLibraryDefaultName = 494051;
const char* const kGOVCMYKLibraryNameKey = "LibraryName";
const char* const kGOVCMYKLibraryDataKey = "LibraryData";

}  // namespace

GOVCMYKColorLibrary::GOVCMYKColorLibrary() : fName(DefaultName()) {}

GOVCMYKColorLibrary::GOVCMYKColorLibrary(const GString& text) : fName(DefaultName()) { LoadFromText(text); }

GOVCMYKColorLibrary::~GOVCMYKColorLibrary() = default;

GString GOVCMYKColorLibrary::DefaultName() { return GStringTable::GetString(kGOVCMYKLibraryDefaultName); }

void GOVCMYKColorLibrary::GetColorNames(GTable<GString>& out) const {
    out.RemoveAll();
    for (int32_t i = 0; i < fEntries.Count(); ++i) out.Append(fEntries[i].name);
}

std::unique_ptr<GOVLibraryColor> GOVCMYKColorLibrary::FindColor(const GString& name) const {
    const int32_t index = IndexOf(name);
    if (index >= 0) return GetColor(index);
    return std::unique_ptr<GOVLibraryColor>(new GOVLibraryColor(GString(), GOColorSpec()));
}

std::unique_ptr<GOVLibraryColor> GOVCMYKColorLibrary::GetColor(int32_t index) const {
    const GOVCMYKColorEntry* entry = GetEntry(index);
    if (!entry) return nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GOColorSpec color(factory ? factory->GetDeviceCMYKSpace() : nullptr,
                            new GOCMYKValue(entry->cyan, entry->magenta, entry->yellow, entry->black));
    return std::unique_ptr<GOVLibraryColor>(new GOVLibraryColor(entry->name, color));
}

const GOVCMYKColorEntry* GOVCMYKColorLibrary::GetEntry(int32_t index) const {
    return index >= 0 && index < fEntries.Count() ? &fEntries[index] : nullptr;
}

int32_t GOVCMYKColorLibrary::IndexOf(const GString& name) const {
    for (int32_t i = 0; i < fEntries.Count(); ++i)
        if (fEntries[i].name == name) return i;
    return -1;
}

bool GOVCMYKColorLibrary::Get(const GString& name, GOVCMYKColorEntry& out) const {
    const int32_t index = IndexOf(name);
    if (index < 0) return false;
    out = fEntries[index];
    return true;
}

bool GOVCMYKColorLibrary::Put(const GOVCMYKColorEntry& entry) {
    const int32_t index = IndexOf(entry.name);
    if (index >= 0) {
        fEntries[index] = entry;
        return false;
    }
    fEntries.Append(entry);
    return true;
}

bool GOVCMYKColorLibrary::Add(const GString& name, double cyan, double magenta, double yellow, double black) {
    return Put(GOVCMYKColorEntry(name, cyan, magenta, yellow, black));
}

void GOVCMYKColorLibrary::ReplaceAt(int32_t index, const GOVCMYKColorEntry& entry) {
    if (index < 0 || index >= fEntries.Count()) return;
    const int32_t holder = IndexOf(entry.name);
    if (holder >= 0 && holder != index) return;
    fEntries[index] = entry;
}

void GOVCMYKColorLibrary::RemoveAt(int32_t index) {
    if (index < 0 || index >= fEntries.Count()) return;
    fEntries.RemoveAt(index);
}

void GOVCMYKColorLibrary::SaveToText(GString& out) const {
    GTable<GString> records;
    GString record;
    for (int32_t i = 0; i < fEntries.Count(); ++i) {
        fEntries[i].ToText(record);
        records.Append(record);
    }
    GString data;
    GTableTextWrite(records, data);
    GDictTextEntries entries;
    entries.Set(GString(kGOVCMYKLibraryNameKey), fName);
    entries.Set(GString(kGOVCMYKLibraryDataKey), data);
    GDictTextWrite(entries, out);
}

void GOVCMYKColorLibrary::LoadFromText(const GString& text) {
    GDictTextEntries entries;
    GDictTextReadAvailable(text, entries);
    GString name;
    fName = entries.Get(GString(kGOVCMYKLibraryNameKey), name) ? name : DefaultName();
    fEntries.RemoveAll();
    GString data;
    if (!entries.Get(GString(kGOVCMYKLibraryDataKey), data)) return;
    GTable<GString> records;
    GTableTextRead(data, records);
    for (int32_t i = 0; i < records.Count(); ++i) fEntries.Append(GOVCMYKColorEntry(records[i]));
}

void GOVCMYKColorLibrary::TableToText(const GTable<GOVCMYKColorLibrary>& libraries, GString& out) {
    GTable<GString> records;
    GString record;
    for (int32_t i = 0; i < libraries.Count(); ++i) {
        libraries[i].SaveToText(record);
        records.Append(record);
    }
    GTableTextWrite(records, out);
}

void GOVCMYKColorLibrary::TableFromText(const GString& text, GTable<GOVCMYKColorLibrary>& out) {
    out.RemoveAll();
    GTable<GString> records;
    GTableTextRead(text, records);
    for (int32_t i = 0; i < records.Count(); ++i) out.Append(GOVCMYKColorLibrary(records[i]));
}
