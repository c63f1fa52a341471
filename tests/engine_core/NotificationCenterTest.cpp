/*
 * Registers callbacks under a name and an owner with the shared notification center, posts names
 * and compares the journal of calls. The cases cover order, removal, changes made from inside a
 * callback, and a director reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/scene/NotificationCenter.h"

namespace eng::test {
namespace {

using NotificationTest = EngineTest;

TEST_F(NotificationTest, PostsInOrderAndRemovalByNameOrOwner) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    auto a = Node::create(), b = Node::create();
    std::vector<std::string> j;
    nc->addObserver(a.get(), "fg", [&] { j.push_back("a.fg"); });
    nc->addObserver(b.get(), "fg", [&] { j.push_back("b.fg"); });
    nc->addObserver(a.get(), "bg", [&] { j.push_back("a.bg"); });
    nc->postNotification("fg");
    nc->removeObserver(b.get(), "fg");
    // Only "a" still listens to "fg" here; removing it without a name then drops its "bg" entry
    // too.
    nc->postNotification("fg");
    nc->removeObserver(a.get());
    nc->postNotification("fg");
    nc->postNotification("bg");
    EXPECT_EQ(j, (std::vector<std::string>{"a.fg", "b.fg", "a.fg"}));
}

TEST_F(NotificationTest, ChangesWhilePostingAreSafe) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    auto a = Node::create(), b = Node::create();
    std::vector<std::string> j;
    nc->addObserver(a.get(), "n", [&] {
        j.push_back("a");
        nc->removeObserver(a.get());
        nc->removeObserver(b.get(), "n");
        nc->addObserver(b.get(), "n", [&] { j.push_back("b2"); });
    });
    nc->addObserver(b.get(), "n", [&] { j.push_back("b"); });
    nc->postNotification("n");
    nc->postNotification("n");
    // In the first post "a" removes "b" before its turn, so "b" is skipped, and the observer added
    // meanwhile has to wait. The second post reaches only that one, giving "b2".
    EXPECT_EQ(j, (std::vector<std::string>{"a", "b2"}));
}

TEST_F(NotificationTest, ResetDropsObservers) {
    int calls = 0;
    auto a = Node::create();
    NotificationCenter::getInstance()->addObserver(a.get(), "n", [&] { ++calls; });
    // The director's reset also clears the center, so observers do not leak into the next case.
    Director::reset();
    NotificationCenter::getInstance()->postNotification("n");
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace eng::test
