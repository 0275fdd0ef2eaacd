/*
 * Turns text, file lists and object pointers into byte arrays and back, and keeps such items in a
 * map by type. The pointer part rests on one process-wide table behind a mutex: Issue enters an
 * object and writes a ticket, Redeem looks the ticket up, and Withdraw removes the object. Redeem
 * returns the stored address without knowing whether the object still lives, so an entered object
 * has to be withdrawn before it is destroyed.
 */
#include "KvelUIMimeData.h"

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/PlatformRandom.h"

namespace KvelUI {

const char kMimeTypeUnicodeText[] = "text/plain;charset=ISO-10646-UCS-2";
const char kMimeTypeURIList[] = "text/uri-list";
const char kMimeTypePointer[] = "application/vnd.zrn.pointer";

// ---- Text ----

KvelUIStringMimeData::KvelUIStringMimeData() : KvelUIMimeData(kMimeTypeUnicodeText) {}

KvelUIStringMimeData::KvelUIStringMimeData(const KvelSys::Core::uni16string& text)
    : KvelUIMimeData(kMimeTypeUnicodeText), fText(text) {}

std::vector<uint8_t> KvelUIStringMimeData::GetBytes() {
    std::vector<uint8_t> bytes(fText.size() * 2);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!fText.empty()) std::memcpy(bytes.data(), fText.data(), bytes.size());
    return bytes;
}

void KvelUIStringMimeData::SetBytes(const std::vector<uint8_t>& bytes) {
    // Halving rounds down: 5 bytes make 2 units, and the copy below takes 4 bytes.
    fText.assign(bytes.size() / 2, u'\0');
    if (!fText.empty()) std::memcpy(&fText[0], bytes.data(), fText.size() * 2);
}

// ---- File lists ----

namespace {

// A name that an escape turns into a zero or a path separator would lead
// somewhere else than the list says (a zero cuts the name short).
bool HasEscapedZeroOrSlash(const std::string& line) {
    // Looks at the raw line, before the URL is parsed. An escape cut off by the end of the line is
    // not examined. The search resumes one character on, so "%%2F" is still caught at its second
    // percent sign.
    for (size_t at = line.find('%'); at != std::string::npos && at + 2 < line.size(); at = line.find('%', at + 1)) {
        const char high = line[at + 1];
        const char low = static_cast<char>(std::tolower(static_cast<unsigned char>(line[at + 2])));
        if (high == '0' && low == '0') return true;
        if (high == '2' && low == 'f') return true;
    }
    return false;
}

// Checks the names again as the parsed URL reports them, next to the check of the raw text in
// HasEscapedZeroOrSlash.
bool HasSafeNames(const KvelSys::FileSpecURL& url) {
    for (int32_t i = 0; i < url.GetSegmentCount(); ++i) {
        const KvelSys::Core::uni16string segment = url.GetSegment(i);
        if (segment.find(u'/') != segment.npos || segment.find(u'\0') != segment.npos) return false;
    }
    return true;
}

}  // namespace

KvelUIFileSpecMimeData::KvelUIFileSpecMimeData() : KvelUIMimeData(kMimeTypeURIList) {}

std::vector<uint8_t> KvelUIFileSpecMimeData::GetBytes() {
    std::vector<uint8_t> bytes;
    for (const KvelSys::FileSpecURL& url : fFiles) {
        std::string text;
        url.GetPath(text);
        // The same length limit as in SetBytes, so a line that the reader would skip for its
        // length is not written.
        if (text.empty() || text.size() >= kMaxURLLength) continue;
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\n');
    }
    return bytes;
}

// Replaces the list. The last line counts even without a line feed, and a line that fails a check
// is dropped without affecting the others.
void KvelUIFileSpecMimeData::SetBytes(const std::vector<uint8_t>& bytes) {
    fFiles.clear();
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        size_t length = end - start;
        if (length > 0 && bytes[start + length - 1] == '\r') --length;
        if (length > 0 && length < kMaxURLLength && bytes[start] != '#') {
            const std::string line(reinterpret_cast<const char*>(bytes.data()) + start, length);
            if (line.find('\0') == std::string::npos && !HasEscapedZeroOrSlash(line)) {
                KvelSys::FileSpecURL url(line);
                if (url.IsSet() && !url.IsRelative() && HasSafeNames(url)) fFiles.push_back(url);
            }
        }
        start = end + 1;
    }
}

