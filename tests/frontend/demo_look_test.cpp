// The demo game's look, checked on pictures of its first level drawn offscreen while the autoplay
// bot plays it: the sun's shadows on the ground under the enemies, the sky fading from its top to
// the horizon, the aim point at the screen's centre never hidden by the player's character while
// shooting is on, the enemies' parts drawn on their ragdoll bones standing and fallen, and the
// damage effects' colours.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/session/main_scene.h"
#include "app/session/run_session.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "engine/camera/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/environment.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "frontend/frame_builder.h"
#include "frontend/gl_renderer.h"
#include "frontend/offscreen_context.h"
#include "game/enemies/generic_enemy.h"
#include "game/player/player_character.h"
#include "game/weapons/acid_bubble_damage_handler.h"
#include "game/weapons/ice_damage_handler.h"
#include "game/weapons/stone_damage_handler.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/support/demo_run_settings.h"
#include "tests/support/engine_test.h"

namespace frontend_test {
namespace {

using engine::Vec2;
using engine::Vec3;
using frontend::PixelImage;
using frontend::Rgba;

// The headless run's screen is 1080 x 1920; pictures keep its shape.
constexpr int kWidth = 540, kHeight = 960;

float Luminance(Rgba c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The darkest luminance of the 5 x 5 pixels around (x, y) from the top-left: far away, a shadow
// on the ground is only a few pixels high.
float DarkestAround(const PixelImage& picture, Vec2 at) {
  float darkest = 1e9f;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      darkest = std::min(
          darkest, Luminance(picture.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy)));
  return darkest;
}

class DemoLookTest : public testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    engine::Services::Reset();
    saved_ = engine::Canvas::ScreenSize();
    std::string error;
    gl_ = frontend::OffscreenContext::Create(kWidth, kHeight, error);
    if (gl_ == nullptr) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
    const auto content = std::filesystem::path(testing_support::SourceDir()) / "content";
    ASSERT_TRUE(app::UseContentFolder(content).empty());
    builder_ = std::make_unique<frontend::FrameBuilder>(fonts_, sprites_);
    renderer_ = std::make_unique<frontend::GlRenderer>(fonts_, sprites_);
  }
  void TearDown() override {
    renderer_.reset();
    session_.reset();
    engine::Services::Reset();
    engine::Canvas::SetScreenSize(saved_);
  }

  // The bot (seed 1) plays from the game's start until level `level` starts.
  void PlayUntilLevel(int level) {
    const app::RunSession::Settings settings = testing_support::BotRunSettings(
        std::filesystem::path(testing_support::SourceDir()) / "content", level);
    session_ = std::make_unique<app::RunSession>(settings, nullptr);
    ASSERT_TRUE(session_->PlayUntilLevel(level).has_value());
  }

  engine::Engine& Eng() { return session_->Runner().GetEngine(); }
  engine::Scene& Scene() { return Eng().GetActiveScene(); }

  int StandingEnemies() {
    int n = 0;
    for (Enemy::GenericEnemy* enemy : Scene().FindComponents<Enemy::GenericEnemy>())
      n += enemy->IsActiveAndEnabled() ? 1 : 0;
    return n;
  }
  bool Shooting() {
    for (TapToShootHandler* handler : Scene().FindComponents<TapToShootHandler>())
      if (handler->IsActiveAndEnabled()) return true;
    return false;
  }
  // Plays until shooting is on at a squad of at least two enemies.
  void PlayToTheFirstSquad() {
    for (int frame = 0; frame < 60 * 60 && !(Shooting() && StandingEnemies() >= 2); ++frame)
      ASSERT_TRUE(session_->Step());
    ASSERT_TRUE(Shooting());
  }

  PixelImage Draw(const frontend::FrameData& frame) {
    renderer_->Draw(frame);
    return renderer_->ReadPixels(kWidth, kHeight);
  }

  // Where a world point shows in a picture (from the top-left), through the main camera.
  static std::optional<Vec2> Spot(const Vec3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    const Vec3 s = camera->WorldToScreenPoint(world);
    if (s.z <= 0) return std::nullopt;
    const Vec2 p{s.x * kWidth / static_cast<float>(camera->pixelWidth),
                 kHeight - s.y * kHeight / static_cast<float>(camera->pixelHeight)};
    if (p.x < 2 || p.y < 2 || p.x > kWidth - 3 || p.y > kHeight - 3) return std::nullopt;
    return p;
  }

