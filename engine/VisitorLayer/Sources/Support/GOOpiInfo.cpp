/*
 * Reads the two version dictionaries of an OPI dictionary into one record and writes changed file
 * names back. Read goes through small helpers that test an entry's type before touching the field,
 * so a missing or mistyped entry leaves it as it was. `versions` links the two directions: Read
 * sets a bit for each version dictionary it finds, and WriteFileNames touches only those.
 * GetFileName and SetFileName search a file entry in the same order, so a name is replaced where
 * it was found.
 */
#include "GOOpiInfo.h"

#include "GAArray.h"
#include "GABool.h"
#include "GADeepCloneStrategy.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAString.h"
#include "GName.h"

namespace {

// Whether the entry under "key" has the given type; "out" holds the entry.
bool GOOpiEntry(const GADict& dict, const char* key, int32_t type, GAObject& out) {
    dict.Get(out, GName(key));
    return out.IsValid() && out.GetType() == type;
}

GADict GOOpiVersionDict(const GADict& opi, const char* key) {
    GAObject value;
    // Answers an invalid dictionary when the entry is missing or of another type; callers test
    // IsValid.
    return GOOpiEntry(opi, key, kGADict, value) ? GADict(value) : GADict();
}

// Element "index" of an array as a number; a missing element or one of
// another type raises the wrong-type exception.
double GOOpiNumberAt(const GAArray& array, int32_t index) {
    GANumber number;
    array.GetNumber(number, index);
    return number.GetValue();
}

int32_t GOOpiIntegerAt(const GAArray& array, int32_t index) {
    GANumber number;
    array.GetNumber(number, index);
    return number.GetLong();
}

template <int N>
void GOOpiReadNumbers(const GADict& dict, const char* key, double (&out)[N]) {
    GAObject value;
    if (!GOOpiEntry(dict, key, kGAArray, value)) return;
    const GAArray array(value);
    // N comes from the field's own length, for example 8 for `position`. Elements are stored one
    // by one, so an exception at a later element leaves the earlier ones already changed.
    for (int32_t i = 0; i < N; ++i) out[i] = GOOpiNumberAt(array, i);
}

void GOOpiReadInts(const GADict& dict, const char* key, int32_t* out, int32_t count) {
    GAObject value;
    if (!GOOpiEntry(dict, key, kGAArray, value)) return;
    const GAArray array(value);
    for (int32_t i = 0; i < count; ++i) out[i] = GOOpiIntegerAt(array, i);
}

void GOOpiReadPair(const GADict& dict, const char* key, int32_t& first, int32_t& second) {
    // Starts from the present values, so a missing array changes nothing; both fields are set only
    // after both numbers were read.
    int32_t both[2] = {first, second};
    GOOpiReadInts(dict, key, both, 2);
    first = both[0];
    second = both[1];
}

void GOOpiReadBool(const GADict& dict, const char* key, bool& out) {
    GAObject value;
    if (GOOpiEntry(dict, key, kGABool, value)) out = GABool(value).GetValue();
}

void GOOpiReadString(const GADict& dict, const char* key, GBuffer& out) {
    GAObject value;
    if (GOOpiEntry(dict, key, kGAString, value)) GAString(value).GetBytes(out);
}

void GOOpiReadFile(const GADict& dict, GBuffer& out) {
    GAObject file;
    dict.Get(file, GName("F"));
    GOOpiInfo::GetFileName(file, out);
}

// The platform entries of a file specification, in the order the platform
// prefers them.
void GOOpiPlatformKeys(int32_t platform, const char* (&keys)[3]) {
    if (platform == kGPlatformWindows) {
        keys[0] = "DOS", keys[1] = "Mac", keys[2] = "Unix";
    } else if (platform == kGPlatformMac) {
        keys[0] = "Mac", keys[1] = "DOS", keys[2] = "Unix";
    } else {
        // Every platform other than Windows and Mac takes the Unix order.
        keys[0] = "Unix", keys[1] = "Mac", keys[2] = "DOS";
    }
}

}  // namespace

