#include "GOVDeclaredColorSet.h"

#include <cstdio>

#include "GString.h"

std::string GOVDeclaredColorSet::DescribeArguments() const {
    return GOVDeclaredVisitor::DescribeArguments() + DescribeSet(fBlackAndGray, fTarget, fEntries.data(), fEntries.size());
}

std::string GOVDeclaredColorSet::DescribeSet(bool blackAndGray, int32_t target, const GOColorSetEntry* entries,
                                             size_t count) {
    std::string out = std::string(" blackAndGray=") + (blackAndGray ? "1" : "0") + " target=" + std::to_string(target) +
                      " entries=[";
    for (size_t i = 0; i < count; ++i) {
        const GOColorSetEntry& entry = entries[i];
        char text[160];
        std::snprintf(text, sizeof(text), "(%g %g %g %g", entry.cyan, entry.magenta, entry.yellow, entry.black);
        out += (i ? " " : "") + std::string(text);
        if (entry.IsSpot()) out += " \"" + GBufferToStdString(entry.GetSpotName()) + "\"";
        out += ")";
    }
    return out + "]";
}
