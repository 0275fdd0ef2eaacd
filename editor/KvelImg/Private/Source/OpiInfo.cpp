/*
 * Converts between a form's OPI dictionary and an OpiInfo object. On the way in, Read resolves the
 * file, checks the number arrays and builds the object; its helpers throw OpiError on unusable
 * data, and ReadOpiDictionary turns any exception into a null pointer, so callers get complete
 * information or none. On the way out, WriteOpiDictionary fills the same entry under the same
 * shared keys. Both directions must keep one corner order in the position array: lower left, upper
 * left, upper right, lower right.
 */
#include "OpiInfo.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "EngineTypes.h"
#include "GAArray.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAString.h"
#include "GName.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "Geometry.h"
#include "Uni16Conversions.h"

namespace KvelImg {

namespace {

// The keys of the dictionary, made once.
struct OpiKeys {
    GName version{"1.3"};
    GName file{"F"};
    GName size{"Size"};
    GName crop{"CropRect"};
    GName position{"Position"};
    GName id{"ID"};
    GName mac{"Mac"};
    GName unix{"Unix"};
    GName dos{"DOS"};
};

const OpiKeys& Keys() {
    static const OpiKeys keys;
    return keys;
}

using PathSetter = void (GPathName::*)(const GString&);

// The setter decides which path syntax the text is parsed with, so one text can give a different
// file for each form.
KvelSys::FileSpec FileFromPath(const std::string& text, PathSetter set) {
    GPathName path;
    (path.*set)(GString(text.c_str(), GUTF8Encoding::Instance()));
    return KvelColor::ToFileSpec(path);
}

bool IsFound(KvelSys::FileSpec& file) { return file.IsSet() && file.Exists(); }

std::string Text(const GAString& string) {
    GString text;
    string.GetText(text);
    return text.ToStdString(GUTF8Encoding::Instance());
}

// Numbers of an array of exactly `count` entries.
std::vector<double> Numbers(const GADict& dict, const GName& key, int32_t count) {
    GAArray array;
    dict.GetArray(array, key);
    // A longer array is refused as well as a shorter one, so callers may index up to count - 1
    // without further checks.
    if (array.GetCount() != count)
        throw OpiError();
    std::vector<double> values;
    for (int32_t i = 0; i < count; ++i) {
        GANumber number;
        array.GetNumber(number, i);
        values.push_back(number.GetValue());
    }
    return values;
}

// Truncated toward zero; numbers that do not fit are no information.
int32_t Whole(double value) {
    // NaN must be caught here: both range comparisons below are false for it, and converting it to
    // an integer is undefined.
    if (!std::isfinite(value))
        throw OpiError();
    const double whole = std::trunc(value);
    // The range is tested after truncation, so 2147483647.9 still passes as 2147483647 while
    // 2147483648.0 is refused.
    if (whole < -2147483648.0 || whole > 2147483647.0)
        throw OpiError();
    return static_cast<int32_t>(whole);
}

KvelObj::Point PdfPointToPoint(double x, double y) {
    return KvelObj::Point(KvelObj::PointsToCoordinate(x), KvelObj::PointsToCoordinate(y));
}

uni16string NameOf(const KvelSys::FileSpec& file, const std::string& text) {
    uni16string name;
    if (!file.GetName(name) || name.empty()) {
        // Without a usable name from the file, the part after the last separator of any of the
        // three path styles is taken: "C:\art\photo.tif" gives "photo.tif", and text without a
        // separator is used whole.
        const size_t cut = text.find_last_of("\\:/");
        KvelSys::Core::Utf8ToUni16String(cut == std::string::npos ? text : text.substr(cut + 1), name);
    }
    // Only the last extension goes: "a.b.tif" becomes "a.b".
    const size_t dot = name.rfind(u'.');
    if (dot != uni16string::npos)
        name.erase(dot);
    return name;
}

std::shared_ptr<OpiInfo> Read(const GADict& opi) {
    const OpiKeys& keys = Keys();
    GADict dict;
    opi.GetDict(dict, keys.version);
    GAObject entry;
    dict.Get(entry, keys.file);
    KvelSys::FileSpec file;
    std::string text;
    // The file entry is either a plain path string or a dictionary that holds paths. Any other
    // type is no error here: the file stays unset and the text empty.
    if (entry.GetType() == kGAString) {
        text = Text(GAString(entry));
        file = FindOpiFile(text);
    } else if (entry.GetType() == kGADict) {
        const GADict spec(entry);
        GAObject inner;
        spec.Get(inner, keys.file);
        if (inner.GetType() == kGAString) {
            text = Text(GAString(inner));
            file = FindOpiFile(text);
        }
        // The platform entries count only when the plain path led to no existing file. The first
        // of Mac, Unix and DOS that is a string replaces both file and text, whether or not its
        // file exists, and ends the search.
        if (!IsFound(file)) {
            const std::pair<const GName*, PathSetter> forms[] = {{&keys.mac, &GPathName::SetFromHFS},
                                                                 {&keys.unix, &GPathName::SetFromPlatform},
                                                                 {&keys.dos, &GPathName::SetFromAlternate}};
            for (const auto& form : forms) {
                GAObject alternative;
                spec.Get(alternative, *form.first);
                if (alternative.GetType() != kGAString)
                    continue;
                text = Text(GAString(alternative));
                file = FileFromPath(text, form.second);
                break;
            }
        }
    }
    const std::vector<double> size = Numbers(dict, keys.size, 2);
    const std::vector<double> crop = Numbers(dict, keys.crop, 4);
    const std::vector<double> corners = Numbers(dict, keys.position, 8);
    const KvelObj::Point lowerLeft = PdfPointToPoint(corners[0], corners[1]);
    const KvelObj::Point upperLeft = PdfPointToPoint(corners[2], corners[3]);
    const KvelObj::Point upperRight = PdfPointToPoint(corners[4], corners[5]);
    const KvelObj::Point lowerRight = PdfPointToPoint(corners[6], corners[7]);
    // In a parallelogram both diagonals share a midpoint, so upper left + lower right equals upper
    // right + lower left. With x values 100, 300, 310 and 110 for upper left, upper right, lower
    // right and lower left, dx is 0; a lower left of 107 gives 3 and is refused. Differences up to
    // 2 units pass. The 64-bit start keeps the sums from overflowing.
    const int64_t dx = int64_t(upperLeft.x) - upperRight.x + lowerRight.x - lowerLeft.x;
    const int64_t dy = int64_t(upperLeft.y) - upperRight.y + lowerRight.y - lowerLeft.y;
    if (std::llabs(dx) >= 3 || std::llabs(dy) >= 3)
        throw OpiError();
    // The lower-left corner is not passed on, as the other three determine it; this is sound only
    // after the check above.
    auto info = std::make_shared<OpiInfo>(file, NameOf(file, text), OpiSize{Whole(size[0]), Whole(size[1])},
                                          OpiCropRect{Whole(crop[0]), Whole(crop[1]), Whole(crop[2]), Whole(crop[3])},
                                          OpiPosition(upperLeft, upperRight, lowerRight));
    GAObject id;
    dict.Get(id, keys.id);
    // A missing or null ID leaves HasId false, but an ID of another type makes the whole
    // information unusable.
    if (id.IsValid() && id.GetType() != kGANull) {
        if (id.GetType() != kGAString)
            throw OpiError();
        GString idText;
        GAString(id).GetText(idText);
        info->SetId(KvelColor::GStringToUni16(idText));
    }
    return info;
}

}  // namespace

OpiInfo::OpiInfo(const KvelSys::FileSpec& file, const uni16string& name, const OpiSize& size,
                 const OpiCropRect& crop, const OpiPosition& position)
    : fFile(file), fName(name), fSize(size), fCrop(crop), fPosition(position) {}

// The separate flag lets an empty ID string still count as an ID.
void OpiInfo::SetId(const uni16string& id) {
    fId = id;
    fHasId = true;
}

const char* OpiError::what() const noexcept { return "<KvelImg::OpiError> unusable OPI data"; }

KvelSys::FileSpec FindOpiFile(const std::string& text) {
    // The order matters: the first form whose file exists wins, so text that is valid in two forms
    // goes to the earlier one.
    const PathSetter forms[] = {&GPathName::SetFromAlternate, &GPathName::SetPath, &GPathName::SetFromHFS,
                                &GPathName::SetFromPlatform};
    KvelSys::FileSpec file;
    for (PathSetter form : forms) {
        file = FileFromPath(text, form);
        if (IsFound(file))
            break;
    }
    return file;
}

std::shared_ptr<OpiInfo> ReadOpiDictionary(const GADict& opi) {
    try {
        return Read(opi);
    } catch (...) {
        // Unusable data leaves the form without OPI information.
        return nullptr;
    }
}

const GADict& WriteOpiDictionary(const GADict& opi, const std::shared_ptr<OpiInfo>& info) {
    if (!info)
        return opi;
    const OpiKeys& keys = Keys();
    const GADoc doc = opi.GetDoc();
    GADict dict;
    // An existing entry is updated in place, which keeps the keys not written below. A new one is
    // attached first and filled afterwards through the same handle.
    if (opi.Has(keys.version)) {
        opi.GetDict(dict, keys.version);
    } else {
        dict = GADict(doc, kGAIndirect);
        opi.Put(keys.version, dict);
    }
    KvelSys::FileSpec file = info->GetFile();
    // The old path is dropped only when the new file exists. Otherwise it stays, so a path to a
    // file that cannot be reached at the moment is not lost; with no path present, the current one
    // is written even if its file is missing.
    if (dict.Has(keys.file) && IsFound(file))
        dict.Remove(keys.file);
    if (!dict.Has(keys.file))
        dict.Put(keys.file, GAString(doc, KvelColor::ToEnginePath(file).GetString(), kGADirect));
    const auto numbers = [&](std::initializer_list<double> values) {
        GAArray array(doc, kGADirect);
        for (double v : values)
            array.Append(GANumber(doc, v, kGADirect));
        return array;
    };
    const OpiSize& size = info->GetSize();
    dict.Put(keys.size, numbers({double(size.width), double(size.height)}));
    const OpiCropRect& crop = info->GetCropRect();
    dict.Put(keys.crop, numbers({double(crop.left), double(crop.top), double(crop.right), double(crop.bottom)}));
    const OpiPosition& position = info->GetPosition();
    const auto x = [&](int32_t anchor) { return KvelObj::CoordinateToPoints(position.AnchorPoint(anchor).x); };
    const auto y = [&](int32_t anchor) { return KvelObj::CoordinateToPoints(position.AnchorPoint(anchor).y); };
    // Anchors 6, 0, 2 and 8 give the corner order that Read expects, converted back from editor
    // units to points.
    dict.Put(keys.position, numbers({x(6), y(6), x(0), y(0), x(2), y(2), x(8), y(8)}));
    return opi;
}

}  // namespace KvelImg
