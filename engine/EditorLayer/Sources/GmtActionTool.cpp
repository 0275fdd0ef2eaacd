#include "GmtActionTool.h"

#include <memory>

#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GTableText.h"
#include "GUTF8Encoding.h"
#include "platform/PlatformFiles.h"

namespace {

// Page
const int32_t kActionToolPage[] = {
    3309, 1049, 1046, 1048, 1045, 1044, 3114, 3145, 3178, 3169, 3165, 1047, 2067, 2056, 3176, 3177, 1056,
    1053, 3130, 3132, 3129, 1043, 3307, 3131, 2068, 2018, 2017, 3115, 3116, 1054, 1054, 1204, 1191, 3205,
    3306, 1163, 3108, 3122, 3144, 4213, 1201, 3119, 3172, 3121, 3120, 3123, 3164, 3117, 1164, 1213, 1231,
    2083, 3148, 3118, 4331, 4322, 4220, 4340, 4341, 4393, 4500, 4501, 4502, 4503, 4504, 4505, 4509, 4510,
    4511, 4512, 2071, 4518, 4701, 4211, 4702, 4704, 4705, 4201, 4729, 2070, 4303,
};
// Text
const int32_t kActionToolText[] = {
    3185, 1014, 1007, 2001, 1057, 1019, 1008, 1009, 1010, 1011, 1013, 1058, 1015, 1034, 1036, 1038, 1039,
    3196, 1035, 3301, 3126, 1181, 1185, 4523, 3305, 3188, 1186, 1187, 1188, 3128, 1121, 1209, 1234, 1230,
    4522, 1238, 1237, 2025, 3302, 1236, 1235, 1233, 1220, 4234, 4302, 4324, 4233, 4378, 4379, 4506, 4508,
    4507, 4407, 4766, 1100, 1101, 4700, 4748, 4726, 4603, 4601, 4602, 4751, 4752,
};
// Line Art
const int32_t kActionToolLineArt[] = {
    1082, 3185, 1012, 1007, 2001, 1057, 1008, 1009, 1010, 1011, 1058, 1083, 1085, 1086, 3140, 1123, 1232,
    4760, 1221, 2025, 4310, 4233, 4612, 4742, 4743,
};
// Color
const int32_t kActionToolColor[] = {
    3185, 2009, 3200, 3145, 3173, 1018, 3184, 3186, 2007, 2099, 3303, 1042, 2060, 2069, 3191, 2074, 3190,
    3161, 3192, 2066, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1240, 2078, 3202, 3205,
    1146, 3171, 1153, 4334, 4731, 3159, 1145, 3144, 4213, 3174, 1154, 3193, 3157, 3156, 3158, 4328, 1207,
    2104, 4335, 4521, 1226, 2011, 1229, 3201, 3149, 3175, 2006, 4221, 4325, 4337, 4733, 4311, 4338, 4339,
    4370, 4371, 4372, 4373, 4375, 4376, 4377, 4383, 4400, 4404, 4405, 4408, 4519, 4520, 4722, 4723, 4765,
};
// Image
const int32_t kActionToolImage[] = {
    3231, 3185, 2092, 2061, 2099, 3134, 2075, 2052, 3127, 3240, 3147, 2088, 1151, 1150, 1205, 1190, 1210,
    1212, 3209, 3146, 1227, 1222, 2087, 4332, 4233, 4396, 4725, 4732,
};
// Remove
const int32_t kActionToolRemove[] = {
    2101, 3243, 3139, 1021, 3133,
};
// Prepress
const int32_t kActionToolPrepress[] = {
    3185, 2073, 1003, 3232, 1018, 1059, 3124, 1028, 1025, 3189, 3190, 1022, 3133, 1031, 3141, 1174, 3004,
    3162, 3136, 3140, 1153, 4334, 4731, 3135, 1154, 1171, 1168, 1177, 2103, 3241, 3142, 3149, 4222, 4313,
    4314, 4321, 4336, 4390, 4391, 4401, 4414, 1117, 1118,
};
// Position and Size
const int32_t kActionToolPositionAndSize[] = {
    3309, 1049, 2003, 2067, 3176, 3177, 1056, 1053, 3307, 4340, 4341, 2068, 2057, 4309, 2018, 2017, 1054,
    1054, 1124, 4702, 1125, 1127, 3306, 3108, 1126, 2004, 2063, 2053, 4307, 4308, 4303, 4500, 4501, 4502,
    4511, 4612, 4725,
};
// Operators
const int32_t kActionToolOperators[] = {
    1217, 1218, 1216, 1215, 2082, 4199, 1219, 4724,
};
// Metadata
const int32_t kActionToolMetadata[] = {
    3181, 2086, 3111, 2048, 3207, 3173, 4749, 3168, 2049, 3212, 3163, 3204, 3160, 2050, 3187, 3180, 2022,
    3153, 3113, 3152, 3110, 3105, 2089, 3125, 3182, 3211, 3210, 3203, 3150, 1160, 1159, 3155, 1120, 4750,
    3167, 3151, 3170, 3154, 1213, 4754, 2062, 3179, 3112, 3206, 3109, 2081, 3100, 4362, 4361, 4516, 4360,
    4363, 4366, 4381, 4380, 4382, 4384, 4385, 4387, 4394, 4398, 4399, 4402, 4411, 4412, 4413, 4409, 4410,
    4363, 4364, 4745, 4746, 4741, 4734, 4613, 4608, 4607, 4762,
};
// Document
const int32_t kActionToolDocument[] = {
    3137, 2100, 2105, 2098, 1167, 1162, 1161, 3183, 3242, 1163, 1208, 4316, 4317, 4318, 4330, 4333, 4386,
    4388, 4392, 4397, 4514, 4727, 4728, 4610,
};
// General
const int32_t kActionToolGeneral[] = {
    1113, 2095, 1189, 3244, 3208, 3138, 1166, 2079, 1211, 1225, 1223, 1224, 4710, 4319, 4320, 4516, 1041,
    4362, 4361, 4360, 4363, 4366, 4389, 4395, 4403, 4753, 4202, 4363, 4364, 4612, 4744, 4761, 4747, 4763,
    4764,
};
// Add
const int32_t kActionToolAdd[] = {
    2013, 2015, 2058, 4305, 4306, 4703, 4711, 3114,
};

struct ActionToolCategory {
    uint32_t bit;
    int32_t nameString;
    const int32_t* identities;
    int32_t count;
};

#define ACTION_TOOL_LIST(list) list, static_cast<int32_t>(sizeof(list) / sizeof(list[0]))

// Every category in bit order; the first three have no fixed list.
const ActionToolCategory kActionToolCategories[] = {
    {1, 11020355, nullptr, 0},
    {2, 11020365, nullptr, 0},
    {4, 11020366, nullptr, 0},
    {8, 11020367, ACTION_TOOL_LIST(kActionToolPage)},
    {16, 11020368, ACTION_TOOL_LIST(kActionToolText)},
    {32, 11020369, ACTION_TOOL_LIST(kActionToolLineArt)},
    {64, 11020370, ACTION_TOOL_LIST(kActionToolColor)},
    {128, 11020371, ACTION_TOOL_LIST(kActionToolImage)},
    {256, 11020393, ACTION_TOOL_LIST(kActionToolRemove)},
    {512, 11020373, ACTION_TOOL_LIST(kActionToolPrepress)},
    {1024, 11020397, ACTION_TOOL_LIST(kActionToolPositionAndSize)},
    {2048, 11020396, ACTION_TOOL_LIST(kActionToolOperators)},
    {4096, 11020376, ACTION_TOOL_LIST(kActionToolMetadata)},
    {8192, 11020398, ACTION_TOOL_LIST(kActionToolDocument)},
    {16384, 11020378, ACTION_TOOL_LIST(kActionToolGeneral)},
    {32768, 11020392, ACTION_TOOL_LIST(kActionToolAdd)},
};

#undef ACTION_TOOL_LIST

const ActionToolCategory* ActionToolFindCategory(uint32_t bit) {
    for (const ActionToolCategory& category : kActionToolCategories)
        if (category.bit == bit) return &category;
    return nullptr;
}

// The count is the position of the last bit in the table of powers of two.
int32_t ActionToolCountCategories() {
    uint32_t powers[32];
    for (int32_t i = 0; i < 32; ++i) powers[i] = uint32_t(1) << i;
    for (int32_t i = 0; i < 32; ++i)
        if (powers[i] == GmtActionTool::kLastCategory) return i + 1;
    return 0;
}

GPathName& ActionToolRecentFile() {
    static GPathName path;
    return path;
}

GPathName& ActionToolFavoriteFile() {
    static GPathName path;
    return path;
}

// A list file far larger than any list of identities is not one.
constexpr int32_t kActionToolMaxFileBytes = 1 << 20;

// Replaces the list by the identities of the file when it exists; a file
// that cannot be read leaves the list as it was read so far.
void ActionToolLoadList(const GPathName& path, GTable<int32_t>& list) {
    if (path.GetString().IsEmpty()) return;
    try {
        if (!GFileSystem::FileExistsNoThrow(path)) return;
        GFileInStream in(path);
        GBuffer bytes, piece;
        while (bytes.Length() < kActionToolMaxFileBytes && in.Read(piece, 1024) > 0) bytes.Append(piece);
        GTable<GString> records;
        GTableTextRead(GString(bytes, GASCIIEncoding::Instance()), records);
        list.RemoveAll();
        for (int32_t i = 0; i < records.Count(); ++i) list.Append(records[i].ToInt());
    } catch (const GException&) {
    }
}

// The whole list is written beside the file and renamed over it, so a save
// that fails keeps the list saved before.
void ActionToolSaveList(const GPathName& path, const GTable<int32_t>& list) {
    if (path.GetString().IsEmpty()) return;
    const GPathName part(path.GetParent(), GPathName(GString(".") + path.GetLeafName() + GString(".part")));
    try {
        GTable<GString> records;
        for (int32_t i = 0; i < list.Count(); ++i) records.Append(GString(list[i]));
        GString text;
        GTableTextWrite(records, text);
        GBuffer bytes;
        text.ConvertTo(bytes, GASCIIEncoding::Instance());
        if (!GFileSystem::FolderExistsNoThrow(path.GetParent())) GFileSystem::CreateFolder(path.GetParent());
        {
            GFileOutStream out(part, true);
            out.Write(bytes);
        }
        const std::string from = part.GetPlatformPath().ToStdString(GUTF8Encoding::Instance());
        const std::string to = path.GetPlatformPath().ToStdString(GUTF8Encoding::Instance());
        if (ovplatform::MoveItem(from, to, true) != 0) GFileSystem::DeleteNoThrow(part);
    } catch (const GException&) {
        GFileSystem::DeleteNoThrow(part);
    }
}

int32_t ActionToolFamilyBit(int32_t family) {
    switch (family) {
        case GOVisitorBase::kFamilySelect:
            return GmtActionTool::kFamilyBitSelect;
        case GOVisitorBase::kFamilyChange:
        case GOVisitorBase::kFamilyRemove:
        case GOVisitorBase::kFamilyAdd:
            return GmtActionTool::kFamilyBitChange;
        case GOVisitorBase::kFamilyCheck:
            return GmtActionTool::kFamilyBitCheck;
        case GOVisitorBase::kFamilyInform:
            return GmtActionTool::kFamilyBitInform;
        case GOVisitorBase::kFamilyCosmeticGroup:
            return GmtActionTool::kFamilyBitGroup;
        default:
            return 0;
    }
}

const GString& ActionToolNoName() {
    static const GString none;
    return none;
}

}  // namespace

