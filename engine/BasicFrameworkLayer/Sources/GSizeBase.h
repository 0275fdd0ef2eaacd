#pragma once
// A width and a height.

template <class T>
class GSizeBase {
public:
    GSizeBase() : width(0), height(0) {}
    GSizeBase(T width_, T height_) : width(width_), height(height_) {}

    T width;
    T height;
};
