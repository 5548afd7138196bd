#pragma once

#include "solve/expression.h"

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace solve {

// Narrows a search: a range to look in, and a first guess the roots are listed from.
struct SearchHint
{
    std::optional<double> low, high, guess;
};

// What keeps any input from holding the window: evaluations and time.
struct SearchLimits
{
    long maxEvaluations = 200'000;
    std::chrono::milliseconds maxTime{250};
    // Evenly spaced samples across a given range, beside the wide grid's points in it. A search
    // that follows a root from nearby needs far fewer than one that knows nothing.
    int rangePoints = 200;
    // Beside each root found, two more closer together than the samples are looked for. A search
    // that follows one root from nearby can leave that to the searches that know nothing.
    bool besideRoots = true;
};

struct SearchResult
{
    std::vector<double> roots; // nearest the guess (or zero, or the range) first
    bool anyFinite = false;    // whether the residual had a real value anywhere
    bool stopped = false;      // the limits ended the search early
    bool moreRoots = false;    // more roots than MaxRoots on a side lie farther out
    bool everywhere = false;   // the residual is zero wherever it has a value (x = x)
    // The residual rounds to zero over a whole stretch that holds no root to be named (the
    // tail of 1 − exp(−t)): nothing there was listed.
    bool roundingStretch = false;
    // Stretches where |residual| came near zero without a root: dips between samples whose
    // bottom stayed on one side, and the edges of the residual's domain. As other values change,
    // two roots can appear in such a dip, or one at such an edge.
    std::vector<std::pair<double, double>> nearMisses;
    long evaluations = 0;
    // How long the search ran; when it was stopped, every root nearer the guess (or zero) than
    // `searchedWithin` was looked for, and none farther out.
    std::chrono::milliseconds elapsed{0};
    double searchedWithin = std::numeric_limits<double>::infinity();
};

// Every real root, and only roots. The residual is sampled on a wide logarithmic grid of both
// signs (and evenly across a given range). Each sign change is refined with TOMS 748; each dip of
// |residual| between samples is searched with Brent's minimisation and split where its bottom
// crosses zero, so that two roots closer than the grid's step are both found (and likewise beside
// each root found, for three in one step), and a bottom that touches zero without crossing
// (v² = 0) is a root. A sign change across a pole is not a root:
// there the residual grows instead of vanishing. Every root is checked in extended precision
// (the residual changes sign across it or is zero within its rounding error), and a stretch
// where the residual only rounds to zero is never a list of roots. Where there are more roots
// than are listed (periodic equations), the listed ones are all those nearest the guess (or
// zero) on each side of it, without a gap; where roots crowd in towards zero without end
// (sin(c/x)), none is nearest zero, and the list starts from the largest instead.
class RootSearch
{
public:
    // Listed on each side of the guess (or zero); where there are more, the nearest.
    static constexpr std::size_t MaxRoots = 12;

    // `confirm`, when given, has the last word on each root found (see Solver); `precise` is
    // the residual in extended precision with its rounding error (else the residual itself).
    explicit RootSearch(std::function<double(double)> residual, SearchLimits limits = {},
                        std::function<bool(double)> confirm = {},
                        std::function<Bounded(double)> precise = {});
    SearchResult find(const SearchHint &hint = {});

private:
    struct Samples
    {
        std::vector<double> x, f;
        bool finite(std::size_t i) const;
    };
    // A stretch between samples that may hold roots, and how far it lies from the centre.
    struct Site
    {
        enum class Kind { Crossing, Zeros, Edge, Dip, Jump } kind;
        std::size_t first, last;
        double distance;
    };

    double sample(double x);
    Bounded precise(double x);
    std::vector<double> grid(const SearchHint &hint) const;
    std::vector<double> evenGrid(double radius, const SearchHint &hint) const;
    Samples sampleAll(const std::vector<double> &xs);
    std::vector<Site> sites(const Samples &s) const;
    static bool jumpsBetween(const Samples &s, std::size_t i);
    void noteFlatBottoms(const Samples &s);
    void searchSites(const Samples &s, std::size_t maxDips);
    void searchSite(const Samples &s, const Site &site);
    void searchZeros(const Samples &s, std::size_t first, std::size_t last);
    void searchEdge(const Samples &s, std::size_t i);
    void searchDip(double a, double b, double fa, double fb);
    void searchJump(double a, double b, double fa, double fb, bool rising);
    void searchBeside(double root, double end, double fEnd);
    std::optional<double> crossingBesideRoot(double from, double root);
    void searchAround(const SearchHint &hint);

    std::optional<double> refineCrossing(double a, double b, double fa, double fb);
    std::optional<double> preciseCrossing(double a, double b);
    std::optional<double> touchBottom(double a, double b, double x, double fx);
    // The real value nearest the edge between a point with a real residual and one without.
    std::pair<double, double> domainEdge(double inside, double outside);
    void narrow(double &a, double &b, double &fa, double &fb);
    // The last point from `zero` towards `other` where the residual is zero within its error.
    double roundingEdge(double zero, double other);
    // The last point of a stretch of exact zeros, going from `zero` towards `other`.
    double zeroEdge(double zero, double other);
    double distance(double x) const;
    static bool accumulatesAtZero(const Samples &s);
    std::vector<double> reciprocalGrid(double radius, double farthest,
                                       const SearchHint &hint) const;
    void addRoot(double x);
    std::vector<double> side(bool above) const;
    std::optional<double> listedRadius(bool above) const;
    void finish(SearchResult &result) const;

    std::function<double(double)> m_residual;
    std::function<bool(double)> m_confirm;
    std::function<Bounded(double)> m_precise;
    SearchLimits m_limits;
    long m_evaluations = 0;
    std::chrono::steady_clock::time_point m_deadline;
    double m_centre = 0;
    double m_reached = 0;   // the distance from the centre searched so far
    bool m_fromFar = false; // roots crowd in towards zero: listed from the far end
    bool m_more = false;    // a root was left farther out than the listed ones
    bool m_roundingStretch = false;
    bool m_unsearched = false; // dips beyond MaxDips were left
    bool m_anyFinite = false;
    std::vector<double> m_roots; // found and confirmed, in no order
    std::vector<std::pair<double, double>> m_nearMisses;
};

} // namespace solve
