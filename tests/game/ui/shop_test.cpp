// The shop: the catalogue map, the offer buttons built at wake-up, buying, equipping, the
// sliding panel, the open-button hooks, and the soft-mask fixer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/storage/memory_key_value_store.h"
#include "engine/ui/outline.h"
#include "engine/ui/soft_maskable.h"
#include "game/ui/shop_window.h"
#include "game/ui/skills_bank.h"
#include "game/ui/soft_mask_fixer.h"
#include "tests/game/player_data/save_sections.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/document_recording_store.h"
#include "tests/support/probe.h"

namespace game_ui_test {
namespace {

using engine::SceneObject;
using Ui::ShopButton;
using Ui::ShopWindow;
using Ui::SkillsBank;
using Weapon::Ammo::WeaponAbility;
using Offers = std::vector<SkillsBank::SkillInfo>;

// With no sprite given, the picture path is made from the price: a cost of 100 yields
// "icons/100.png". Offers with different prices therefore get different pictures, and a test can
// tell from the path which entry a button was built from.
SkillsBank::SkillInfo Offer(WeaponAbility skill, int cost, const std::string& sprite = "") {
  return {skill, engine::Sprite{sprite.empty() ? "icons/" + std::to_string(cost) + ".png" : sprite},
          cost};
}

// The catalogue is Stone 10, Burn 20, Stone 30. The map keeps Stone in first place, where it was
// first seen, but with the cost and picture of the third entry, so iteration gives Stone (30),
// Burn (20).
TEST(SkillsBankTest, ALaterEntryReplacesAnEarlierOneAtTheFirstEntrysPlace) {
  SkillsBank bank;
  bank.skills = {Offer(WeaponAbility::Stone, 10, "a.png"), Offer(WeaponAbility::Burn, 20),
                 Offer(WeaponAbility::Stone, 30, "b.png")};
  const SkillsBank::SkillMap map = bank.GetSkills();
  ASSERT_EQ(map.Count(), 2);
  std::vector<WeaponAbility> order;
  for (const auto& [ability, info] : map) order.push_back(ability);
  EXPECT_EQ(order, (std::vector<WeaponAbility>{WeaponAbility::Stone, WeaponAbility::Burn}));
  EXPECT_EQ(map.Find(WeaponAbility::Stone)->cost, 30);
  EXPECT_EQ(map.Find(WeaponAbility::Stone)->buttonSprite.path, "b.png");
  // An ability that is not in the catalogue is reported as a null pointer, so callers have to test
  // the result before reading a cost.
  EXPECT_EQ(map.Find(WeaponAbility::Freeze), nullptr);
  EXPECT_EQ(bank.Skills().Count(), 2);
}

// Fixture that joins a save (store, wallet, abilities) to a shop built in code. A test first puts
// the save into the state it needs, then calls MakeShop, because the buttons take their first
// state from the save when the shop wakes.
class ShopTest : public GameUiTest {
 protected:
  // Composed in the body rather than in an initializer: by then the members `store` and `scope`
  // exist, so the sections are read from this fixture's store.
  ShopTest() { sections = save_test::Compose(); }

