/*
 * Keeps named, typed preference values in nested groups and stores them as a line-based tagged
 * text. Loading reads the file once into a root group, setters change entries in memory, and only
 * Save writes them back. A process-wide registry owns the stores by name, and looking one up loads
 * it on first use. Writer and reader share a strict layout of a keyword line, a type line, then a
 * data line or a nested group, so a change to one needs the same change to the other.
 */
#include "Preferences.h"

#include <cstdio>
#include <map>

#include "ApplicationFolders.h"
#include "FileIO.h"
#include "FileReplacement.h"
#include "PreferenceCipher.h"
#include "Uni16Conversions.h"

namespace KvelSys {

namespace {

// Indexed by the type constants, so the order must match them. Slot 0 is null and must not be used
// as a text; the writer and PreferenceTypeOfName both start at 1.
const char* const kPreferenceTypeNames[] = {nullptr, "Group", "Text", "UnicodeText", "Integer",
                                  "Float", "Bool",  "Binary", "EncryptedUnicodeText"};

std::string EscapePreferenceData(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            // The ampersand is escaped too, so that a literal "&lt;" in a value is written
            // "&amp;lt;" and comes back unchanged.
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\n': out += "&nl;"; break;
            case '\r': out += "&rl;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string UnescapePreferenceData(const std::string& text) {
    static const struct {
        const char* sequence;
        char c;
    } kEscapes[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&nl;", '\n'}, {"&rl;", '\r'}};
    std::string out;
    out.reserve(text.size());
    // One pass from left to right, and replaced text is not scanned again: "&amp;lt;" gives "&lt;"
    // and not "<".
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& escape : kEscapes) {
                const size_t length = std::char_traits<char>::length(escape.sequence);
                if (text.compare(i, length, escape.sequence) == 0) {
                    out += escape.c;
                    i += length;
                    replaced = true;
                    break;
                }
            }
        }
        // An ampersand that begins none of the five sequences is kept as an ordinary character.
        if (!replaced) out += text[i++];
    }
    return out;
}

// ---- Writing ----

void WritePreferenceLines(const BasicPreferenceGroup& group, size_t indent, std::string& out) {
    const std::string outer(indent, ' ');
    const std::string inner(indent + 2, ' ');
    out += outer + "<group>\r\n";
    for (const BasicPreferenceGroup::Entry& entry : group.Entries()) {
        // Names are escaped as text data is: a "<" or a line break in a name
        // would end its line or its content early.
        const std::string keyword = "<keyword>" + EscapePreferenceData(entry.name) + "</keyword>";
        out += inner + keyword + "\r\n";
        // An entry of an unknown type repeats its keyword line as type line.
        if (entry.type > 0 && entry.type <= kPreferenceEncryptedUnicodeText)
            out += inner + "<type>" + kPreferenceTypeNames[entry.type] + "</type>\r\n";
        else
            out += inner + keyword + "\r\n";
        if (entry.type == kPreferenceGroup) {
            if (entry.group) WritePreferenceLines(*entry.group, indent + 4, out);
            else {
                // A group entry can exist without its object, but the reader expects a group after
                // the type line, so an empty one is written.
                BasicPreferenceGroup empty;
                WritePreferenceLines(empty, indent + 4, out);
            }
            // The nested group's lines take the place of the data line.
            continue;
        }
        std::string data;
        char number[512];
        switch (entry.type) {
            case kPreferenceText: data = EscapePreferenceData(entry.bytes); break;
            case kPreferenceUnicodeText: data = EscapePreferenceData(Core::Uni16ToUtf8String(entry.text)); break;
            case kPreferenceInteger:
                // Written as unsigned 32-bit: -1 becomes 4294967295, which the reader casts back
                // to -1.
                std::snprintf(number, sizeof number, "%lu",
                              static_cast<unsigned long>(static_cast<uint32_t>(entry.integer)));
                data = number;
                break;
            case kPreferenceFloat:
                // The largest double prints 309 digits before the point; with sign, point, six
                // decimals and terminator that is 318 characters, within the buffer.
                std::snprintf(number, sizeof number, "%f", entry.real);
                data = number;
                break;
            case kPreferenceBool: data = entry.flag ? "true" : "false"; break;
            case kPreferenceEncryptedUnicodeText: data = entry.bytes; break;
            default: break;
        }
        out += inner + "<data>" + data + "</data>\r\n";
    }
    out += outer + "</group>\r\n";
}

