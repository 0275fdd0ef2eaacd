#include "GmtBoxAndAnchorNames.h"

#include "GBuffer.h"
#include "GDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GmProfile.h"

namespace {

constexpr int32_t kFirstAnchorString = 4309534;

// Box code 3 is the art box and 4 the trim box, while the strings run trim,
// bleed, art.
const int32_t kBoxStrings[][2] = {{1, 200513}, {2, 200514}, {3, 200517}, {4, 200515}, {5, 200516}};

const GStringTableItem kBoxAndAnchorTexts[] = {
    {200513, "media box"},        {200514, "crop box"},          {200515, "trim box"},
    {200516, "bleed box"},        {200517, "art box"},           {4309534, "center"},
    {4309535, "lower left"},      {4309536, "upper left"},       {4309537, "lower right"},
    {4309538, "upper right"},     {4309539, "center left"},      {4309540, "center top"},
    {4309541, "center right"},    {4309542, "center bottom"},
};

GDict<int32_t, int32_t>& BoxNameStrings() {
    static GDict<int32_t, int32_t> strings;
    return strings;
}

GDict<int32_t, int32_t>& AnchorNameStrings() {
    static GDict<int32_t, int32_t> strings;
    return strings;
}

const GString& NameOf(const GDict<int32_t, int32_t>& strings, int32_t code) {
    static const GString none;
    const int32_t* id = strings.Lookup(code);
    return id ? GStringTable::GetString(*id) : none;
}

}  // namespace

const GString& GetPageBoxName(int32_t box) { return NameOf(BoxNameStrings(), box); }

const GString& GetAnchorName(int32_t position) { return NameOf(AnchorNameStrings(), position); }

void FillBoxAndAnchorNames() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kBoxAndAnchorTexts,
                             static_cast<int32_t>(sizeof(kBoxAndAnchorTexts) / sizeof(kBoxAndAnchorTexts[0])));
    for (const auto& box : kBoxStrings) BoxNameStrings().Set(box[0], box[1]);
    for (int32_t position = 0; position <= 8; ++position)
        AnchorNameStrings().Set(position, kFirstAnchorString + position);
}

void ClearBoxAndAnchorNames() {
    BoxNameStrings().RemoveAll();
    AnchorNameStrings().RemoveAll();
}

double GetProfileReal(const GmProfile& profile, int32_t key) { return profile.GetSetting(key).ToDouble(); }
