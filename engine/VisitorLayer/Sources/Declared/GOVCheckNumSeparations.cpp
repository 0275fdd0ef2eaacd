#include "GOVCheckNumSeparations.h"

#include "GOValueDict.h"
#include "GUTF8Encoding.h"

namespace {

constexpr int32_t kGOVNumSepsNameCountKey = 6;

}  // namespace

void GOVCheckNumSeparations::SaveParameters(GOValueDict& stored) {
    GOVDeclaredVisitor::SaveParameters(stored);
    stored.PutLong(kGOVNumSepsNameCountKey, static_cast<int32_t>(fNames.size()));
    for (size_t i = 0; i < fNames.size(); ++i)
        stored.PutString(kGOVNumSepsNameCountKey + 1 + static_cast<int32_t>(i), fNames[i]);
}

void GOVCheckNumSeparations::LoadParameters(const GOValueDict& stored) {
    GOVDeclaredVisitor::LoadParameters(stored);
    int32_t count = 0;
    if (!stored.GetLong(kGOVNumSepsNameCountKey, count) || count < 0) return;
    std::vector<GString> loaded;
    for (int32_t i = 0; i < count; ++i) {
        GString name;
        // A list that is not all there ends where it stops.
        if (!stored.GetString(kGOVNumSepsNameCountKey + 1 + i, name)) break;
        loaded.push_back(name);
    }
    fNames.swap(loaded);
}

std::string GOVCheckNumSeparations::DescribeArguments() const {
    std::string out = GOVDeclaredVisitor::DescribeArguments() + " names=[";
    for (size_t i = 0; i < fNames.size(); ++i)
        out += (i ? ", " : "") + std::string("\"") + fNames[i].ToStdString(GUTF8Encoding::Instance()) + "\"";
    return out + "]";
}