  // A shop with an 800 x 600 panel anchored at the bottom of the screen, an open and a close
  // button, a buttons row that holds one authored child ("Spacer") and an offer template.
  ShopWindow& MakeShop(const Offers& offers) {
    SceneObject& canvas = MakeCanvas();
    bank = &Create("Catalogue").AddComponent<SkillsBank>();
    bank->skills = offers;

    SceneObject& panelObject = Element(canvas, "ShopPanel");
    panel = &RectOf(panelObject);
    // Anchors and pivot all sit at the bottom centre, so the anchored y is the height of the
    // panel's lower edge above the bottom of its parent. The authored y of 25 is the open
    // position; the slide test derives its numbers from this and the height of 600.
    panel->anchorMin = {0.5f, 0.0f};
    panel->anchorMax = {0.5f, 0.0f};
    panel->pivot = {0.5f, 0.0f};
    panel->anchoredPosition = {0, 25};
    panel->sizeDelta = {800, 600};
    row = &Element(panelObject, "Row", {0, 0, 800, 600});
    // Stands for content authored after the offers. Buttons go in before the row's last child, so
    // this one has to stay at the end.
    Element(*row, "Spacer");

    SceneObject& holder = Create("Shop");
    // Inactive while it is being filled: adding the component to an active object would wake the
    // shop before its template, row, bank and save sections are set, and the buttons are built
    // from these at wake-up.
    holder.SetActive(false);
    ShopWindow& shop = holder.AddComponent<ShopWindow>();
    shop.shopPanel = panel;
    shop.openButton = &ButtonAt(canvas, "Open", {0, 1800, 200, 200});
    shop.closeButton = &ButtonAt(canvas, "Close", {800, 1800, 200, 200});
    shop.skillButtonTemplate = &OfferTemplate();
    shop.skillButtonsRoot = &row->GetTransform();
    shop.skillsBank = bank;
    shop.Inject(sections.abilities, sections.wallet);
    // Subscribed before the wake-up, so an announcement made while the buttons are being built
    // would be recorded too. The first test relies on this when it expects `changes` to be empty.
    shop.AbilityChange().Subscribe([this](WeaponAbility a) { changes.push_back(a); });
    holder.SetActive(true);  // wakes after its injection, as the scene pass has it
    return shop;
  }

  // The offer template: an image and button with a selection outline, a picture, a price badge
  // with its label, and a tick.
  ShopButton& OfferTemplate() {
    SceneObject& root = Template("Offer");
    engine::RectTransform& rect = RectOf(root);
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {150, 150};
    root.AddComponent<engine::Image>();
    root.AddComponent<engine::Button>();
    auto& outline = root.AddComponent<engine::Outline>();
    auto& button = root.AddComponent<ShopButton>();
    button.selectedOutline = &outline;
    button.skillImage = &Child(root, "Picture").AddComponent<engine::Image>();
    SceneObject& badge = Child(root, "Badge");
    button.rewIndicator = &badge;
    button.cost = &Child(badge, "Price").AddComponent<engine::Text>();
    button.selectedTickIcon = &Child(root, "Tick");
    return button;
  }
  // Returns the reference that AdoptChild hands back, so the caller can add a component or keep
  // the address in the same expression.
  static SceneObject& Child(SceneObject& parent, const std::string& name) {
    return parent.GetTransform().AdoptChild(SceneObject::CreateDetached(name, true));
  }

  // Needs a skill that is on offer, since the entry is dereferenced without a check.
  ShopButton& ButtonOf(const ShopWindow& shop, WeaponAbility skill) {
    return *shop.Buttons().at(skill);
  }
  /// Presses an offer button as a tap would.
  static void Press(ShopButton& button) { button.GetComponent<engine::Button>()->Press(); }
  // Names in child order, authored children included, so the result shows both how many buttons
  // were built and where they were put.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < row->GetTransform().ChildCount(); ++i)
      names.push_back(row->GetTransform().GetChild(i)->GetSceneObject().GetName());
    return names;
  }
  // Reads the badge's own switch, not whether its parents are active, so the answer does not
  // depend on the panel being in view.
  static bool BadgeShown(const ShopButton& button) { return button.rewIndicator->IsActiveSelf(); }
  // A running total for the current store. Preparing a test can save as well, so tests note the
  // number just before a press and compare against that.
  int Saves() const { return store->SaveCount(); }
  /// An empty store and the sections of a fresh install.
  void FreshSave() {
    // The new store has to be installed before Compose runs, because Compose takes no argument and
    // reads whichever store is installed. A shop built earlier keeps the sections it was injected
    // with, so MakeShop has to be called again afterwards.
    store = std::make_shared<testing_support::DocumentRecordingStore>();
    engine::Services::SetStore(store);
    sections = save_test::Compose();
  }

