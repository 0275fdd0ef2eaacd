#include "GOVDeclaredColorSet.h"

#include <cstdio>

#include "GString.h"

std::string GOVDeclaredColorSet::DescribeArguments() const {
    std::string out = GOVDeclaredVisitor::DescribeArguments() + " blackAndGray=" + (fBlackAndGray ? "1" : "0") +
                      " target=" + std::to_string(fTarget) + " entries=[";
    for (size_t i = 0; i < fEntries.size(); ++i) {
        const GOColorSetEntry& entry = fEntries[i];
        char text[160];
        std::snprintf(text, sizeof(text), "(%g %g %g %g", entry.cyan, entry.magenta, entry.yellow, entry.black);
        out += (i ? " " : "") + std::string(text);
        if (entry.IsSpot()) out += " \"" + GBufferToStdString(entry.GetSpotName()) + "\"";
        out += ")";
    }
    return out + "]";
}
