#include "analysis/cubic_spline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

// The operation order below is deliberate (see the header): every expression is evaluated in the
// order written, and this file is built without fused multiply-add contraction.

namespace brenvix::analysis {
namespace {

template <class T>
void grow(std::vector<T>& buffer, std::size_t n) {
  if (buffer.size() < n) buffer.resize(n);
}

void check_knots(const SplineFit& fit) {
  const auto& x = fit.x;
  const auto& y = fit.y;
  if (x.size() != y.size()) throw std::invalid_argument("cubic spline: x and y differ in length");
  if (x.size() < 3) throw std::invalid_argument("cubic spline: at least three knots are needed");
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
      throw std::invalid_argument("cubic spline: knots must be finite");
    }
    if (i > 0 && !(x[i] > x[i - 1])) {
      throw std::invalid_argument("cubic spline: knot positions must be strictly increasing");
    }
  }
}

// Natural spline through three knots, in the chord-plus-bubble form the reference decomposition
// evaluates (so a flat triple is only as constant as that form's rounding allows).
void natural_three_knots(const SplineFit& fit) {
  const auto& x = fit.x;
  const auto& y = fit.y;
  const double h1 = x[1] - x[0];
  const double h2 = x[2] - x[1];
  const double dy1 = y[1] - y[0];
  const double dy2 = y[2] - y[1];
  const double r1 = 1.0 / h1;
  const double r2 = 1.0 / h2;
  const double v1 = ((3.0 * dy1) * r1) * r1;
  const double v3 = ((3.0 * dy2) * r2) * r2;
  // [2r1 r1 0; r1 2(r1+r2) r2; 0 r2 2r2] k = [v1, v1+v3, v3], eliminated by hand.
  const double k1 = (v1 + v3) / (3.0 * (r1 + r2));
  const double k0 = (v1 - r1 * k1) / (2.0 * r1);
  const double k2 = (v3 - r2 * k1) / (2.0 * r2);
  const double a1 = k0 * h1 - dy1;
  const double b1 = -k1 * h1 + dy1;
  const double a2 = k1 * h2 - dy2;
  const double b2 = -k2 * h2 + dy2;
  for (std::size_t t = 0; t < fit.out.size(); ++t) {
    const double at = static_cast<double>(t);
    if (at < x[1]) {
      const double u = (at - x[0]) / h1;
      fit.out[t] = (1.0 - u) * y[0] + u * y[1] + u * (1.0 - u) * (a1 * (1.0 - u) + b1 * u);
    } else {
      const double u = (at - x[1]) / h2;
      fit.out[t] = (1.0 - u) * y[1] + u * y[2] + u * (1.0 - u) * (a2 * (1.0 - u) + b2 * u);
    }
  }
}

// Not-a-knot slope system of one fit, solved in place: the knot slopes end up in b.
struct System {
  const double* x;
  const double* y;
  std::size_t n;
  double *h, *m, *d, *du, *dl, *e, *b, *c0, *c1;
};

System set_up(const SplineFit& fit, SplineWorkspace::Buffers& buf) {
  const std::size_t n = fit.x.size();
  for (auto* v :
       {&buf.step, &buf.slope, &buf.diag, &buf.upper, &buf.lower, &buf.fill, &buf.rhs, &buf.c0, &buf.c1}) {
    grow(*v, n);
  }
  System s{fit.x.data(),     fit.y.data(),     n,
           buf.step.data(),  buf.slope.data(), buf.diag.data(),
           buf.upper.data(), buf.lower.data(), buf.fill.data(),
           buf.rhs.data(),   buf.c0.data(),    buf.c1.data()};
  const double* x = s.x;
  const double* y = s.y;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    s.h[i] = x[i + 1] - x[i];
    s.m[i] = (y[i + 1] - y[i]) / s.h[i];
  }
  // The end rows tie the third derivative across the second and the second-to-last knot.
  const double* h = s.h;
  const double* m = s.m;
  const double span_first = x[2] - x[0];
  s.d[0] = h[1];
  s.du[0] = span_first;
  s.b[0] = (((h[0] + 2.0 * span_first) * h[1]) * m[0] + (h[0] * h[0]) * m[1]) / span_first;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    s.dl[i - 1] = h[i];
    s.d[i] = 2.0 * (h[i - 1] + h[i]);
    s.du[i] = h[i - 1];
    s.b[i] = 3.0 * ((h[i] * m[i - 1]) + (h[i - 1] * m[i]));
  }
  const double span_last = x[n - 1] - x[n - 3];
  s.dl[n - 2] = span_last;
  s.d[n - 1] = h[n - 3];
  s.b[n - 1] =
      ((h[n - 2] * h[n - 2]) * m[n - 3] + ((2.0 * span_last + h[n - 2]) * h[n - 3]) * m[n - 2]) / span_last;
  return s;
}

// Row i of Gaussian elimination with partial pivoting between neighbouring rows; an exchange
// leaves one fill-in element e_i two places right of the diagonal.
inline void eliminate_row(const System& s, std::size_t i) {
  double* d = s.d;
  double* du = s.du;
  double* b = s.b;
  if (std::fabs(d[i]) >= std::fabs(s.dl[i])) {
    const double f = s.dl[i] / d[i];
    d[i + 1] -= f * du[i];
    b[i + 1] -= f * b[i];
    s.e[i] = 0.0;
  } else {
    const double f = d[i] / s.dl[i];
    d[i] = s.dl[i];
    const double tmp = d[i + 1];
    d[i + 1] = du[i] - f * tmp;
    if (i + 2 < s.n) {
      s.e[i] = du[i + 1];
      du[i + 1] = -f * s.e[i];
    }
    du[i] = tmp;
    const double b_i = b[i];
    b[i] = b[i + 1];
    b[i + 1] = b_i - f * b[i + 1];
  }
}

