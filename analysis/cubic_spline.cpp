#include "analysis/cubic_spline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analysis/double_pair.h"

// The operation order below is deliberate (see the header): every expression is evaluated in the
// order written, and this file is built without fused multiply-add contraction.

namespace brenvix::analysis {
namespace {

constexpr std::size_t kChunk = 4;  // grid points per round of piece evaluation

template <class T>
void grow(std::vector<T>& buffer, std::size_t n) {
  if (buffer.size() < n) buffer.resize(n);
}

void check_knot_count(const SplineFit& fit) {
  if (fit.x.size() != fit.y.size()) throw std::invalid_argument("cubic spline: x and y differ in length");
  if (fit.x.size() < 3) throw std::invalid_argument("cubic spline: at least three knots are needed");
}

void check_knots(const SplineFit& fit) {
  check_knot_count(fit);
  const auto& x = fit.x;
  const auto& y = fit.y;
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

// Not-a-knot slope system of one fit. Each row is built just before the elimination needs it,
// and each piece's coefficients are formed as soon as its end slopes are known: the elimination
// and the back substitution are chains of dependent divisions, and that work runs in their
// shadow. A plain struct: solve_pair works on two of them at once.
struct System {
  System(const SplineFit& fit, SplineWorkspace::Buffers& buf)
      : x(fit.x.data()), y(fit.y.data()), n(fit.x.size()), out(fit.out.data()), grid(fit.out.size()) {
    for (auto* v :
         {&buf.step, &buf.slope, &buf.diag, &buf.upper, &buf.lower, &buf.fill, &buf.rhs, &buf.c0, &buf.c1}) {
      grow(*v, n);
    }
    grow(buf.first_point, n);
    first = buf.first_point.data();
    find_first_points();
    h = buf.step.data();
    m = buf.slope.data();
    d = buf.diag.data();
    du = buf.upper.data();
    dl = buf.lower.data();
    e = buf.fill.data();
    b = buf.rhs.data();
    c0 = buf.c0.data();
    c1 = buf.c1.data();
  }

  std::size_t rows() const { return n - 1; }

  // Knot spacing and chord slope of piece j.
  void step(std::size_t j) {
    h[j] = x[j + 1] - x[j];
    m[j] = (y[j + 1] - y[j]) / h[j];
  }

  // The first row; its third-derivative condition spans the first two pieces.
  void begin() {
    step(0);
    step(1);
    const double span_first = x[2] - x[0];
    d[0] = h[1];
    du[0] = span_first;
    b[0] = (((h[0] + 2.0 * span_first) * h[1]) * m[0] + (h[0] * h[0]) * m[1]) / span_first;
  }

  // Row r needs the step of piece r first when it is an inner row after the second.
  bool row_needs_step(std::size_t r) const { return r >= 2 && r + 1 < n; }

  // Row r >= 1, once the steps it uses are known.
  void build_row(std::size_t r) {
    if (r + 1 < n) {
      dl[r - 1] = h[r];
      d[r] = 2.0 * (h[r - 1] + h[r]);
      du[r] = h[r - 1];
      b[r] = 3.0 * ((h[r] * m[r - 1]) + (h[r - 1] * m[r]));
    } else {
      const double span_last = x[n - 1] - x[n - 3];
      dl[n - 2] = span_last;
      d[n - 1] = h[n - 3];
      b[n - 1] = ((h[n - 2] * h[n - 2]) * m[n - 3] + ((2.0 * span_last + h[n - 2]) * h[n - 3]) * m[n - 2]) /
                 span_last;
    }
  }

  // Builds row i + 1 and eliminates row i (i = 0 .. rows() - 1, in order).
  void advance(std::size_t i) {
    if (row_needs_step(i + 1)) step(i + 1);
    build_row(i + 1);
    eliminate(i);
  }

  // Gaussian elimination with partial pivoting between neighbouring rows; an exchange leaves one
  // fill-in element e_i two places right of the diagonal.
  void eliminate(std::size_t i) {
    if (std::fabs(d[i]) >= std::fabs(dl[i])) {
      const double f = dl[i] / d[i];
      d[i + 1] -= f * du[i];
      b[i + 1] -= f * b[i];
      e[i] = 0.0;
    } else {
      const double f = d[i] / dl[i];
      d[i] = dl[i];
      const double tmp = d[i + 1];
      d[i + 1] = du[i] - f * tmp;
      if (i + 2 < n) {
        e[i] = du[i + 1];
        du[i + 1] = -f * e[i];
      }
      du[i] = tmp;
      const double b_i = b[i];
      b[i] = b[i + 1];
      b[i + 1] = b_i - f * b[i + 1];
    }
  }

  // Slopes of the last two knots (kept in b) and the last piece.
  void begin_back() {
    b[n - 1] = b[n - 1] / d[n - 1];
    b[n - 2] = (b[n - 2] - du[n - 2] * b[n - 1]) / d[n - 2];
    coefficients(n - 2);
  }

  // Slope of knot i (i = n - 3 .. 0, in order).
  void back_slope(std::size_t i) { b[i] = ((b[i] - du[i] * b[i + 1]) - e[i] * b[i + 2]) / d[i]; }

  void back(std::size_t i) {
    back_slope(i);
    coefficients(i);
  }

  // Power form about the left knot, c3 + c2 u + c1 u^2 + c0 u^3 with c3 = y_i and c2 = the slope
  // s_i: with equal y all slopes are exactly 0 and the curve is exactly constant.
  void coefficients(std::size_t i) {
    const double t = ((b[i] + b[i + 1]) - 2.0 * m[i]) / h[i];
    c0[i] = t / h[i];
    c1[i] = (m[i] - b[i]) / h[i] - t;
  }

  // The first grid point at or right of each knot, clamped to the grid; the end pieces extend
  // to the ends of the grid. (A loop the compiler vectorises: the ceiling comes from a
  // truncation.)
  void find_first_points() {
    const double limit = static_cast<double>(grid);
    const double* knots = x;
    std::uint32_t* points = first;
    for (std::size_t i = 0, count = n; i < count; ++i) {
      const double at = std::min(std::max(0.0, knots[i]), limit);  // 0 for NaN
      const double whole = static_cast<double>(static_cast<std::int32_t>(at));
      points[i] = static_cast<std::uint32_t>(static_cast<std::int32_t>(whole + (whole < at ? 1.0 : 0.0)));
    }
    first[0] = 0;
    first[n - 1] = static_cast<std::uint32_t>(grid);
  }

  [[gnu::always_inline]] void evaluate_piece(std::size_t i) const;

  // The whole curve, once all coefficients are known.
  void evaluate() const {
    for (std::size_t i = n - 1; i-- > 0;) evaluate_piece(i);
  }

  const double* x;
  const double* y;
  std::size_t n;
  double* out;
  std::size_t grid;
  std::uint32_t* first;
  double *h, *m, *d, *du, *dl, *e, *b, *c0, *c1;
};

// The grid points of piece i, kChunk at a time, the last chunk ending at the piece's end. Pieces
// are evaluated from right to left, so a chunk that reaches left of the piece only writes points
// that a later piece overwrites: most pieces take one round, without a mispredicted loop exit.
// Near the start of the grid, where a chunk would reach before it, the points go one by one.
[[gnu::always_inline]] inline void System::evaluate_piece(std::size_t i) const {
  const std::size_t begin = first[i];
  const std::size_t end = first[i + 1];
  if (begin >= end) return;
  const double xi = x[i];
  const double yi = y[i];
  const double si = b[i];
  const double c1i = c1[i];
  const double c0i = c0[i];
  if (end < kChunk) {
    for (std::size_t t = begin; t < end; ++t) {
      const double u = static_cast<double>(t) - xi;
      const double uu = u * u;
      double v = yi + si * u;
      v = v + c1i * uu;
      v = v + c0i * (uu * u);
      out[t] = v;
    }
    return;
  }
  for (std::size_t stop = end; stop > begin; stop -= kChunk) {
    const std::size_t start = stop >= kChunk ? stop - kChunk : 0;
    Doubles t2{static_cast<double>(start), static_cast<double>(start + 1)};
    for (std::size_t j = 0; j < kChunk; j += 2, t2 += 2.0) {
      const Doubles u = t2 - xi;
      const Doubles uu = u * u;
      Doubles v = yi + si * u;
      v = v + c1i * uu;
      v = v + c0i * (uu * u);
      store_pair(out + start + j, v);
    }
    if (stop < kChunk) break;
  }
}

void solve(System& s) {
  s.begin();
  for (std::size_t i = 0; i < s.rows(); ++i) s.advance(i);
  s.begin_back();
  for (std::size_t i = s.rows() - 1; i-- > 0;) s.back(i);
  s.evaluate();
}

// The same lane arithmetic as System::step and System::coefficients for one piece of each of two
// systems: the divider, which the chains keep busy, then takes one instruction for both.
Doubles pair(const double* a, std::size_t i, const double* b, std::size_t j) {
  return Doubles{a[i], b[j]};
}

void step_both(System& a, System& b, std::size_t j) {
  const Doubles h = pair(a.x, j + 1, b.x, j + 1) - pair(a.x, j, b.x, j);
  const Doubles m = (pair(a.y, j + 1, b.y, j + 1) - pair(a.y, j, b.y, j)) / h;
  a.h[j] = h[0];
  b.h[j] = h[1];
  a.m[j] = m[0];
  b.m[j] = m[1];
}

void coefficients_both(System& a, std::size_t i, System& b, std::size_t k) {
  const Doubles s = pair(a.b, i, b.b, k);
  const Doubles h = pair(a.h, i, b.h, k);
  const Doubles m = pair(a.m, i, b.m, k);
  const Doubles t = ((s + pair(a.b, i + 1, b.b, k + 1)) - 2.0 * m) / h;
  const Doubles c0 = t / h;
  const Doubles c1 = (m - s) / h - t;
  a.c0[i] = c0[0];
  b.c0[k] = c0[1];
  a.c1[i] = c1[0];
  b.c1[k] = c1[1];
}

// Two systems with their dependency chains interleaved row by row. The back substitution also
// evaluates, two rows behind, the pieces whose coefficients are complete: that work fills the
// time the chains leave idle.
void solve_pair(System& a, System& b) {
  a.begin();
  b.begin();
  const std::size_t both = std::min(a.rows(), b.rows());
  for (std::size_t i = 0; i < both; ++i) {
    const std::size_t r = i + 1;
    if (a.row_needs_step(r) && b.row_needs_step(r)) {
      step_both(a, b, r);
    } else {
      if (a.row_needs_step(r)) a.step(r);
      if (b.row_needs_step(r)) b.step(r);
    }
    a.build_row(r);
    b.build_row(r);
    a.eliminate(i);
    b.eliminate(i);
  }
  for (std::size_t i = both; i < a.rows(); ++i) a.advance(i);
  for (std::size_t i = both; i < b.rows(); ++i) b.advance(i);

  a.begin_back();
  b.begin_back();
  std::size_t ia = a.rows() - 1;  // one past the next row to do
  std::size_t ib = b.rows() - 1;
  // Pieces from ia (ib) upwards have their coefficients; the ones above ia + 1 are evaluated.
  for (; ia > 0 && ib > 0; --ia, --ib) {
    a.back_slope(ia - 1);
    b.back_slope(ib - 1);
    coefficients_both(a, ia - 1, b, ib - 1);
    if (ia + 1 < a.rows()) a.evaluate_piece(ia + 1);
    if (ib + 1 < b.rows()) b.evaluate_piece(ib + 1);
  }
  for (; ia > 0; --ia) {
    a.back(ia - 1);
    if (ia + 1 < a.rows()) a.evaluate_piece(ia + 1);
  }
  for (; ib > 0; --ib) {
    b.back(ib - 1);
    if (ib + 1 < b.rows()) b.evaluate_piece(ib + 1);
  }
  for (std::size_t i = std::min<std::size_t>(2, a.rows()); i-- > 0;) a.evaluate_piece(i);
  for (std::size_t i = std::min<std::size_t>(2, b.rows()); i-- > 0;) b.evaluate_piece(i);
}

}  // namespace

void SplineWorkspace::reserve(std::size_t knots) {
  for (auto* buf : {&first_, &second_}) {
    for (auto* v : {&buf->step, &buf->slope, &buf->diag, &buf->upper, &buf->lower, &buf->fill, &buf->rhs,
                    &buf->c0, &buf->c1}) {
      grow(*v, knots);
    }
    grow(buf->first_point, knots);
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
  System s(fit, work.first_);
  solve(s);
}

void interpolate_cubic_spline_pair(const SplineFit& first, const SplineFit& second, SplineWorkspace& work) {
  check_knot_count(first);
  check_knot_count(second);
  if (first.x.size() == 3 || second.x.size() == 3) {
    interpolate_cubic_spline(first.x, first.y, first.out, work);
    interpolate_cubic_spline(second.x, second.y, second.out, work);
    return;
  }
  System a(first, work.first_);
  System b(second, work.second_);
  solve_pair(a, b);
}

}  // namespace brenvix::analysis