void GmtActionTool::SetRecentListFile(const GPathName& path) { ActionToolRecentFile() = path; }

void GmtActionTool::SetFavoriteListFile(const GPathName& path) { ActionToolFavoriteFile() = path; }

const GPathName& GmtActionTool::GetRecentListFile() { return ActionToolRecentFile(); }

const GPathName& GmtActionTool::GetFavoriteListFile() { return ActionToolFavoriteFile(); }

int32_t GmtActionTool::GetFamilyFilterBit(int32_t identity) {
    std::unique_ptr<GOVisitorBase> visitor(GOVRegistry::Create(identity));
    if (!visitor) return kFamilyBitSelect;
    return ActionToolFamilyBit(visitor->GetFamily());
}

int32_t GmtActionTool::GetVisitorFamilyFilterBit(const GOVisitorBase* visitor) {
    return visitor ? ActionToolFamilyBit(visitor->GetFamily()) : 0;
}

int32_t GmtActionTool::GetCategoryNameString(uint32_t category) {
    const ActionToolCategory* found = ActionToolFindCategory(category);
    return found ? found->nameString : 0;
}

GmtActionTool::GmtActionTool() : fMasks(GDictNextSize(7)), fNames(GDictNextSize(7)), fRecentLimit(kRecentLimit) {
    ActionToolLoadList(ActionToolFavoriteFile(), fFavorites);
    ActionToolLoadList(ActionToolRecentFile(), fRecent);
    BuildAllActions();
    RebuildCategoryMasks();
}

