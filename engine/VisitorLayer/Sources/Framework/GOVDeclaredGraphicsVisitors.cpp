#include "GOVDeclaredVisitors.h"

#include <cstdio>


std::string GOVDeclaredVisitors::DescribeFilterMask(int32_t mask) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(mask));
    return text;
}

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeGraphicsPrototypes() {
    return {};
}
