// Behaviour every KeyValueStore shares, run against the in-memory and the file store.

#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/file_key_value_store.h"
#include "engine/storage/memory_key_value_store.h"
#include "engine/storage/storage_error.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

using engine::KeyValueStore;

// Declared without a body, so a store type listed in StoreTypes without its own specialization
// fails to compile instead of running without a setup.
template <class Store>
struct StoreMaker;

template <>
struct StoreMaker<engine::MemoryKeyValueStore> {
  std::unique_ptr<KeyValueStore> Make() { return std::make_unique<engine::MemoryKeyValueStore>(); }
};

template <>
struct StoreMaker<engine::FileKeyValueStore> {
  // Held by the maker rather than created inside Make, because the folder must still exist while
  // the store made from its path is in use.
  storage_test::TempFolder folder;
  std::unique_ptr<KeyValueStore> Make() {
    return std::make_unique<engine::FileKeyValueStore>(folder.Path());
  }
};

template <class Store>
class KeyValueStoreTest : public ::testing::Test {
 protected:
  // The order of these two members matters. They are initialized top to bottom, and store_ calls
  // maker_.Make(), so maker_ has to exist first. Destruction runs in reverse, so the file store is
  // gone before TempFolder deletes the folder under it.
  StoreMaker<Store> maker_;
  std::unique_ptr<KeyValueStore> store_ = maker_.Make();
};

using StoreTypes = ::testing::Types<engine::MemoryKeyValueStore, engine::FileKeyValueStore>;
TYPED_TEST_SUITE(KeyValueStoreTest, StoreTypes);

TYPED_TEST(KeyValueStoreTest, StartsEmptyAndGivesFallbacks) {
  // The fixture is a template, so its members are reachable only through this->. Binding to the
  // KeyValueStore interface keeps the test to what both stores share.
  KeyValueStore& store = *this->store_;
  EXPECT_FALSE(store.HasKey("p"));
  EXPECT_EQ(store.GetString("p"), "");
  EXPECT_EQ(store.GetString("p", "{}"), "{}");
  EXPECT_EQ(store.GetInt("GdprConsent"), 0);
  EXPECT_EQ(store.GetInt("GdprConsent", -7), -7);
}

TYPED_TEST(KeyValueStoreTest, KindsAreKeptApart) {
  KeyValueStore& store = *this->store_;
  store.SetInt("n", 1);
  store.SetString("t", "1");
  // An integer does not read as text and a text does not read as an integer, even "1".
  EXPECT_EQ(store.GetInt("n", -1), 1);
  // Asking for the wrong kind gives the caller's fallback, the same result as a missing key,
  // although HasKey still reports the key as present.
  EXPECT_EQ(store.GetString("n", "none"), "none");
  EXPECT_EQ(store.GetString("t", "none"), "1");
  EXPECT_EQ(store.GetInt("t", -1), -1);
  EXPECT_TRUE(store.HasKey("n"));
  EXPECT_TRUE(store.HasKey("t"));

  // Setting the other kind replaces the value and its kind.
  store.SetString("n", "now text");
  EXPECT_EQ(store.GetInt("n", -1), -1);
  EXPECT_EQ(store.GetString("n"), "now text");
}

TYPED_TEST(KeyValueStoreTest, DeleteRemovesOnlyThatKey) {
  KeyValueStore& store = *this->store_;
  store.SetInt("a", 1);
  store.SetString("b", "two");
  store.DeleteKey("a");
  // Deleting a key that was never set must pass without an error and leave "b" alone.
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 9), 9);
  EXPECT_TRUE(store.HasKey("b"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
}

TYPED_TEST(KeyValueStoreTest, RejectsTextsThatAreNotUtf8) {
  KeyValueStore& store = *this->store_;
  const std::string broken = "caf\xC3";  // a two-byte sequence cut off
  EXPECT_THROW(store.SetString("k", broken), engine::StorageError);
  EXPECT_THROW(store.SetString(broken, "v"), engine::StorageError);
  EXPECT_THROW(store.SetInt(broken, 1), engine::StorageError);
  // The refused SetString must leave no trace: "k" was a valid key, but its text was not, so no
  // entry may appear. Save must still succeed afterwards.
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_TRUE(store.Save());
}

TEST(MemoryKeyValueStoreTest, CountsSavesWithoutChangingValues) {
  engine::MemoryKeyValueStore store;
  store.SetInt("GdprConsent", 1);
  // Setting a value does not count as a save. The count follows the calls to Save, so the second
  // call raises it to 2 although nothing changed in between.
  EXPECT_EQ(store.SaveCount(), 0);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.SaveCount(), 2);
  EXPECT_EQ(store.GetInt("GdprConsent"), 1);
}

}  // namespace
