/*
 * Turns tone curve control points into a natural cubic spline and samples it into a lookup table.
 * Points are sorted and deduplicated, then second derivatives are solved once at construction, so
 * each evaluation only finds its interval and applies the cubic formula. The table samples the
 * spline on a square-root scale of the input and squares the result.
 */
#include "ToneCurve.h"

namespace
{

std::vector<FilterStages::CurvePoint> sortedUnique(std::vector<FilterStages::CurvePoint> points)
{
    // A stable sort keeps equal-x points in input order, so unique then keeps the first one given.
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    points.erase(std::unique(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x == b.x; }),
        points.end());
    return points;
}

// Second derivatives of the natural spline (zero at both ends), by the tridiagonal sweep.
std::vector<double> naturalSecondDerivatives(const std::vector<FilterStages::CurvePoint>& p)
{
    const std::size_t n = p.size();
    std::vector<double> second(n, 0.0);
    std::vector<double> carried(n, 0.0);
    // Forward sweep of the tridiagonal system: second[i] temporarily holds the elimination factor
    // and carried[i] the reduced right-hand side.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double sigma = (p[i].x - p[i - 1].x) / (p[i + 1].x - p[i - 1].x);
        const double pivot = sigma * second[i - 1] + 2.0;
        second[i] = (sigma - 1.0) / pivot;
        const double slopes
            = (p[i + 1].y - p[i].y) / (p[i + 1].x - p[i].x) - (p[i].y - p[i - 1].y) / (p[i].x - p[i - 1].x);
        carried[i] = (6.0 * slopes / (p[i + 1].x - p[i - 1].x) - sigma * carried[i - 1]) / pivot;
    }
    if (n >= 2)
        second[n - 1] = 0.0;
    for (std::size_t k = n - 1; k-- > 0;)
        second[k] = second[k] * second[k + 1] + carried[k];
    return second;
}

} // namespace

ToneCurveSpline::ToneCurveSpline(std::vector<FilterStages::CurvePoint> points)
    : m_points(sortedUnique(std::move(points)))
    , m_secondDerivatives(naturalSecondDerivatives(m_points))
{
}

double ToneCurveSpline::operator()(double x) const
{
    if (m_points.empty())
        return std::clamp(x, 0.0, 1.0);
    double y = 0;
    if (x <= m_points.front().x) {
        y = m_points.front().y;
    } else if (x >= m_points.back().x) {
        y = m_points.back().y;
    } else {
        // x lies strictly between the end points here, so the first point with a greater x is
        // never the first point, and lo stays in range.
        const auto upper = std::upper_bound(
            m_points.begin(), m_points.end(), x, [](double value, const auto& point) { return value < point.x; });
        const std::size_t hi = static_cast<std::size_t>(upper - m_points.begin());
        const std::size_t lo = hi - 1;
        const double h = m_points[hi].x - m_points[lo].x;
        const double a = (m_points[hi].x - x) / h;
        const double b = (x - m_points[lo].x) / h;
        // Linear interpolation plus the cubic correction from the second derivatives at both ends
        // of the interval.
        y = a * m_points[lo].y + b * m_points[hi].y
            + ((a * a * a - a) * m_secondDerivatives[lo] + (b * b * b - b) * m_secondDerivatives[hi]) * h * h / 6.0;
    }
    return std::clamp(y, 0.0, 1.0);
}

ToneCurveTable::ToneCurveTable(const std::vector<FilterStages::CurvePoint>& points)
    : m_table(kEntries)
{
    const ToneCurveSpline spline(points);
    for (int i = 0; i < kEntries; ++i) {
        // Entry i samples the spline at i / 8191 on the square-root scale; positionOf(0.25) is
        // 4096, near input 0.5.
        const double value = spline(static_cast<double>(i) / (kEntries - 1));
        m_table[static_cast<std::size_t>(i)] = static_cast<float>(value * value);
    }
}

bool ToneCurveTable::isIdentity(const std::vector<FilterStages::CurvePoint>& points)
{
    // With no points, the table is still built, so the stage is kept.
    if (points.empty())
        return false;
    const auto [first, last]
        = std::minmax_element(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const bool onDiagonal = std::all_of(points.begin(), points.end(), [](const auto& p) { return p.x == p.y; });
    // Collinear points on y = x give a straight-line spline, and covering 0 to 1 means no end
    // value is held flat inside the table's range.
    return onDiagonal && first->x <= 0.0 && last->x >= 1.0;
}