// A file that cannot be expressed as a URL is left out, and the caller is not told.
void KvelUIFileSpecMimeData::AddFile(const KvelSys::FileSpec& file) {
    KvelSys::FileSpecURL url;
    if (url.FromFileSpec(file)) fFiles.push_back(url);
}

// ---- Maps ----

KvelUIMimeDataMap::~KvelUIMimeDataMap() = default;

void KvelUIMimeDataMap::Add(KvelUIMimeData* data) {
    if (!data) return;
    // Ownership is taken before the map is touched, so the item is freed if the insertion throws.
    std::unique_ptr<KvelUIMimeData> owned(data);
    fItems[data->GetType()] = std::move(owned);
}

KvelUIMimeData* KvelUIMimeDataMap::Get(const std::string& type) const {
    const auto it = fItems.find(type);
    return it == fItems.end() ? nullptr : it->second.get();
}

// Walks the map from its start, so the cost grows with the index, and an index stays valid only
// until an item of a new type is added.
std::string KvelUIMimeDataMap::TypeAt(size_t index) const {
    if (index >= fItems.size()) return std::string();
    auto it = fItems.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return it->first;
}

// ---- Pointer tickets ----

namespace pointer_tickets {

namespace {

// The kind is part of the identity: the same address entered under two classes has two entries.
struct Entry {
    const void* object;
    std::type_index kind;
};

struct Table {
    std::mutex lock;
    uint8_t token[16];
    // Numbers start at 1 because Issue uses 0 for "not found yet". They are not reused, so a
    // ticket of a withdrawn object stays void even if the object is entered again.
    uint64_t next = 1;
    std::unordered_map<uint64_t, Entry> entries;
};

Table& TheTable() {
    // Made on first use, with the language guarding against two threads doing so at once. It is
    // never deleted, so objects destroyed late at exit can still call Withdraw.
    static Table* table = [] {
        auto* made = new Table;
        // Without a secret token a ticket could be forged from its id alone.
        if (ovplatform::RandomBytes(made->token, sizeof made->token) != 0)
            throw std::runtime_error("no random token for pointer data");
        return made;
    }();
    return *table;
}

// Lowest byte first, whatever the machine's order: 0x0102 in two bytes becomes 02 01.
void PutLE(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t GetLE(const uint8_t* in, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

}  // namespace

std::vector<uint8_t> Issue(const void* object, std::type_index kind) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    uint64_t id = 0;
    for (const auto& [number, entry] : table.entries)
        if (entry.object == object && entry.kind == kind) id = number;
    if (id == 0) {
        id = table.next++;
        table.entries.emplace(id, Entry{object, kind});
    }
    std::vector<uint8_t> ticket;
    ticket.reserve(kTicketSize);
    // Layout: process id in bytes 0 to 3, token in 4 to 19, number in 20 to 27. Redeem reads the
    // same offsets.
    PutLE(ticket, static_cast<uint32_t>(::getpid()), 4);
    ticket.insert(ticket.end(), table.token, table.token + sizeof table.token);
    PutLE(ticket, id, 8);
    return ticket;
}

const void* Redeem(const std::vector<uint8_t>& ticket, std::type_index kind) {
    // The size check must come first, since the reads below use fixed offsets.
    if (ticket.size() != kTicketSize) return nullptr;
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // A forked child inherits the table and the token but has another process id, so it refuses
    // its parent's tickets.
    if (GetLE(ticket.data(), 4) != static_cast<uint32_t>(::getpid())) return nullptr;
    uint8_t differs = 0;
    // Gathers the differences of all 16 bytes instead of stopping at the first, so the time taken
    // does not tell how many bytes matched.
    for (size_t i = 0; i < sizeof table.token; ++i) differs |= ticket[4 + i] ^ table.token[i];
    if (differs) return nullptr;
    const auto it = table.entries.find(GetLE(ticket.data() + 20, 8));
    if (it == table.entries.end() || it->second.kind != kind) return nullptr;
    return it->second.object;
}

void Withdraw(const void* object) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // Goes on after a hit, because the object may be entered under several classes.
    for (auto it = table.entries.begin(); it != table.entries.end();) {
        if (it->second.object == object)
            it = table.entries.erase(it);
        else
            ++it;
    }
}

}  // namespace pointer_tickets

}  // namespace KvelUI
