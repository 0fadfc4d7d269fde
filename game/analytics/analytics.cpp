/*
 * Builds named events as lists of key and value pairs and hands them to the engine's analytics
 * service. The two level reports share prevLevelStartTime_: StartLevel writes it, EndLevel
 * subtracts it from the clock and then resets it, so they are meant to be called in turn. Both
 * wrap their whole body in a try whose catch-all goes to LogFailure, which turns the current
 * exception and its nested causes into one log text. The ad reports get their connection flag
 * through WithInternet, which calls them back before it returns.
 */
#include "game/analytics/analytics.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "engine/services/analytics_service.h"
#include "engine/services/device_services.h"
#include "engine/services/services.h"

namespace {

const char* AdType(bool isInter) {
  return isInter ? "interstitial" : "rewarded";
}

const char* LevelTypeText(bool boss) {
  return boss ? "boss" : "normal";
}

// The ceiling of a span of seconds as a 32-bit integer, held to the integer range so that no
// clock value makes the conversion undefined.
std::int32_t CeilSeconds(float seconds) {
  // Widening to double is exact for every float and lets the integer limits be compared exactly,
  // as 2147483647 has no float of its own. A span of 12.1 gives 13, and -0.5 gives 0.
  const double up = std::ceil(static_cast<double>(seconds));
  // The negated comparison also catches NaN: every ordered comparison with NaN is false, so it
  // ends here as the minimum instead of reaching the cast.
  if (!(up > static_cast<double>(std::numeric_limits<std::int32_t>::min())))
    return std::numeric_limits<std::int32_t>::min();
  // Positive infinity ends here too.
  if (up >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(up);
}

std::string Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the pointer has to be released with
  // std::free and not with delete.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  // A name that cannot be demangled is returned as it came, so the log still shows some type. The
  // text is copied before the buffer is freed.
  return status == 0 && demangled != nullptr ? std::string(demangled.get()) : std::string(name);
}

// "<type>: <message>" of a failure, then one line per nested cause.
std::string DescribeFailure(const std::exception_ptr& failure) {
  // An exception_ptr gives no direct access to its object, so it is thrown again and caught by
  // type. `failure` must not be null, since rethrowing a null pointer is undefined; the recursive
  // call below checks for that first.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    // The catch is by reference, so typeid sees the object's dynamic type: a std::runtime_error is
    // named as such and not as std::exception.
    std::string text = Demangle(typeid(e).name()) + ": " + e.what();
    // rethrow_if_nested would end the process on a nested_exception that holds no cause.
    if (const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
        nested != nullptr && nested->nested_ptr() != nullptr)
      text += "\n ---> " + DescribeFailure(nested->nested_ptr());
    return text;
  } catch (...) {
#ifdef __EMSCRIPTEN__
    // The browser build's exceptions (emscripten's JavaScript ones) do not tell their type.
    const std::type_info* type = nullptr;
#else
    // Names the exception now being handled, so it has to be read inside this handler. After
    // `throw 42` the text becomes "int: a failure that carries no message".
    const std::type_info* type = abi::__cxa_current_exception_type();
#endif
    return (type != nullptr ? Demangle(type->name()) : std::string("unknown")) +
           ": a failure that carries no message";
  }
}

// Call it only from inside a catch block: elsewhere std::current_exception() is null, which
// DescribeFailure must not be given.
void LogFailure() {
  engine::Log::Error(DescribeFailure(std::current_exception()));
}

}  // namespace

// A float has 24 significant bits, so after 131072 seconds (about 36 hours) the clock moves in
// steps no finer than 1/64 second.
float Analytics::GameClock() {
  return static_cast<float>(engine::Time::Now());
}

void Analytics::StartLevel(std::int32_t lvlNumber, std::int32_t lvlCount, std::int32_t levelLoop,
                           bool boss, const std::string& currentLevelName) {
  try {
    // Noted before the service is touched, so a report that throws still leaves EndLevel a correct
    // start to measure from.
    prevLevelStartTime_ = GameClock();
    engine::AnalyticsService& service = engine::Services::Analytics();
    service.ReportEvent("level_start", {
                                           {"level_number", lvlNumber},
                                           {"level_count", lvlCount},
                                           {"level_loop", levelLoop},
                                           {"level_type", LevelTypeText(boss)},
                                           {"level_name", currentLevelName},
                                           {"level_random", false},
                                       });
    service.SendBufferedEvents();
  } catch (...) {
    LogFailure();
  }
}

