/*
 * Finds children in the save document and routes conversion failures either to the innermost
 * FailureScope of the thread or to the log. The scopes form a stack linked through previous_.
 */
#include "game/player_data/json_helper.h"

#include "engine/core/log.h"
#include "engine/storage/json_excerpt.h"

namespace Velmora::Player {
namespace {

thread_local JsonHelper::FailureScope* currentScope = nullptr;

// Long values (a whole array in the wrong place) are cut so that the message stays readable;
// only the part shown is written.
std::string Excerpt(const JsonToken& token) {
  return engine::JsonExcerpt(token, 63);
}

}  // namespace

const JsonToken* JsonHelper::TryGetChild(const JsonToken* token, const std::string& name) {
  // The null test must come first, since the others dereference the pointer. The result points
  // into the caller's document and is valid only as long as that is.
  if (token == nullptr || !token->is_object() || token->empty()) return nullptr;
  auto it = token->find(name);
  return it == token->end() ? nullptr : &*it;
}

JsonHelper::FailureScope::FailureScope() : previous_(currentScope) {
  currentScope = this;
}

JsonHelper::FailureScope::~FailureScope() {
  // Scopes must end in reverse order of creation, as locals do; otherwise currentScope could be
  // left pointing to a destroyed one.
  currentScope = previous_;
}

void JsonHelper::ReportFailure(std::string_view where, const JsonToken& token, const char* wanted,
                               bool converted) {
  std::string text =
      where.empty() ? "the value " + Excerpt(token) + " is not "
                    : "\"" + std::string(where) + "\" holds " + Excerpt(token) + ", which is not ";
  text += wanted;
  if (converted) text += " (its integer part is used)";
  // A collected text omits the log's remark about the default value.
  if (currentScope != nullptr) {
    currentScope->failures_.push_back(std::move(text));
    return;
  }
  engine::Log::Error("Player data: " + text + (converted ? "" : "; the default value is used"));
}

}  // namespace Velmora::Player
