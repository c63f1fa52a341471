/*
 * Checks the parser that turns an automation script into a list of commands. The text is read line
 * by line: comments and blank lines give no command but still count as lines, and a command
 * carries its line number. Times are converted to whole steps during parsing. An error stops the
 * parse with a message and a line number and leaves no commands, so a bad script is not run in
 * part.
 */
#include <gtest/gtest.h>

#include "hosts/desktop/ScriptParser.h"

namespace host {
namespace {

using Op = ScriptCommand::Op;

// A raw host answer: success 0 or 1 and any int item code (the game must cope with all).
TEST(ScriptParserTest, AnswerCarriesSuccessAndAnyItemCode) {
    // The item code may be negative or larger than a byte, so it must not be narrowed to a char.
    ScriptParser::Result r = ScriptParser::parse("answer 1 56\nanswer 0 -3\nanswer 1 300\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].op, Op::Answer);
    EXPECT_TRUE(r.commands[0].accept);
    EXPECT_EQ(r.commands[0].item, 56);
    EXPECT_FALSE(r.commands[1].accept);
    EXPECT_EQ(r.commands[1].item, -3);
    EXPECT_EQ(r.commands[2].item, 300);
}

TEST(ScriptParserTest, ParsesEveryCommand) {
    const std::string script =
        "# a comment line\n"
        "\n"
        "wait 0.5\n"
        "frames 7   # trailing comment\n"
        "tap 240 360.5\n"
        "down 1 2\nmove 3 4\nup 5 6\ncancel -7 8\n"
        "back\nbackground\nforeground\n"
        "clock +90\nclock -30\nclock =1700000000\n"
        "purchase accept\npurchase decline\n"
        "set 96421 int -3\nset music bool true\nset vol float 0.25\nset name string hello  big world \n"
        "screenshot out/first.png\ndump state.json\nquit\n";
    ScriptParser::Result r = ScriptParser::parse(script);
    ASSERT_TRUE(r.ok) << r.error;
    // Counts commands, not lines: the comment and the blank line at the top add nothing.
    ASSERT_EQ(r.commands.size(), 22u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].op, Op::Wait);
    // 0.5 seconds at 60 steps a second.
    EXPECT_EQ(c[0].steps, 30);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].op, Op::Frames);
    EXPECT_EQ(c[1].steps, 7);
    EXPECT_EQ(c[2].op, Op::Tap);
    EXPECT_FLOAT_EQ(c[2].x, 240);
    EXPECT_FLOAT_EQ(c[2].y, 360.5f);
    EXPECT_EQ(c[3].op, Op::Down);
    EXPECT_EQ(c[4].op, Op::Move);
    EXPECT_EQ(c[5].op, Op::Up);
    EXPECT_EQ(c[6].op, Op::Cancel);
    EXPECT_FLOAT_EQ(c[6].x, -7);
    EXPECT_EQ(c[7].op, Op::Back);
    EXPECT_EQ(c[8].op, Op::Background);
    EXPECT_EQ(c[9].op, Op::Foreground);
    EXPECT_EQ(c[10].op, Op::ClockAdvance);
    EXPECT_EQ(c[10].seconds, 90);
    EXPECT_EQ(c[11].op, Op::ClockAdvance);
    // A sign makes the clock change relative, and an equals sign makes it absolute.
    EXPECT_EQ(c[11].seconds, -30);
    EXPECT_EQ(c[12].op, Op::ClockSet);
    EXPECT_EQ(c[12].seconds, 1700000000);
    EXPECT_TRUE(c[13].accept);
    EXPECT_FALSE(c[14].accept);
    EXPECT_EQ(c[15].key, "96421");
    EXPECT_EQ(c[15].valueType, "int");
    // The value stays text beside its type name, although the parser has already checked that it
    // fits the type.
    EXPECT_EQ(c[15].value, "-3");
    EXPECT_EQ(c[16].value, "true");
    EXPECT_EQ(c[17].value, "0.25");
    EXPECT_EQ(c[18].value, "hello  big world");
    // The double space inside the text is kept, while the blank at the end of the line is dropped.
    EXPECT_EQ(c[19].op, Op::Screenshot);
    EXPECT_EQ(c[19].path, "out/first.png");
    EXPECT_EQ(c[20].op, Op::Dump);
    EXPECT_EQ(c[20].path, "state.json");
    EXPECT_EQ(c[21].op, Op::Quit);
}