  std::shared_ptr<testing_support::DocumentRecordingStore> store =
      std::make_shared<testing_support::DocumentRecordingStore>();
  // Declared after `store`, which it is initialized from; members are constructed in the order
  // they are declared.
  save_test::StoreScope scope{store};
  save_test::Sections sections;
  // These three pointers do not own anything: the scene does. They are null until MakeShop runs
  // and then refer to the shop it built last.
  SkillsBank* bank = nullptr;
  engine::RectTransform* panel = nullptr;
  SceneObject* row = nullptr;
  // Abilities announced by the shops of this test, in order and with repeats. Nothing empties it
  // between shops.
  std::vector<WeaponAbility> changes;
};

TEST_F(ShopTest, ButtonsAreBuiltInCatalogueOrderBeforeTheRowsLastChildWithTheOwnedStateShown) {
  // Owned and equipped before the shop exists, so the unlocked and selected look of the Stone
  // button must come from the stored state and not from a press.
  sections.abilities->AddSkill(WeaponAbility::Stone);
  sections.abilities->SetCurrentSkill(WeaponAbility::Stone);
  ShopWindow& shop = MakeShop({Offer(WeaponAbility::Burn, 100), Offer(WeaponAbility::Freeze, 200),
                               Offer(WeaponAbility::Stone, 50)});
  ASSERT_EQ(shop.Buttons().size(), 3u);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Offer", "Offer", "Offer", "Spacer"}));
  for (int i = 0; i < 3; ++i) {
    // Buttons carry the template's name, so names alone cannot show their order; the skill on each
    // one does.
    const auto* button =
        row->GetTransform().GetChild(i)->GetSceneObject().GetComponent<ShopButton>();
    const WeaponAbility expected[] = {WeaponAbility::Burn, WeaponAbility::Freeze,
                                      WeaponAbility::Stone};
    EXPECT_EQ(button->skill, expected[i]);
  }

  const ShopButton& burn = ButtonOf(shop, WeaponAbility::Burn);
  const ShopButton& stone = ButtonOf(shop, WeaponAbility::Stone);
  EXPECT_EQ(burn.cost->GetText(), "100");
  EXPECT_EQ(burn.skillImage->GetSprite().path, "icons/100.png");
  EXPECT_TRUE(burn.Locked());
  EXPECT_TRUE(BadgeShown(burn));
  EXPECT_FALSE(burn.Selected());
  EXPECT_FALSE(burn.selectedTickIcon->IsActiveSelf());
  EXPECT_FALSE(stone.Locked());
  EXPECT_FALSE(BadgeShown(stone));
  EXPECT_TRUE(stone.Selected());
  EXPECT_TRUE(stone.selectedTickIcon->IsActiveSelf());
  EXPECT_FALSE(shop.closeButton->GetSceneObject().IsActiveSelf());
  // Showing the stored choice at wake-up is not a change of ability, so listeners hear nothing.
  EXPECT_TRUE(changes.empty());
}

// One press handler serves two steps: on a locked offer it tries to buy, on an unlocked one it
// equips. With 150 coins, Freeze at 200 is refused, and Burn at 100 leaves 50 and needs a second
// press to be equipped.
TEST_F(ShopTest, BuyingNeedsThePriceAndDoesNotEquipAndEquippingSelectsOnlyThatButton) {
  sections.wallet->AddCurrency(150);
  ShopWindow& shop = MakeShop({Offer(WeaponAbility::Burn, 100), Offer(WeaponAbility::Freeze, 200)});
  ShopButton& burn = ButtonOf(shop, WeaponAbility::Burn);
  ShopButton& freeze = ButtonOf(shop, WeaponAbility::Freeze);
  const int saves = Saves();
  int walletChanges = 0;
  sections.wallet->CurrencyChange.Subscribe([&](int) { ++walletChanges; });

  Press(freeze);  // 150 coins for a price of 200: nothing changes, nothing is saved
  EXPECT_EQ(sections.wallet->Currency(), 150);
  EXPECT_FALSE(sections.abilities->HasSkill(WeaponAbility::Freeze));
  EXPECT_TRUE(freeze.Locked());
  EXPECT_EQ(Saves(), saves);
  EXPECT_EQ(walletChanges, 0);

  Press(burn);  // bought: paid, owned, unlocked, not selected, nothing equipped
  EXPECT_EQ(sections.wallet->Currency(), 50);
  EXPECT_TRUE(sections.abilities->HasSkill(WeaponAbility::Burn));
  EXPECT_FALSE(burn.Locked());
  EXPECT_FALSE(BadgeShown(burn));
  EXPECT_FALSE(burn.Selected());
  EXPECT_EQ(sections.abilities->CurrentSkill(), WeaponAbility::Default);
  EXPECT_TRUE(changes.empty());
  // The price and the ability are one save: no document ever holds the one without the other.
  ASSERT_EQ(Saves(), saves + 1);
  // Exactly one save has happened since the count was taken, so the last document is the one
  // written by the purchase.
  const nlohmann::json& bought = store->Saved().back();
  EXPECT_EQ(bought["c"], 50);
  // Braces around two numbers make a JSON array. The 0 was in the list without being bought here;
  // the purchase is appended after it.
  EXPECT_EQ(bought["ownAbilities"], (nlohmann::json{0, static_cast<int>(WeaponAbility::Burn)}));

  Press(burn);  // equipped
  EXPECT_TRUE(burn.Selected());
  EXPECT_FALSE(freeze.Selected());
  EXPECT_EQ(sections.abilities->CurrentSkill(), WeaponAbility::Burn);
  EXPECT_EQ(changes, std::vector<WeaponAbility>{WeaponAbility::Burn});
  EXPECT_EQ(sections.wallet->Currency(), 50);

  Press(burn);  // again: announced again
  EXPECT_EQ(changes, (std::vector<WeaponAbility>{WeaponAbility::Burn, WeaponAbility::Burn}));
  EXPECT_TRUE(burn.Selected());

  // The stored document has the purchase and the choice.
  auto reloaded = save_test::Compose();
  // `reloaded` is composed afresh from the same store and shares no objects with `sections`, so
  // these values can only have come from what was saved.
  EXPECT_EQ(reloaded.wallet->Currency(), 50);
  EXPECT_TRUE(reloaded.abilities->HasSkill(WeaponAbility::Burn));
  EXPECT_EQ(reloaded.abilities->CurrentSkill(), WeaponAbility::Burn);
}

TEST_F(ShopTest, APurchaseNeedsTheWholePriceAndNeverPaysThePlayer) {
  // The negative prices matter because comparing coins with the price is not enough: 10 coins do
  // cover -50, and subtracting that price would leave 60. With INT32_MIN, 0 minus the price does
  // not even fit in an int.
  const struct {
    int cost;
    int coins;
    bool bought;
    int coinsAfter;
  } cases[] = {
      {0, 0, true, 0},       // free with an empty wallet
      {100, 99, false, 99},  // one coin short
      {100, 100, true, 0},   // exactly enough
      {-50, 10, false, 10},  // a negative price is not a sale
      {INT32_MIN, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("cost " + std::to_string(c.cost) + ", coins " + std::to_string(c.coins));
    FreshSave();
    // AddCurrency takes a difference, so the current balance is subtracted to land on exactly
    // `c.coins` whatever a fresh install starts with.
    sections.wallet->AddCurrency(c.coins - sections.wallet->Currency());
    ShopWindow& shop = MakeShop({Offer(WeaponAbility::Freeze, c.cost)});
    ShopButton& freeze = ButtonOf(shop, WeaponAbility::Freeze);
    // Counted after the wallet has been filled, so that a save caused by the preparation is not
    // taken for one caused by the press.
    const int saves = Saves();
    Press(freeze);
    EXPECT_EQ(sections.abilities->HasSkill(WeaponAbility::Freeze), c.bought);
    EXPECT_EQ(freeze.Locked(), !c.bought);
    EXPECT_EQ(sections.wallet->Currency(), c.coinsAfter);
    if (!c.bought) {
      EXPECT_EQ(Saves(), saves);
    }
    // Destroyed at once rather than at the end of a frame, so the shop tied to this round's
    // sections is gone before the next round replaces them.
    Eng().DestroyImmediate(&shop.GetSceneObject());
  }
}

TEST_F(ShopTest, ADuplicateCatalogueEntryMakesOneButtonWithTheLaterPriceAndPicture) {
  // 25 lies between the two Stone prices: enough for the replaced 10, too little for the valid 30.
  // A shop that used the first entry would sell at the first press.
  sections.wallet->AddCurrency(25);
  ShopWindow& shop =
      MakeShop({Offer(WeaponAbility::Stone, 10, "old.png"), Offer(WeaponAbility::Burn, 5),
                Offer(WeaponAbility::Stone, 30, "new.png")});
  ASSERT_EQ(shop.Buttons().size(), 2u);
  // Two buttons plus the authored "Spacer".
  EXPECT_EQ(RowNames().size(), 3u);
  ShopButton& stone = ButtonOf(shop, WeaponAbility::Stone);
  EXPECT_EQ(stone.cost->GetText(), "30");
  EXPECT_EQ(stone.skillImage->GetSprite().path, "new.png");
  EXPECT_EQ(row->GetTransform().GetChild(0)->GetSceneObject().GetComponent<ShopButton>(), &stone);

  Press(stone);  // 25 coins: the earlier price of 10 does not count
  EXPECT_EQ(sections.wallet->Currency(), 25);
  sections.wallet->AddCurrency(5);
  Press(stone);
  EXPECT_EQ(sections.wallet->Currency(), 0);
  EXPECT_TRUE(sections.abilities->HasSkill(WeaponAbility::Stone));
}

TEST_F(ShopTest, RequestsForAbilitiesThatAreNotOwnedOnOfferOrUnlockedAreIgnored) {
  // Far more than the price, so a refusal below cannot be due to missing coins.
  sections.wallet->AddCurrency(1000);
  ShopWindow& shop = MakeShop({Offer(WeaponAbility::Burn, 100)});
  ShopButton& burn = ButtonOf(shop, WeaponAbility::Burn);

  shop.OnEquipRequest(WeaponAbility::Burn);  // not owned
  sections.abilities->AddSkill(WeaponAbility::Freeze);
  shop.OnEquipRequest(WeaponAbility::Freeze);  // owned, but no button
  shop.OnUnlockRequest(WeaponAbility::Stone);  // not on offer: nothing to buy
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(sections.abilities->CurrentSkill(), WeaponAbility::Default);
  EXPECT_FALSE(sections.abilities->HasSkill(WeaponAbility::Stone));
  EXPECT_EQ(sections.wallet->Currency(), 1000);

  // Adding the ability directly to the save does not update the button. Equipping looks at both,
  // so it is still refused here until an unlock request brings the button into line with the save.
  sections.abilities->AddSkill(WeaponAbility::Burn);  // owned, button still locked
  shop.OnEquipRequest(WeaponAbility::Burn);
  EXPECT_TRUE(changes.empty());
  shop.OnUnlockRequest(WeaponAbility::Burn);  // already owned: unlocked without paying
  EXPECT_FALSE(burn.Locked());
  EXPECT_EQ(sections.wallet->Currency(), 1000);
  shop.OnEquipRequest(WeaponAbility::Burn);
  EXPECT_EQ(changes, std::vector<WeaponAbility>{WeaponAbility::Burn});
}

TEST_F(ShopTest, ThePanelStartsBelowItsAnchorAndSlidesBothWaysFromWhereItIs) {
  ShopWindow& shop = MakeShop({Offer(WeaponAbility::Burn, 100)});
  Frames(1);
  // PanelPos is a pair of heights, not a point: x is the hidden y and y is the shown one. Hidden
  // is -625, which is the height of 600 plus the margin of 25, taken below the anchor.
  EXPECT_EQ(shop.PanelPos(), engine::Vec2(-625, 25));
  EXPECT_EQ(panel->GetAnchoredPosition(), engine::Vec2(0, -625));

  TapOn(*shop.openButton);
  EXPECT_TRUE(shop.closeButton->GetSceneObject().IsActiveSelf());
  EXPECT_TRUE(shop.openButton->GetSceneObject().IsActiveSelf());
  // Part of the way through the slide, which is over within 0.45 seconds; the bounds below fail if
  // the panel jumps or has already arrived.
  Seconds(0.2);
  const float midway = panel->GetAnchoredPosition().y;
  EXPECT_GT(midway, -625.0f);
  EXPECT_LT(midway, 25.0f);

  shop.OnCloseButtonClick();  // reverses from the height it has reached
  EXPECT_FALSE(shop.closeButton->GetSceneObject().IsActiveSelf());
  Frames(1);
  // Below the height reached but still above the hidden one: the closing slide starts at `midway`.
  // Starting from the open position would put the panel near 25 after one frame.
  EXPECT_LT(panel->GetAnchoredPosition().y, midway);
  EXPECT_GT(panel->GetAnchoredPosition().y, -625.0f);
  shop.OpenOnClick();  // and back again
  Seconds(0.45);
  EXPECT_EQ(panel->GetAnchoredPosition(), engine::Vec2(0, 25));
  EXPECT_FALSE(shop.IsSliding());

  TapOn(*shop.closeButton);
  Seconds(0.45);
  EXPECT_EQ(panel->GetAnchoredPosition(), engine::Vec2(0, -625));
  EXPECT_FALSE(shop.closeButton->GetSceneObject().IsActiveSelf());
}

TEST_F(ShopTest, TheLevelHooksShowTheOpenButtonInTheLobbyAndHideItAtTheTutorialTap) {
  // An empty catalogue is enough, as the hooks act on the open button and not on the offers.
  ShopWindow& shop = MakeShop({});
  SceneObject& open = shop.openButton->GetSceneObject();
  const auto hide = shop.HideButtonHandler();
  const auto show = shop.ShowButtonHandler();
  // `hide` still holds the first hook, so the second cannot reuse its address and unequal pointers
  // do mean two objects.
  EXPECT_NE(hide, shop.HideButtonHandler());  // a new hook at every read
  EXPECT_EQ(hide->self.Get(), &shop);

  hide->Handle();
  EXPECT_FALSE(open.IsActiveSelf());
  show->Handle();
  EXPECT_TRUE(open.IsActiveSelf());
}

TEST_F(ShopTest, TheSoftMaskFixerSetsTheFourLayersAtTheEndOfItsFirstFrame) {
  SceneObject& element = Element(MakeCanvas(), "Masked");
  auto& maskable = element.AddComponent<engine::SoftMaskable>();
  auto& fixer = element.AddComponent<Ui::SoftMaskFixer>();
  // The fields count from 1 and the layers from 0, so `visible1` sets layer 0 and `visible4` sets
  // layer 3.
  fixer.visible1 = false;
  fixer.visible2 = true;
  fixer.visible3 = true;
  fixer.visible4 = false;
  bool duringUpdate = true;
  auto& probe = element.AddComponent<testing_support::Probe>();
  // Watches layer 0 because its setting, false, differs from the default of true, so the moment of
  // the change can be seen. The lambda holds references to locals, which outlive the single frame
  // run below.
  probe.onUpdate = [&] { duringUpdate = maskable.IsVisibleInLayer(0); };
  Frames(1);
  EXPECT_TRUE(duringUpdate);  // still the default while the frame's updates run
  EXPECT_FALSE(maskable.IsVisibleInLayer(0));
  EXPECT_TRUE(maskable.IsVisibleInLayer(1));
  EXPECT_TRUE(maskable.IsVisibleInLayer(2));
  EXPECT_FALSE(maskable.IsVisibleInLayer(3));
}

}  // namespace
}  // namespace game_ui_test
