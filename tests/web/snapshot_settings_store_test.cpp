// The browser's settings store: whole snapshots in one slot, batches whole or not at all,
// unreadable text set aside.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/platform/SnapshotSettingsStore.h"
#include "tests/platform/LogCapture.h"

using eng::SettingsStore;
using eng::SnapshotSettingsStore;

namespace {

/// A slot in memory that counts its writes and can refuse them (a full quota).
struct Slot {
    // Empty optional stands for a slot nobody has written yet, which differs from a slot holding
    // an empty text.
    std::optional<std::string> value;
    std::map<std::string, std::string> aside;
    // Counts accepted writes only; a refused one returns before the increment.
    int writes = 0;
    bool refuse = false;
};

// Keeps a reference to the Slot, so the test can look inside while the store owns this object, and
// several stores can share one slot. The Slot must outlive each store opened on it.
class MemorySlot : public eng::SettingsSlot {
public:
    explicit MemorySlot(Slot& s) : s_(s) {}
    std::optional<std::string> read() override { return s_.value; }
    bool write(const std::string& text) override {
        if (s_.refuse) return false;
        ++s_.writes;
        s_.value = text;
        return true;
    }
    std::string setAside(const std::string& text) override {
        // The current size gives the next free name (aside.0, then aside.1), which stays unique
        // because no entry is erased.
        std::string name = "aside." + std::to_string(s_.aside.size());
        s_.aside[name] = text;
        return name;
    }

private:
    Slot& s_;
};

// Each call builds a new store over the same Slot, which is how the tests imitate a page reload.
std::unique_ptr<SnapshotSettingsStore> open(Slot& s) {
    return std::make_unique<SnapshotSettingsStore>(std::make_unique<MemorySlot>(s));
}

} // namespace

TEST(SnapshotSettingsStore, ReopenedStoreHasEveryTypedValue) {
    Slot slot;
    {
        // The first store lives in its own scope and is gone before the second opens, so the
        // values below can only come from the slot.
        auto s = open(slot);
        s->setInt("coins", 1200);
        s->setBool("MUSICON", false);
        s->setFloat("68132", 0.375f);
        // Separators, quotes, a backslash and a newline must all survive the snapshot's quoting.
        s->setString("98721", "3|2,0|0, \"q\"\\\n");
    }
    auto s = open(slot);
    EXPECT_EQ(s->getInt("coins", 0), 1200);
    // The fallback is the opposite of the stored value, so a lost entry fails here instead of
    // passing by luck.
    EXPECT_FALSE(s->getBool("MUSICON", true));
    EXPECT_FLOAT_EQ(s->getFloat("68132", 0), 0.375f);
    EXPECT_EQ(s->getString("98721", ""), "3|2,0|0, \"q\"\\\n");
    EXPECT_EQ(s->entries().size(), 4u);
}

TEST(SnapshotSettingsStore, BatchIsWrittenOnceWhenTheOutermostEnds) {
    Slot slot;
    auto s = open(slot);
    s->setInt("gems", 10);
    // Taken after the first plain set, so the check below counts just what the batches add.
    int before = slot.writes;
    std::optional<std::string> stored;
    {
        SettingsStore::Batch outer(s.get());
        s->setInt("gems", 0);
        {
            // The inner batch ends first, while the outer one is still open; its end must not
            // write anything.
            SettingsStore::Batch inner(s.get());
            s->setString("fruit", "1|0,");
        }
        s->setInt("T2", 1);
        stored = slot.value; // what a tab closed now would keep
    }
    // A copy of the slot as it stood inside the batch. Fallback -1 tells a missing entry from both
    // the old 10 and the new 0.
    Slot closed{stored, {}, 0, false};
    EXPECT_EQ(open(closed)->getInt("gems", -1), 10) << "half a batch reached the slot";
    EXPECT_EQ(slot.writes, before + 1);
    auto reopened = open(slot);
    EXPECT_EQ(reopened->getInt("gems", -1), 0);
    EXPECT_EQ(reopened->getString("fruit", ""), "1|0,");
    EXPECT_EQ(reopened->getInt("T2", 0), 1);
}

