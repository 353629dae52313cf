// The two stages of exact_sin and exact_cos (numeric.h), apart so that each can be checked.
#pragma once

#include "numeric.h"

#include <optional>

namespace sin_cos_detail {

// The correctly rounded sin x (or cos x) from 64-bit fixed point, or nothing when the result
// lies too close to a rounding boundary for its error bound to decide.
std::optional<double> fast(double x, bool cosine);

// The same from 192-bit fixed point, which decides every double.
double precise(double x, bool cosine);

} // namespace sin_cos_detail