  frontend::FontLibrary fonts_;
  frontend::SpriteLibrary sprites_{std::filesystem::path(testing_support::SourceDir()) / "content"};
  std::unique_ptr<frontend::OffscreenContext> gl_;
  std::unique_ptr<app::RunSession> session_;
  std::unique_ptr<frontend::FrameBuilder> builder_;
  std::unique_ptr<frontend::GlRenderer> renderer_;
  engine::Vec2 saved_;
};

TEST_F(DemoLookTest, EnemiesCastShadowsOnTheGroundAndTheSkyFadesToTheHorizon) {
  PlayUntilLevel(1);
  PlayToTheFirstSquad();
  const frontend::FrameData frame = builder_->Build(Eng(), kWidth, kHeight);
  ASSERT_TRUE(frame.environment.authored);
  const PixelImage picture = Draw(frame);
  const Vec3 toSun = frame.environment.toSun;
  ASSERT_GT(toSun.y, 0.2f);

  // The shadow of an enemy's chest lies where the sun's ray through it meets the ground; the
  // same spot mirrored to the enemy's other side is in the sun.
  int compared = 0;
  for (Enemy::GenericEnemy* enemy : Scene().FindComponents<Enemy::GenericEnemy>()) {
    if (!enemy->IsActiveAndEnabled()) continue;
    const Vec3 feet = enemy->GetTransform().GetPosition();
    const Vec3 chest = feet + Vec3{0, 1.1f, 0};
    const Vec3 shadow = chest - toSun * (chest.y - feet.y) / toSun.y;
    const Vec3 away = shadow - feet;
    const Vec3 sunny = feet + Vec3{-away.x, 0, away.z};
    const std::optional<Vec2> inShadow = Spot(shadow), inSun = Spot(sunny);
    if (!inShadow || !inSun) continue;
    ++compared;
    EXPECT_LT(DarkestAround(picture, *inShadow), 0.8f * DarkestAround(picture, *inSun))
        << enemy->GetSceneObject().GetName() << " at " << feet.x << ", " << feet.z;
  }
  EXPECT_GE(compared, 2);

  // The sky: the top of the picture and just above the horizon are different colours, and the
  // harbour's sky is bluer at the top.
  const engine::Camera* camera = engine::Camera::Main();
  Vec3 ahead = camera->GetTransform().Forward();
  ahead.y = 0;
  const std::optional<Vec2> horizon =
      Spot(camera->GetTransform().GetPosition() + glm::normalize(ahead) * 250.0f);
  ASSERT_TRUE(horizon.has_value());
  const Rgba top = picture.At(kWidth / 2, 3);
  const Rgba low = picture.At(kWidth / 2, static_cast<int>(horizon->y) - 6);
  const int difference =
      std::abs(top.r - low.r) + std::abs(top.g - low.g) + std::abs(top.b - low.b);
  EXPECT_GT(difference, 60);
  EXPECT_GT(top.b - top.r, low.b - low.r);
}

