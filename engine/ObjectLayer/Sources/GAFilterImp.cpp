/*
 * Supplies what the filter kinds share: access to the stream factory and typed reading and writing
 * of parameter entries. The readers report whether an entry was usable and otherwise leave the
 * caller's value alone, so defaults set beforehand survive.
 */
#include "GAFilterImp.h"

#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocFactory.h"
#include "GANumber.h"

GAFilterImp::~GAFilterImp() {}

// The call is virtual, so a kind that overrides only WriteDecodeParms gets matching encoder
// parameters.
void GAFilterImp::WriteEncodeParms(const GADict& dict) const { WriteDecodeParms(dict); }

GADocFactory& GAFilterImp::Factory() { return *GetDocFactory(); }

int32_t GAFilterImp::ModeFor(const GADict& dict) { return dict.IsInline() ? kGAInline : kGADirect; }

void GAFilterImp::PutNumber(const GADict& dict, const GName& key, double value, int32_t mode) {
    // The new value is made in the dictionary's own document.
    dict.Put(key, GANumber(dict.GetDoc(), value, mode));
}

void GAFilterImp::PutBool(const GADict& dict, const GName& key, bool value, int32_t mode) {
    dict.Put(key, GABool(dict.GetDoc(), value, mode));
}

bool GAFilterImp::ReadInt(const GADict& dict, const GName& key, int32_t& out) {
    GAObject value;
    dict.Get(value, key);
    // Tested before the conversion, so a wrongly typed entry returns false instead of reaching
    // GANumber.
    if (value.GetType() != kGANumber) return false;
    out = GANumber(value).GetLong();
    return true;
}

bool GAFilterImp::ReadBool(const GADict& dict, const GName& key, bool& out) {
    GAObject value;
    dict.Get(value, key);
    if (value.GetType() != kGABool) return false;
    out = GABool(value).GetValue();
    return true;
}
