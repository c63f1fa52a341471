/*
 * Checks how file names are resolved against a resource root and an ordered list of search paths,
 * and what a failed lookup returns and logs. Each test gets a small temporary tree as its root.
 * The file utility is a single shared object, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/platform/FileUtils.h"

using eng::FileUtils;

namespace {
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files().reset();
        dir.write("hd_yingyu/cn/csv/a.csv", "first");
        dir.write("hd_yingyu/cn/shared.txt", "from cn");
        dir.write("extra/shared.txt", "from extra");
        // The explicit length keeps the zero byte in the middle; a plain literal would stop after
        // "x". Reading it back proves that content is not cut there.
        dir.write("extra/only_extra.txt", std::string("x\0y", 3));
        dir.write("hd_yingyu/cn/empty.txt", "");
        files().setResourceRoot(dir.path());
    }
    void TearDown() override { files().reset(); }
    static FileUtils& files() { return *FileUtils::getInstance(); }
    TempDir dir;
};
} // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    // shared.txt exists in both folders, so its content tells which path won.
    files().setSearchPaths({"hd_yingyu/cn", "extra"});
    EXPECT_EQ(files().getStringFromFile("shared.txt"), "from cn");
    EXPECT_EQ(files().fullPathForFilename("csv/a.csv"), dir.file("hd_yingyu/cn/csv/a.csv"));
    EXPECT_EQ(files().getStringFromFile("only_extra.txt"), std::string("x\0y", 3));

    files().setSearchPaths({"extra", "hd_yingyu/cn"});
    EXPECT_EQ(files().getStringFromFile("shared.txt"), "from extra");
}

TEST_F(FileUtilsTest, AbsoluteNamesAndRootWithoutSearchPaths) {
    // With no search paths set, a relative name is looked up directly under the root.
    EXPECT_EQ(files().fullPathForFilename("extra/shared.txt"), dir.file("extra/shared.txt"));
    files().setSearchPaths({"hd_yingyu/cn"});
    std::string abs = dir.file("extra/only_extra.txt");
    EXPECT_EQ(files().fullPathForFilename(abs), abs);
    // A full path to a file that does not exist gives an empty string, like an unknown relative
    // name.
    EXPECT_EQ(files().fullPathForFilename(dir.file("nope.txt")), "");
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyDataAndOneLogLine) {
    files().setSearchPaths({"hd_yingyu/cn"});
    // The last name does exist under the root, but once search paths are set the root itself is no
    // longer tried.
    const char* missing[] = {"nothing.png", "csv", "", "extra/shared.txt"}; // a folder is not a file
    for (const char* name : missing) {
        // A new capture for each name, so the single line expected below belongs to all three
        // calls together.
        LogCapture capture;
        EXPECT_FALSE(files().isFileExist(name)) << name;
        EXPECT_EQ(files().fullPathForFilename(name), "") << name;
        EXPECT_TRUE(files().getDataFromFile(name).empty()) << name;
        ASSERT_EQ(capture.lines.size(), 1u) << name;
        EXPECT_NE(capture.lines[0].find(name), std::string::npos) << capture.lines[0];
    }
}

TEST_F(FileUtilsTest, EmptyFileExistsAndReadsEmptyWithoutLog) {
    files().setSearchPaths({"hd_yingyu/cn"});
    LogCapture capture;
    EXPECT_TRUE(files().isFileExist("empty.txt"));
    EXPECT_TRUE(files().getDataFromFile("empty.txt").empty());
    // Empty data alone does not mean a missing file; the log line makes the difference.
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(FileUtilsTest, ResetForgetsEverything) {
    files().setSearchPaths({"hd_yingyu/cn"});
    files().setWritablePath(dir.path());
    files().reset();
    EXPECT_TRUE(files().getSearchPaths().empty());
    EXPECT_EQ(files().getResourceRoot(), "");
    EXPECT_EQ(files().getWritablePath(), "");
}
