#pragma once
// A DeviceN colour space: [/DeviceN names alternate tintTransform attributes]
// (NChannel spaces included). Only an array of exactly five elements has
// attributes: "Subtype", "Colorants" (a Separation array per colorant),
// "Process" and "MixingHints". Renaming colorants changes every place that
// names them except the process components.
#include "GADict.h"
#include "GOSpecialColorSpace.h"

class GOSeparationSpace;

class GODeviceNSpace : public GOSpecialColorSpace {
public:
    static constexpr int32_t kKind = 71;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    explicit GODeviceNSpace(const GAObject& object);

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // The space, then the Separation space of each colorant (once per walk).
    void Accept(GOVisitor& visitor) override;

    // Every component the value has, up to the space's count, into [0, 1].
    void ClampValue(GOColorValue& value) override;
    GOColorValue* ConvertValue(GOColorValue* value) override;
    // 1 for every colorant.
    GOColorValue* CreateDefaultValue() override;
    bool IsEqual(GOColorSpaceResource* other) override { return IsEquivalentArray(other, kDeviceN); }
    int32_t GetColorSpaceType() override { return kDeviceN; }
    void GetFamilyName(GBuffer& out) override { ReadFamilyName(out); }
    // The number of colorant names, read once (1112009).
    int32_t GetComponentCount() override;
    int32_t GetRanges(GTable<GORange>& out) override;

    void GetColorantNames(GTable<GBuffer>& out) override;
    void SetColorantNames(const GTable<GBuffer>& names) override;
    bool RenameColorants(const GDict<GBuffer, GBuffer>& names) override;
    GOColorSpaceResource* FindColorant(const GBuffer& name) override;

    virtual void RemoveColorant(const GBuffer& name);
    // Stores the Separation space's array under its colorant name in
    // "Colorants", making the attributes and "Colorants" when missing.
    virtual void SetColorant(GOSeparationSpace* separation);
    // Renames each colorant to the name of its given Separation space, then
    // stores the spaces in "Colorants".
    virtual void ReplaceColorants(const GDict<GBuffer, GSharedObject<GOSeparationSpace>>& separations);
    virtual bool IsNChannel();
    // Whether "Process" names an ICC-based space, or process components
    // other than Cyan, Magenta, Yellow and Black over DeviceCMYK.
    virtual bool HasNonStandardProcess();
    // Whether the process dictionary is other than plain CMYK: its
    // "ColorSpace" is an array (whatever its "Components"), or DeviceCMYK
    // with one of the first four component names out of the order Cyan,
    // Magenta, Yellow, Black (entries that are no names are passed over).
    // The subtype is not looked at; a damaged array answers false.
    bool HasNonTrivialProcess();
    // An NChannel subtype becomes DeviceN.
    virtual void MakeDeviceNSubtype();
    // Whether "Process" gives the process colours in DeviceCMYK: its
    // "ColorSpace" is the name DeviceCMYK and it has "Components".
    bool HasCMYKProcess();
    // Normalises the process colorants, then removes the NChannel entries:
    // 1 when something changed, 0 when nothing, -1 when the process space
    // is of a kind that is not normalised (nothing changed then).
    virtual int32_t RemoveNChannelAttributes();
    // Removes "Process", "MixingHints" and an NChannel "Subtype", leaving
    // the colorant names as they are; whether any was there.
    bool RemoveNChannelEntries();
    virtual int32_t NormalizeProcessColorants();
    // The attribute, or the null object.
    virtual GAObject GetColorants();
    virtual GAObject GetProcess();
    virtual GAObject GetMixingHints();

protected:
    GODeviceNSpace(const GODeviceNSpace& other, GOCloneStrategy& strategy);

    bool IsTintValue(const GOColorValue& value) override;

private:
    // The attributes dictionary, or an empty handle when the array has not
    // five elements or element 4 is no dictionary.
    GADict GetAttributes() const;
    GAObject GetAttribute(const char* key);
    GADict GetAttributeDict(const char* key) const;

    int32_t fComponentCount;
};

// Moves the dictionary's entries to new keys (old name to new name); values
// are set aside first, so that exchanges of names are safe. Whether any moved.
bool GOMoveDictionaryEntries(const GADict& dict, const GDict<GBuffer, GBuffer>& names);