GmtActionTool::~GmtActionTool() {
    ActionToolSaveList(ActionToolFavoriteFile(), fFavorites);
    ActionToolSaveList(ActionToolRecentFile(), fRecent);
}

void GmtActionTool::GetCategoryActions(uint32_t category, GTable<int32_t>& out) const {
    if (category == kCategoryAll) {
        out = fAll;
    } else if (category == kCategoryRecent) {
        out = fRecent;
    } else if (category == kCategoryFavorites) {
        out = fFavorites;
    } else if (const ActionToolCategory* found = ActionToolFindCategory(category)) {
        out.AppendRange(found->identities, found->count);
    }
}

int32_t GmtActionTool::GetCategoryMask(int32_t identity) const {
    const int32_t* mask = fMasks.Lookup(identity);
    return mask ? *mask : 0;
}

const GString& GmtActionTool::GetActionName(int32_t identity) const {
    const GString* name = fNames.Lookup(identity);
    return name ? *name : ActionToolNoName();
}

int32_t GmtActionTool::FindActionByName(const GString& name) const {
    for (int32_t i = 0; i < fNames.Capacity(); ++i)
        if (fNames.IsOccupied(i) && fNames.ValueAt(i) == name) return fNames.KeyAt(i);
    return 0;
}

int32_t GmtActionTool::GetCategoryCount() const {
    static const int32_t count = ActionToolCountCategories();
    return count;
}