TEST_F(DemoLookTest, ThePlayersCharacterNeverCoversTheAimPointWhileShooting) {
  PlayUntilLevel(1);
  const PlayerCharacter* player = nullptr;
  for (PlayerCharacter* p : Scene().FindComponents<PlayerCharacter>()) player = p;
  ASSERT_NE(player, nullptr);
  // Everything the character draws: its body and its gun.
  std::set<const void*> own;
  for (engine::MeshRenderer* r :
       player->GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    own.insert(r);
  for (engine::SkinnedMeshRenderer* r :
       player->GetSceneObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    own.insert(r);
  ASSERT_FALSE(own.empty());

  int looked = 0, seen = 0;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    if (!session_->Step() || session_->Observer().LevelEnds() > 0) break;
    if (!Shooting()) continue;
    // The character alone, on the clear colour.
    frontend::FrameData shown = builder_->Build(Eng(), kWidth, kHeight);
    shown.environment.authored = false;
    std::erase_if(shown.opaque, [&](const auto& d) { return !own.contains(d.source); });
    std::erase_if(shown.transparent, [&](const auto& d) { return !own.contains(d.source); });
    shown.lines.clear();
    shown.particles.clear();
    shown.ui.clear();
    shown.uiBatches.clear();
    const PixelImage picture = Draw(shown);
    const Rgba clear{static_cast<std::uint8_t>(std::lround(shown.clearColor.x * 255)),
                     static_cast<std::uint8_t>(std::lround(shown.clearColor.y * 255)),
                     static_cast<std::uint8_t>(std::lround(shown.clearColor.z * 255)), 255};
    int covered = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        covered += picture.At(kWidth / 2 + dx, kHeight / 2 + dy) == clear ? 0 : 1;
    ++looked;
    ASSERT_EQ(covered, 0) << "frame " << frame << " of the level";
    bool drawn = false;
    for (int y = 0; y < kHeight && !drawn; y += 4)
      for (int x = 0; x < kWidth && !drawn; x += 4) drawn = !(picture.At(x, y) == clear);
    seen += drawn ? 1 : 0;
  }
  // The level's fights (over in about a second each at the bot's full skill) were looked at.
  EXPECT_GT(looked, 50);
  // The character is on the screen in those frames, so the aim point had something to miss.
  EXPECT_GT(seen, looked * 3 / 4);
}

// How near `c` is to `target` in hue and saturation, brightness aside (light and shade change
// it): the distance of their chromaticities.
float ChromaDistance(Rgba c, const engine::Color& target) {
  const float sum = static_cast<float>(c.r) + c.g + c.b;
  const float tsum = target.r + target.g + target.b;
  if (sum < 30 || tsum <= 0) return 1.0f;
  return std::abs(c.r / sum - target.r / tsum) + std::abs(c.g / sum - target.g / tsum) +
         std::abs(c.b / sum - target.b / tsum);
}

// Level 2 is played with the Burn bought after level 1: its gantry riders burn for two seconds
// before they fall. Burnt black, a body glows and flickers orange-red where it stands.
TEST_F(DemoLookTest, ABurningEnemyGlowsOrangeRedInsteadOfTurningBlack) {
  PlayUntilLevel(2);
  const engine::Renderer* skin = nullptr;
  for (int frame = 0; frame < 60 * 60 && skin == nullptr; ++frame) {
    ASSERT_TRUE(session_->Step());
    for (engine::SkinnedMeshRenderer* r : Scene().FindComponents<engine::SkinnedMeshRenderer>()) {
      const engine::Material* m = r->GetMaterial();
      if (r->IsVisible() && m != nullptr && m->GetShader() == "Body" &&
          std::max({m->GetColor().r, m->GetColor().g, m->GetColor().b}) < 0.01f)
        skin = r;
    }
  }
  ASSERT_NE(skin, nullptr) << "no enemy burnt black";
  const std::optional<Vec2> at = Spot(skin->GetTransform().GetPosition());
  ASSERT_TRUE(at.has_value());
  const PixelImage picture = Draw(builder_->Build(Eng(), kWidth, kHeight));
  int orange = 0, black = 0, all = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const Rgba c = picture.At(static_cast<int>(at->x) + dx, static_cast<int>(at->y) + dy);
      ++all;
      orange += c.r > 90 && c.r > 1.4f * c.g && c.g >= c.b ? 1 : 0;
      black += Luminance(c) < 25 ? 1 : 0;
    }
  EXPECT_GT(orange, all * 2 / 3) << "at " << at->x << ", " << at->y;
  EXPECT_EQ(black, 0);
}

// The standing enemy nearest to the camera (so that it is many pixels wide) with a handler of
// type H under it: the handler's effect is started on it.
template <typename H>
struct Struck {
  Enemy::GenericEnemy* enemy = nullptr;
  H* handler = nullptr;
};

template <typename H>
Struck<H> StrikeTheNearestEnemy(engine::Scene& scene) {
  Struck<H> struck;
  const Vec3 eye = engine::Camera::Main()->GetTransform().GetPosition();
  float nearest = 1e9f;
  for (Enemy::GenericEnemy* enemy : scene.FindComponents<Enemy::GenericEnemy>()) {
    const float distance = glm::distance(enemy->GetTransform().GetPosition(), eye);
    if (!enemy->IsActiveAndEnabled() || distance >= nearest) continue;
    for (H* handler : enemy->GetComponentsInChildren<H>(true)) {
      struck = {enemy, handler};
      nearest = distance;
    }
  }
  if (struck.handler != nullptr) struck.handler->Handle(*struck.enemy, false, {});
  return struck;
}

