#pragma once
// Base of classes whose objects must not be copied or assigned.
class GNonCopyable {
public:
    GNonCopyable(const GNonCopyable&) = delete;
    GNonCopyable& operator=(const GNonCopyable&) = delete;

protected:
    GNonCopyable() = default;
    ~GNonCopyable() = default;
};