inline void start_back_substitution(const System& s) {
  const std::size_t n = s.n;
  s.b[n - 1] = s.b[n - 1] / s.d[n - 1];
  s.b[n - 2] = (s.b[n - 2] - s.du[n - 2] * s.b[n - 1]) / s.d[n - 2];
}

inline void back_substitute_row(const System& s, std::size_t i) {
  s.b[i] = ((s.b[i] - s.du[i] * s.b[i + 1]) - s.e[i] * s.b[i + 2]) / s.d[i];
}

void solve(const System& s) {
  for (std::size_t i = 0; i + 1 < s.n; ++i) eliminate_row(s, i);
  start_back_substitution(s);
  for (std::size_t i = s.n - 2; i-- > 0;) back_substitute_row(s, i);
}

// Two systems with their dependency chains interleaved row by row.
void solve_pair(const System& a, const System& b) {
  const std::size_t rows_a = a.n - 1;
  const std::size_t rows_b = b.n - 1;
  const std::size_t both = std::min(rows_a, rows_b);
  for (std::size_t i = 0; i < both; ++i) {
    eliminate_row(a, i);
    eliminate_row(b, i);
  }
  for (std::size_t i = both; i < rows_a; ++i) eliminate_row(a, i);
  for (std::size_t i = both; i < rows_b; ++i) eliminate_row(b, i);

  start_back_substitution(a);
  start_back_substitution(b);
  std::size_t ia = a.n - 2;  // one past the next row to do
  std::size_t ib = b.n - 2;
  for (; ia > 0 && ib > 0; --ia, --ib) {
    back_substitute_row(a, ia - 1);
    back_substitute_row(b, ib - 1);
  }
  for (; ia > 0; --ia) back_substitute_row(a, ia - 1);
  for (; ib > 0; --ib) back_substitute_row(b, ib - 1);
}

// Power form about the left knot of each piece, c3 + c2 u + c1 u^2 + c0 u^3 with c3 = y_i and
// c2 = the slope s_i: with equal y all slopes are exactly 0 and the curve is exactly constant.
void evaluate(const System& s, std::span<double> out, std::vector<std::uint32_t>& starts) {
  const double* slope = s.b;
  for (std::size_t i = 0; i + 1 < s.n; ++i) {
    const double t = ((slope[i] + slope[i + 1]) - 2.0 * s.m[i]) / s.h[i];
    s.c0[i] = t / s.h[i];
    s.c1[i] = (s.m[i] - slope[i]) / s.h[i] - t;
  }
  const std::size_t grid = out.size();
  if (grid == 0) return;
  // Piece of t = the number of inner knots at or left of t. Counting where the pieces begin
  // avoids a branch per piece, which would be mispredicted for irregular knots.
  grow(starts, grid);
  std::fill_n(starts.begin(), grid, 0u);
  std::size_t piece = 0;
  const double last_t = static_cast<double>(grid - 1);
  for (std::size_t i = 1; i + 1 < s.n; ++i) {
    if (s.x[i] <= 0.0) {
      ++piece;
    } else if (s.x[i] <= last_t) {
      ++starts[static_cast<std::size_t>(std::ceil(s.x[i]))];
    }
  }
  for (std::size_t t = 0; t < grid; ++t) {
    piece += starts[t];
    const double u = static_cast<double>(t) - s.x[piece];
    const double uu = u * u;
    double v = s.y[piece] + slope[piece] * u;
    v = v + s.c1[piece] * uu;
    v = v + s.c0[piece] * (uu * u);
    out[t] = v;
  }
}

}  // namespace

void SplineWorkspace::reserve(std::size_t knots, std::size_t grid) {
  for (auto* buf : {&first_, &second_}) {
    for (auto* v : {&buf->step, &buf->slope, &buf->diag, &buf->upper, &buf->lower, &buf->fill, &buf->rhs,
                    &buf->c0, &buf->c1}) {
      grow(*v, knots);
    }
    grow(buf->starts, grid);
  }
}

void interpolate_cubic_spline(std::span<const double> x, std::span<const double> y, std::span<double> out,
                              SplineWorkspace& work) {
  const SplineFit fit{x, y, out};
  check_knots(fit);
  if (x.size() == 3) {
    natural_three_knots(fit);
    return;
  }
  const System s = set_up(fit, work.first_);
  solve(s);
  evaluate(s, out, work.first_.starts);
}

void interpolate_cubic_spline_pair(const SplineFit& first, const SplineFit& second, SplineWorkspace& work) {
  check_knots(first);
  check_knots(second);
  if (first.x.size() == 3 || second.x.size() == 3) {
    interpolate_cubic_spline(first.x, first.y, first.out, work);
    interpolate_cubic_spline(second.x, second.y, second.out, work);
    return;
  }
  const System a = set_up(first, work.first_);
  const System b = set_up(second, work.second_);
  solve_pair(a, b);
  evaluate(a, first.out, work.first_.starts);
  evaluate(b, second.out, work.second_.starts);
}

}  // namespace brenvix::analysis