void GmtActionTool::AddFavorite(int32_t identity) {
    if (fFavorites.Find(identity) < 0) fFavorites.Append(identity);
    RebuildCategoryMasks();
}

void GmtActionTool::RemoveFavorite(int32_t identity) {
    const int32_t at = fFavorites.Find(identity);
    if (at >= 0) fFavorites.RemoveAt(at);
    RebuildCategoryMasks();
}

void GmtActionTool::AddRecent(int32_t identity) {
    const int32_t at = fRecent.Find(identity);
    if (at >= 0) {
        fRecent.RemoveAt(at);
    } else {
        while (fRecent.Count() >= fRecentLimit && fRecent.Count() > 0) fRecent.RemoveAt(0);
    }
    fRecent.Append(identity);
    RebuildCategoryMasks();
}

void GmtActionTool::BuildAllActions() {
    fNames.RemoveAll();
    fAll.RemoveAll();
    for (const ActionToolCategory& category : kActionToolCategories) {
        if (category.bit == kCategoryRecent || category.bit == kCategoryFavorites) continue;
        GTable<int32_t> identities;
        GetCategoryActions(category.bit, identities);
        for (int32_t i = 0; i < identities.Count(); ++i) {
            std::unique_ptr<GOVisitorBase> visitor(GOVRegistry::Create(identities[i]));
            if (!visitor) continue;
            GString name;
            visitor->GetName(name);
            fNames.Set(visitor->GetIdentityCode(), name);
            fAll.Append(identities[i]);
        }
    }
}

void GmtActionTool::RebuildCategoryMasks() {
    fMasks.RemoveAll();
    for (const ActionToolCategory& category : kActionToolCategories) {
        GTable<int32_t> identities;
        GetCategoryActions(category.bit, identities);
        for (int32_t i = 0; i < identities.Count(); ++i) {
            int32_t* mask = fMasks.Lookup(identities[i]);
            if (mask)
                *mask |= static_cast<int32_t>(category.bit);
            else
                fMasks.Set(identities[i], static_cast<int32_t>(category.bit));
        }
    }
}
