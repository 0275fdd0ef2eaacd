// FTP listings as a server sends them: each input line is one listing
// entry as the kit hands it over, "entry text<TAB>file name<TAB>time text",
// or with "N:" in front a name of the names listing. The entries go through
// the long-entry parser and the name-column repair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "GNIPWorksMyFTP.h"

namespace {

constexpr size_t kFtpListingFuzzMaxBytes = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFtpListingFuzzMaxBytes) return 0;
    GNIPWorksMyFTP ftp;
    int64_t size64 = 0;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 2, "N:") == 0) {
            ftp.CollectName(line.substr(2));
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        if (fields.empty()) fields.emplace_back();
        size64 = static_cast<int64_t>(line.size());
        ftp.ParseLongEntry(fields[0], fields.size() > 1 ? fields[1] : std::string(), !line.empty() && line[0] == 'd',
                           &size64, fields.size() > 2 ? fields[2] : std::string());
    }
    ftp.RepairNameColumn();
    return 0;
}
