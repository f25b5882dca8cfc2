// GoogleTest's port settings for this build. The programs are built with the win32 thread model
// (no winpthreads in them), whose C++ library has no std::mutex or std::condition_variable.
// GoogleTest needs those only for its Notification, which starts threads it creates in step;
// the tests here start none. This one waits on an atomic flag instead.
#pragma once
#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing
{
namespace internal
{
class Notification
{
public:
    Notification() : notified_(false) {}
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true); }
    void WaitForNotification()
    {
        while (!notified_.load())
        {
        }
    }

private:
    std::atomic<bool> notified_;
};
}  // namespace internal
}  // namespace testing
