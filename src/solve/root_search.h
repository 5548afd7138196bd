#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace solve {

// Narrows a search: a range to look in, and a first guess whose nearest root is the answer.
struct SearchHint
{
    std::optional<double> low, high, guess;
};

// What keeps any input from holding the window: evaluations and time.
struct SearchLimits
{
    long maxEvaluations = 200'000;
    std::chrono::milliseconds maxTime{250};
};

struct SearchResult
{
    std::vector<double> roots; // ascending; nearest the guess first when one was given
    bool anyFinite = false;    // whether the residual had a real value anywhere
    bool stopped = false;      // the limits ended the search early
    bool moreRoots = false;    // more roots than MaxRoots were found
    bool everywhere = false;   // the residual is zero wherever it has a value (x = x)
    long evaluations = 0;
};

// Every real root: the residual is sampled on a wide logarithmic grid of both signs (and
// linearly across a given range); each sign change is refined with TOMS 748, and each dip of
// |residual| that touches zero without crossing (v² = 0) with Brent's minimisation. A sign
// change across a pole is not a root: there the residual grows instead of vanishing.
class RootSearch
{
public:
    static constexpr std::size_t MaxRoots = 12;

    // `confirm`, when given, has the last word on each root found (see Solver).
    explicit RootSearch(std::function<double(double)> residual, SearchLimits limits = {},
                        std::function<bool(double)> confirm = {});
    SearchResult find(const SearchHint &hint = {});

private:
    double sample(double x);
    std::vector<double> grid(const SearchHint &hint) const;
    std::optional<double> refineCrossing(double a, double b, double fa, double fb);
    // The real value nearest the edge between a point with a real residual and one without.
    std::pair<double, double> domainEdge(double inside, double outside);
    std::optional<double> refineTouch(double a, double b, double fa, double fb);

    std::function<double(double)> m_residual;
    std::function<bool(double)> m_confirm;
    SearchLimits m_limits;
    long m_evaluations = 0;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace solve
