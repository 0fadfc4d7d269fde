#pragma once
// JsonHelper: the tolerant readers the save-data holders read the save document with. A value
// that is absent or JSON null reads as the given fallback; so does a value that cannot be
// converted to the wanted type, which is also reported (see FailureScope) so that the caller
// can keep the damaged document instead of overwriting it with defaults.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Velmora::Player {

/// The save document's JSON model; it keeps keys in insertion order, so written documents list
/// their keys in the order the holders write them.
using JsonToken = nlohmann::ordered_json;

class JsonHelper {
 public:
  JsonHelper() = delete;

  /// `token` converted to T when it is present and not JSON null; else `fallback`. A value that
  /// does not convert also gives `fallback` and is reported as a conversion failure.
  template <class T>
  static T TryParse(const JsonToken* token, T fallback) {
    if (token == nullptr || token->is_null()) return fallback;
    std::optional<T> value = Convert<T>(*token, {});
    return value ? std::move(*value) : fallback;
  }

  /// The child `valueName` of `rootToken` read with TryParse; `fallback` when the root is absent,
  /// has no child values or has no such child.
  template <class T>
  static T TryParse(const JsonToken* rootToken, const std::string& valueName, T fallback) {
    const JsonToken* child = TryGetChild(rootToken, valueName);
    if (child == nullptr || child->is_null()) return fallback;
    std::optional<T> value = Convert<T>(*child, valueName);
    return value ? std::move(*value) : fallback;
  }

  /// As the previous form, storing the value in `result`. Returns true exactly when the child
  /// was found, also when it was JSON null (or did not convert) and `result` got the fallback.
  template <class T>
  static bool TryParse(const JsonToken* rootToken, const std::string& valueName, T fallback,
                       T& result) {
    const JsonToken* child = TryGetChild(rootToken, valueName);
    if (child == nullptr) {
      result = std::move(fallback);
      return false;
    }
    if (child->is_null()) {
      result = std::move(fallback);
      return true;
    }
    std::optional<T> value = Convert<T>(*child, valueName);
    result = value ? std::move(*value) : std::move(fallback);
    return true;
  }

  /// The child named `name` when `token` is present and has child values (an object with at
  /// least one key); else null.
  static const JsonToken* TryGetChild(const JsonToken* token, const std::string& name);

  /// `token` as a T, or nothing when it cannot be converted; a failure is reported naming
  /// `where` (a key, or empty). Integers must fit T; flags read as 0 and 1. A number with a
  /// fraction where an integer is wanted reads as its integer part and is reported all the same,
  /// since writing it back would lose the fraction.
  template <class T>
  static std::optional<T> Convert(const JsonToken& token, std::string_view where) {
    bool lossy = false;
    std::optional<T> value = ConvertValue<T>(token, lossy);
    if (!value)
      ReportFailure(where, token, KindName<T>(), false);
    else if (lossy)
      ReportFailure(where, token, KindName<T>(), true);
    return value;
  }

  /// While a scope is alive (on this thread), conversion failures are collected in it instead of
  /// being logged; scopes nest. Outside any scope each failure is logged as an error.
  class FailureScope {
   public:
    FailureScope();
    ~FailureScope();
    FailureScope(const FailureScope&) = delete;
    FailureScope& operator=(const FailureScope&) = delete;

    /// Descriptions of the failures collected so far, in order.
    const std::vector<std::string>& Failures() const { return failures_; }

   private:
    friend class JsonHelper;
    std::vector<std::string> failures_;
    FailureScope* previous_;
  };

 private:
  /// `converted`: the value was read, with a loss, rather than replaced by the fallback.
  static void ReportFailure(std::string_view where, const JsonToken& token, const char* wanted,
                            bool converted);

  template <class T>
  struct IsVector : std::false_type {};
  template <class V, class A>
  struct IsVector<std::vector<V, A>> : std::true_type {};

  template <class T>
  static const char* KindName() {
    if constexpr (std::is_same_v<T, bool>)
      return "true or false";
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
      return "an integer";
    else if constexpr (std::is_floating_point_v<T>)
      return "a number";
    else if constexpr (std::is_same_v<T, std::string>)
      return "a text";
    else if constexpr (IsVector<T>::value)
      return "an array";
    else
      return "a value of the expected kind";
  }

  template <class T>
  static std::optional<T> ConvertValue(const JsonToken& token, bool& lossy) {
    if constexpr (std::is_same_v<T, JsonToken>) {
      return token;
    } else if constexpr (std::is_enum_v<T>) {
      std::optional<std::underlying_type_t<T>> raw =
          ConvertValue<std::underlying_type_t<T>>(token, lossy);
      if (!raw) return std::nullopt;
      return static_cast<T>(*raw);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      if (token.is_number_unsigned()) {
        const auto v = token.get<std::uint64_t>();
        if (!std::in_range<T>(v)) return std::nullopt;
        return static_cast<T>(v);
      }
      if (token.is_number_integer()) {
        const auto v = token.get<std::int64_t>();
        if (!std::in_range<T>(v)) return std::nullopt;
        return static_cast<T>(v);
      }
      if (token.is_number_float()) {
        const double exact = token.get<double>();
        const double v = std::trunc(exact);
        lossy = v != exact;
        // Bounds that doubles hold exactly (T's minimum and 2^digits, one past its maximum):
        // converting a double outside T's range is undefined.
        if (!(v >= static_cast<double>(std::numeric_limits<T>::min()) &&
              v < std::ldexp(1.0, std::numeric_limits<T>::digits)))
          return std::nullopt;
        return static_cast<T>(v);
      }
      if (token.is_boolean()) return static_cast<T>(token.get<bool>() ? 1 : 0);
      return std::nullopt;
    } else if constexpr (std::is_floating_point_v<T>) {
      if (token.is_boolean()) return static_cast<T>(token.get<bool>() ? 1 : 0);
      if (!token.is_number()) return std::nullopt;
      const double v = token.get<double>();
      if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
      return static_cast<T>(v);
    } else {
      try {
        return token.get<T>();
      } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
      }
    }
  }
};

}  // namespace Velmora::Player
