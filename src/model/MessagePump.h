// The one point at which a long computation lets the front end handle pending input.
// The front end installs a pump; without one, PumpMessages returns at once.
#pragma once

#include <functional>

namespace veskgen {

class MessagePump {
 public:
  void Install(std::function<void()> pump) { pump_ = std::move(pump); }
  void operator()() const {
    if (pump_) pump_();
  }

 private:
  std::function<void()> pump_;
};

}  // namespace veskgen