void GOOpiInfo::Read(const GADict& opi) {
    // Only `versions` is cleared for the whole record. Most other fields keep what an earlier Read
    // left in them when the new dictionary lacks the entry, so a fresh record is needed to get the
    // defaults.
    versions = 0;
    if (!opi.IsValid()) return;
    if (const GADict v13 = GOOpiVersionDict(opi, "1.3"); v13.IsValid()) {
        // The bit is set before the fields are read, so it stays set if a malformed array raises
        // in Read13.
        versions = kVersion13;
        Read13(v13);
    }
    if (const GADict v20 = GOOpiVersionDict(opi, "2.0"); v20.IsValid()) {
        versions = (versions & kVersion13) ? (kVersion13 | kVersion20) : kVersion20;
        Read20(v20);
    }
}

void GOOpiInfo::Read13(const GADict& dict) {
    // The colour type and the overprint flag start over on each read, unlike the fields that keep
    // their old value.
    colorType = kColorNone;
    overprint13 = false;
    GOOpiReadFile(dict, file13);
    GOOpiReadInts(dict, "CropRect", cropRect13, 4);
    GOOpiReadNumbers(dict, "Position", position);
    GOOpiReadInts(dict, "Size", size, 2);
    if (GAObject value; GOOpiEntry(dict, "Color", kGAArray, value)) {
        // The array holds five elements: four numbers and, at index 4, the colour's name. A
        // missing name raises only after the four numbers have been stored.
        const GAArray array(value);
        for (int32_t i = 0; i < 4; ++i) color[i] = GOOpiNumberAt(array, i);
        GAString name;
        array.GetString(name, 4);
        name.GetBytes(colorName);
    }
    if (GAObject value; GOOpiEntry(dict, "ColorType", kGAName, value)) {
        const GAName name(value);
        // A name other than these three counts as no colour type.
        colorType = name.Equals("Spot")         ? kColorSpot
                    : name.Equals("Process")    ? kColorProcess
                    : name.Equals("Separation") ? kColorSeparation
                                                : kColorNone;
    }
    if (GAObject value; GOOpiEntry(dict, "Comments", kGAString, value)) {
        GAString(value).GetBytes(comments);
        // The mark may stand anywhere in the comment. The flag is only ever switched on here;
        // reading another dictionary does not clear it.
        if (comments.Find(GBuffer("ScitexAPR")) >= 0) automaticPictureReplacement = true;
    }
    GOOpiReadNumbers(dict, "CropFixed", cropFixed);
    GOOpiReadPair(dict, "ImageType", samplesPerPixel, bitsPerSample);
    GOOpiReadBool(dict, "Overprint", overprint13);
    GOOpiReadNumbers(dict, "Resolution", resolution);
    if (GAObject value; GOOpiEntry(dict, "Tint", kGANumber, value)) tint = GANumber(value).GetValue();
    // Kept as a number so that -1 can still say that the entry was absent.
    if (GAObject value; GOOpiEntry(dict, "Transparency", kGABool, value))
        transparency = GABool(value).GetValue() ? 1 : 0;
}

