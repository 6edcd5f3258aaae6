/*
 * Installs hooks whose sleeps move a fake clock on instead of waiting. The destructor puts the
 * previous hooks back, so nested fakes must end in reverse order.
 */
#include "tests/support/fake_system.h"

#include <QCoreApplication>

namespace dez4::test {

FakeSystem::FakeSystem(QDateTime now) : now_(std::move(now)), previous_(systemHooks()) {
  SystemHooks hooks;
  hooks.sleep = [this](int ms) {
    sleeps_.append(ms);
    now_ = now_.addMSecs(ms);
  };
  hooks.processEvents = [this] {
    ++eventPasses_;
    QCoreApplication::processEvents();
  };
  hooks.now = [this] { return now_; };
  setSystemHooks(hooks);
}

FakeSystem::~FakeSystem() { setSystemHooks(previous_); }

}  // namespace dez4::test
