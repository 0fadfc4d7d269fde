#pragma once
// Forward declarations of the tween module.

namespace engine::tween {

enum class Ease;
enum class LoopType;
enum class UpdateType;
enum class TimeMode;
enum class RotateMode;
class Tween;
class Sequence;
class TweenSystem;
class TweenAnimation;

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

}  // namespace engine::tween