// ---- Reading ----

// The lines of a text; a last line without line end is not a line.
class PreferenceLineReader {
public:
    explicit PreferenceLineReader(const std::string& text) : fText(text) {}
    // Takes CR LF, a lone CR or a lone LF as one line end.
    bool Next(std::string& line) {
        const size_t end = fText.find_first_of("\r\n", fPosition);
        if (end == std::string::npos) return false;
        line.assign(fText, fPosition, end - fPosition);
        fPosition = end + 1;
        // Without this, the LF of each pair would yield an empty line and shift the three-line
        // layout.
        if (fText[end] == '\r' && fPosition < fText.size() && fText[fPosition] == '\n') ++fPosition;
        return true;
    }
    // Set when the nesting went past the limit: the rest is not read.
    bool abandoned = false;

private:
    // Only a reference is kept, so the text must outlive the reader.
    const std::string& fText;
    size_t fPosition = 0;
};

// From the first "<" on.
std::string TagOfLine(const std::string& line) {
    // Drops the indentation but nothing after the tag, so "  <group>" matches "<group>" while
    // trailing blanks prevent a match.
    const size_t start = line.find('<');
    return start == std::string::npos ? std::string() : line.substr(start);
}

// After the first ">" up to the next "<".
std::string ContentOfLine(const std::string& line) {
    // "  <type>Bool</type>" gives "Bool". Cutting at the next "<" works because the writer escapes
    // that character within names and text; without one, the rest of the line is taken.
    const size_t open = line.find('>');
    if (open == std::string::npos) return std::string();
    const size_t close = line.find('<', open + 1);
    return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

int32_t PreferenceTypeOfName(const std::string& name) {
    for (int32_t type = 1; type <= kPreferenceEncryptedUnicodeText; ++type)
        if (name == kPreferenceTypeNames[type]) return type;
    return kPreferenceNone;
}

// Reads entries into the group until its closing tag, the opening line having been consumed by the
// caller. Returns false when the text ends first; entries read up to then stay in the group, the
// last perhaps incomplete.
bool ReadPreferenceLines(PreferenceLineReader& reader, const std::string& opening, BasicPreferenceGroup& group,
                         int depth) {
    if (TagOfLine(opening) != "<group>") return false;
    if (depth > PreferencesBasic::kMaxGroupDepth) {
        // The flag is shared through the reader, so the loops of all enclosing groups stop as
        // well, instead of taking the unread nested lines for entries of their own.
        reader.abandoned = true;
        return false;
    }
    std::string line;
    while (!reader.abandoned && reader.Next(line)) {
        // The closing tag is looked for only where a keyword line is due.
        if (TagOfLine(line) == "</group>") return true;
        group.Entries().emplace_back();
        // The reference stays good during the recursion below, which adds entries to the subgroup
        // and not to this group.
        BasicPreferenceGroup::Entry& entry = group.Entries().back();
        // Names written before they were escaped read as they did, unless
        // they hold one of the five escape sequences.
        entry.name = UnescapePreferenceData(ContentOfLine(line));
        // Every entry uses exactly three lines at this level, even one of unknown type, which
        // keeps the following entries aligned.
        if (!reader.Next(line)) break;
        entry.type = PreferenceTypeOfName(ContentOfLine(line));
        if (!reader.Next(line)) break;
        const std::string content = ContentOfLine(line);
        switch (entry.type) {
            case kPreferenceGroup: {
                auto subgroup = std::make_unique<BasicPreferenceGroup>();
                // A subgroup that cannot be read stays empty; its line is used.
                ReadPreferenceLines(reader, line, *subgroup, depth + 1);
                entry.group = std::move(subgroup);
                break;
            }
            case kPreferenceText: entry.bytes = UnescapePreferenceData(content); break;
            case kPreferenceUnicodeText: Core::Utf8ToUni16String(UnescapePreferenceData(content), entry.text); break;
            case kPreferenceInteger: {
                unsigned long value = 0;
                // Text without a number gives 0.
                if (std::sscanf(content.c_str(), "%lu", &value) != 1) value = 0;
                entry.integer = static_cast<int32_t>(static_cast<uint32_t>(value));
                break;
            }
            case kPreferenceFloat:
                if (std::sscanf(content.c_str(), "%lf", &entry.real) != 1) entry.real = 0.0;
                break;
            // Only the first letter counts, in either case; everything else, including empty
            // content, is false.
            case kPreferenceBool: entry.flag = !content.empty() && (content[0] == 't' || content[0] == 'T'); break;
            case kPreferenceEncryptedUnicodeText: entry.bytes = UnescapePreferenceData(content); break;
            default: break;
        }
    }
    return false;
}

// ---- Files ----

bool ReadPreferencesFile(const FileSpec& spec, std::string& text) {
    FileIO file(spec);
    if (!file.Open(1)) return false;
    const uint64_t size = file.GetSize();
    // Guards the narrowing to size_t, which may be smaller than the 64-bit file size.
    if (size > text.max_size()) return false;
    text.assign(static_cast<size_t>(size), '\0');
    size_t done = 0;
    // A read may deliver less than was asked for, so it is repeated until the text is full or
    // nothing more comes.
    while (done < text.size()) {
        const size_t got = file.Read(&text[done], text.size() - done);
        if (got == 0) break;
        done += got;
    }
    text.resize(done);
    // A short read is a failure, so that a partial text is not parsed as the whole file.
    return done == size;
}

std::map<std::string, std::unique_ptr<Preferences>>& PreferencesRegistry() {
    // Built at first use, so a store can be registered during static initialisation of another
    // source file.
    static std::map<std::string, std::unique_ptr<Preferences>> registry;
    return registry;
}

const char kUserPreferences[] = "UserPreferences";

}  // namespace

