/*
 * Builds colour, alpha and float tweens for materials and line renderers by pairing a getter with
 * a setter and handing both to detail::PlayValue with the object, end value and duration.
 * Overloads that take a property name turn it into an id once, at creation, so the steps of the
 * running tween work with the id alone.
 */
#include "engine/tween/render_tweens.h"

#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/tween/tweens.h"

namespace engine::tween {

// The getters and setters hold their object by pointer; a tween dies with its target, so they
// never run once it is gone.

Tween MaterialColor(Material& material, const Color& end, float duration) {
  // kColor is a property name, so this goes through the name overload below, which looks up the
  // id.
  return MaterialColor(material, Material::kColor, end, duration);
}

Tween MaterialColor(Material& material, const std::string& property, const Color& end,
                    float duration) {
  return MaterialColor(material, Material::PropertyToId(property), end, duration);
}

Tween MaterialColor(Material& material, int id, const Color& end, float duration) {
  // The lambdas run long after this call has returned, so they capture the pointer and the id by
  // value.
  Material* m = &material;
  return detail::PlayValue<Color>(
      material, [m, id] { return m->GetColor(id); },
      [m, id](const Color& c) { m->SetColor(id, c); }, end, duration);
}

Tween MaterialFade(Material& material, float alpha, float duration) {
  return MaterialFade(material, Material::kColor, alpha, duration);
}

Tween MaterialFade(Material& material, const std::string& property, float alpha, float duration) {
  Material* m = &material;
  const int id = Material::PropertyToId(property);
  // Each step reads the colour again and replaces only its alpha. If other code turns the material
  // from red to green during the fade, the next step keeps the green.
  return detail::PlayValue<float>(
      material, [m, id] { return m->GetColor(id).a; },
      [m, id](const float& a) { m->SetColor(id, m->GetColor(id).WithAlpha(a)); }, alpha, duration);
}

Tween MaterialFloat(Material& material, const std::string& property, float end, float duration) {
  return MaterialFloat(material, Material::PropertyToId(property), end, duration);
}

Tween MaterialFloat(Material& material, int id, float end, float duration) {
  Material* m = &material;
  return detail::PlayValue<float>(
      material, [m, id] { return m->GetFloat(id); },
      [m, id](const float& v) { m->SetFloat(id, v); }, end, duration);
}

Tween LineColor(LineRenderer& line, const Color& end, float duration) {
  LineRenderer* l = &line;
  return detail::PlayValue<Color>(
      line, [l] { return l->GetColor(); }, [l](const Color& c) { l->SetColor(c); }, end, duration);
}

Tween LineFade(LineRenderer& line, float alpha, float duration) {
  LineRenderer* l = &line;
  // Reads the colour back at each step, as MaterialFade does, so changes to red, green and blue
  // made meanwhile survive.
  return detail::PlayValue<float>(
      line, [l] { return l->GetColor().a; },
      [l](const float& a) { l->SetColor(l->GetColor().WithAlpha(a)); }, alpha, duration);
}

}  // namespace engine::tween
