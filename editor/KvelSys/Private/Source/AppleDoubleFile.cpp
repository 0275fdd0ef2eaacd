/*
 * Loads the companion's entries into a list and writes the list back as a whole: a 26-byte header,
 * a 12-byte descriptor for each entry, then the data in the same order. The constructor names the
 * companion and reads it. SetFinderInfo changes only the list in memory, and nothing reaches the
 * disk until Write is called. Write builds the companion from the list alone, so an entry that
 * Read skipped does not come back.
 */
#include "AppleDoubleFile.h"

#include <algorithm>

#include "FileIO.h"
#include "FileSpecFunctions.h"

namespace KvelSys {

namespace {

constexpr uint32_t kMagic = 0x00051607;
constexpr uint32_t kVersion = 0x00020000;
constexpr uint64_t kHeaderSize = 26;
constexpr uint64_t kDescriptorSize = 12;

}  // namespace

AppleDoubleFile::AppleDoubleFile(const FileSpec& file) : fFile(file), fCompanion(file) {
    uni16string name;
    if (fCompanion.GetName(name)) fCompanion.SetFileName(u"._" + name);
    Read();
    const bool hasFork = std::any_of(fEntries.begin(), fEntries.end(),
                                     [](const Entry& entry) { return entry.id == EntryResourceFork; });
    // The added fork is empty: Write gives it a descriptor of length 0 and no data.
    if (!hasFork) fEntries.push_back({EntryResourceFork, nullptr, 0});
}

// The companion comes from another system: no count, offset or length is
// trusted beyond the companion's own size.
void AppleDoubleFile::Read() {
    fEntries.clear();
    if (!fCompanion.IsSet() || !fCompanion.Exists()) return;
    FileIO input(fCompanion);
    input.SetFileByteOrder(FileIO::BigEndian);
    if (!input.Open(FileIO::ModeRead, FileIO::KindUnbuffered, 0, true)) return;
    const uint64_t size = input.GetSize();
    // The count is the last two bytes of the header, after the magic number, the version and 16
    // filler bytes.
    if (size >= kHeaderSize && input.Seek(24, FileIO::SeekFromStart)) {
        const uint64_t count = static_cast<uint16_t>(input.ReadInt16());
        // Stops at the last descriptor that fits in the file: with 50 bytes, only (50 - 26) / 12 =
        // 2 are read, whatever the count says.
        for (uint64_t i = 0; i < count && kHeaderSize + kDescriptorSize * (i + 1) <= size; ++i) {
            if (!input.Seek(static_cast<int64_t>(kHeaderSize + kDescriptorSize * i), FileIO::SeekFromStart)) break;
            Entry entry;
            entry.id = static_cast<uint32_t>(input.ReadInt32());
            const uint64_t offset = static_cast<uint32_t>(input.ReadInt32());
            entry.length = static_cast<uint32_t>(input.ReadInt32());
            // The subtraction comes after the offset test, so it cannot wrap. In a 100-byte
            // companion, offset 90 with length 20 is skipped, since only 10 bytes remain.
            if (offset > size || entry.length > size - offset) continue;
            if (entry.length != 0) {
                entry.data = std::make_shared<std::vector<uint8_t>>(entry.length);
                if (!input.Seek(static_cast<int64_t>(offset), FileIO::SeekFromStart) ||
                    input.Read(entry.data->data(), entry.length) != entry.length)
                    continue;
            }
            fEntries.push_back(entry);
        }
    }
    input.Close();
}

void AppleDoubleFile::SetFinderInfo(uint32_t type, uint32_t creator) {
    // The type fills bytes 0 to 3 and the creator bytes 4 to 7, highest byte first; the rest is
    // zero.
    auto info = std::make_shared<std::vector<uint8_t>>(32, 0);
    for (int k = 0; k < 4; ++k) {
        (*info)[k] = static_cast<uint8_t>(type >> (24 - 8 * k));
        (*info)[4 + k] = static_cast<uint8_t>(creator >> (24 - 8 * k));
    }
    for (Entry& entry : fEntries) {
        if (entry.id == EntryFinderInfo) {
            entry.data = info;
            entry.length = 32;
            return;
        }
    }
    fEntries.push_back({EntryFinderInfo, info, 32});
}

void AppleDoubleFile::Write() {
    if (!fCompanion.IsSet()) return;
    FileSpecFunctions files;
    if (fCompanion.Exists()) files.Delete(fCompanion, false);
    files.CreateEmptyFile(fCompanion);
    FileIO output(fCompanion);
    output.SetFileByteOrder(FileIO::BigEndian);
    if (!output.Open(FileIO::ModeWrite, FileIO::KindSequential, 0, true)) return;
    output.WriteInt32(static_cast<int32_t>(kMagic));
    output.WriteInt32(static_cast<int32_t>(kVersion));
    for (int k = 0; k < 4; ++k) output.WriteInt32(0);
    output.WriteInt16(static_cast<int16_t>(fEntries.size()));
    // Data starts behind the last descriptor: two entries give 26 + 24 = 50, and if the first is
    // 32 long, the second starts at 82.
    uint64_t offset = kHeaderSize + kDescriptorSize * fEntries.size();
    for (const Entry& entry : fEntries) {
        output.WriteInt32(static_cast<int32_t>(entry.id));
        output.WriteInt32(static_cast<int32_t>(offset));
        output.WriteInt32(static_cast<int32_t>(entry.length));
        offset += entry.length;
    }
    // Must follow the order of the descriptors, because their offsets were added up in that order.
    for (const Entry& entry : fEntries)
        if (entry.length != 0 && entry.data) output.Write(entry.data->data(), entry.length);
    output.Close();
}

}  // namespace KvelSys
