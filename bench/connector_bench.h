// The figures of one connector, each measured beside its yardstick round after round.

#pragma once

#include <string>
#include <vector>

#include "bench/exchange_log.h"
#include "bench/figures.h"
#include "bench/plain_curl.h"
#include "bench/setup.h"

namespace cirrolink::bench {

struct Bench {
  standin::Host& host;
  ExchangeLog& log;
  PlainCurl& curl;
  const Options& options;
  const Places& places;
};

std::vector<Figure> MeasureConnector(Bench& bench, const std::string& key);

// The body of the child process whose peak memory is measured: a host that signs in and, unless
// it stays idle, opens and saves the large document. Returns its exit status.
int RunMemoryChild(const Places& places, const std::string& key, bool idle);

}  // namespace cirrolink::bench
