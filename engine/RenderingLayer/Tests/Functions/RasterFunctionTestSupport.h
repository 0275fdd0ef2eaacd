#pragma once
// Helpers of the rasteriser's function tests: the text of the exception a
// call throws, and functions made directly from their data.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FunctionTypes.h"

namespace rfntest {

// The text of the VOZOrivu::Exception that `call` throws; "" when it
// throws none. Any other exception fails the test.
std::string ThrownText(const std::function<void()>& call);

// A sampled function of one or more inputs, not yet set up.
std::shared_ptr<VOZOrivu::Private::FunctionType0> Sampled(std::vector<double> domain, std::vector<double> range,
                                                         std::vector<int32_t> size, std::vector<double> samples,
                                                         int32_t order = 1);
// An exponential function, not yet set up.
std::shared_ptr<VOZOrivu::Private::FunctionType2> Exponential(std::vector<double> c0, std::vector<double> c1,
                                                             double exponent, std::vector<double> domain = {0, 1},
                                                             std::vector<double> range = {});
// The constant c over [0, 1], set up.
std::shared_ptr<VOZOrivu::Function> Constant(double c);

// The n outputs of EvaluateOne or Evaluate.
std::vector<double> One(const VOZOrivu::Function& f, double x);
std::vector<double> Many(const VOZOrivu::Function& f, const std::vector<double>& inputs);

}  // namespace rfntest