// ---- Groups ----

BasicPreferenceGroup::Entry* BasicPreferenceGroup::Find(const std::string& name, int32_t type) {
    for (Entry& entry : fEntries)
        if (entry.name == name) return entry.type == type ? &entry : nullptr;
    return nullptr;
}

// Returns the first entry of the name, adding one if needed, ready for a value of the given type.
// Setters write through the reference at once, before another entry is added or removed.
BasicPreferenceGroup::Entry& BasicPreferenceGroup::Place(const std::string& name, int32_t type) {
    Entry* found = nullptr;
    for (Entry& entry : fEntries)
        if (entry.name == name) {
            found = &entry;
            break;
        }
    if (found == nullptr) {
        fEntries.emplace_back();
        found = &fEntries.back();
        found->name = name;
    }
    // A changed type starts from a fresh entry, so no value of the old type lingers; a subgroup
    // held by the old entry goes with it. With the same type the entry is kept as it is.
    if (found->type != type) {
        Entry fresh;
        fresh.name = name;
        *found = std::move(fresh);
        found->type = type;
    }
    return *found;
}

int32_t BasicPreferenceGroup::GetType(const std::string& name) {
    for (const Entry& entry : fEntries)
        if (entry.name == name) return entry.type;
    return kPreferenceNone;
}

PreferencesGroupRef BasicPreferenceGroup::GetGroup(const std::string& name) {
    Entry* entry = Find(name, kPreferenceGroup);
    if (entry == nullptr) return PreferencesGroupRef();
    // Place creates a group entry without its object; it is made here on first access.
    if (!entry->group) entry->group = std::make_unique<BasicPreferenceGroup>();
    return PreferencesGroupRef(entry->group.get());
}

PreferencesGroupRef BasicPreferenceGroup::GetOrCreateGroup(const std::string& name) {
    // A name already used for another type gives an unset reference and keeps its value, whereas
    // the setters would replace it.
    for (const Entry& entry : fEntries)
        if (entry.name == name) return entry.type == kPreferenceGroup ? GetGroup(name) : PreferencesGroupRef();
    Place(name, kPreferenceGroup);
    return GetGroup(name);
}

