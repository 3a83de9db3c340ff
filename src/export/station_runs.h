// SPDX-License-Identifier: GPL-2.0-or-later
// Work on a survey's stations shared among a few threads where the survey
// is large: the stations are taken in runs of consecutive ones, each run on
// a thread of its own, a handful of threads at most (the machine may be
// shared), and none but the caller's for a small survey or where no thread
// can be had. What a run does must touch only what is its own (the results
// of its stations, its own text) and read the rest; the runs' outcome is
// the same whatever threads did them.
#pragma once

#include <cstddef>
#include <deque>
#include <future>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "export/export_survey.h"
#include "export/formats/document_outlet.h"

namespace travero {

// Stations a run has at least: fewer are not worth a thread.
inline constexpr size_t kLeastRun = 1024;

// The threads for `count` stations, the caller's included: 1 for a small
// survey.
size_t threadsFor(size_t count);

// The runs of [0, count): consecutive, of about the same length, at least
// kLeastRun stations each where there are that many.
struct StationRuns {
  size_t count = 0;  // stations
  size_t runs = 1;
  size_t first(size_t run) const { return count * run / runs; }
  size_t last(size_t run) const { return count * (run + 1) / runs; }
};
// The runs for `threads` threads: a few a thread, so that none waits long
// for the others.
StationRuns runsFor(size_t count, size_t threads);

// Calls `work(first, last)` for the stations of every run, and returns
// when every run is done.
template <typename Work>
void forEachRun(size_t count, Work work) {
  const size_t threads = threadsFor(count);
  const StationRuns runs = runsFor(count, threads);
  // Thread t does runs t, t + threads, ...; the caller is thread 0, and
  // does the share of any thread that cannot be had.
  auto share = [&work, &runs, threads](size_t t) {
    for (size_t k = t; k < runs.runs; k += threads) work(runs.first(k), runs.last(k));
  };
  std::vector<std::future<void>> helpers;
  std::vector<size_t> here = {0};
  for (size_t t = 1; t < threads; ++t) {
    try {
      helpers.push_back(std::async(std::launch::async, share, t));
    } catch (const std::system_error&) {
      here.push_back(t);
    }
  }
  for (size_t t : here) share(t);
  for (std::future<void>& helper : helpers) helper.get();
}

// Appends to `document` the text that `make(first, last, text)` appends to
// `text` for the stations of every run, in the runs' order: each run made
// on a thread into a text of its own, which is appended as soon as the runs
// before it are; with an `outlet` (document_outlet.h), it is handed on as it
// is instead, after the document's text, in a part of its own.
template <typename Make>
void appendRuns(std::string& document, size_t count, DocumentOutlet* outlet, Make make) {
  const size_t threads = threadsFor(count);
  const StationRuns runs = runsFor(count, threads);
  std::deque<std::future<std::string>> making;
  // The texts of runs appended, emptied for the next runs with their room:
  // a run of megabytes is then made in memory already touched, not grown
  // afresh each time.
  std::vector<std::string> spare;
  auto appendOldest = [&] {
    std::string text = making.front().get();
    making.pop_front();
    if (outlet != nullptr) {
      // A file takes the run's text as it is, after what the document
      // holds: copied into the document, megabytes of them cost the copy
      // and a page fault every 4 KiB.
      if (!document.empty()) outlet->takePart(document);
      outlet->takePart(text);
    } else {
      document += text;
    }
    text.clear();
    spare.push_back(std::move(text));
  };
  for (size_t k = 0; k < runs.runs; ++k) {
    if (threads > 1) {
      if (making.size() == threads) appendOldest();
      try {
        std::string room;
        if (!spare.empty()) {
          room = std::move(spare.back());
          spare.pop_back();
        } else {
          // Room for a part: only what is written of it is touched, where
          // growing by doubling would touch twice that, in copies.
          room.reserve(kDocumentPart);
        }
        making.push_back(
            std::async(std::launch::async, [&make, &runs, k, text = std::move(room)]() mutable {
              make(runs.first(k), runs.last(k), text);
              return std::move(text);
            }));
        continue;
      } catch (const std::system_error&) {
        // No thread: the runs made so far go in, and this one is made here.
        while (!making.empty()) appendOldest();
      }
    }
    make(runs.first(k), runs.last(k), document);
    handOn(document, outlet);
  }
  while (!making.empty()) appendOldest();
}

// appendRuns for the shots among `stations`: `make(text, shot, from)` for
// each station that is a shot, with the row of its FROM station.
template <typename Make>
void appendShotRuns(std::string& document, const ExportStations& stations, DocumentOutlet* outlet,
                    Make make) {
  appendRuns(document, stations.size(), outlet, [&](size_t first, size_t last, std::string& text) {
    for (size_t i = first; i < last; ++i) {
      if (stations[i].kind == StationKind::kShot) {
        make(text, i, static_cast<size_t>(stations[i].fromRow));
      }
    }
  });
}

}  // namespace travero
