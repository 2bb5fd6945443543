// The pool of threads the searches share: tasks of a group run at once,
// a task's exception reaches Wait(), and a child made by fork() (as the
// memory benchmark makes) can start groups of its own.

#include "model/internal/WorkerPool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Every task waits until all Count have started: true when they did within
// the time limit, which only tasks on threads of their own can.
class TRendezvous {
public:
  explicit TRendezvous(unsigned Count) : Count(Count) {}
  bool Arrive() {
    std::unique_lock Lock(Mutex);
    if (++Arrived == Count)
      AllHere.notify_all();
    return AllHere.wait_for(Lock, 20s, [this] { return Arrived == Count; });
  }

private:
  const unsigned Count;
  std::mutex Mutex;
  std::condition_variable AllHere;
  unsigned Arrived = 0;
};

// Runs a group of Count tasks that wait for each other; true when each
// index came once and every task saw all the others.
bool RunTogether(unsigned Count) {
  TRendezvous Meeting(Count);
  std::mutex Mutex;
  std::multiset<unsigned> Indices;
  std::atomic<unsigned> Met{0};
  TWorkerGroup Group(Count, [&](unsigned i) {
    {
      std::lock_guard Lock(Mutex);
      Indices.insert(i);
    }
    if (Meeting.Arrive())
      ++Met;
  });
  Group.Wait();
  std::multiset<unsigned> Expected;
  for (unsigned i = 0; i < Count; ++i)
    Expected.insert(i);
  return Indices == Expected && Met == Count;
}

TEST(WorkerPoolThreads, TasksOfAGroupRunAtOnce) {
  for (const unsigned Count : {0u, 1u, 3u, 12u})
    EXPECT_TRUE(RunTogether(Count)) << Count << " tasks";
}

TEST(WorkerPoolThreads, GroupsSideBySideEachGetThreads) {
  // Two searches at once: the pool grows instead of making one wait for
  // the other's threads.
  std::atomic<bool> Left{false}, Right{false};
  std::thread Other([&] { Left = RunTogether(6); });
  Right = RunTogether(6);
  Other.join();
  EXPECT_TRUE(Left);
  EXPECT_TRUE(Right);
}

TEST(WorkerPoolThreads, WaitRethrowsTheFirstFailureOnceAfterEveryTaskEnded) {
  std::atomic<unsigned> Ended{0};
  TWorkerGroup Group(4, [&](unsigned i) {
    if (i == 2) {
      ++Ended;
      throw std::runtime_error("task 2");
    }
    std::this_thread::sleep_for(20ms);
    ++Ended;
  });
  try {
    Group.Wait();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error &E) {
    EXPECT_STREQ(E.what(), "task 2");
  }
  EXPECT_EQ(Ended, 4u);
  EXPECT_NO_THROW(Group.Wait());
}

TEST(WorkerPoolThreads, DestructorWaitsAndDropsAFailure) {
  std::atomic<unsigned> Ended{0};
  {
    TWorkerGroup Group(3, [&](unsigned i) {
      std::this_thread::sleep_for(20ms);
      ++Ended;
      if (i == 0)
        throw std::runtime_error("dropped");
    });
  }
  EXPECT_EQ(Ended, 3u);
}

// Regression: a child of fork() has none of the parent's idle threads; a
// pool that still counted them handed the child's tasks to no one, and
// the child hung.
TEST(WorkerPoolAfterFork, ChildStartsAPoolOfItsOwn) {
  ASSERT_TRUE(RunTogether(4)); // idle threads in the parent's pool
  const pid_t Child = fork();
  ASSERT_NE(Child, -1);
  if (Child == 0) {
    alarm(30); // a hang ends the child with SIGALRM
    _exit(RunTogether(4) ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status)) << "the child hung or crashed, signal "
                                 << (WIFSIGNALED(Status) ? WTERMSIG(Status) : 0);
  EXPECT_EQ(WEXITSTATUS(Status), 0);
  EXPECT_TRUE(RunTogether(4)) << "the parent's pool after the fork";
}

} // namespace
