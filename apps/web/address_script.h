// The scripted run that the page's address asks for: ?frames=N, ?key=F:KEY (repeatable) and
// ?break=F, read as intro-run reads its options of those names (tester/run_options.h), with
// the same words for the same mistakes. The address's other parameters are left alone, as an
// address may carry others.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tester/scenario.h"

namespace web {

// The run, none when the address asks for none, or what is wrong with it.
std::variant<std::optional<tester::Scenario>, std::string> AddressScript(
    const std::vector<std::pair<std::string, std::string>>& parameters);

// The parameters, for a message: "?frames=N, ?key=F:KEY and ?break=F".
extern const char kAddressScriptForms[];

}  // namespace web
