// Lets a capture ask a scripted run for the pictures of the passes it wants, besides those
// the run is asked for already (--png, another capture).
#pragma once

#include <functional>

#include "tester/scenario.h"

namespace capture {

void WatchPictures(tester::Scenario& scenario, std::function<bool(int pass)> wants,
                   std::function<void(int pass, const pc::Picture&)> take);

}  // namespace capture
