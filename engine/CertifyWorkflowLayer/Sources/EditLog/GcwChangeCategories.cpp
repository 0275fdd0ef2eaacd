#include "GcwChangeCategories.h"

#include <cstring>

namespace {

struct GcwCategory {
    const char* path;
    uint32_t mask;
};

// Every category path with its bits.
constexpr GcwCategory kGcwCategories[] = {
    {"/All", 0xFFFFFFFFu},
    {"/All/PDF/DigitalSignatures", 0x00000001u},
    {"/All/PDF/DocumentEncoding", 0x00000002u},
    {"/All/PDF/DocumentComposition", 0x00000004u},
    {"/All/PDF/PageProperties", 0x0C01FFE0u},
    {"/All/PDF/PageProperties/PageBoxes", 0x00000020u},
    {"/All/PDF/PageProperties/ScalingFactor", 0x00000040u},
    {"/All/PDF/PageProperties/Annotations", 0x00000C00u},
    {"/All/PDF/PageProperties/Annotations/AnnotationBoundingBoxes", 0x00000400u},
    {"/All/PDF/PageProperties/PageContent", 0x0C01F080u},
    {"/All/PDF/PageProperties/PageContent/NonRenderingContent", 0x00000080u},
    {"/All/PDF/PageProperties/PageContent/RenderingContent", 0x0001F000u},
    {"/All/PDF/PageProperties/PageContent/RenderingContent/Color", 0x00001000u},
    {"/All/PDF/PageProperties/PageContent/RenderingContent/Font", 0x00002000u},
    {"/All/PDF/PageProperties/PageContent/RenderingContent/Geometry", 0x00004000u},
    {"/All/PDF/Metadata", 0xE3FE0000u},
    {"/All/PDF/Metadata/XMP", 0x00020000u},
    {"/All/PDF/Metadata/VarnetPDF", 0x00040000u},
    {"/All/PDF/Metadata/Security", 0x00080000u},
    {"/All/PDF/Metadata/DocumentInfo", 0x00100000u},
    {"/All/PDF/Metadata/PieceInfo", 0x00200000u},
    {"/All/PDF/Metadata/Thumbnails", 0x00400000u},
    {"/All/PDF/Metadata/Bookmarks", 0x00800000u},
    {"/All/PDF/Metadata/Threads", 0x01000000u},
    {"/All/PDF/Metadata/LabelsAndTrees", 0x02000000u},
    {"/All/PDF/OptionalContentConfiguration", 0x10000000u},
};

// The keys a mask is named by, most bits first: the groups, then the single
// bits, each with the path that names it. Bits without a path of their own
// take the path of the group around them.
constexpr GcwCategory kGcwKeys[] = {
    {"/All", 0xFFFFFFFFu},
    {"/All/PDF/PageProperties", 0x0C01FFE0u},
    {"/All/PDF/Metadata", 0xE3FE0000u},
    {"/All/PDF/PageProperties/PageContent", 0x0C01F080u},
    {"/All/PDF/PageProperties/PageContent/RenderingContent", 0x0001F000u},
    {"/All/PDF/PageProperties/Annotations", 0x00000C00u},
    {"/All/PDF/DigitalSignatures", 1u << 0},
    {"/All/PDF/DocumentEncoding", 1u << 1},
    {"/All/PDF/DocumentComposition", 1u << 2},
    {"/All", 1u << 3},
    {"/All", 1u << 4},
    {"/All/PDF/PageProperties/PageBoxes", 1u << 5},
    {"/All/PDF/PageProperties/ScalingFactor", 1u << 6},
    {"/All/PDF/PageProperties/PageContent/NonRenderingContent", 1u << 7},
    {"/All/PDF/PageProperties", 1u << 8},
    {"/All/PDF/PageProperties", 1u << 9},
    {"/All/PDF/PageProperties/Annotations/AnnotationBoundingBoxes", 1u << 10},
    {"/All/PDF/PageProperties/Annotations", 1u << 11},
    {"/All/PDF/PageProperties/PageContent/RenderingContent/Color", 1u << 12},
    {"/All/PDF/PageProperties/PageContent/RenderingContent/Font", 1u << 13},
    {"/All/PDF/PageProperties/PageContent/RenderingContent/Geometry", 1u << 14},
    {"/All/PDF/PageProperties/PageContent/RenderingContent", 1u << 15},
    {"/All/PDF/PageProperties/PageContent/RenderingContent", 1u << 16},
    {"/All/PDF/Metadata/XMP", 1u << 17},
    {"/All/PDF/Metadata/VarnetPDF", 1u << 18},
    {"/All/PDF/Metadata/Security", 1u << 19},
    {"/All/PDF/Metadata/DocumentInfo", 1u << 20},
    {"/All/PDF/Metadata/PieceInfo", 1u << 21},
    {"/All/PDF/Metadata/Thumbnails", 1u << 22},
    {"/All/PDF/Metadata/Bookmarks", 1u << 23},
    {"/All/PDF/Metadata/Threads", 1u << 24},
    {"/All/PDF/Metadata/LabelsAndTrees", 1u << 25},
    {"/All/PDF/PageProperties/PageContent", 1u << 26},
    {"/All/PDF/PageProperties/PageContent", 1u << 27},
    {"/All/PDF/OptionalContentConfiguration", 1u << 28},
    {"/All/PDF/Metadata", 1u << 29},
    {"/All/PDF/Metadata", 1u << 30},
    {"/All/PDF/Metadata", 1u << 31},
};

// The mask of a category path; false for any other text.
bool GcwPathMask(const GString& path, uint32_t& mask) {
    for (const GcwCategory& category : kGcwCategories) {
        if (path == GString(category.path)) {
            mask = category.mask;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace GcwChangeCategories {

void MaskToPaths(uint32_t mask, GcwCategoryPaths& paths) {
    uint32_t rest = mask;
    for (const GcwCategory& key : kGcwKeys) {
        if (rest == 0) break;
        if ((rest & key.mask) != key.mask) continue;
        paths.insert(GString(key.path));
        rest &= ~key.mask;
    }
}

uint32_t PathsToMask(const GcwCategoryPaths& paths) {
    uint32_t mask = 0;
    for (const GString& path : paths) {
        uint32_t bits = 0;
        if (!GcwPathMask(path, bits)) return kAll;
        mask |= bits;
    }
    return mask;
}

}  // namespace GcwChangeCategories
