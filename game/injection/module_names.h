#pragma once
// Names of the modules that types are registered under (TypeRegistry::SetModule). The dependency
// container scans the game's two script modules from the start; framework modules are scanned
// only when an injection runner lists them in its `assemblyNames` before the container's first
// scan of the process.

namespace kantrel::modules {

/// The game's early-compiled script module (compiled before the main one).
inline constexpr const char* kFirstPass = "Sightline.FirstPass";
/// The game's main script module: scenario steps, enemies, weapons, game screens.
inline constexpr const char* kGame = "Sightline.Game";

/// The container, its runner and the composition-root base.
inline constexpr const char* kInjection = "Kantrel.Injection";
/// Framework modules of the maker's libraries.
inline constexpr const char* kPlayer = "Velmora.Player";
inline constexpr const char* kCurrencyHolder = "Velmora.CurrencyHolder";
inline constexpr const char* kLeveling = "Velmora.Leveling";
inline constexpr const char* kPrivacyPolicy = "Frameworks.PrivacyPolicy";
/// The framework's UI widgets (coin view, settings and reload buttons). Its name lacks
/// "Velmora", so InjectionRunner::AddAllOurs does not find it: runners list it by hand.
inline constexpr const char* kFrameworkUi = "Framework.UI";

}  // namespace kantrel::modules