// Removes only the first entry of the name; a later duplicate then becomes the one that lookups
// find.
void BasicPreferenceGroup::RemoveValue(const std::string& name) {
    for (auto entry = fEntries.begin(); entry != fEntries.end(); ++entry)
        if (entry->name == name) {
            fEntries.erase(entry);
            return;
        }
}

bool BasicPreferenceGroup::SetText(const std::string& name, const std::string& value) {
    Place(name, kPreferenceText).bytes = value;
    return true;
}

// A missing entry, one of another type and a stored empty text all give an empty result; GetType
// tells them apart. The other getters likewise fall back to 0, false or empty.
std::string BasicPreferenceGroup::GetText(const std::string& name) {
    const Entry* entry = Find(name, kPreferenceText);
    return entry != nullptr ? entry->bytes : std::string();
}

bool BasicPreferenceGroup::SetUnicodeText(const std::string& name, const Core::uni16string& value) {
    Place(name, kPreferenceUnicodeText).text = value;
    return true;
}

Core::uni16string BasicPreferenceGroup::GetUnicodeText(const std::string& name) {
    const Entry* entry = Find(name, kPreferenceUnicodeText);
    return entry != nullptr ? entry->text : Core::uni16string();
}

bool BasicPreferenceGroup::SetEncryptedUnicodeText(const std::string& name, const Core::uni16string& value) {
    std::string hex;
    // Enciphering comes before Place, so a failure leaves the previous entry untouched.
    if (!Core::EncipherPreferenceText(Core::Uni16ToUtf8String(value), hex)) return false;
    Place(name, kPreferenceEncryptedUnicodeText).bytes = hex;
    return true;
}

Core::uni16string BasicPreferenceGroup::GetEncryptedUnicodeText(const std::string& name) {
    const Entry* entry = Find(name, kPreferenceEncryptedUnicodeText);
    Core::uni16string text;
    std::string plain;
    // Text that cannot be deciphered, for example because the key file is gone, gives an empty
    // result like a missing entry.
    if (entry != nullptr && Core::DecipherPreferenceText(entry->bytes, plain)) Core::Utf8ToUni16String(plain, text);
    return text;
}

bool BasicPreferenceGroup::SetInteger(const std::string& name, int32_t value) {
    Place(name, kPreferenceInteger).integer = value;
    return true;
}

int32_t BasicPreferenceGroup::GetInteger(const std::string& name) {
    const Entry* entry = Find(name, kPreferenceInteger);
    return entry != nullptr ? entry->integer : 0;
}

bool BasicPreferenceGroup::SetFloat(const std::string& name, double value) {
    Place(name, kPreferenceFloat).real = value;
    return true;
}

double BasicPreferenceGroup::GetFloat(const std::string& name) {
    const Entry* entry = Find(name, kPreferenceFloat);
    return entry != nullptr ? entry->real : 0.0;
}

bool BasicPreferenceGroup::SetBool(const std::string& name, bool value) {
    Place(name, kPreferenceBool).flag = value;
    return true;
}

bool BasicPreferenceGroup::GetBool(const std::string& name) {
    const Entry* entry = Find(name, kPreferenceBool);
    return entry != nullptr && entry->flag;
}

bool BasicPreferenceGroup::SetBinary(const std::string& name, const std::string& value) {
    Place(name, kPreferenceBinary).bytes = value;
    return true;
}

std::string BasicPreferenceGroup::GetBinary(const std::string& name) {
    const Entry* entry = Find(name, kPreferenceBinary);
    return entry != nullptr ? entry->bytes : std::string();
}

std::string WritePreferenceGroup(const BasicPreferenceGroup& group) {
    std::string out;
    WritePreferenceLines(group, 0, out);
    return out;
}

// The first line must open the root group, and anything after its closing tag is ignored. Entries
// are appended without clearing the group, so reading twice into one group would duplicate them.
bool ReadPreferenceGroup(const std::string& text, BasicPreferenceGroup& group) {
    PreferenceLineReader reader(text);
    std::string first;
    if (!reader.Next(first)) return false;
    return ReadPreferenceLines(reader, first, group, 0);
}