TEST(SnapshotSettingsStore, UnreadableTextIsSetAsideAndTheStoreStartsEmpty) {
    const char* cases[] = {
        "{\"format\":\"vorelund-settings\",\"version\":1,\"entries\":[[\"a\",\"int\",\"1\"]", // cut short
        "\xff\xfe garbage",                                                                   // not text
        "{\"coins\":999999}",                                                                 // foreign
        "{\"format\":\"vorelund-settings\",\"version\":7,\"entries\":[]}", // future version
        "[1,2,3]",
    };
    for (const char* text : cases) {
        Slot slot{std::string(text), {}, 0, false};
        // Must exist before the store opens, because the line is logged during loading.
        LogCapture log;
        auto s = open(slot);
        EXPECT_TRUE(s->entries().empty()) << text;
        ASSERT_EQ(slot.aside.size(), 1u) << text;
        EXPECT_EQ(slot.aside.begin()->second, text);
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_NE(log.lines[0].find("unreadable"), std::string::npos);
        s->setInt("coins", 5);
        EXPECT_EQ(open(slot)->getInt("coins", 0), 5) << text;
    }
}

TEST(SnapshotSettingsStore, EntriesThatDoNotFitAreSetAsideAndTheRestKept) {
    // Six entries, four of them unfit: "x" has an unknown type, "y" carries a bare number where
    // text is expected, one key is empty and "z" is no list. Only coins and gems remain.
    Slot slot{std::string("{\"format\":\"vorelund-settings\",\"version\":1,\"entries\":["
                          "[\"coins\",\"int\",\"300\"],[\"x\",\"colour\",\"red\"],[\"y\",\"int\",5],"
                          "[\"\",\"int\",\"1\"],\"z\",[\"gems\",\"int\",\"40\"]]}"),
              {},
              0,
              false};
    LogCapture log;
    auto s = open(slot);
    EXPECT_EQ(s->getInt("coins", 0), 300);
    EXPECT_EQ(s->getInt("gems", 0), 40);
    EXPECT_EQ(s->entries().size(), 2u);
    ASSERT_EQ(slot.aside.size(), 1u);
    std::vector<SettingsStore::Entry> rejected;
    std::string again, error;
    // The set-aside text is itself a well-formed snapshot, so parse succeeds, yet its entries are
    // still unfit: none lands in rejected and they come back through again.
    ASSERT_TRUE(SnapshotSettingsStore::parse(slot.aside.begin()->second, rejected, again, error));
    EXPECT_TRUE(rejected.empty());
    EXPECT_NE(again, "");
    EXPECT_EQ(log.lines.size(), 1u);
    // The slot now holds the readable part only, so the next load sets nothing aside.
    EXPECT_EQ(open(slot)->entries().size(), 2u);
    EXPECT_EQ(slot.aside.size(), 1u);
}

TEST(SnapshotSettingsStore, RefusedWriteIsRetriedWithTheNextChange) {
    Slot slot;
    auto s = open(slot);
    s->setInt("coins", 1);
    int told = 0;
    s->setSaveFailureHandler([&told] { ++told; });
    EXPECT_EQ(told, 0);
    slot.refuse = true;
    LogCapture log;
    s->setInt("coins", 2);
    s->setInt("gems", 3);
    EXPECT_TRUE(s->writePending());
    EXPECT_TRUE(s->saveFailed());
    EXPECT_EQ(told, 1) << "the player is told once";
    EXPECT_EQ(log.lines.size(), 1u) << "one line for the failing streak";
    // A second store sees the last accepted snapshot, where coins is still 1.
    EXPECT_EQ(open(slot)->getInt("coins", 0), 1);
    slot.refuse = false;
    // Changing an unrelated key is enough: the whole snapshot goes out, so coins 2 and gems 3
    // arrive with it.
    s->setBool("SOUNDON", true);
    EXPECT_FALSE(s->writePending());
    auto reopened = open(slot);
    EXPECT_EQ(reopened->getInt("coins", 0), 2);
    EXPECT_EQ(reopened->getInt("gems", 0), 3);
    // A second failing streak after a success; the handler count must stay at 1.
    slot.refuse = true;
    s->setInt("coins", 4);
    EXPECT_EQ(told, 1) << "told again in the same run";
}

TEST(SnapshotSettingsStore, RemoveAndClearReachTheSlot) {
    Slot slot;
    auto s = open(slot);
    s->setInt("a", 1);
    s->setInt("b", 2);
    s->remove("a");
    // Each check opens a fresh store, so it reads the slot and not the memory of s.
    EXPECT_FALSE(open(slot)->has("a"));
    EXPECT_TRUE(open(slot)->has("b"));
    s->clear();
    EXPECT_TRUE(open(slot)->entries().empty());
}
