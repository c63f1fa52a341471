// Every shipped wave table goes through the game's loader without a complaint.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "CsvManager/swCsvMgr.h"
#include "ProfileFixture.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {
class ShippedLevels : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = fs::temp_directory_path() / ("vorelund-levels-" + std::to_string(getpid()));
        fs::create_directories(root);
        // The tables are looked up under csv, so a link there exposes the shipped folder without
        // copying it.
        fs::create_directory_symlink(VORELUND_LEVEL_DIR, root / "csv");
        eng::FileUtils::getInstance()->setResourceRoot(root.string());
        eng::FileUtils::getInstance()->setSearchPaths({""});
    }
    void TearDown() override {
        // The file lookup is shared by the process and must stop pointing here before the folder
        // goes.
        eng::FileUtils::getInstance()->reset();
        // remove_all deletes the link itself and does not follow it, so the shipped tables stay.
        fs::remove_all(root);
        ProfileFixture::TearDown();
    }
    fs::path root;
};
} // namespace

TEST_F(ShippedLevels, LoadCleanlyWithContiguousWavesAndValidTypes) {
    for (int level = 0; level < 60; ++level) {
        SCOPED_TRACE("csvlevel" + std::to_string(level));
        // Empties the log so that a complaint found below belongs to this level.
        logLines.clear();
        CsvLevel* t = swCsvMgr::getInst()->getCsv("csvlevel" + std::to_string(level), 0);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->fileMissing());
        EXPECT_TRUE(logLines.empty()) << (logLines.empty() ? "" : logLines[0]);
        ASSERT_FALSE(t->GetAll().empty());
        int waves = static_cast<int>(t->GetAll().size());
        for (int w = 0; w < waves; ++w) {
            // With n rows, finding each id from 0 to n - 1 proves that the wave numbers have no
            // gap.
            const csvlevel_s* row = t->GetByID(w);
            ASSERT_NE(row, nullptr) << "wave " << w;
            EXPECT_GT(row->monster_count, 0) << "wave " << w;
            EXPECT_EQ(row->monster_types.size(), static_cast<size_t>(row->monster_count)) << "wave " << w;
            for (int type : row->monster_types) {
                EXPECT_GE(type, 0) << "wave " << w;
                EXPECT_LT(type, 20) << "wave " << w;
            }
        }
    }
}