// `enemy` alone under the level's sky and sun, so that nothing in front of it hides it.
frontend::FrameData Alone(frontend::FrameData frame, const Enemy::GenericEnemy& enemy) {
  std::set<const void*> own;
  for (engine::MeshRenderer* r : enemy.GetComponentsInChildren<engine::MeshRenderer>(true))
    own.insert(r);
  for (engine::SkinnedMeshRenderer* r :
       enemy.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    own.insert(r);
  std::erase_if(frame.opaque, [&](const auto& d) { return !own.contains(d.source); });
  std::erase_if(frame.transparent, [&](const auto& d) { return !own.contains(d.source); });
  frame.lines.clear();
  frame.particles.clear();
  frame.ui.clear();
  frame.uiBatches.clear();
  return frame;
}

// The bones of an enemy's body that the picture must show it by: each a rigid body (so that it
// falls as physics moves it) drawn by a renderer on that same object.
constexpr const char* kBones[] = {"Head",        "Upper arm L", "Lower arm L",
                                  "Upper arm R", "Forearm R",   "Upper leg L",
                                  "Lower leg L", "Upper leg R", "Lower leg R"};

struct Bone {
  const char* name;
  const engine::Rigidbody* body;
  const engine::MeshRenderer* renderer;
};

std::vector<Bone> BonesOf(const Enemy::GenericEnemy& enemy) {
  std::vector<Bone> bones;
  for (const char* name : kBones)
    for (engine::Rigidbody* body : enemy.GetComponentsInChildren<engine::Rigidbody>(true))
      if (body->GetSceneObject().GetName() == name)
        bones.push_back({name, body, body->GetSceneObject().GetComponent<engine::MeshRenderer>()});
  return bones;
}

// How many of the 3 x 3 pixels around a bone's place show that bone's own material.
int LikeAround(const PixelImage& picture, Vec2 at, const engine::Color& colour) {
  int like = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      like += ChromaDistance(picture.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy),
                             colour) < 0.08f
                  ? 1
                  : 0;
  return like;
}

// `frame` seen from `eye` looking at `focus` instead of through the game's camera, without fog:
// a close look at a body lying far from where the game's camera stands.
void LookFrom(frontend::FrameData& frame, const Vec3& eye, const Vec3& focus) {
  frontend::ViewData& view = frame.view;
  view.view = glm::lookAt(eye, focus, Vec3{0, 1, 0});
  view.projection =
      glm::perspective(glm::radians(40.0f), static_cast<float>(kWidth) / kHeight, 0.1f, 200.0f);
  view.cameraPosition = eye;
  view.cameraForward = glm::normalize(focus - eye);
  view.cameraRight = glm::normalize(glm::cross(view.cameraForward, Vec3{0, 1, 0}));
  view.cameraUp = glm::cross(view.cameraRight, view.cameraForward);
  frame.environment.fogStart = frame.environment.fogEnd = 0.0f;
}

// Where a world point shows in a picture of `frame` (from the top-left).
std::optional<Vec2> SpotIn(const frontend::FrameData& frame, const Vec3& world) {
  const engine::Vec4 clip = frame.view.projection * frame.view.view * engine::Vec4(world, 1.0f);
  if (clip.w <= 0) return std::nullopt;
  const Vec2 p{(clip.x / clip.w * 0.5f + 0.5f) * kWidth, (0.5f - clip.y / clip.w * 0.5f) * kHeight};
  if (p.x < 2 || p.y < 2 || p.x > kWidth - 3 || p.y > kHeight - 3) return std::nullopt;
  return p;
}