void Analytics::EndLevel(std::int32_t lvlNumber, std::int32_t lvlCount, std::int32_t levelLoop,
                         bool win, float progress01, bool boss,
                         const std::string& currentLevelName) {
  try {
    // With a start at 10.0 and a finish at 72.25, the span of 62.25 is reported as 63. A second
    // finish at clock 50 without a new start gives 50 - (-1) = 51.
    const std::int32_t seconds = CeilSeconds(GameClock() - prevLevelStartTime_);
    engine::AnalyticsService& service = engine::Services::Analytics();
    // `progress01` is scaled but not clamped: 0.5 is sent as 50, and a value above 1 is sent as
    // more than 100.
    service.ReportEvent("level_finish", {
                                            {"level_number", lvlNumber},
                                            {"level_count", lvlCount},
                                            {"level_loop", levelLoop},
                                            {"level_type", LevelTypeText(boss)},
                                            {"level_random", false},
                                            {"level_name", currentLevelName},
                                            {"result", win ? "win" : "lose"},
                                            {"time", seconds},
                                            {"progress", progress01 * 100.0f},
                                        });
    service.SendBufferedEvents();
    // Stands last in the try, so it runs only once both the report and the flush have returned.
    prevLevelStartTime_ = -1;
  } catch (...) {
    LogFailure();
  }
}

void Analytics::AdRequested(bool isInter, const std::string& placement, bool avail) {
  // Capturing by reference is sound only because WithInternet runs the lambda before it returns.
  // If the answer ever came later, `isInter`, `placement` and `avail` would be gone, and they
  // would have to be captured by value.
  WithInternet([&](bool connection) {
    engine::AnalyticsService& service = engine::Services::Analytics();
    service.ReportEvent("video_ads_available", {
                                                   {"ad_type", AdType(isInter)},
                                                   {"placement", placement},
                                                   {"result", avail ? "success" : "not_available"},
                                                   {"connection", connection},
                                               });
    service.SendBufferedEvents();
  });
}

void Analytics::AdStarted(bool isInter, const std::string& placement, bool success) {
  WithInternet([&](bool connection) {
    engine::AnalyticsService& service = engine::Services::Analytics();
    service.ReportEvent("video_ads_started", {
                                                 {"ad_type", AdType(isInter)},
                                                 {"placement", placement},
                                                 {"result", success ? "start" : "fail"},
                                                 {"connection", connection},
                                             });
    service.SendBufferedEvents();
  });
}

void Analytics::AdWatched(bool isInter, const std::string& placement, const std::string& result) {
  // `result` goes out as the caller's own text, unlike the two reports above, which map a bool to
  // one of two fixed words.
  WithInternet([&](bool connection) {
    engine::Services::Analytics().ReportEvent("video_ads_watch", {
                                                                     {"ad_type", AdType(isInter)},
                                                                     {"placement", placement},
                                                                     {"result", result},
                                                                     {"connection", connection},
                                                                 });
  });
}

void Analytics::RateUs(std::int32_t rate) {
  // `rate` is sent without a range check, and the reason is the same fixed text for every call.
  engine::Services::Analytics().ReportEvent("rate_us", {
                                                           {"show_reason", "new_version"},
                                                           {"rate_result", rate},
                                                       });
}

void Analytics::SkinUnlock(const std::string& skinName, const std::string& type) {
  engine::Services::Analytics().ReportEvent("skin_unlock", {
                                                               {"skin_type", "tentacles"},
                                                               {"skin_name", skinName},
                                                               {"unlock_type", type},
                                                           });
}

// The callback runs exactly once, on the caller's stack, so whatever it throws reaches the caller
// of the ad report. An empty function throws std::bad_function_call.
void Analytics::WithInternet(const std::function<void(bool)>& syncResult) {
  syncResult(engine::Services::Device().IsInternetReachable());
}
