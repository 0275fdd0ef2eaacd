#pragma once
// An Indexed colour space: [/Indexed base hival lookup]. An index picks one
// colour of the base space from the lookup table, which is read on first use
// and kept until the base or the lookup changes. The table has at most 256
// entries whatever hival says, and an index outside it is clamped to it.
#include "GOColorValue.h"
#include "GOUniformColorSpace.h"
#include "GSharedObject.h"

class GInStream;

class GOIndexedSpace : public GOUniformColorSpace {
public:
    static constexpr int32_t kKind = 59;
    static constexpr int32_t kMaxEntries = 256;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    explicit GOIndexedSpace(const GAObject& object);
    ~GOIndexedSpace() override;

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The index into 0 to hival.
    void ClampValue(GOColorValue& value) override;
    GOColorValue* ConvertValue(GOColorValue* value) override;
    GOColorValue* CreateDefaultValue() override;
    bool IsEqual(GOColorSpaceResource* other) override { return IsEquivalentArray(other, kIndexed); }
    int32_t GetColorSpaceType() override { return kIndexed; }
    void GetFamilyName(GBuffer& out) override { ReadFamilyName(out); }
    // The base space, made by the factory on first use (null when the
    // factory makes none).
    GOColorSpaceResource* GetBaseSpace() override;
    // The base's final space; null when the bases come back to this space.
    GOColorSpaceResource* GetFinalSpace() override;
    // The table entry in the base space; null for a value that is no index.
    GOColorSpec* ToBaseColor(const GOColorValue& value) override;
    GOColorSpec* ToFinalColor(const GOColorValue& value) override;
    int32_t GetComponentCount() override { return 1; }
    // The one range (0, hival).
    int32_t GetRanges(GTable<GORange>& out) override;

    virtual void SetBaseSpace(GOColorSpaceResource* space);
    // Array element 2 (1112019 when it is no number).
    virtual int32_t GetHival();
    virtual GAObject GetLookup();
    // Stores the bytes as a new Flate-compressed stream.
    virtual void SetLookupData(GInStream& data);
    // Stores a string or stream as the lookup and sets hival from its length.
    virtual void SetLookup(const GAObject& lookup);

    // The base colour of an index (owned by the space, valid until the
    // lookup or the base changes). The first call reads the table: 1112026
    // when the lookup is no string or stream, is shorter than the table, or
    // hival is below 0.
    const GOColorNValue* GetColorForIndex(int32_t index);

protected:
    GOIndexedSpace(const GOIndexedSpace& other, GOCloneStrategy& strategy);

private:
    void DropTable();
    void BuildTable();

    GSharedObject<GOColorSpaceResource> fBase;
    GTable<GOColorNValue*> fTable;  // owned
    bool fBuilt;
};
