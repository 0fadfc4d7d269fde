/*
 * Describes the analytics classes to the engine's type registry under fixed names, with the
 * fields, methods and injection entry that are to be reachable through it. The module is a setting
 * of the registry itself, so the order of calls matters: the function selects the game's module,
 * switches to the privacy-policy one, then switches back.
 */
#include "game/analytics/register_analytics_types.h"

#include "engine/reflect/type_registry.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_init.h"
#include "game/analytics/consent_window.h"
#include "game/analytics/localization_kv.h"
#include "game/analytics/localized_label.h"
#include "game/injection/module_names.h"

namespace game {

void RegisterAnalyticsTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kGame);
  // Static only: registered so that the type has its name in the game's module.
  registry.Class<Analytics>("Analytics");
  registry.Component<AnalyticsInit>("AnalyticsInit")
      .Base<engine::Behaviour>()
      .Method("SetVisible", &AnalyticsInit::SetVisible)
      .Inject(&AnalyticsInit::Inject);

  {
    using namespace Frameworks::PrivacyPolicy;
    registry.SetModule(kantrel::modules::kPrivacyPolicy);
    registry.Component<ConsentWindow>("Frameworks.PrivacyPolicy.ConsentWindow")
        .Base<engine::Behaviour>()
        .Field("terms", &ConsentWindow::terms)
        .Field("privacy", &ConsentWindow::privacy)
        .Field("accept", &ConsentWindow::accept)
        .Field("later", &ConsentWindow::later)
        .Field("policyUrl", &ConsentWindow::policyUrl)
        .Method("Show", &ConsentWindow::Show)
        .Method("OpenPolicy", &ConsentWindow::OpenPolicy);
    // LocalizationKV is a plain struct without the Behaviour base, hence a record and not a
    // component. It is the element type of the `values` list registered just below.
    registry.Record<LocalizationKV>("Frameworks.PrivacyPolicy.LocalizationKV")
        .Field("Language", &LocalizationKV::Language)
        .Field("Value", &LocalizationKV::Value);
    registry.Component<LocalizedLabel>("Frameworks.PrivacyPolicy.LocalizedLabel")
        .Base<engine::Behaviour>()
        .Field("values", &LocalizedLabel::values);
    registry.SetModule(kantrel::modules::kGame);
  }
}

}  // namespace game
