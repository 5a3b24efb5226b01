// The rows pelmor-cli prints, byte for byte: the path, the position and the
// text of every hit line, with the control bytes of names and texts made
// '?' wherever they stand, in both output encodings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class PelmorCliRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("PELMOR_CLI"), nullptr) << "PELMOR_CLI must name the built pelmor-cli";
        fs::create_directory(dir / "area");
        Write("a.txt", "x\x7Fy hit\n" + std::string(40, 'z') + " hit \x7F\n");
        Write("b\x7F.txt", "hit\n");
        Write("c.txt", "hit one\nnone\nhit three\n");
        Write("e.txt", "\x95\x5C hit\n");  // 表 in CP932
        Write("sub/d.txt", "hit\n");
    }

    CliResult Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--subdirs", "--no-archives", "--method-attrs", "100000000", "--", "hit", "area"});
        return RunPelmorCli(args, dir.Path(), dir / "profile");
    }
    std::string Area() const { return (dir / "area").string() + "/"; }
    void Write(const std::string& name, const std::string& bytes) { dir.WriteFile("area/" + name, bytes); }

    TempDir dir;
};

TEST_F(PelmorCliRowsTest, EveryLineNamesItsFileAndPositionWithControlBytesMadeQuestionMarks) {
    const std::string a = Area() + "a.txt";
    const std::string c = Area() + "c.txt";
    const std::string rows = a + "(1):x?y hit\n" + a + "(2):" + std::string(40, 'z') + " hit ?\n" + Area() +
                             "b?.txt(1):hit\n" + c + "(1):hit one\n" + c + "(3):hit three\n";
    const std::string sub = Area() + "sub/d.txt(1):hit\n";
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"CP932", {"--encoding", "cp932", "--threads", "1"}, rows + Area() + "e.txt(1):\x95\x5C hit\n" + sub},
        {"UTF-8", {"--encoding", "utf-8", "--threads", "1"}, rows + Area() + "e.txt(1):\xE8\xA1\xA8 hit\n" + sub},
        {"offsets in upper-case hexadecimal",
         {"--encoding", "cp932", "--threads", "1", "--offsets"},
         a + "(4):x?y hit\n" + a + "(31):" + std::string(40, 'z') + " hit ?\n" + Area() + "b?.txt(0):hit\n" + c +
             "(0):hit one\n" + c + "(D):hit three\n" + Area() + "e.txt(3):\x95\x5C hit\n" + Area() +
             "sub/d.txt(0):hit\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

// A DEL at every place of rows longer than the steps the output cleans at
// once, after a long name with a control byte: each is made '?', nothing
// else changes.
TEST_F(PelmorCliRowsTest, ControlBytesAtEveryPlaceOfLongRowsAreMadeQuestionMarks) {
    const std::string name = "long\x01" + std::string(40, 'n') + ".txt";
    std::string text, expected;
    const std::string shownName = (dir / "long").string() + "/long?" + std::string(40, 'n') + ".txt";
    for (int k = 0; k < 70; ++k) {
        const std::string line = "hit" + std::string(k, 'y') + "\x7F" + "z";
        text += line + "\n";
        expected += shownName + "(" + std::to_string(k + 1) + "):hit" + std::string(k, 'y') + "?z\n";
    }
    dir.WriteFile("long/" + name, text);
    const CliResult result = RunPelmorCli({"--no-archives", "--encoding", "cp932", "--threads", "1", "--method-attrs",
                                           "100000000", "--", "hit", (dir / "long").string()},
                                          dir.Path(), dir / "profile");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

}  // namespace
