#pragma once
// ContentError: one problem found in a content file, with the file, the JSON path (for example
// "/objects/2/components/0/fields/speed") and what was expected there.

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct ContentError {
  std::string file;
  std::string path;
  std::string message;
  /// "file: path: message"
  std::string ToString() const;
  bool operator==(const ContentError&) const = default;
};

/// Raised by loaders when a file has errors; nothing was built. `Errors()` lists all of them.
class ContentLoadError : public std::runtime_error {
 public:
  explicit ContentLoadError(std::vector<ContentError> errors);
  const std::vector<ContentError>& Errors() const { return errors_; }

 private:
  std::vector<ContentError> errors_;
};

}  // namespace engine
