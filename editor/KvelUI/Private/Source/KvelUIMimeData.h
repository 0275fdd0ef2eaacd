#pragma once
// Data that travels through the clipboard and drag and drop: items typed by
// MIME type (Unicode text, file lists, pointers to objects of this process),
// gathered in a map keyed by type.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "FileSpecURL.h"
#include "Uni16String.h"

namespace KvelUI {

extern const char kMimeTypeUnicodeText[];  // "text/plain;charset=ISO-10646-UCS-2"
extern const char kMimeTypeURIList[];      // "text/uri-list"
extern const char kMimeTypePointer[];      // "application/vnd.zrn.pointer"

// Drag operations.
constexpr uint32_t kDragOperationNone = 0;
constexpr uint32_t kDragOperationMove = 1;
constexpr uint32_t kDragOperationCopy = 2;
constexpr uint32_t kDragOperationLink = 4;

class KvelUIMimeData {
public:
    explicit KvelUIMimeData(std::string type) : fType(std::move(type)) {}
    virtual ~KvelUIMimeData() = default;
    KvelUIMimeData(const KvelUIMimeData&) = delete;
    KvelUIMimeData& operator=(const KvelUIMimeData&) = delete;

    virtual std::vector<uint8_t> GetBytes() = 0;
    virtual void SetBytes(const std::vector<uint8_t>& bytes) = 0;
    const std::string& GetType() const { return fType; }

private:
    std::string fType;
};

// The text's 16-bit units in memory order, without a terminator.
class KvelUIStringMimeData : public KvelUIMimeData {
public:
    KvelUIStringMimeData();
    explicit KvelUIStringMimeData(const KvelSys::Core::uni16string& text);

    std::vector<uint8_t> GetBytes() override;
    // Every pair of bytes is one unit; an odd last byte is dropped.
    void SetBytes(const std::vector<uint8_t>& bytes) override;
    const KvelSys::Core::uni16string& GetText() const { return fText; }
    void SetText(const KvelSys::Core::uni16string& text) { fText = text; }

private:
    KvelSys::Core::uni16string fText;
};

// Each file's URL text and a line feed.
class KvelUIFileSpecMimeData : public KvelUIMimeData {
public:
    // Longest URL line: room for any local path with every byte escaped;
    // longer lines of outside lists are skipped, not cut.
    static constexpr size_t kMaxURLLength = 16384;

    KvelUIFileSpecMimeData();

    std::vector<uint8_t> GetBytes() override;
    // Keeps the lines that make a URL of a file or folder (a carriage
    // return before the line feed and comment lines "#..." aside); a line
    // whose names hold an escaped "/" or zero is refused.
    void SetBytes(const std::vector<uint8_t>& bytes) override;
    void AddFile(const KvelSys::FileSpec& file);
    void AddFile(const KvelSys::FileSpecURL& url) { fFiles.push_back(url); }
    const std::vector<KvelSys::FileSpecURL>& GetFiles() const { return fFiles; }

private:
    std::vector<KvelSys::FileSpecURL> fFiles;
};

// Owns its items, one per type, in the order of the types.
class KvelUIMimeDataMap {
public:
    KvelUIMimeDataMap() = default;
    virtual ~KvelUIMimeDataMap();
    KvelUIMimeDataMap(const KvelUIMimeDataMap&) = delete;
    KvelUIMimeDataMap& operator=(const KvelUIMimeDataMap&) = delete;

    // Takes the item over; one of the same type is deleted. Null: nothing.
    void Add(KvelUIMimeData* data);
    bool Has(const std::string& type) const { return fItems.count(type) != 0; }
    // Null when absent.
    KvelUIMimeData* Get(const std::string& type) const;
    // Empty past the end.
    std::string TypeAt(size_t index) const;
    size_t Count() const { return fItems.size(); }

private:
    std::map<std::string, std::unique_ptr<KvelUIMimeData>> fItems;
};

// Pointers to objects of this process travel as a ticket, not as an
// address: the process id, a token drawn at random once per run and the
// number under which the object was entered in the process's table. Only
// a ticket of this very run that names an entered object of the same class
// gives an object back; what another program or another run hands us is
// refused.
namespace pointer_tickets {
constexpr size_t kTicketSize = 4 + 16 + 8;
// Enters the object (once per object and class) and writes its ticket.
std::vector<uint8_t> Issue(const void* object, std::type_index kind);
// The entered object of that class that the ticket names, else null.
const void* Redeem(const std::vector<uint8_t>& ticket, std::type_index kind);
// Forgets the object (its tickets redeem to null from now on).
void Withdraw(const void* object);
}  // namespace pointer_tickets

template <class T>
class KvelUIPointerMimeData : public KvelUIMimeData {
public:
    explicit KvelUIPointerMimeData(T* pointer = nullptr) : KvelUIMimeData(kMimeTypePointer), fPointer(pointer) {}

    std::vector<uint8_t> GetBytes() override {
        return fPointer ? pointer_tickets::Issue(fPointer, typeid(T)) : std::vector<uint8_t>();
    }
    // A ticket that is not ours leaves the pointer as it was.
    void SetBytes(const std::vector<uint8_t>& bytes) override {
        if (const void* object = pointer_tickets::Redeem(bytes, typeid(T)))
            fPointer = static_cast<T*>(const_cast<void*>(object));
    }
    T* GetPointer() const { return fPointer; }
    void SetPointer(T* pointer) { fPointer = pointer; }

private:
    T* fPointer;
};

// Whether the set's pointer item names the object: only a ticket of this
// run for an entered object of that class does.
template <class T>
bool MimeDataPointsTo(const KvelUIMimeDataMap* data, const T* object) {
    KvelUIMimeData* item = data && object ? data->Get(kMimeTypePointer) : nullptr;
    if (!item) return false;
    KvelUIPointerMimeData<T> probe;
    probe.SetBytes(item->GetBytes());
    return probe.GetPointer() == object;
}

}  // namespace KvelUI
