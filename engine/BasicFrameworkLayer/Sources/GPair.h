/*
 * Copies two values in and compares them in order, so the seconds matter only when the firsts
 * match.
 */
#pragma once
// Two values held together.
template <class A, class B>
struct GPair {
    GPair() : first(), second() {}
    GPair(const A& a, const B& b) : first(a), second(b) {}

    bool operator==(const GPair& other) const { return first == other.first && second == other.second; }
    bool operator!=(const GPair& other) const { return !(*this == other); }

    A first;
    B second;
};