TEST(ScriptParserTest, WaitRoundsToWholeSteps) {
    struct Case {
        const char* text;
        long steps;
    };
    // 0.01 seconds is 0.6 of a step and has to become 1, so cutting off the fraction would not do.
    // The other products, such as 0.9 * 60 = 54, are whole.
    const Case cases[] = {{"wait 0", 0},    {"wait 1", 60},    {"wait 0.9", 54},
                          {"wait 0.05", 3}, {"wait 2.5", 150}, {"wait 0.01", 1}};
    for (const Case& c : cases) {
        ScriptParser::Result r = ScriptParser::parse(c.text);
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
        ASSERT_EQ(r.commands.size(), 1u);
        EXPECT_EQ(r.commands[0].steps, c.steps) << c.text;
    }
}

TEST(ScriptParserTest, BadLinesAreRejectedNamingTheLine) {
    struct Case {
        const char* bad;
        const char* mentions;
    };
    // Besides wrong words and counts, these cover ranges: 99999999999 does not fit a 32-bit int,
    // and 1e300, -3.5e38 and 1e39 lie beyond the largest float, about 3.4e38. In the last case the
    // comment is stripped first, which leaves dump without a name.
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"wait", "takes 1 argument"},
        {"wait -1", "seconds >= 0"},
        {"wait soon", "seconds"},
        {"frames 2.5", "whole number"},
        {"tap 10", "takes 2 arguments"},
        {"tap 10 y", "two numbers"},
        {"back now", "takes 0 arguments"},
        {"clock 90", "clock needs"},
        {"clock +", "clock needs"},
        {"purchase maybe", "accept or decline"},
        {"answer 2 56", "answer needs 0|1 ITEM"},
        {"answer 1 five", "answer needs 0|1 ITEM"},
        {"answer 1", "takes 2 arguments"},
        {"set k int 1.5", "not an int"},
        {"set k int 99999999999", "not an int"},
        {"set k bool yes", "not a bool"},
        {"set k float x", "not a float"},
        {"set k float 1e300", "not a float"},
        {"set k float -3.5e38", "not a float"},
        {"tap 1e39 0", "two numbers"},
        {"set k colour red", "unknown value type"},
        {"set k int", "KEY TYPE VALUE"},
        {"set k int 1 2", "takes one value"},
        {"screenshot", "needs a file name"},
        {"dump   # no file", "needs a file name"},
    };
    for (const Case& c : cases) {
        // The bad line comes third, after a valid command and a comment, and has a valid command
        // behind it. The line number must therefore count the comment.
        std::string script = std::string("frames 1\n# ok\n") + c.bad + "\nquit\n";
        ScriptParser::Result r = ScriptParser::parse(script);
        EXPECT_FALSE(r.ok) << c.bad;
        EXPECT_EQ(r.errorLine, 3) << c.bad;
        // The valid command on the first line is dropped as well.
        EXPECT_TRUE(r.commands.empty()) << c.bad;
        EXPECT_NE(r.error.find("line 3"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.bad << " -> " << r.error;
    }
}

// A file that cannot be opened is reported through the same Result as a syntax error, not by an
// exception.
TEST(ScriptParserTest, MissingFileIsAnError) {
    ScriptParser::Result r = ScriptParser::parseFile("/nonexistent/dir/script.txt");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot read"), std::string::npos);
}

} // namespace
} // namespace host
