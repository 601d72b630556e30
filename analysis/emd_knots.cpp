#include "analysis/emd_knots.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace brenvix {
namespace {

using Indices = std::span<const std::size_t>;

// At one end, an envelope gets at most two mirrored extrema and the end sample.
constexpr std::size_t kMaxMirrored = 3;

// The mirrored points of one envelope at one end, in increasing position.
struct Mirrored {
  std::array<double, kMaxMirrored> x{};
  std::array<double, kMaxMirrored> y{};
  std::size_t n = 0;
  void add(double position, double value) {
    x[n] = position;
    y[n] = value;
    ++n;
  }
};

class Mirror {
 public:
  explicit Mirror(std::span<const double> h) : h_(h) {}

  // Reflects list[begin], list[begin + 1], ... (at most `count`, those that exist) about c,
  // innermost last, so that the positions left of c come out increasing.
  void left(Mirrored& out, double c, Indices list, std::size_t begin, std::size_t count) const {
    std::size_t end = begin + count < list.size() ? begin + count : list.size();
    for (; end > begin; --end) reflect(out, c, list[end - 1]);
  }
  // Reflects list[last - skip], list[last - skip - 1], ... (at most `count`, those that exist)
  // about c, innermost first, so that the positions right of c come out increasing.
  void right(Mirrored& out, double c, Indices list, std::size_t skip, std::size_t count) const {
    for (std::size_t j = 0; j < count && skip + j < list.size(); ++j) {
      reflect(out, c, list[list.size() - 1 - skip - j]);
    }
  }
  void end_point(Mirrored& out, std::size_t i) const { out.add(static_cast<double>(i), h_[i]); }
  double at(std::size_t i) const { return h_[i]; }

 private:
  void reflect(Mirrored& out, double c, std::size_t i) const {
    out.add(2.0 * c - static_cast<double>(i), h_[i]);
  }
  std::span<const double> h_;
};

void mirror_left_end(const Mirror& m, Indices p, Indices q, Mirrored& upper, Mirrored& lower) {
  bool about_extremum = true;
  if (p.front() < q.front()) {
    if (m.at(0) > m.at(q.front())) {
      const double c = static_cast<double>(p.front());
      p.size() > 1 ? m.left(upper, c, p, 1, 2) : m.left(upper, c, p, 0, 1);
      m.left(lower, c, q, 0, 2);
    } else {
      about_extremum = false;
      m.left(upper, 0.0, p, 0, 2);
      m.left(lower, 0.0, q, 0, 1);
      m.end_point(lower, 0);
    }
  } else {
    if (m.at(0) < m.at(p.front())) {
      const double c = static_cast<double>(q.front());
      m.left(upper, c, p, 0, 2);
      q.size() > 1 ? m.left(lower, c, q, 1, 2) : m.left(lower, c, q, 0, 1);
    } else {
      about_extremum = false;
      m.left(lower, 0.0, q, 0, 2);
      m.left(upper, 0.0, p, 0, 1);
      m.end_point(upper, 0);
    }
  }
  // Mirrored about an extremum close to the start, the points may not reach past it: mirror the
  // first extrema about the start instead.
  if (about_extremum && (upper.x[0] > 0.0 || lower.x[0] > 0.0)) {
    upper.n = 0;
    lower.n = 0;
    m.left(upper, 0.0, p, 0, 2);
    m.left(lower, 0.0, q, 0, 2);
  }
}

void mirror_right_end(const Mirror& m, Indices p, Indices q, std::size_t last, Mirrored& upper,
                      Mirrored& lower) {
  const double end = static_cast<double>(last);
  bool about_extremum = true;
  if (p.back() < q.back()) {
    if (m.at(last) < m.at(p.back())) {
      const double c = static_cast<double>(q.back());
      m.right(upper, c, p, 0, 2);
      q.size() > 1 ? m.right(lower, c, q, 1, 2) : m.right(lower, c, q, 0, 1);
    } else {
      about_extremum = false;
      m.right(lower, end, q, 0, 2);
      m.end_point(upper, last);
      m.right(upper, end, p, 0, 1);
    }
  } else {
    if (m.at(last) > m.at(q.back())) {
      const double c = static_cast<double>(p.back());
      m.right(lower, c, q, 0, 2);
      p.size() > 1 ? m.right(upper, c, p, 1, 2) : m.right(upper, c, p, 0, 1);
    } else {
      about_extremum = false;
      m.right(upper, end, p, 0, 2);
      m.end_point(lower, last);
      m.right(lower, end, q, 0, 1);
    }
  }
  if (about_extremum && (upper.x[upper.n - 1] < end || lower.x[lower.n - 1] < end)) {
    upper.n = 0;
    lower.n = 0;
    m.right(upper, end, p, 0, 2);
    m.right(lower, end, q, 0, 2);
  }
}

// Left points, the extrema, right points, into x and y (with room for them all); of two knots at
// the same position the later one stays. Returns the number of knots.
std::size_t assemble(std::span<const double> h, const Mirrored& left, Indices extrema, const Mirrored& right,
                     double* x, double* y) {
  std::size_t count = 0;
  auto push = [&](double position, double value) {
    if (count > 0 && x[count - 1] == position) --count;
    x[count] = position;
    y[count] = value;
    ++count;
  };
  for (std::size_t j = 0; j < left.n; ++j) push(left.x[j], left.y[j]);
  push(static_cast<double>(extrema[0]), h[extrema[0]]);
  // The extrema themselves are distinct and ascending.
  for (std::size_t j = 1; j < extrema.size(); ++j) {
    x[count + j - 1] = static_cast<double>(static_cast<std::int64_t>(extrema[j]));
    y[count + j - 1] = h[extrema[j]];
  }
  count += extrema.size() - 1;
  for (std::size_t j = 0; j < right.n; ++j) push(right.x[j], right.y[j]);
  return count;
}

}  // namespace

void build_envelope_knots(std::span<const double> h, const Extrema& extrema, EnvelopeKnots& upper,
                          EnvelopeKnots& lower) {
  const Mirror mirror(h);
  Indices p = extrema.maxima();
  Indices q = extrema.minima();
  Mirrored left_upper, left_lower, right_upper, right_lower;
  mirror_left_end(mirror, p, q, left_upper, left_lower);
  mirror_right_end(mirror, p, q, h.size() - 1, right_upper, right_lower);
  for (auto* knots : {&upper, &lower}) {
    const std::size_t room = (knots == &upper ? p.size() : q.size()) + 2 * kMaxMirrored;
    if (knots->x_.size() < room) {
      knots->x_.resize(room);
      knots->y_.resize(room);
    }
  }
  upper.count_ = assemble(h, left_upper, p, right_upper, upper.x_.data(), upper.y_.data());
  lower.count_ = assemble(h, left_lower, q, right_lower, lower.x_.data(), lower.y_.data());
}

}  // namespace brenvix
