/*
 * Reduces a figure's values to their median, judges it against its limit and prints one table row
 * for each figure.
 */
#include "bench/figures.h"

#include <fmt/core.h>

#include <algorithm>

namespace cirrolink::bench {

double Figure::median() const {
  if (values.empty()) return 0;
  // Sorts a copy, so the values keep the order of the rounds.
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t middle = sorted.size() / 2;
  // With 1.2, 1.6, 1.4 and 2.0 the middle is 2, and the mean of 1.4 and 1.6 gives 1.5.
  return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The check for values is needed because the median of none is 0, which would pass.
bool Figure::met() const { return !fault && !values.empty() && median() <= at_most; }

bool PrintTable(const std::vector<Figure>& figures) {
  constexpr const char* kRow = "{:<17} {:<40} {:<40} {:>9} {:>9}  {}\n";
  fmt::print(kRow, "connector", "work", "yardstick", "median", "at most", "");
  bool all_met = true;
  for (const Figure& figure : figures) {
    // A later figure that is met cannot undo an earlier miss.
    all_met = all_met && figure.met();
    const std::string unit = figure.in_mib ? " MiB" : "";
    const std::string median =
        figure.values.empty() ? "-" : fmt::format("{:.2f}{}", figure.median(), unit);
    std::string verdict = figure.met() ? "ok" : "MISS";
    if (figure.fault) verdict += ": " + *figure.fault;
    if (!figure.note.empty()) verdict += " (" + figure.note + ")";
    fmt::print(kRow, figure.connector, figure.work, figure.yardstick, median,
               fmt::format("{:g}{}", figure.at_most, unit), verdict);
  }
  return all_met;
}

}  // namespace cirrolink::bench
