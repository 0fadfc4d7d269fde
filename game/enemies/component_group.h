#pragma once
// ComponentGroup<T>: a component that holds a fixed set of member components of type T. The
// members are taken at wake-up from the authored list `group`, in its order and each once (the
// first of duplicates; empty entries are left out and reported). Members are never taken out of
// the set: a member out of play (dead, or otherwise removed) is only added to the discard set,
// and Count is the number of members minus the number discarded.
//
// SteppedAction is a one-pass walk over the members that skips destroyed and discarded members:
// each NextAction hands the next one to a callback and raises Step, and once the walk is
// exhausted every further call raises End and returns false. A walk from GetActionGroup shares
// the group's discard set (later removals are honoured); one from DetachActionGroup has its own.
//
// Members are identified by instance id, which is never reused within a process, so a discard
// set never mistakes a new object for a destroyed member.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace Misc {

template <class T>
class ComponentGroup : public engine::Behaviour {
 public:
  using Members = std::vector<engine::Ref<T>>;
  /// Instance ids of the members taken out of play.
  using DiscardSet = std::unordered_set<int>;

  /// A one-pass walk over members. Its position only moves forward and is never reset.
  class SteppedAction {
   public:
    using Callback = std::function<void(T&)>;
    using Predicate = std::function<bool(T&)>;

    /// Raised with each member stepped on.
    engine::Event<T&> Step;
    /// Raised by every step that finds no member left.
    engine::Event<SteppedAction&> End;

    /// Walks `members` from the start, skipping the members in `discarded`.
    SteppedAction(std::shared_ptr<const Members> members, std::shared_ptr<DiscardSet> discarded)
        : members_(std::move(members)), discarded_(std::move(discarded)) {}

    /// Steps on the next member that still exists and is not discarded: calls `cb` with it (when
    /// given), then raises Step, and returns true. With no member left: raises End, returns
    /// false. A callable returning bool is a predicate instead: Step is raised first, then `cb`
    /// is called, and a member for which it answers true is discarded.
    template <class F>
    bool NextAction(F&& cb) {
      if constexpr (std::is_same_v<std::decay_t<F>, std::nullptr_t>)
        return Next(Callback());
      else if constexpr (std::is_convertible_v<std::invoke_result_t<F&, T&>, bool>)
        return Next(Predicate(std::forward<F>(cb)));
      else
        return Next(Callback(std::forward<F>(cb)));
    }
    bool NextAction() { return Next(Callback()); }

    /// The members this walk runs over and how far it has come.
    const Members& Walked() const { return *members_; }
    std::size_t Position() const { return position_; }
    const std::shared_ptr<DiscardSet>& Discarded() const { return discarded_; }

   private:
    T* Advance() {
      while (position_ < members_->size()) {
        T* member = (*members_)[position_++].Get();
        if (member == nullptr) continue;  // destroyed
        if (discarded_ != nullptr && discarded_->contains(member->GetInstanceId())) continue;
        return member;
      }
      return nullptr;
    }
    bool Next(const Callback& cb) {
      T* member = Advance();
      if (member == nullptr) return Exhausted();
      if (cb) cb(*member);
      Step.Raise(*member);
      return true;
    }
    bool Next(const Predicate& cb) {
      T* member = Advance();
      if (member == nullptr) return Exhausted();
      const int id = member->GetInstanceId();
      Step.Raise(*member);
      if (cb && cb(*member) && discarded_ != nullptr) discarded_->insert(id);
      return true;
    }
    bool Exhausted() {
      End.Raise(*this);
      return false;
    }

    std::shared_ptr<const Members> members_;
    std::shared_ptr<DiscardSet> discarded_;
    std::size_t position_ = 0;
  };

  // ---- authored -----------------------------------------------------------------------------
  /// The members, in order.
  Members group;

  /// Members minus discarded members.
  int Count() const {
    return static_cast<int>(members_->size()) - static_cast<int>(discarded_->size());
  }
  /// The members in the order of `group`, discarded ones included (empty before wake-up).
  const Members& GetEnumerator() const { return *members_; }
  typename Members::const_iterator begin() const { return members_->begin(); }
  typename Members::const_iterator end() const { return members_->end(); }
  /// Whether `item` is a member (discarded or not).
  bool Contains(const T* item) const { return item != nullptr && IndexOf(*item) >= 0; }
  bool IsDiscarded(const T* item) const {
    return item != nullptr && discarded_->contains(item->GetInstanceId());
  }

  /// A new walk over the members that shares the group's discard set.
  std::shared_ptr<SteppedAction> GetActionGroup() const {
    return std::make_shared<SteppedAction>(members_, discarded_);
  }
  /// A new walk over the members of `group` with a discard set of its own: later removals from
  /// the group do not reach it.
  std::shared_ptr<SteppedAction> DetachActionGroup() const {
    return std::make_shared<SteppedAction>(std::make_shared<const Members>(Collect()),
                                           std::make_shared<DiscardSet>());
  }
  /// Takes a member out of play (adds it to the discard set); nothing for a non-member.
  void Remove(T* item) {
    if (Contains(item)) discarded_->insert(item->GetInstanceId());
  }

 protected:
  /// Builds the member set from `group` and an empty discard set. Derived groups call it first.
  void Awake() override {
    members_ = std::make_shared<const Members>(Collect());
    discarded_ = std::make_shared<DiscardSet>();
    ReportAuthoring();
  }

  /// The discard set the group shares with its action groups.
  const std::shared_ptr<DiscardSet>& Discarded() const { return discarded_; }

 private:
  Members Collect() const {
    Members members;
    std::unordered_set<int> seen;
    for (const engine::Ref<T>& entry : group) {
      T* member = entry.Get();
      if (member != nullptr && seen.insert(member->GetInstanceId()).second)
        members.push_back(member);
    }
    return members;
  }
  int IndexOf(const T& item) const {
    for (std::size_t i = 0; i < members_->size(); ++i)
      if ((*members_)[i].Get() == &item) return static_cast<int>(i);
    return -1;
  }
  void ReportAuthoring() const {
    const std::string self = "Group '" + engine::HierarchyPath(GetSceneObject()) + "'";
    for (std::size_t i = 0; i < group.size(); ++i)
      if (!group[i])
        engine::Log::Error(self + ": group entry " + std::to_string(i) + " names no member", this);
    if (members_->empty())
      engine::Log::Error(self + " has no members: it never acts and never reports a death", this);
  }

  std::shared_ptr<const Members> members_ = std::make_shared<const Members>();
  std::shared_ptr<DiscardSet> discarded_ = std::make_shared<DiscardSet>();
};

}  // namespace Misc
