#pragma once
// The holder of one value of type T. The value is copied in when the holder
// is made and never changed afterwards.
//
// A type is tied to its code by GValueTypeOf<T>. The types of this framework
// are tied below; a type defined elsewhere is tied where it is defined, with
// its code from GValueImp:
//
//   template <> struct GValueTypeOf<GRange> {
//       static constexpr uint32_t kType = GValueImp::kTypeRange;
//   };
//
// Enumerations are held as 32-bit integers, so a held enumeration must have a
// 32-bit underlying type.
#include <cstdint>
#include <type_traits>

#include "GBuffer.h"
#include "GComparator.h"
#include "GDict.h"
#include "GMatrixBase.h"
#include "GPair.h"
#include "GPathName.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GSizeBase.h"
#include "GString.h"
#include "GTable.h"
#include "GValueImp.h"

// Left undefined: a type without a code cannot be held.
template <class T>
struct GValueTypeOf;

// Whether T has a type code.
template <class T, class = void>
struct GValueHasType : std::false_type {};
template <class T>
struct GValueHasType<T, std::void_t<decltype(GValueTypeOf<T>::kType)>> : std::true_type {};

template <>
struct GValueTypeOf<bool> {
    static constexpr uint32_t kType = GValueImp::kTypeBool;
};
template <>
struct GValueTypeOf<GBuffer> {
    static constexpr uint32_t kType = GValueImp::kTypeBuffer;
};
template <>
struct GValueTypeOf<GComparatorBase::Operator> {
    static constexpr uint32_t kType = GValueImp::kTypeComparatorOperator;
};
template <>
struct GValueTypeOf<GMatrixBase<double>> {
    static constexpr uint32_t kType = GValueImp::kTypeMatrix;
};
template <>
struct GValueTypeOf<GPair<GString, bool>> {
    static constexpr uint32_t kType = GValueImp::kTypeStringBoolPair;
};
template <>
struct GValueTypeOf<GString> {
    static constexpr uint32_t kType = GValueImp::kTypeString;
};
template <>
struct GValueTypeOf<GTable<GBuffer>> {
    static constexpr uint32_t kType = GValueImp::kTypeBufferTable;
};
template <>
struct GValueTypeOf<GTable<int32_t>> {
    static constexpr uint32_t kType = GValueImp::kTypeLongTable;
};
template <>
struct GValueTypeOf<GTable<GString>> {
    static constexpr uint32_t kType = GValueImp::kTypeStringTable;
};
// The integer of code 12 is 32 bits wide; a 64-bit integer has no code.
template <>
struct GValueTypeOf<int32_t> {
    static constexpr uint32_t kType = GValueImp::kTypeLong;
};
template <>
struct GValueTypeOf<double> {
    static constexpr uint32_t kType = GValueImp::kTypeDouble;
};
template <>
struct GValueTypeOf<GPointBase<double>> {
    static constexpr uint32_t kType = GValueImp::kTypePoint;
};
template <>
struct GValueTypeOf<GRectBase<double>> {
    static constexpr uint32_t kType = GValueImp::kTypeRect;
};
template <>
struct GValueTypeOf<GSizeBase<double>> {
    static constexpr uint32_t kType = GValueImp::kTypeSize;
};
template <>
struct GValueTypeOf<GTable<double>> {
    static constexpr uint32_t kType = GValueImp::kTypeDoubleTable;
};
template <>
struct GValueTypeOf<GPathName> {
    static constexpr uint32_t kType = GValueImp::kTypePathName;
};
template <>
struct GValueTypeOf<GDict<GBuffer, GBuffer>> {
    static constexpr uint32_t kType = GValueImp::kTypeBufferDict;
};

template <class T>
class GConcreteValueImp : public GValueImp {
public:
    static constexpr uint32_t kType = GValueTypeOf<T>::kType;
    static_assert(!std::is_enum<T>::value || sizeof(T) == sizeof(int32_t),
                  "a held enumeration must be a 32-bit integer");

    explicit GConcreteValueImp(const T& value) : fValue(value) {}

    uint32_t GetType() const override { return kType; }
    const T& GetValue() const { return fValue; }
    // Assigns the held value to out.
    void CopyTo(T& out) const { out = fValue; }

private:
    const T fValue;
};
