// What intro-run prints and writes about a finished run, in the forms the tools and tests
// compare.
#pragma once

#include <string>
#include <vector>

#include "tester/scenario.h"

namespace tester {

// The JSON summary on standard output, one object on one line.
std::string SummaryJson(const ScenarioResult& result);
// The port trace: "PASS PORT VALUE" a line, port and value in lower-case hex.
std::string TraceText(const std::vector<PortWrite>& trace);
// One line of it, added to `text`.
void AppendTraceLine(std::string& text, const PortWrite& write);

}  // namespace tester
