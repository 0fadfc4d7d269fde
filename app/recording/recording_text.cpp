/*
 * Turns numbers and strings into the text pieces that recording lines are built from.
 */
#include "app/recording/recording_text.h"

#include <nlohmann/json.hpp>

#include "engine/core/shortest_text.h"

namespace app::recording_text {
std::string Number(float value) {
  return engine::ShortestText(value);
}

std::string Number(double value) {
  return engine::ShortestText(value);
}

std::string Quoted(std::string_view text) {
  // Bytes that are not valid UTF-8 become U+FFFD; the default handler would throw.
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app::recording_text
