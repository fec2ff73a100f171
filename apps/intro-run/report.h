// What intro-run prints and writes about a finished run.
#pragma once

#include <string>
#include <vector>

#include "tester/scenario.h"

namespace intro_run {

// The JSON summary on standard output, one object on one line.
std::string SummaryJson(const tester::ScenarioResult& result);
// The port trace: "PASS PORT VALUE" a line, port and value in lower-case hex.
std::string TraceText(const std::vector<tester::PortWrite>& trace);

}  // namespace intro_run