// The enemies are people built on their ragdolls' bones: the head, both arms and both legs are
// bodies of their own, and the picture shows each part's material where its bone is, while the
// enemy stands (animated) and after it fell (simulated, the limbs where physics left them).
TEST_F(DemoLookTest, EnemiesHeadsArmsAndLegsAreDrawnWhereTheirBonesAre) {
  PlayUntilLevel(1);
  PlayToTheFirstSquad();
  const PixelImage standing = Draw(builder_->Build(Eng(), kWidth, kHeight));
  int checked = 0;
  Enemy::GenericEnemy* nearest = nullptr;
  float nearestDistance = 1e9f;
  const Vec3 eye = engine::Camera::Main()->GetTransform().GetPosition();
  for (Enemy::GenericEnemy* enemy : Scene().FindComponents<Enemy::GenericEnemy>()) {
    if (!enemy->IsActiveAndEnabled()) continue;
    const std::vector<Bone> bones = BonesOf(*enemy);
    ASSERT_EQ(bones.size(), std::size(kBones)) << enemy->GetSceneObject().GetName();
    for (const Bone& bone : bones) {
      ASSERT_NE(bone.renderer, nullptr) << bone.name;
      EXPECT_TRUE(bone.body->IsKinematic()) << bone.name << " of a standing enemy";
      const std::optional<Vec2> at = Spot(bone.body->GetPosition());
      // Seen from behind, the gun in front of the right forearm hides it.
      if (!at || bone.name == std::string("Forearm R")) continue;
      EXPECT_GE(LikeAround(standing, *at, bone.renderer->GetMaterial()->GetColor()), 3)
          << enemy->GetSceneObject().GetName() << " " << bone.name << " at " << at->x << ", "
          << at->y;
      ++checked;
    }
    const float distance = glm::distance(enemy->GetTransform().GetPosition(), eye);
    if (distance < nearestDistance) {
      nearest = enemy;
      nearestDistance = distance;
    }
  }
  EXPECT_GE(checked, 2 * static_cast<int>(std::size(kBones) - 1));
  ASSERT_NE(nearest, nullptr);

  // The nearest enemy dies and falls limp for a second and a half.
  const std::vector<Bone> bones = BonesOf(*nearest);
  std::vector<Vec3> stood;
  for (const Bone& bone : bones) stood.push_back(bone.body->GetPosition());
  nearest->Kill({});
  for (int frame = 0; frame < 90; ++frame) ASSERT_TRUE(session_->Step());
  // Looked at from close by, on the game camera's side and from above, each bone's part alone
  // and drawn flat in one colour: what shows at the bone's place is that bone's part.
  frontend::FrameData frame = Alone(builder_->Build(Eng(), kWidth, kHeight), *nearest);
  frame.environment.authored = false;
  Vec3 body{0.0f};
  for (const Bone& bone : bones)
    body += bone.body->GetPosition() / static_cast<float>(bones.size());
  Vec3 toCamera = eye - body;
  toCamera.y = 0.0f;
  LookFrom(frame, body + 4.5f * glm::normalize(toCamera) + Vec3{0, 3.5f, 0}, body);
  const std::vector<frontend::MeshDraw> all = frame.opaque;
  int moved = 0;
  for (size_t i = 0; i < bones.size(); ++i) {
    const Bone& bone = bones[i];
    // Limp, or frozen where it fell: not back in the animation's hands.
    EXPECT_TRUE(!bone.body->IsKinematic() || nearest->IsFrozen())
        << bone.name << " of a fallen enemy";
    moved += glm::distance(bone.body->GetPosition(), stood[i]) > 0.3f ? 1 : 0;
    frame.opaque.clear();
    for (frontend::MeshDraw draw : all) {
      if (draw.source != bone.renderer) continue;
      draw.shading = frontend::Shading::Unlit;
      draw.color = {1, 0, 0, 1};
      draw.emission = Vec3{0.0f};
      draw.mono = draw.embers = draw.dissolve = 0.0f;  // the death's grey too
      frame.opaque.push_back(draw);
    }
    const std::optional<Vec2> at = SpotIn(frame, bone.body->GetPosition());
    ASSERT_TRUE(at.has_value()) << bone.name;
    EXPECT_GE(LikeAround(Draw(frame), *at, {1, 0, 0, 1}), 7)
        << bone.name << " at " << at->x << ", " << at->y;
  }
  EXPECT_GE(moved, static_cast<int>(bones.size()) / 2) << "the body did not fall";
}

// A frozen enemy stands in a shell of ice: translucent blue where it is clear, so the body
// shows through tinted blue, and frosted white in patches, so it never reads as one flat colour.
TEST_F(DemoLookTest, AFrozenEnemyIsTranslucentBlueWithFrost) {
  PlayUntilLevel(1);
  PlayToTheFirstSquad();
  const auto struck = StrikeTheNearestEnemy<Weapon::AmmoEffects::IceDamageHandler>(Scene());
  ASSERT_NE(struck.handler, nullptr);
  ASSERT_NE(struck.handler->ice.Get(), nullptr);
  // The shell has grown to its full size after a second.
  for (int frame = 0; frame < 66; ++frame) ASSERT_TRUE(session_->Step());
  const engine::Transform& shell = *struck.handler->ice.Get();
  ASSERT_TRUE(shell.GetSceneObject().IsActiveInHierarchy());
  const PixelImage picture = Draw(Alone(builder_->Build(Eng(), kWidth, kHeight), *struck.enemy));
  const std::optional<Vec2> at = Spot(shell.GetPosition());
  ASSERT_TRUE(at.has_value());
  int blue = 0, frost = 0, clear = 0, all = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const Rgba c = picture.At(static_cast<int>(at->x) + dx, static_cast<int>(at->y) + dy);
      ++all;
      blue += c.b > c.r + 25 && c.b >= c.g ? 1 : 0;
      const int lowest = std::min({c.r, c.g, c.b});
      frost += lowest > 185 ? 1 : 0;
      clear += c.b > 150 && lowest < 150 ? 1 : 0;
    }
  EXPECT_GT(blue, all / 2) << "at " << at->x << ", " << at->y;
  EXPECT_GT(frost, all / 12);
  EXPECT_GT(clear, all / 5);
}

