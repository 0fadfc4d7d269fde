#pragma once
// StorageError: a failure of persistent storage (a file that cannot be written, a value the
// store cannot hold).

#include "engine/core/errors.h"

namespace engine {

class StorageError : public EngineError {
 public:
  using EngineError::EngineError;
};

}  // namespace engine
