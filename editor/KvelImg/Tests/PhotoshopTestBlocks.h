/*
 * Each helper returns a fresh byte vector with numbers stored high byte first, so pieces can be
 * nested: lists and records go into Resource as data, and Join strings the results together.
 * Nothing is validated, which lets tests make malformed blocks as easily as good ones.
 */
#pragma once
// Photoshop resource blocks for the tests, byte by byte: resources, name
// lists, display records and path records.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace photoshoptest {

using Bytes = std::vector<uint8_t>;

// Keeps the low 16 bits only, which is why Put32 can pass its whole value for the second half.
inline void Put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
inline void Put32(Bytes& out, uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v);
}

// One resource as files store it; `size` overrides the data's length.
inline Bytes Resource(uint16_t id, const std::string& name, const Bytes& data, int64_t size = -1) {
    Bytes out = {'8', 'B', 'I', 'M'};
    Put16(out, id);
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    // Length byte and name together must be even: "abc" takes 4 bytes and gets no pad, an empty
    // name takes 1 and gets one.
    if ((1 + name.size()) % 2) out.push_back(0);
    Put32(out, static_cast<uint32_t>(size < 0 ? static_cast<int64_t>(data.size()) : size));
    out.insert(out.end(), data.begin(), data.end());
    // The pad follows the real data length and is not counted in the size field, whatever size was
    // passed.
    if (data.size() % 2) out.push_back(0);
    return out;
}
inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}
inline Bytes Prefixed(const std::vector<std::string>& names) {
    Bytes out;
    for (const std::string& name : names) {
        // Names follow each other without padding, and one byte of length limits each to 255
        // characters.
        out.push_back(static_cast<uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
    }
    return out;
}
inline Bytes Unicode(const std::vector<std::u16string>& names) {
    Bytes out;
    for (const std::u16string& name : names) {
        // The count includes the closing zero: "A" is stored as count 2, the letter and a zero, 8
        // bytes in all.
        Put32(out, static_cast<uint32_t>(name.size() + 1));
        for (char16_t unit : name) Put16(out, unit);
        Put16(out, 0);
    }
    return out;
}
inline Bytes Display(uint16_t space, std::vector<uint16_t> components, uint8_t kind) {
    Bytes out;
    Put16(out, space);
    // Missing components become zero, so each record has the same 14 bytes.
    components.resize(4);
    for (uint16_t c : components) Put16(out, c);
    Put16(out, 100);
    out.push_back(kind);
    out.push_back(0);
    return out;
}

// Path records: a length record, then knots of three points (vertical,
// horizontal, 8.24 fixed point).
inline Bytes Knot(uint16_t selector, double x, double y) {
    Bytes out;
    Put16(out, selector);
    for (int i = 0; i < 3; ++i) {
        // 1.0 is stored as 16777216. Going through a signed integer keeps negative coordinates in
        // two's complement.
        Put32(out, static_cast<uint32_t>(static_cast<int32_t>(y * 16777216)));
        Put32(out, static_cast<uint32_t>(static_cast<int32_t>(x * 16777216)));
    }
    return out;
}
inline Bytes LengthRecord(uint16_t selector, uint16_t knots) {
    Bytes out;
    Put16(out, selector);
    Put16(out, knots);
    // Filled up to 26 bytes, the size of a knot record.
    out.resize(26, 0);
    return out;
}

}  // namespace photoshoptest
