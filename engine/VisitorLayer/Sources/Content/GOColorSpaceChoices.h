#pragma once
// A set of colour-space kinds that a check or selection is set to: a table
// of choice codes, 0 DeviceCMYK, 1 DeviceGray, 2 DeviceRGB, 3 to 6 ICC-based
// over a gray, RGB, CMYK or Lab alternate, 7 CalGray, 8 CalRGB, 9 Lab. The
// set is shown to editors as ten boolean parameters, one per code, stored as
// an array of numbers and named in reports by one text per kind.
#include <cstdint>

#include "GTable.h"

class GOColorSpaceResource;
class GOValueDict;
class GOVisitorBase;

class GOColorSpaceChoices {
public:
    static constexpr int32_t kCodeCount = 10;

    // The parameter key of a code ("DeviceCMYK" .. "LabSpace"); null for a
    // code outside 0 to 9.
    static const char* KeyOf(int32_t code);

    // Every code not in `table`, in the order 0, 1, 2, 7, 8, then 9 with
    // Lab, then 3, 4, 5, then 6 with Lab.
    static void Complement(const GTable<int32_t>& table, GTable<int32_t>& out, bool withLab);
    // Empties the table, then appends in code order each code whose
    // parameter holds a boolean true; any other value counts as false.
    static void Fetch(GOVisitorBase& visitor, GTable<int32_t>& table);
    // Whether the space is of a plain kind in the table, or ICC-based over an
    // alternate of an ICC kind in the table. Never throws.
    static bool Matches(const GTable<int32_t>& table, GOColorSpaceResource* space);
    // The text ids naming the codes present: 0, 1, 2, 8, 7, 9 in this order,
    // then one text for all four ICC kinds together, else each present one.
    static void MessageIds(const GTable<int32_t>& table, GTable<int32_t>& out);
    // The ten boolean parameters, true for the codes in the table.
    static void Publish(GOVisitorBase& visitor, const GTable<int32_t>& table);
    static void Republish(GOVisitorBase& visitor, const GTable<int32_t>& table);
    // The colour-space types of the table's plain codes and those of the
    // alternates its ICC codes stand for, in table order.
    static void ToSpaceTypes(const GTable<int32_t>& table, GTable<int32_t>& plain, GTable<int32_t>& icc);
    static void Write(GOValueDict& stored, int32_t key, const GTable<int32_t>& table);
    // Empties the table and appends the numbers stored under the key.
    static void Read(const GOValueDict& stored, int32_t key, GTable<int32_t>& table);
};
