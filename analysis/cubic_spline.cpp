#include "analysis/cubic_spline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "analysis/double_pair.h"

// The operation order below is deliberate (see the header): every expression is evaluated in the
// order written, and this file is built without fused multiply-add contraction.

namespace brenvix {
namespace {

constexpr std::size_t kChunk = 4;  // grid points per round of piece evaluation

template <class T>
void grow(std::vector<T>& buffer, std::size_t n) {
  if (buffer.size() < n) buffer.resize(n);
}

void check_knot_count(const SplineFit& fit) {
  if (fit.x.size() != fit.y.size()) throw std::invalid_argument("cubic spline: x and y differ in length");
  if (fit.x.size() < 3) throw std::invalid_argument("cubic spline: at least three knots are needed");
  // Grid points are found through 32-bit integers.
  if (fit.out.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("cubic spline: grid too long");
  }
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

// Natural spline through three knots, in the chord-plus-bubble form: each piece is the chord
// between its knots plus u (1 - u) (a (1 - u) + b u), so a flat triple is only as constant as
// that form's rounding allows.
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
  using Row = SplineWorkspace::Row;

  System(const SplineFit& fit, SplineWorkspace::Buffers& buf)
      : x(fit.x.data()), y(fit.y.data()), n(fit.x.size()), out(fit.out.data()), grid(fit.out.size()) {
    grow(buf.rows, n);
    grow(buf.first_point, n);
    row = buf.rows.data();
    first = buf.first_point.data();
    find_first_points();
  }

  std::size_t rows() const { return n - 1; }

  // Knot spacing and chord slope of piece j.
  void step(std::size_t j) {
    row[j].h = x[j + 1] - x[j];
    row[j].m = (y[j + 1] - y[j]) / row[j].h;
  }

  // The first row; its third-derivative condition spans the first two pieces.
  void begin() {
    step(0);
    step(1);
    const double span_first = x[2] - x[0];
    const double h0 = row[0].h;
    const double h1 = row[1].h;
    row[0].d = h1;
    row[0].du = span_first;
    row[0].s = (((h0 + 2.0 * span_first) * h1) * row[0].m + (h0 * h0) * row[1].m) / span_first;
  }

  // Row r needs the step of piece r first when it is an inner row after the second.
  bool row_needs_step(std::size_t r) const { return r >= 2 && r + 1 < n; }

  // Row r >= 1, once the steps it uses are known. Its sub-diagonal entry goes to row r - 1's e,
  // where the elimination of row r - 1 reads it before writing its fill-in there.
  void build_row(std::size_t r) {
    if (r + 1 < n) {
      const double h_before = row[r - 1].h;
      const double h_after = row[r].h;
      row[r - 1].e = h_after;
      row[r].d = 2.0 * (h_before + h_after);
      row[r].du = h_before;
      row[r].s = 3.0 * ((h_after * row[r - 1].m) + (h_before * row[r].m));
    } else {
      const double span_last = x[n - 1] - x[n - 3];
      const double h_last = row[n - 2].h;
      const double h_before = row[n - 3].h;
      row[n - 2].e = span_last;
      row[n - 1].d = h_before;
      row[n - 1].s =
          ((h_last * h_last) * row[n - 3].m + ((2.0 * span_last + h_last) * h_before) * row[n - 2].m) /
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
  // fill-in element two places right of the diagonal.
  void eliminate(std::size_t i) {
    Row& a = row[i];
    Row& b = row[i + 1];
    const double below = a.e;
    if (std::fabs(a.d) >= std::fabs(below)) {
      const double f = below / a.d;
      b.d -= f * a.du;
      b.s -= f * a.s;
      a.e = 0.0;
    } else {
      const double f = a.d / below;
      a.d = below;
      const double tmp = b.d;
      b.d = a.du - f * tmp;
      if (i + 2 < n) {
        a.e = b.du;
        b.du = -f * a.e;
      }
      a.du = tmp;
      const double s_i = a.s;
      a.s = b.s;
      b.s = s_i - f * b.s;
    }
  }

  // Slopes of the last two knots and the last piece.
  void begin_back() {
    row[n - 1].s = row[n - 1].s / row[n - 1].d;
    row[n - 2].s = (row[n - 2].s - row[n - 2].du * row[n - 1].s) / row[n - 2].d;
    coefficients(n - 2);
  }

  // Slope of knot i (i = n - 3 .. 0, in order).
  void back_slope(std::size_t i) {
    Row& a = row[i];
    a.s = ((a.s - a.du * row[i + 1].s) - a.e * row[i + 2].s) / a.d;
  }

  void back(std::size_t i) {
    back_slope(i);
    coefficients(i);
  }

  // Power form about the left knot, c3 + c2 u + c1 u^2 + c0 u^3 with c3 = y_i and c2 = the slope
  // s_i: with equal y all slopes are exactly 0 and the curve is exactly constant.
  void coefficients(std::size_t i) {
    Row& a = row[i];
    const double t = ((a.s + row[i + 1].s) - 2.0 * a.m) / a.h;
    a.c0 = t / a.h;
    a.c1 = (a.m - a.s) / a.h - t;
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
  Row* row;
  std::uint32_t* first;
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
  const Row& a = row[i];
  const double si = a.s;
  const double c1i = a.c1;
  const double c0i = a.c0;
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
void step_both(System& a, System& b, std::size_t j) {
  const Doubles h = Doubles{a.x[j + 1], b.x[j + 1]} - Doubles{a.x[j], b.x[j]};
  const Doubles m = (Doubles{a.y[j + 1], b.y[j + 1]} - Doubles{a.y[j], b.y[j]}) / h;
  a.row[j].h = h[0];
  b.row[j].h = h[1];
  a.row[j].m = m[0];
  b.row[j].m = m[1];
}

void coefficients_both(System& a, std::size_t i, System& b, std::size_t k) {
  System::Row& p = a.row[i];
  System::Row& q = b.row[k];
  const Doubles s{p.s, q.s};
  const Doubles h{p.h, q.h};
  const Doubles m{p.m, q.m};
  const Doubles t = ((s + Doubles{a.row[i + 1].s, b.row[k + 1].s}) - 2.0 * m) / h;
  const Doubles c0 = t / h;
  const Doubles c1 = (m - s) / h - t;
  p.c0 = c0[0];
  q.c0 = c0[1];
  p.c1 = c1[0];
  q.c1 = c1[1];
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
    grow(buf->rows, knots);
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

}  // namespace brenvix
