#include "capture/picture_watch.h"

#include <utility>

namespace capture {

void WatchPictures(tester::Scenario& scenario, std::function<bool(int pass)> wants,
                   std::function<void(int pass, const pc::Picture&)> take) {
  auto wanted_before = std::move(scenario.wants_picture);
  auto taken_before = std::move(scenario.picture_taken);
  scenario.wants_picture = [wants, wanted_before](int pass) {
    return wants(pass) || (wanted_before && wanted_before(pass));
  };
  scenario.picture_taken = [wants, take, wanted_before, taken_before](int pass,
                                                                      const pc::Picture& picture) {
    if (wants(pass)) take(pass, picture);
    if (wanted_before && wanted_before(pass)) taken_before(pass, picture);
  };
}

}  // namespace capture
