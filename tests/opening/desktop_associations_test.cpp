// The desktop's associations: finding a .desktop file by its ID, and the
// real xdg-mime answering from a private XDG tree (a fake PDF viewer as
// the default for application/pdf).
#include "opening/desktop_associations.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "opening_fakes.h"
#include "platform/program_path.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// Every copy has the same content, so only the returned path tells which one was found.
const char* kEntry = "[Desktop Entry]\nType=Application\nExec=x %f\n";

TEST(DesktopFile, FoundInTheUserFolderFirstThenTheSystemFolders) {
    TempDir dir;
    dir.WriteFile("home/applications/both.desktop", kEntry);
    dir.WriteFile("sys1/applications/both.desktop", kEntry);
    dir.WriteFile("sys2/applications/sys.desktop", kEntry);
    dir.WriteFile("sys2/applications/kde4/kate.desktop", kEntry);
    dir.WriteFile("sys1/applications/sub.dir/x.desktop", kEntry);
    const std::string root = dir.Path().string();
    // The lookup is handed in, so the folders of the real environment play no part. The relative
    // entry in the middle must not stop the search from reaching sys2.
    const platform::EnvLookup env =
        MapEnv({{"XDG_DATA_HOME", root + "/home"}, {"XDG_DATA_DIRS", root + "/sys1:relative:" + root + "/sys2"}});
    struct Case {
        const char* id;
        std::string file;
    };
    // A dash in an ID can stand for a subfolder, as kde4-kate.desktop shows. The file
    // sub.dir/x.desktop does exist under sys1, so its empty result comes from the slash in the ID
    // and not from a missing file.
    const Case cases[] = {
        {"both.desktop", root + "/home/applications/both.desktop"},
        {"sys.desktop", root + "/sys2/applications/sys.desktop"},
        {"kde4-kate.desktop", root + "/sys2/applications/kde4/kate.desktop"},
        {"missing.desktop", ""},
        {"sub.dir/x.desktop", ""},  // an ID never holds a '/'
        {"../sys2/applications/sys.desktop", ""},
        {"both", ""},
        {".desktop", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(FindDesktopFile(c.id, env), c.file);
    }
}

TEST(DesktopFile, DefaultFoldersComeFromHome) {
    TempDir dir;
    dir.WriteFile("h/.local/share/applications/mine.desktop", kEntry);
    const std::string root = dir.Path().string();
    // A relative XDG_DATA_HOME counts as unset, which leads to .local/share under HOME.
    EXPECT_EQ(FindDesktopFile("mine.desktop", MapEnv({{"HOME", root + "/h"}, {"XDG_DATA_HOME", "relative"}})),
              root + "/h/.local/share/applications/mine.desktop");
}

class XdgAssociationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        // A fatal failure in SetUp keeps the test body from running, so a machine without the tool
        // gets this message instead of puzzling mismatches.
        ASSERT_FALSE(platform::FindOnPath("xdg-mime", path != nullptr ? path : "").empty())
            << "xdg-mime (package xdg-utils) is needed";
        const std::string root = dir.Path().string();
        // xdg-mime is a separate program that reads its own environment, so these are set in the
        // process itself and not through MapEnv.
        env.Set("XDG_DATA_HOME", root + "/data");
        env.Set("XDG_CONFIG_HOME", root + "/config");
        env.Set("XDG_DATA_DIRS", root + "/system");
        env.Set("XDG_CONFIG_DIRS", root + "/system-config");
        dir.WriteFile("bin/pdf-viewer", "#!/bin/sh\n");
        // Gives the script execute permission, so that the Exec line below names a program that
        // can be run.
        std::filesystem::permissions(dir / "bin/pdf-viewer", std::filesystem::perms::owner_all);
        dir.WriteFile("data/applications/fake-pdf.desktop", "[Desktop Entry]\nType=Application\nName=Fake PDF\nExec=" +
                                                                root + "/bin/pdf-viewer --page 1 %f\n");
        // This list makes the fake viewer the default; the desktop file alone would only make it
        // available.
        dir.WriteFile("config/mimeapps.list", "[Default Applications]\napplication/pdf=fake-pdf.desktop\n");
        // The name and the header both say PDF, so the type comes out the same whether a tool goes
        // by extension or by content.
        pdf = dir.WriteFile("docs/report.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n").string();
    }

    TempDir dir;
    // Declared after dir and so destroyed before it, while the folders its variables name still
    // exist.
    ScopedEnv env;
    std::string pdf;
};

TEST_F(XdgAssociationsTest, ThePdfViewerOfThePrivateTree) {
    CXdgAssociations associations{[](const char* name) { return std::getenv(name); }};
    EXPECT_EQ(associations.MimeTypeOf(pdf), "application/pdf");
    CDesktopEntry entry;
    ASSERT_TRUE(associations.DefaultApplication("application/pdf", entry));
    EXPECT_EQ(entry.name, "Fake PDF");
    EXPECT_EQ(entry.file, dir.Path().string() + "/data/applications/fake-pdf.desktop");
    // A type without a default and an empty type both give false, not an entry left from the call
    // before.
    EXPECT_FALSE(associations.DefaultApplication("application/x-pelmor-nothing", entry));
    EXPECT_FALSE(associations.DefaultApplication("", entry));
}

TEST_F(XdgAssociationsTest, NoToolMeansNoAssociation) {
    // The process PATH still has xdg-mime, but this lookup offers only the folder with the fake
    // viewer. The tool must be sought through the lookup given to the object.
    CXdgAssociations associations{MapEnv({{"PATH", dir.Path().string() + "/bin"}})};
    CDesktopEntry entry;
    EXPECT_EQ(associations.MimeTypeOf(pdf), "");
    EXPECT_FALSE(associations.DefaultApplication("application/pdf", entry));
}

}  // namespace
