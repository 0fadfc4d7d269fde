#include "web/browser_device_services.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/services/language.h"

namespace web {
namespace {

EM_JS(int, NavigatorOnline, (), { return navigator.onLine ? 1 : 0; });

EM_JS(char*, NavigatorLanguage, (), {
  const text = navigator.language || "";
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// A new tab that cannot reach back into the game's page.
EM_JS(void, OpenInNewTab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener,noreferrer"); });

}  // namespace

BrowserDeviceServices::BrowserDeviceServices() {
  opener_.SetAddressOpener([](const std::string& address) { OpenInNewTab(address.c_str()); });
}

bool BrowserDeviceServices::IsInternetReachable() const {
  return NavigatorOnline() != 0;
}

engine::Language BrowserDeviceServices::SystemLanguage() const {
  char* locale = NavigatorLanguage();
  // "de-AT" reads as the locale "de_AT" would.
  std::string text(locale);
  std::free(locale);
  for (char& c : text)
    if (c == '-') c = '_';
  return engine::LanguageFromLocale(text);
}

}  // namespace web
