// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/adjust/network.h"

#include <Eigen/Sparse>
#include <cmath>
#include <numeric>

namespace travero {

namespace {

// How far two rigid ways to one place may differ and still be one place:
// far below the hundredth of a foot that any output shows.
constexpr double kRigidTolerance = 1e-4;

NetworkValue operator+(const NetworkValue& a, const NetworkValue& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

NetworkValue operator-(const NetworkValue& a, const NetworkValue& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

bool near(const NetworkValue& a, const NetworkValue& b) {
  for (size_t c = 0; c < a.size(); ++c) {
    if (std::fabs(a[c] - b[c]) > kRigidTolerance) return false;
  }
  return true;
}

// The points that rigid links join, each group known by one of its points
// (its head), every point's position held as an offset from the head's.
class RigidGroups {
 public:
  explicit RigidGroups(const Network& network)
      : head_(network.at.size()),
        offset_(network.at.size(), NetworkValue{}),
        fixed_(network.fixed),
        place_(network.at) {
    std::iota(head_.begin(), head_.end(), 0);
  }

  // The head of p's group; `offset` gets p's position less the head's.
  int find(int p, NetworkValue& offset) {
    int head = p;
    NetworkValue sum{};
    while (head_[static_cast<size_t>(head)] != head) {
      sum = sum + offset_[static_cast<size_t>(head)];
      head = head_[static_cast<size_t>(head)];
    }
    // Every point passed on the way now points at the head itself.
    NetworkValue rest = sum;
    for (int q = p; head_[static_cast<size_t>(q)] != q;) {
      const int next = head_[static_cast<size_t>(q)];
      const NetworkValue own = offset_[static_cast<size_t>(q)];
      head_[static_cast<size_t>(q)] = head;
      offset_[static_cast<size_t>(q)] = rest;
      rest = rest - own;
      q = next;
    }
    offset = sum;
    return head;
  }

  // Joins the link's two points; false when that contradicts what the
  // groups already hold.
  bool join(const NetworkLink& link) {
    NetworkValue fromOffset;
    NetworkValue toOffset;
    const int from = find(link.from, fromOffset);
    const int to = find(link.to, toOffset);
    // The head of `to` lies this far from the head of `from`.
    const NetworkValue apart = fromOffset + link.offset - toOffset;
    if (from == to) return near(apart, NetworkValue{});
    const size_t f = static_cast<size_t>(from);
    const size_t t = static_cast<size_t>(to);
    if (fixed_[f] && fixed_[t] && !near(place_[t], place_[f] + apart)) return false;
    if (fixed_[t] && !fixed_[f]) {
      fixed_[f] = true;
      place_[f] = place_[t] - apart;
    }
    head_[t] = from;
    offset_[t] = apart;
    return true;
  }

  bool fixed(int head) const { return fixed_[static_cast<size_t>(head)]; }
  const NetworkValue& place(int head) const { return place_[static_cast<size_t>(head)]; }

 private:
  std::vector<int> head_;
  std::vector<NetworkValue> offset_;
  std::vector<bool> fixed_;
  std::vector<NetworkValue> place_;  // a fixed group's head's position
};

// Plain union-find: which groups elastic links join into one piece.
int pieceOf(std::vector<int>& piece, int p) {
  while (piece[static_cast<size_t>(p)] != p) {
    piece[static_cast<size_t>(p)] = piece[static_cast<size_t>(piece[static_cast<size_t>(p)])];
    p = piece[static_cast<size_t>(p)];
  }
  return p;
}

}  // namespace

NetworkSolution solveNetwork(Network& network) {
  const int points = static_cast<int>(network.at.size());
  RigidGroups groups(network);
  for (size_t i = 0; i < network.links.size(); ++i) {
    const NetworkLink& link = network.links[i];
    if (link.weight == 0 && !groups.join(link)) {
      return {NetworkOutcome::kRigidConflict, static_cast<int>(i)};
    }
  }

  // The unknowns: one a group that is not fixed, by its head.
  std::vector<int> heads(static_cast<size_t>(points));
  std::vector<NetworkValue> offsets(static_cast<size_t>(points));
  std::vector<int> unknown(static_cast<size_t>(points), -1);
  int unknowns = 0;
  for (int p = points; p-- > 0;) {
    const int head = groups.find(p, offsets[static_cast<size_t>(p)]);
    heads[static_cast<size_t>(p)] = head;
    if (!groups.fixed(head) && unknown[static_cast<size_t>(head)] < 0) {
      unknown[static_cast<size_t>(head)] = unknowns++;
    }
  }

  // The normal equations, and which groups the elastic links hold to a
  // fixed one.
  std::vector<int> piece(static_cast<size_t>(points));
  std::iota(piece.begin(), piece.end(), 0);
  std::vector<Eigen::Triplet<double>> entries;
  Eigen::MatrixXd right = Eigen::MatrixXd::Zero(unknowns, network.columns);
  for (const NetworkLink& link : network.links) {
    if (link.weight == 0) continue;
    const int from = heads[static_cast<size_t>(link.from)];
    const int to = heads[static_cast<size_t>(link.to)];
    if (from == to) continue;
    piece[static_cast<size_t>(pieceOf(piece, from))] = pieceOf(piece, to);
    // The head of `to` is observed this far from the head of `from`.
    const NetworkValue d = offsets[static_cast<size_t>(link.from)] + link.offset -
                           offsets[static_cast<size_t>(link.to)];
    const double w = link.weight;
    const int i = unknown[static_cast<size_t>(from)];
    const int j = unknown[static_cast<size_t>(to)];
    for (int c = 0; c < network.columns; ++c) {
      const size_t column = static_cast<size_t>(c);
      // x_to - x_from = d, a fixed end's x moved to the right-hand side.
      if (i >= 0) right(i, c) -= w * (d[column] + (j < 0 ? -groups.place(to)[column] : 0));
      if (j >= 0) right(j, c) += w * (d[column] + (i < 0 ? groups.place(from)[column] : 0));
    }
    if (i >= 0) entries.emplace_back(i, i, w);
    if (j >= 0) entries.emplace_back(j, j, w);
    if (i >= 0 && j >= 0) {
      entries.emplace_back(i, j, -w);
      entries.emplace_back(j, i, -w);
    }
  }
  std::vector<bool> anchored(static_cast<size_t>(points), false);
  for (int p = 0; p < points; ++p) {
    if (heads[static_cast<size_t>(p)] == p && groups.fixed(p)) {
      anchored[static_cast<size_t>(pieceOf(piece, p))] = true;
    }
  }
  for (int p = 0; p < points; ++p) {
    if (!anchored[static_cast<size_t>(pieceOf(piece, heads[static_cast<size_t>(p)]))]) {
      return {NetworkOutcome::kUnanchored, -1};
    }
  }

  Eigen::MatrixXd solved(unknowns, network.columns);
  if (unknowns > 0) {
    Eigen::SparseMatrix<double> normal(unknowns, unknowns);
    normal.setFromTriplets(entries.begin(), entries.end());
    // The unknowns are numbered from the end of the table: a shot's station
    // before its FROM station, so that a chain of shots fills nothing in.
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::NaturalOrdering<int>>
        factors(normal);
    if (factors.info() != Eigen::Success) return {NetworkOutcome::kUnanchored, -1};
    solved = factors.solve(right);
  }
  for (int p = 0; p < points; ++p) {
    const int head = heads[static_cast<size_t>(p)];
    NetworkValue place = groups.place(head);
    if (const int u = unknown[static_cast<size_t>(head)]; u >= 0) {
      for (int c = 0; c < network.columns; ++c) place[static_cast<size_t>(c)] = solved(u, c);
    }
    network.at[static_cast<size_t>(p)] = place + offsets[static_cast<size_t>(p)];
  }
  return {};
}

}  // namespace travero
