// SPDX-License-Identifier: GPL-2.0-or-later
// Weighted least squares of a network of points, the unknowns being their
// positions: each link observes how far one point lies from another, and
// the positions minimise the sum of each link's weight times its squared
// residual, the fixed points held where they are. Up to three values a
// point (north, east and height, say), each solved apart with the one
// factorisation.
//
// A rigid link (weight 0) holds exactly: its two points move as one. An
// elastic link between points that rigid links already join takes no part.
// Every point must be fixed or joined to a fixed one by links; the sparse
// Cholesky factorisation (Eigen's) makes a network of tens of thousands of
// points a matter of milliseconds.
#pragma once

#include <array>
#include <vector>

namespace travero {

// A point's values, as many as the network's columns; the rest are 0.
using NetworkValue = std::array<double, 3>;

struct NetworkLink {
  int from = 0;
  int to = 0;
  NetworkValue offset{};  // observed: position of `to` less that of `from`
  double weight = 0;      // 0: rigid
};

struct Network {
  int columns = 2;               // values a point: 1 to 3
  std::vector<bool> fixed;       // a point each
  std::vector<NetworkValue> at;  // the fixed points' positions; every point's when solved
  std::vector<NetworkLink> links;
};

enum class NetworkOutcome {
  kSolved,
  kRigidConflict,  // rigid links (with the fixed points) hold two places for one point
  kUnanchored,     // some point is joined to no fixed one
};

struct NetworkSolution {
  NetworkOutcome outcome = NetworkOutcome::kSolved;
  int link = -1;  // kRigidConflict: the rigid link that could not hold
};

// Solves `network` in place: `at` gets every point's position.
NetworkSolution solveNetwork(Network& network);

}  // namespace travero
