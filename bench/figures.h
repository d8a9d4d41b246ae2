// One measured figure beside its yardstick, and the table that the benchmark prints.

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cirrolink::bench {

struct Figure {
  std::string connector;
  std::string work;
  std::string yardstick;
  double at_most = 0;
  // The work over its yardstick, once for each round; or, for memory, MiB beyond the yardstick.
  std::vector<double> values;
  bool in_mib = false;
  std::string note;
  // Set when the work could not be done, or did what it must not: a miss whatever the figure.
  std::optional<std::string> fault;

  double median() const;
  bool met() const;
};

// Returns whether every figure was met.
bool PrintTable(const std::vector<Figure>& figures);

}  // namespace cirrolink::bench
