#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace solve {

// Where one unknown of a system is looked for: a range (either end may be open) and a guess.
// An angle without a range is looked for within half a turn of its guess (or of zero), and
// repeats a whole turn further.
struct UnknownBox
{
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    double guess = std::numeric_limits<double>::quiet_NaN();
    bool angle = false;
};

// The residuals of a system at a point: each equation's two sides. Returns false where a side
// has no real value.
struct SideValues
{
    std::vector<double> left, right;
};
using SystemFunction = std::function<bool(std::span<const double> x, SideValues &sides)>;
// The same residual worked in extended precision, for the check of a solution.
using PreciseResidual = std::function<long double(std::span<const double> x, int equation)>;

struct SystemLimits
{
    int maxStarts = 600;
    std::chrono::milliseconds maxTime{500};
};

struct SystemResult
{
    std::vector<std::vector<double>> solutions; // each checked, duplicates merged
    bool stopped = false;                       // the limits ended the search early
    bool periodic = false;                      // an angle repeats a whole turn further
    // The solutions are not points but a curve or more: the equations fix only a combination
    // of these unknowns (their indices), and the search stopped there.
    std::vector<int> loose;
    long evaluations = 0;
};

// Every solution of `equations` equations in boxes.size() unknowns inside the boxes: many starts
// spread over the boxes (logarithmically where a box spans decades, both signs where it has
// none), each followed by a damped Newton (Levenberg–Marquardt) iteration on the residuals
// relative to the sides' size; each end point polished and kept only when every residual,
// worked again in extended precision, vanishes beside its sides and beside the residual a
// little way off. A solution that slides when nudged (started again from a point near it, the
// iteration ends elsewhere nearby) lies on a curve of solutions: the search says which unknowns
// slide instead of listing points of it.
SystemResult searchSystem(int equations, const std::vector<UnknownBox> &boxes,
                          const SystemFunction &function, const PreciseResidual &precise,
                          const SystemLimits &limits = {});

} // namespace solve