// An enemy turned to stone is grey, whatever colour the light is, and rough: its grains make
// neighbouring pixels differ where a smooth shell would shade evenly.
TEST_F(DemoLookTest, AnEnemyTurnedToStoneIsGreyAndRough) {
  PlayUntilLevel(1);
  PlayToTheFirstSquad();
  const auto struck = StrikeTheNearestEnemy<Weapon::AmmoEffects::StoneDamageHandler>(Scene());
  ASSERT_NE(struck.handler, nullptr);
  ASSERT_NE(struck.handler->ice.Get(), nullptr);
  for (int frame = 0; frame < 66; ++frame) ASSERT_TRUE(session_->Step());
  const engine::Transform& shell = *struck.handler->ice.Get();
  ASSERT_TRUE(shell.GetSceneObject().IsActiveInHierarchy());
  const PixelImage picture = Draw(Alone(builder_->Build(Eng(), kWidth, kHeight), *struck.enemy));
  const std::optional<Vec2> at = Spot(shell.GetPosition());
  ASSERT_TRUE(at.has_value());
  int grey = 0, all = 0;
  float roughness = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const int x = static_cast<int>(at->x) + dx, y = static_cast<int>(at->y) + dy;
      const Rgba c = picture.At(x, y);
      ++all;
      grey += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 16 ? 1 : 0;
      roughness += std::abs(Luminance(c) - Luminance(picture.At(x, y + 1)));
    }
  EXPECT_GT(grey, all * 3 / 4) << "at " << at->x << ", " << at->y;
  // The mean step between vertical neighbours, in 8-bit luminance (a smooth shell: about 1.5).
  EXPECT_GT(roughness / all, 2.5f);
}

// Level 7's elites dissolve in acid when a default shot hits them (the effect is started here):
// the body glows green and is eaten through, so the sky and ground show through holes in it.
TEST_F(DemoLookTest, AnEnemyInAcidGlowsGreenAndDissolves) {
  PlayUntilLevel(7);
  PlayToTheFirstSquad();
  // The bot holds its fire, so that no stone shot covers the elite in stone meanwhile.
  session_->Bot()->SetSkill(0);
  const auto struck = StrikeTheNearestEnemy<Weapon::AmmoEffects::AcidBubbleDamageHandler>(Scene());
  ASSERT_NE(struck.handler, nullptr) << "no elite standing in the first squad";
  for (int frame = 0; frame < 72; ++frame) ASSERT_TRUE(session_->Step());
  const frontend::FrameData alone = Alone(builder_->Build(Eng(), kWidth, kHeight), *struck.enemy);
  const PixelImage picture = Draw(alone);
  // The whole body, as it would be drawn uneaten, and what lies behind it.
  frontend::FrameData whole = alone;
  for (frontend::MeshDraw& draw : whole.opaque) draw.dissolve = 0;
  const PixelImage solid = Draw(whole);
  frontend::FrameData nothing = alone;
  nothing.opaque.clear();
  nothing.transparent.clear();
  const PixelImage behind = Draw(nothing);
  int body = 0, holes = 0, green = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (solid.At(x, y) == behind.At(x, y)) continue;
      ++body;
      const Rgba c = picture.At(x, y);
      if (c == behind.At(x, y))
        ++holes;
      else
        green += c.g > c.r + 40 && c.g > c.b + 40 ? 1 : 0;
    }
  ASSERT_GT(body, 200);
  EXPECT_GT(holes, body / 10);
  EXPECT_LT(holes, body * 3 / 4);
  EXPECT_GT(green, (body - holes) / 2);
}

}  // namespace
}  // namespace frontend_test
