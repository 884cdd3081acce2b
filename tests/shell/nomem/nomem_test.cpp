// Saving when memory runs out, as a huge project does in the 32-bit program: this executable's
// allocator refuses every block above a limit while a test sets one, so that encoding throws
// std::bad_alloc where a long-running process could not find the room.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "model/model.h"
#include "support/testutil.h"
#include "tests/shell/app/fakes.h"

namespace {
std::atomic<size_t> largestBlock{SIZE_MAX};

void* take(size_t n) {
  if (n > largestBlock.load(std::memory_order_relaxed)) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

// Blocks above limit fail while it lives.
struct ShortOfMemory {
  explicit ShortOfMemory(size_t limit) { largestBlock = limit; }
  ~ShortOfMemory() { largestBlock = SIZE_MAX; }
};
}  // namespace

void* operator new(size_t n) { return take(n); }
void* operator new[](size_t n) { return take(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace kel {
namespace {

// A project whose file takes about 24 MB.
ProjectP bigProject() {
  ProjectP p = NewProject();
  p->Normalize();
  p->Note = std::string(size_t(24) << 20, 'x');
  return p;
}

TEST(OutOfMemory, SaveReturnsTheErrorAndKeepsTheOldFile) {
  test::TempDir dir;
  std::string path = dir.path("Школа.kmr");
  test::writeAll(path, "old");
  ProjectP p = bigProject();
  Error e;
  {
    ShortOfMemory cap(size_t(8) << 20);
    e = p->Save(path);
  }
  EXPECT_EQ(e, kProjectSaveNoMemoryText);
  EXPECT_EQ(test::readAll(path), "old");
  EXPECT_TRUE(test::tempFilesBeside(path).empty());
  EXPECT_EQ(p->Save(path), "");  // with room again
}

// The application treats it as any failed save: the error status and the hint, the project
// still dirty, the old file kept, and closing asks.
TEST(OutOfMemory, AFailedSaveOfTheApplication) {
  test::TestApp app;
  app.initConfig();
  app.initProject();
  app.showFirstPage();
  ASSERT_TRUE(app.saveNow(false));
  std::string file = app.path, before = app.mem.files[file];
  app.proj = bigProject();
  ShortOfMemory cap(size_t(8) << 20);
  app.changed();
  app.advance(kAutosaveMs);
  EXPECT_TRUE(app.dirty);
  EXPECT_EQ(app.saveErr, kProjectSaveNoMemoryText);
  EXPECT_EQ(app.status, std::string("Не удалось сохранить: ") + kProjectSaveNoMemoryText);
  EXPECT_TRUE(app.statusE);
  app.advance(kStatusMs);
  EXPECT_EQ(app.currentStatus(0).text, "Не удалось сохранить файл — удалите лишнее: старые замены, ненужные записи");
  // Ctrl+S
  EXPECT_TRUE(app.onLoopKey(kWmKeyDown, 'S', true));
  EXPECT_EQ(app.status, std::string("Не удалось сохранить: ") + kProjectSaveNoMemoryText);
  EXPECT_EQ(app.mem.files[file], before);
  EXPECT_TRUE(app.boxes.empty());
  // closing asks, and No keeps the window
  EXPECT_FALSE(app.onClose());
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, kCloseQuestion);
  app.answers.push_back(true);
  EXPECT_TRUE(app.onClose());
}

}  // namespace
}  // namespace kel
