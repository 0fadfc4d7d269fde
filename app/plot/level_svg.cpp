#include "app/plot/level_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/core/escape_control.h"

namespace app {
namespace {

constexpr float kAreaWidth = 1000;
constexpr float kAreaHeight = 760;
constexpr float kLeft = 40;
constexpr float kTop = 70;
constexpr float kLegendWidth = 400;
constexpr float kMaxScale = 40;  // pixels per world unit for small levels
// World units a sight cone is drawn long: the cone itself has no reach, only an angle.
constexpr float kSightReach = 6;

std::string Num(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// Text for an XML attribute or element, control characters escaped first.
std::string Xml(const std::string& raw) {
  const std::string text = engine::EscapeControlCharacters(raw);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string At(const engine::Vec2& p) {
  return Num(p.x) + " " + Num(p.y);
}

// The direction of a world vector on the picture (y down), unit length, or +Z when flat.
engine::Vec2 Heading(const engine::Vec3& forward) {
  engine::Vec2 d(forward.x, -forward.z);
  const float length = std::hypot(d.x, d.y);
  return length > 1e-5f ? d / length : engine::Vec2(0.0f, -1.0f);
}

struct Style {
  const char* kind;
  const char* label;
};

// The marker shapes, drawn around (0, 0).
std::string Shape(const std::string& kind) {
  if (kind == "enemy") return R"(<circle r="7" fill="#d62728" stroke="#600" />)";
  if (kind == "rider")
    return R"(<path d="M 0 -8 L 8 0 L 0 8 L -8 0 Z" fill="#e377c2" stroke="#602050" />)";
  if (kind == "boss") return R"(<circle r="12" fill="#8c1010" stroke="#300" stroke-width="2" />)";
  if (kind == "barrel") return R"(<circle r="6" fill="#ff9f1c" stroke="#704000" />)";
  if (kind == "switch prop")
    return R"(<path d="M 0 -7 L 7 6 L -7 6 Z" fill="#a0785a" stroke="#4a3020" />)";
  if (kind == "prop")
    return R"(<rect x="-6" y="-6" width="12" height="12" fill="#a0785a" stroke="#4a3020" />)";
  if (kind == "player") return R"(<circle r="8" fill="#2ca02c" stroke="#0a400a" />)";
  return R"(<circle r="4" fill="#888" />)";
}

void Legend(std::ostringstream& svg, float x, float y, const LevelLayout& layout,
            const RunOverlay* run) {
  const auto has = [&](const std::string& kind) {
    return std::any_of(layout.markers.begin(), layout.markers.end(),
                       [&](const LevelLayout::Marker& m) { return m.kind == kind; });
  };
  svg << "<g class=\"legend\" transform=\"translate(" << Num(x) << " " << Num(y) << ")\">\n"
      << R"(<text x="0" y="0" font-weight="bold">Legend</text>)"
      << "\n";
  float row = 26;
  const auto line = [&](const std::string& sample, const std::string& text) {
    svg << "<g transform=\"translate(10 " << Num(row) << ")\">" << sample << "</g>"
        << "<text x=\"30\" y=\"" << Num(row + 4) << "\">" << Xml(text) << "</text>\n";
    row += 24;
  };
  line(R"(<line x1="-10" y1="0" x2="10" y2="0" stroke="#1f77b4" stroke-width="3" />)",
       "player's path (number: order in the scenario)");
  line(R"(<line x1="-10" y1="0" x2="10" y2="0" stroke="#ff7f0e" stroke-width="3" )"
       R"(stroke-dasharray="5 3" />)",
       "player's jump");
  line(R"(<line x1="-10" y1="0" x2="10" y2="0" stroke="#999" stroke-width="1.5" )"
       R"(stroke-dasharray="2 3" />)",
       "other spline (riders, moving objects)");
  const Style kinds[] = {{"player", "player's character at the start"},
                         {"enemy", "enemy"},
                         {"rider", "enemy on a spline"},
                         {"boss", "boss (points of each phase)"},
                         {"prop", "prop"},
                         {"barrel", "barrel"},
                         {"switch prop", "switch prop"}};
  for (const Style& style : kinds)
    if (has(style.kind)) line(Shape(style.kind), style.label);
  if (std::any_of(layout.markers.begin(), layout.markers.end(),
                  [](const LevelLayout::Marker& m) { return m.sightAngle > 0; }))
    line(R"(<path d="M -10 6 L 10 0 L -10 -6 Z" fill="#d62728" fill-opacity="0.15" />)",
         "sight cone (its angle; drawn " + std::to_string(static_cast<int>(kSightReach)) +
             " units long)");
  if (!layout.cameras.empty()) {
    line(R"(<path d="M 8 0 L -6 -6 L -6 6 Z" fill="#9467bd" />)",
         "virtual camera (numbers: the scenario's cuts)");
    line(R"(<line x1="-10" y1="0" x2="10" y2="0" stroke="#9467bd" stroke-dasharray="4 3" />)",
         "what a camera looks at");
  }
  if (run != nullptr) {
    int shots = 0;
    int hits = 0;
    for (const RunMark& mark : run->marks) {
      shots += mark.shots;
      hits += mark.hits;
    }
    line(R"(<circle r="9" fill="none" stroke="#17becf" stroke-width="3" />)",
         "shots at a target: " + std::to_string(shots));
    line(R"(<path d="M -6 -6 L 6 6 M -6 6 L 6 -6" stroke="#000" stroke-width="2.5" />)",
         "hits: " + std::to_string(hits));
    if (run->intoNothing > 0 || run->unplaced > 0)
      line("", std::to_string(run->intoNothing) + " shots into nothing, " +
                   std::to_string(run->unplaced) + " on targets not in this level");
  }
  svg << "</g>\n";
}

}  // namespace

PlotProjection ProjectionFor(const LevelLayout& layout, const RunOverlay* run) {
  float minX = std::numeric_limits<float>::max();
  float maxX = std::numeric_limits<float>::lowest();
  float minZ = minX;
  float maxZ = maxX;
  const auto add = [&](const engine::Vec3& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  };
  for (const LevelLayout::Path& path : layout.paths)
    for (const engine::Vec3& p : path.points) add(p);
  for (const LevelLayout::Marker& marker : layout.markers) add(marker.position);
  for (const LevelLayout::Camera& camera : layout.cameras) {
    add(camera.position);
    if (camera.hasLookAt) add(camera.lookAt);
  }
  if (run != nullptr)
    for (const RunMark& mark : run->marks) add(mark.position);
  if (minX > maxX) minX = maxX = minZ = maxZ = 0;
  // A margin of a world unit, and room for a sight cone at the edge.
  minX -= 2;
  maxX += 2;
  minZ -= 2;
  maxZ += 2;
  PlotProjection projection;
  projection.scale = std::min({kMaxScale, kAreaWidth / (maxX - minX), kAreaHeight / (maxZ - minZ)});
  projection.minX = minX;
  projection.maxZ = maxZ;
  projection.left = kLeft;
  projection.top = kTop;
  projection.width = (maxX - minX) * projection.scale;
  projection.height = (maxZ - minZ) * projection.scale;
  return projection;
}

std::string LevelSvg(const LevelLayout& layout, const std::string& title, const RunOverlay* run) {
  const PlotProjection project = ProjectionFor(layout, run);
  // The drawing is as wide and high as the level needs at its scale; the legend stands beside it.
  const float areaWidth = std::max(300.0f, std::ceil(project.width));
  const float areaHeight = std::ceil(project.height);
  const float width = kLeft + areaWidth + 30 + kLegendWidth;
  const float height = std::max(kTop + areaHeight + 30, 480.0f);

  std::ostringstream svg;
  svg << R"(<?xml version="1.0" encoding="UTF-8"?>)"
      << "\n"
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << Num(width) << R"(" height=")"
      << Num(height) << R"(" viewBox="0 0 )" << Num(width) << " " << Num(height)
      << R"(" font-family="DejaVu Sans, sans-serif" font-size="13" data-scale=")"
      << Num(project.scale) << "\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#fbfbf8\" />\n"
      << "<text class=\"title\" x=\"" << Num(kLeft) << "\" y=\"34\" font-size=\"22\" "
      << "font-weight=\"bold\">" << Xml(title) << "</text>\n"
      << "<text x=\"" << Num(kLeft) << "\" y=\"54\" fill=\"#555\">top-down, +X right, +Z up; "
      << "1 unit = " << Num(project.scale) << " px</text>\n";

  // One-unit grid lines every 5 units, under everything.
  svg << "<g class=\"grid\" stroke=\"#e4e4dc\" stroke-width=\"1\">\n";
  const float unitsWide = areaWidth / project.scale;
  const float unitsHigh = areaHeight / project.scale;
  for (float x = std::ceil(project.minX / 5) * 5; x <= project.minX + unitsWide; x += 5) {
    const float px = project({x, 0, 0}).x;
    svg << "<line x1=\"" << Num(px) << "\" y1=\"" << Num(kTop) << "\" x2=\"" << Num(px)
        << "\" y2=\"" << Num(kTop + areaHeight) << "\" />\n";
  }
  for (float z = std::floor(project.maxZ / 5) * 5; z >= project.maxZ - unitsHigh; z -= 5) {
    const float py = project({0, 0, z}).y;
    svg << "<line x1=\"" << Num(kLeft) << "\" y1=\"" << Num(py) << "\" x2=\""
        << Num(kLeft + areaWidth) << "\" y2=\"" << Num(py) << "\" />\n";
  }
  svg << "</g>\n";

  // Sight cones under the markers.
  for (const LevelLayout::Marker& marker : layout.markers) {
    if (marker.sightAngle <= 0) continue;
    const engine::Vec2 c = project(marker.position);
    const float r = kSightReach * project.scale;
    const engine::Vec2 h = Heading(marker.forward);
    const float heading = std::atan2(h.y, h.x);
    const float half = std::min(marker.sightAngle, 179.9f) * 3.14159265f / 180.0f;
    const engine::Vec2 a = c + r * engine::Vec2(std::cos(heading - half), std::sin(heading - half));
    const engine::Vec2 b = c + r * engine::Vec2(std::cos(heading + half), std::sin(heading + half));
    svg << "<path class=\"sight\" data-name=\"" << Xml(marker.name) << "\" d=\"M " << At(c) << " L "
        << At(a) << " A " << Num(r) << " " << Num(r) << " 0 " << (half > 1.5708f ? 1 : 0) << " 1 "
        << At(b) << " Z\" fill=\"#d62728\" fill-opacity=\"0.12\" stroke=\"#d62728\" "
        << "stroke-opacity=\"0.4\" />\n";
  }

  for (const LevelLayout::Path& path : layout.paths) {
    const char* kind = path.kind == LevelLayout::PathKind::Player ? "player"
                       : path.kind == LevelLayout::PathKind::Jump ? "jump"
                                                                  : "other";
    const char* stroke = path.kind == LevelLayout::PathKind::Player ? "stroke=\"#1f77b4\" "
                                                                      "stroke-width=\"3\""
                         : path.kind == LevelLayout::PathKind::Jump
                             ? "stroke=\"#ff7f0e\" stroke-width=\"3\" stroke-dasharray=\"5 3\""
                             : "stroke=\"#999\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"";
    svg << "<polyline class=\"path " << kind << "\" data-name=\"" << Xml(path.name)
        << "\" fill=\"none\" " << stroke << " points=\"";
    for (std::size_t i = 0; i < path.points.size(); ++i)
      svg << (i == 0 ? "" : " ") << Num(project(path.points[i]).x) << ","
          << Num(project(path.points[i]).y);
    svg << "\" />\n";
    if (path.order > 0 && !path.points.empty()) {
      const engine::Vec2 start = project(path.points.front());
      svg << "<circle cx=\"" << Num(start.x) << "\" cy=\"" << Num(start.y)
          << "\" r=\"3.5\" fill=\"#1f77b4\" />"
          << "<text class=\"order\" x=\"" << Num(start.x + 6) << "\" y=\"" << Num(start.y - 6)
          << "\" fill=\"#1f77b4\" font-size=\"11\">" << path.order << "</text>\n";
    }
  }

  for (const LevelLayout::Camera& camera : layout.cameras) {
    const engine::Vec2 c = project(camera.position);
    if (camera.hasLookAt) {
      const engine::Vec2 t = project(camera.lookAt);
      svg << "<line class=\"camera-target\" data-name=\"" << Xml(camera.name) << "\" x1=\""
          << Num(c.x) << "\" y1=\"" << Num(c.y) << "\" x2=\"" << Num(t.x) << "\" y2=\"" << Num(t.y)
          << "\" stroke=\"#9467bd\" stroke-dasharray=\"4 3\" />\n";
    }
    const engine::Vec2 h = Heading(camera.forward);
    const float degrees = std::atan2(h.y, h.x) * 180.0f / 3.14159265f;
    svg << "<g class=\"camera" << (camera.cuts.empty() ? "" : " cut") << "\" data-name=\""
        << Xml(camera.name) << "\" transform=\"translate(" << At(c) << ")\">"
        << "<path d=\"M 9 0 L -6 -6 L -6 6 Z\" fill=\"#9467bd\" transform=\"rotate(" << Num(degrees)
        << ")\" />";
    if (!camera.cuts.empty()) {
      std::string cuts;
      for (const int cut : camera.cuts) cuts += (cuts.empty() ? "" : ",") + std::to_string(cut);
      svg << "<text x=\"9\" y=\"14\" fill=\"#6a3d9a\" font-size=\"11\">" << cuts << "</text>";
    }
    svg << "</g>\n";
  }

  for (const LevelLayout::Marker& marker : layout.markers) {
    const engine::Vec2 c = project(marker.position);
    svg << "<g class=\"marker " << Xml(marker.kind) << "\" data-name=\"" << Xml(marker.name)
        << "\" transform=\"translate(" << At(c) << ")\">" << Shape(marker.kind);
    if (!marker.phases.empty()) {
      std::string phases;
      for (const int points : marker.phases)
        phases += (phases.empty() ? "" : " / ") + std::to_string(points);
      svg << "<text class=\"phases\" x=\"15\" y=\"5\" fill=\"#8c1010\" font-weight=\"bold\">"
          << Xml(phases) << "</text>";
    }
    svg << "</g>\n";
  }

  if (run != nullptr) {
    for (const RunMark& mark : run->marks) {
      const engine::Vec2 c = project(mark.position);
      svg << "<g class=\"run\" data-name=\"" << Xml(mark.target) << "\" data-shots=\"" << mark.shots
          << "\" data-hits=\"" << mark.hits << "\" transform=\"translate(" << At(c) << ")\">";
      if (mark.shots > 0)
        svg << "<circle r=\"9\" fill=\"none\" stroke=\"#17becf\" stroke-width=\"3\" />"
            << "<text x=\"-20\" y=\"-10\" fill=\"#0f7f8a\" font-size=\"11\">" << mark.shots
            << "</text>";
      if (mark.hits > 0)
        svg << "<path d=\"M -6 -6 L 6 6 M -6 6 L 6 -6\" stroke=\"#000\" stroke-width=\"2.5\" />";
      svg << "</g>\n";
    }
  }

  Legend(svg, kLeft + areaWidth + 40, kTop + 10, layout, run);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace app
