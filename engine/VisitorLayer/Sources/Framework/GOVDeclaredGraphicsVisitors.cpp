#include "GOVDeclaredVisitors.h"

#include <cstdio>

#include "GOVUnEmbedFont.h"

std::string GOVDeclaredVisitors::DescribeFilterMask(int32_t mask) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(mask));
    return text;
}

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeGraphicsPrototypes() {
    return {
        new GOVUnEmbedFont(0),
        new GOVUnEmbedFont(1),
    };
}
