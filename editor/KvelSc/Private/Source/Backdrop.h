#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

namespace KvelSc {

// One line of pixels under an object or a group: colour values pixel after
// pixel (not multiplied by alpha), one alpha and one shape per pixel.
class Backdrop : private boost::noncopyable {
public:
    enum : int32_t { kConstant = 1, kZeroColour = 2 };

    Backdrop(int32_t width, int32_t components, int32_t flags)
        : width(width), components(components), values(width * components), flags(flags) {}
    virtual ~Backdrop() = default;

    // Points the rows at the current line.
    virtual void Refresh() = 0;
    virtual boost::shared_ptr<Backdrop> UnderlyingBackdrop() = 0;

    void SetArrays(float* c, float* a, float* s) {
        colour = c;
        alpha = a;
        shape = s;
    }

    float* colour = nullptr;
    float* alpha = nullptr;
    float* shape = nullptr;
    int32_t width;
    int32_t components;
    int32_t values;
    int32_t flags;
};

// Read-only buffers of repeated patterns, shared by every holder of equal
// content while anyone holds the pool.
class ConstBufferPool {
public:
    static ConstBufferPool& Instance();

    void Acquire() { ++fUsers; }
    void Release();
    // A buffer starting with count repetitions of the pattern; null when empty.
    float* Get(int32_t count, const std::vector<float>& pattern);

    int32_t Users() const { return fUsers; }

private:
    struct PatternLess {
        bool operator()(const std::vector<float>& a, const std::vector<float>& b) const;
    };
    using Patterns = std::map<std::vector<float>, boost::shared_ptr<std::vector<float>>, PatternLess>;

    std::map<int32_t, Patterns> fBuffers;
    int32_t fUsers = 0;
};

class ConstBackdrop : public Backdrop {
public:
    ConstBackdrop(int32_t width, int32_t components);
    // The colour is padded with zeros to the components, so every pixel
    // holds a full set of values.
    ConstBackdrop(int32_t width, int32_t components, const std::vector<float>& colour);
    ~ConstBackdrop() override;

    void Refresh() override {}
    boost::shared_ptr<Backdrop> UnderlyingBackdrop() override { return {}; }

private:
    void Build(const std::vector<float>& pattern);
};

// A window of the inner backdrop and of every backdrop beneath it.
class BackdropClipper : public Backdrop {
public:
    struct Window {
        int32_t offset;
        int32_t width;
    };

    BackdropClipper(Backdrop* inner, Window window);

    void Refresh() override;
    boost::shared_ptr<Backdrop> UnderlyingBackdrop() override { return next; }

    Backdrop* inner;
    int32_t offset;
    boost::shared_ptr<BackdropClipper> next;
};

}  // namespace KvelSc
