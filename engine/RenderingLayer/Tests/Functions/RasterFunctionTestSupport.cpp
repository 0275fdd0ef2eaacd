/*
 * Builds function objects straight from numbers, with no document or factory involved, and
 * evaluates them for the tests. Sampled and Exponential just fill in the fields, so the caller has
 * to run SetUp before evaluating, while Constant does so itself. One and Many size the result by
 * the function's n and fill it with -99 beforehand, so an output that is never written stands out.
 */
#include "RasterFunctionTestSupport.h"

#include <gtest/gtest.h>

#include "VOZOrivuException.h"

namespace rfntest {

std::string ThrownText(const std::function<void()>& call) {
    try {
        call();
    } catch (const VOZOrivu::Exception& e) {
        return e.Text();
    }
    // An exception whose text is empty looks the same as no exception.
    return "";
}

std::shared_ptr<VOZOrivu::Private::FunctionType0> Sampled(std::vector<double> domain, std::vector<double> range,
                                                         std::vector<int32_t> size, std::vector<double> samples,
                                                         int32_t order) {
    auto f = std::make_shared<VOZOrivu::Private::FunctionType0>();
    f->domain = std::move(domain);
    f->range = std::move(range);
    f->size = std::move(size);
    f->samples = std::move(samples);
    f->order = order;
    return f;
}

std::shared_ptr<VOZOrivu::Private::FunctionType2> Exponential(std::vector<double> c0, std::vector<double> c1,
                                                             double exponent, std::vector<double> domain,
                                                             std::vector<double> range) {
    auto f = std::make_shared<VOZOrivu::Private::FunctionType2>();
    f->c0 = std::move(c0);
    f->c1 = std::move(c1);
    f->exponent = exponent;
    f->domain = std::move(domain);
    f->range = std::move(range);
    return f;
}

std::shared_ptr<VOZOrivu::Function> Constant(double c) {
    // Equal ends cancel the input: c + x * (c - c) = c.
    auto f = Exponential({c}, {c}, 1.0);
    f->SetUp();
    return f;
}

std::vector<double> One(const VOZOrivu::Function& f, double x) {
    std::vector<double> out(static_cast<size_t>(f.n), -99.0);
    f.EvaluateOne(x, out.data());
    return out;
}

std::vector<double> Many(const VOZOrivu::Function& f, const std::vector<double>& inputs) {
    // Evaluate gets a bare pointer and no length, so the count is checked here.
    EXPECT_EQ(inputs.size(), static_cast<size_t>(f.m));
    std::vector<double> out(static_cast<size_t>(f.n), -99.0);
    f.Evaluate(inputs.data(), out.data());
    return out;
}

}  // namespace rfntest
