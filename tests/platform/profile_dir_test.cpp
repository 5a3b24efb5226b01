/*
 * The profile and work folders are worked out from environment variables, and missing folders are
 * created. The lookup is passed in as a function, so precedence can be tested without touching the
 * process environment; only the last test sets a real variable.
 */
#include "platform/profile_dir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <cstdlib>
#include <map>

#include "support/temp_dir.h"

namespace {

// The returned function owns the map, and the pointers it gives lead into that map, so they must
// not outlive it. An absent name gives nullptr, as getenv does, while an empty value gives "".
platform::EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(ProfileDir, ResolvesInOrderOfPrecedence) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::string profile;
        std::string work;
    };
    // PELMOR_HOME moves only the profile: in the first row the work folder still comes from HOME.
    // Closing slashes are dropped, so "/p/own/" gives "/p/own".
    const Case cases[] = {
        {"own variable first",
         {{"PELMOR_HOME", "/p/own/"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}},
         "/p/own",
         "/h/.cache/pelmor/work"},
        {"XDG folders",
         {{"XDG_CONFIG_HOME", "/x/c"}, {"XDG_CACHE_HOME", "/x/k"}, {"HOME", "/h"}},
         "/x/c/pelmor",
         "/x/k/pelmor/work"},
        {"empty values count as unset",
         {{"PELMOR_HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"HOME", "/h/"}},
         "/h/.config/pelmor",
         "/h/.cache/pelmor/work"},
        {"relative XDG values are ignored",
         {{"XDG_CONFIG_HOME", "rel"}, {"XDG_CACHE_HOME", "rel"}, {"HOME", "/h"}},
         "/h/.config/pelmor",
         "/h/.cache/pelmor/work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::ResolveProfileDir(FakeEnv(c.env)), c.profile);
        EXPECT_EQ(platform::ResolveWorkDir(FakeEnv(c.env)), c.work);
    }
}

TEST(ProfileDir, CreatesMissingFoldersPrivately) {
    TempDir dir;
    const std::string target = (dir / "a" / "b" / "pelmor").string();
    ASSERT_TRUE(platform::MakeDirectories(target));
    // The topmost created folder is checked as well as the last, since parents made on the way
    // must be private too.
    for (const std::string& path : {(dir / "a").string(), target}) {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << path;
    }
    EXPECT_TRUE(platform::MakeDirectories(target));  // exists already
    dir.WriteFile("file", "x");
    // A regular file in the way is a failure, both as the last component and, below, as a parent.
    EXPECT_FALSE(platform::MakeDirectories((dir / "file").string()));
    EXPECT_FALSE(platform::MakeDirectories((dir / "file" / "below").string()));
}

TEST(ProfileDir, EnsureProfileDirUsesTheProcessEnvironment) {
    TempDir dir;
    const std::string home = (dir / "home").string();
    const char* saved = std::getenv("PELMOR_HOME");
    // The value is copied before setenv can invalidate the pointer; afterwards the pointer only
    // tells whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    setenv("PELMOR_HOME", home.c_str(), 1);
    std::string path;
    bool ok = platform::EnsureProfileDir(path);
    if (saved)
        setenv("PELMOR_HOME", savedValue.c_str(), 1);
    else
        unsetenv("PELMOR_HOME");
    // Checked only after the variable is restored, because a failed ASSERT leaves the test at
    // once.
    ASSERT_TRUE(ok);
    EXPECT_EQ(path, home);
    EXPECT_TRUE(std::filesystem::is_directory(home));
}

}  // namespace
