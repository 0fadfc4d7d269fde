#include "web/browser_storage.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

namespace web {
namespace {

std::function<void()>& LoadDone() {
  static std::function<void()> done;
  return done;
}

bool available = true;
bool flushing = false;
bool flushAgain = false;
int flushed = 0;
// The save number the folder holds at the newest flush asked for, the one being copied, and the
// one in storage.
std::uint64_t requestedSave = 0;
std::uint64_t copyingSave = 0;
std::uint64_t storedSave = 0;

}  // namespace

// The JavaScript side: IDBFS mounted at the folder, synced in both directions. Failures go to
// the page's notice (Module.sightlineNotice) and to C++ as a flag.
// clang-format off
EM_JS(void, MountAndLoad, (const char* folder), {
  var path = UTF8ToString(folder);
  function report(error) {
    if (Module.sightlineNotice)
      Module.sightlineNotice("Saving is unavailable here (" + error + "): progress will not be kept.");
  }
  try {
    FS.mkdir(path);
    // Without IndexedDB the folder stays in memory (IDBFS would end the program).
    if (typeof indexedDB === "undefined" || !indexedDB) {
      report("this browser gives the page no IndexedDB");
      Module._sightline_storage_loaded(0);
      return;
    }
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    report(e);
    Module._sightline_storage_loaded(0);
    return;
  }
  FS.syncfs(true, function(error) {
    if (error) report(error.message || error);
    Module._sightline_storage_loaded(error ? 0 : 1);
  });
});

EM_JS(void, SyncOut, (), {
  FS.syncfs(false, function(error) {
    if (error && Module.sightlineNotice)
      Module.sightlineNotice("Saving failed (" + (error.message || error) + "): progress will not be kept.");
    Module._sightline_storage_flushed(error ? 0 : 1);
  });
});
// clang-format on

void BrowserStorage::Load(std::function<void()> done) {
  LoadDone() = std::move(done);
  MountAndLoad(kFolder);
}

void BrowserStorage::Flush(std::uint64_t saveNumber) {
  if (!available) return;
  requestedSave = std::max(requestedSave, saveNumber);
  if (flushing) {
    flushAgain = true;
    return;
  }
  flushing = true;
  copyingSave = requestedSave;
  SyncOut();
}

std::uint64_t BrowserStorage::StoredSave() {
  return storedSave;
}

bool BrowserStorage::Available() {
  return available;
}

int BrowserStorage::Flushed() {
  return flushed;
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void sightline_storage_loaded(int ok) {
  if (ok == 0) web::available = false;
  if (auto done = std::move(web::LoadDone())) done();
}

EMSCRIPTEN_KEEPALIVE void sightline_storage_flushed(int ok) {
  web::flushing = false;
  if (ok != 0) {
    ++web::flushed;
    web::storedSave = web::copyingSave;
  }
  if (ok == 0) {
    web::available = false;
    return;
  }
  if (web::flushAgain) {
    web::flushAgain = false;
    web::BrowserStorage::Flush(web::requestedSave);
  }
}
}