void GOOpiInfo::Read20(const GADict& dict) {
    inks = kInksNone;
    overprint20 = false;
    GOOpiReadFile(dict, file20);
    if (GAObject value; GOOpiEntry(dict, "Size", kGAArray, value)) {
        const GAArray array(value);
        for (int32_t i = 0; i < 2; ++i) proxySize[i] = GOOpiNumberAt(array, i);
        // Set after both numbers were read, so a malformed array that raises does not mark the
        // size as present.
        hasProxySize = true;
    }
    if (GAObject value; GOOpiEntry(dict, "CropRect", kGAArray, value)) {
        const GAArray array(value);
        // The elements are read as integers although the field holds doubles.
        for (int32_t i = 0; i < 4; ++i) cropRect20[i] = GOOpiIntegerAt(array, i);
    }
    GOOpiReadPair(dict, "IncludedImageDimensions", includedImageWidth, includedImageHeight);
    if (GAObject value; GOOpiEntry(dict, "IncludedImageQuality", kGANumber, value))
        includedImageQuality = GANumber(value).GetLong();
    GAObject value;
    // The entry may be a name or an array, so its type is tested here instead of through
    // GOOpiEntry. For an array only the fact that there is a list is recorded, not the inks in it.
    dict.Get(value, GName("Inks"));
    if (value.IsValid() && value.GetType() == kGAName) {
        const GAName name(value);
        inks = name.Equals("full_color") ? kInksFullColor : name.Equals("registration") ? kInksRegistration : kInksNone;
    } else if (value.IsValid() && value.GetType() == kGAArray) {
        inks = kInksList;
    }
    GOOpiReadString(dict, "MainImage", mainImage);
    GOOpiReadBool(dict, "Overprint", overprint20);
}

// Tries a plain string first, then a specification's "F", then its platform entries. On Windows a
// specification with only "Mac" and "Unix" gives the "Mac" name, because "DOS" is tried first and
// missing.
void GOOpiInfo::GetFileName(const GAObject& spec, GBuffer& out, int32_t platform) {
    if (!spec.IsValid()) return;
    if (spec.GetType() == kGAString) {
        GAString(spec).GetBytes(out);
        return;
    }
    if (spec.GetType() != kGADict) return;
    const GADict dict(spec);
    if (GAObject value; GOOpiEntry(dict, "F", kGAString, value)) {
        GAString(value).GetBytes(out);
        return;
    }
    const char* keys[3];
    GOOpiPlatformKeys(platform, keys);
    for (const char* key : keys) {
        if (GAObject value; GOOpiEntry(dict, key, kGAString, value)) {
            GAString(value).GetBytes(out);
            return;
        }
    }
}

// Follows the search order of GetFileName and replaces the first entry that fits, so GetFileName
// on the same platform finds the new name. It adds no entry where none was found.
void GOOpiInfo::SetFileName(const GADict& version, const GBuffer& bytes, int32_t platform) {
    if (!version.IsValid()) return;
    const GAString name(version.GetDoc(), bytes, kGADirect);
    GAObject file;
    version.Get(file, GName("F"));
    if (!file.IsValid()) return;
    if (file.GetType() == kGAString) {
        version.Put(GName("F"), name);
        return;
    }
    if (file.GetType() != kGADict) return;
    const GADict spec(file);
    if (GAObject value; GOOpiEntry(spec, "F", kGAString, value)) {
        // This changes the file specification itself, not a copy; WriteFileNames therefore passes
        // in a dictionary it has cloned.
        spec.Put(GName("F"), name);
        return;
    }
    const char* keys[3];
    GOOpiPlatformKeys(platform, keys);
    for (const char* key : keys) {
        if (GAObject value; GOOpiEntry(spec, key, kGAString, value)) {
            spec.Put(GName(key), name);
            return;
        }
    }
}

void GOOpiInfo::WriteFileNames(const GADict& opi) const {
    if (!opi.IsValid()) return;
    const struct {
        int32_t bit;
        const char* key;
        const GBuffer* name;
    } entries[] = {{kVersion13, "1.3", &file13}, {kVersion20, "2.0", &file20}};
    for (const auto& entry : entries) {
        // A version that Read did not see has no name in the record, so its dictionary is left
        // alone.
        if (!(versions & entry.bit)) continue;
        const GADict version = GOOpiVersionDict(opi, entry.key);
        if (!version.IsValid()) continue;
        GAObject copy(version);
        // The copy has to be deep: SetFileName may write into the nested file specification, which
        // a shallow copy would share with the old dictionary.
        GADeepCloneStrategy deep;
        copy.Clone(deep, version.GetDoc());
        const GADict written(copy);
        SetFileName(written, *entry.name);
        opi.Put(GName(entry.key), written);
    }
}
