#pragma once
// Error types the engine raises. Everything derives from std::runtime_error so that the guarded
// engine-to-component calls can log the text.

#include <stdexcept>
#include <string>

namespace engine {

/// Raised when a Ref to a destroyed object is dereferenced.
class DeadReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Raised for misuse of an engine API (wrong state, bad argument).
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