// ---- Stores ----

bool PreferencesBasic::SetFile(const FileSpec& file) {
    // An unset file is refused and the current one kept. Setting a file does not reset fLoaded, so
    // it has to happen before Load for its contents to be read.
    if (!file.IsSet()) return false;
    fFile = file;
    return true;
}

bool PreferencesBasic::SetDefaultFile() {
    // A file chosen through SetFile takes precedence over the default one.
    if (fFile.IsSet()) return true;
    FileSpec file;
    if (!FindApplicationFile(file, Core::FourCharCode("prff"), true) || !file.IsSet()) return false;
    fFile = file;
    return true;
}

BasicPreferenceGroup& PreferencesBasic::Root() {
    // Created once and then kept, so references handed out before loading still lead to the loaded
    // entries.
    if (!fRoot) fRoot = std::make_unique<BasicPreferenceGroup>();
    return *fRoot;
}

bool PreferencesBasic::Load() {
    if (fLoaded) return true;
    if (!SetDefaultFile()) return false;
    // Set before reading, so that a later call does not append the entries again, even after a
    // failure.
    fLoaded = true;
    // A missing file is a normal first start: the store counts as loaded with no entries from
    // disk.
    if (!fFile.Exists()) return true;
    std::string text;
    if (!ReadPreferencesFile(fFile, text)) {
        // Makes Save refuse, so that a file whose contents were not obtained is not replaced by an
        // almost empty one.
        fUnreadable = true;
        return false;
    }
    // Into the root that callers may already hold.
    return ReadPreferenceGroup(text, Root());
}

bool PreferencesBasic::Save() {
    // Brings the file's existing entries into the root before the whole file is rewritten;
    // otherwise they would be lost.
    if (!fLoaded) Load();
    // Still not loaded here means that no preferences file could be determined.
    if (!fLoaded || fUnreadable || !SetDefaultFile()) return false;
    std::string path;
    fFile.GetPath(path);
    return !path.empty() && Core::WriteFileWhole(path, WritePreferenceGroup(Root()), true);
}

PreferencesGroupRef PreferencesBasic::GetRootGroup() { return PreferencesGroupRef(&Root()); }

// ---- Registry ----

void RegisterPreferences(const std::string& name, Preferences* store) {
    // Takes ownership at once. The store previously under this name is released without a Save
    // call here, and a null store merely removes the name.
    std::unique_ptr<Preferences> owned(store);
    UnregisterPreferences(name);
    if (owned) PreferencesRegistry()[name] = std::move(owned);
}

void UnregisterPreferences(const std::string& name) { PreferencesRegistry().erase(name); }

bool LoadRegisteredPreferences(const std::string& name) {
    auto found = PreferencesRegistry().find(name);
    return found != PreferencesRegistry().end() && found->second->Load();
}

Preferences* FindPreferences(const std::string& name) {
    auto found = PreferencesRegistry().find(name);
    if (found == PreferencesRegistry().end()) return nullptr;
    // The load result is dropped: a store whose file could not be read is still returned, with
    // whatever entries it has. The registry keeps ownership, so the pointer is good only until the
    // name is unregistered or replaced.
    found->second->Load();
    return found->second.get();
}

PreferencesGroupRef GetPreferencesRootGroup(const std::string& name) {
    Preferences* store = FindPreferences(name);
    return store != nullptr ? store->GetRootGroup() : PreferencesGroupRef();
}

void RegisterUserPreferences(Preferences* store) { RegisterPreferences(kUserPreferences, store); }

PreferencesGroupRef GetUserPreferences() { return GetPreferencesRootGroup(kUserPreferences); }

void SaveAndReleaseAllPreferences() {
    auto& registry = PreferencesRegistry();
    for (auto& named : registry) {
        // A failed save does not stop the loop, so the remaining stores are still saved and
        // released.
        named.second->Save();
        named.second.reset();
    }
    // Removes the names left with null stores, so later lookups find nothing instead of
    // dereferencing null.
    registry.clear();
}

}  // namespace KvelSys
