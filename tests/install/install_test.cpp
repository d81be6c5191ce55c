// `cmake --install` into a scratch prefix: every file lands where the
// desktop and man expect it, the installed programs run from there, and the
// desktop starter editqrb-open opens the files it is given.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "installed_tree.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;

// A Resource.qrb is kRecordCount records of kRecordSize bytes, one per picture and with nothing
// between them: 5537 * 151 = 836087 bytes. Picture 0 is bytes 0 to 5536, which is what the
// before-and-after comparisons rely on.
constexpr size_t kRecordSize = 5537;
constexpr size_t kRecordCount = 151;
// Each name is the stem of an installed .1.gz and also a name that the page's NAME line must list,
// so a program added here needs both.
const std::vector<std::string> kManPages = {"EditQRB", "Kaboomer", "qrb", "editqrb-open",
                                            "kaboomer-open"};
const std::vector<std::string> kIcons = {"editqrb", "kaboomer"};
// In pixels. Each size gives a directory, 48 giving 48x48, and the exact width and height of the
// PNG in it.
const std::vector<int> kIconSizes = {32, 48, 64, 128, 256};

// gtest builds a new fixture for every TEST_F, so each test runs its own install into its own
// prefix and sees nothing that another test wrote there.
class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can take it
    // that cmake succeeded.
    const Outcome install = InstallInto(prefix_.Root());
    ASSERT_EQ(install.exitCode, 0) << install.output << install.errors;
  }

  // The argument must not start with a slash: operator/ drops the left side when the right one is
  // absolute, and the test would then look at the machine's own files.
  fs::path Installed(const std::string& relative) const { return prefix_.Root() / relative; }

  // The text of an installed man page, which is compressed.
  std::string ManPage(const std::string& page) const {
    // With -c gzip writes to standard output, which RunCommand captures, and leaves the installed
    // file as it is. The check below is an EXPECT because an ASSERT cannot stand in a function
    // that returns a value.
    const Outcome unzipped = RunCommand(
        {{"gzip", "-dc", Installed("share/man/man1/" + page + ".1.gz").string()}, {}, {}});
    EXPECT_EQ(unzipped.exitCode, 0) << unzipped.errors;
    return unzipped.output;
  }

  // A Resource.qrb of the sample pictures, made by the installed qrb.
  std::string MakeSample(const fs::path& directory) const {
    // Callers pass directories that do not exist yet, nested ones among them, and count on the
    // command to create them. The bytes returned are the state before any edit, for comparing with
    // the file later.
    const Outcome made = RunCommand({{Installed("bin/qrb").string(), "sample", directory.string()}, {}, {}});
    EXPECT_EQ(made.exitCode, 0) << made.errors;
    return ReadText(directory / "Resource.qrb");
  }

  ScratchDirectory prefix_;
};

// Looks at the owner's bit alone. status follows a symbolic link, so a linked program is judged by
// its target.
bool IsExecutable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// The value of "Key=" in a desktop entry, or "" when there is none.
std::string EntryValue(const std::string& entry, const std::string& key) {
  // The first line that begins with the key wins, whatever group it is in. Matching at position 0
  // keeps "Exec" from finding "TryExec=", and the "=" keeps it from finding a longer key that
  // starts the same way.
  std::istringstream lines(entry);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

// Width and height from a PNG's header chunk.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& path) {
  const std::string bytes = ReadText(path);
  // A PNG starts with an 8-byte signature whose bytes 1 to 3 spell PNG. The header chunk's length
  // and type fill bytes 8 to 15, then come width at 16 and height at 20, so 24 bytes are needed.
  // Anything else gives 0 by 0, which no caller accepts.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](size_t at) {
    uint32_t value = 0;
    // The bytes are big-endian: 00 00 01 00 gives 256. The cast matters where char is signed,
    // since a byte of 0x80 or more would otherwise widen to a negative number and set all the
    // upper bits.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

// is_regular_file follows links, so a file installed as a link to another passes as long as its
// target is there.
TEST_F(InstalledTree, EveryFileLandsInItsPlace) {
  const std::vector<std::string> programs = {"bin/EditQRB", "bin/Kaboomer", "bin/qrb",
                                             "bin/editqrb-open", "bin/kaboomer-open"};
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(fs::is_regular_file(Installed(program)));
    EXPECT_TRUE(IsExecutable(Installed(program)));
  }
  std::vector<std::string> files = {
      "share/applications/editqrb.desktop", "share/applications/kaboomer.desktop",
      "share/mime/packages/editqrb.xml",    "share/thumbnailers/qrb.thumbnailer",
      "share/metainfo/editqrb.metainfo.xml", "share/metainfo/kaboomer.metainfo.xml",
      "share/doc/qrb-pictures/copyright",
      "share/doc/qrb-pictures/changelog.gz", "share/doc/qrb-pictures/README.md",
      "share/doc/qrb-pictures/docs/editor.md", "share/doc/qrb-pictures/docs/harness.md",
      "share/doc/qrb-pictures/docs/images/editor.png"};
  // The pages and icons come from the same lists that the content tests walk, so a new entry is
  // checked for its place and its contents alike.
  for (const std::string& page : kManPages) files.push_back("share/man/man1/" + page + ".1.gz");
  for (const std::string& icon : kIcons) {
    files.push_back("share/icons/hicolor/scalable/apps/" + icon + ".svg");
    for (int size : kIconSizes) {
      const std::string side = std::to_string(size);
      files.push_back("share/icons/hicolor/" + side + "x" + side + "/apps/" + icon + ".png");
    }
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(fs::is_regular_file(Installed(file)));
  }
}

TEST_F(InstalledTree, ProgramsAnswerFromTheirInstalledPlace) {
  struct Case {
    std::string program;
    std::string argument;
    std::string outputStart;
  };
  // The texts are compared byte for byte, with the uneven line ends "\n\r\n" that the first two
  // programs print. Only the start is given, so the rest of the help may change freely.
  const std::vector<Case> cases = {
      {"EditQRB", "/?", "Usage:\n\r\nEditQRB <Path_to_Resource.QRB>\r\n"},
      {"Kaboomer", "/?", "Usage:\n\r\nShowQRB <\\Path_To_Resource.QRB> <Image Number>\r\n"},
      {"qrb", "--help", "Usage: qrb COMMAND ARGUMENTS...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Outcome outcome = RunCommand({{Installed("bin/" + c.program).string(), c.argument}, {}, {}});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    // substr stops at the end of a shorter output, so a program that prints too little fails the
    // comparison and does not throw.
    EXPECT_EQ(outcome.output.substr(0, c.outputStart.size()), c.outputStart);
  }
}

// kaboomer-open shares the page of editqrb-open, which names both.
TEST_F(InstalledTree, ManPagesNameThemselvesInSectionOne) {
  for (const std::string& page : kManPages) {
    SCOPED_TRACE(page);
    const std::string text = ManPage(page);
    const std::string title = page == "kaboomer-open" ? "editqrb-open" : page;
    std::string upper = title;
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char. The page qrb must therefore begin with ".TH QRB 1 ".
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(text.rfind(".TH " + upper + " 1 ", 0), 0u);
    const size_t names = text.find(".SH NAME\n");
    ASSERT_NE(names, std::string::npos);
    // 9 is the length of ".SH NAME\n". The names end at the roff dash " \- " that sets them off
    // from the description.
    const std::string nameLine = text.substr(names + 9, text.find(" \\- ", names) - names - 9);
    // The added commas make this a match of whole names. "editqrb-open, kaboomer-open" becomes ",
    // editqrb-open, kaboomer-open,", which contains ", kaboomer-open,"; a name that is only part
    // of a longer one is not found.
    EXPECT_NE((", " + nameLine + ",").find(", " + page + ","), std::string::npos) << nameLine;
  }
}

// What the pages point to for more is installed.
TEST_F(InstalledTree, ManPagesPointToInstalledGuides) {
  // The page is searched as roff source, not as formatted text, so the hyphen has to be written as
  // the escape \- here too.
  const std::string docs = "/usr/share/doc/qrb\\-pictures/docs/";
  for (const std::string page : {"EditQRB", "Kaboomer", "qrb"}) {
    SCOPED_TRACE(page);
    const std::string text = ManPage(page);
    // That phrase would send the reader to a source tree, which an install does not bring along.
    EXPECT_EQ(text.find("of the sources"), std::string::npos);
    EXPECT_NE(text.find(docs), std::string::npos);
    for (size_t at = text.find(".md"); at != std::string::npos; at = text.find(".md", at + 1)) {
      // Walks back from ".md" to the nearest space, slash or line end: "/docs/editor.md" gives
      // "editor.md". When nothing precedes the name, npos + 1 wraps to 0, the start of the text.
      // The directory is dropped, so every guide named is looked for in docs/.
      const size_t start = text.find_last_of(" /\n", at) + 1;
      const std::string guide = text.substr(start, at + 3 - start);
      EXPECT_TRUE(fs::is_regular_file(Installed("share/doc/qrb-pictures/docs/" + guide))) << guide;
    }
  }
}

// The relative targets of a guide's links and pictures: [text](target),
// ![text](target) and <img src="target">, without a #part.
std::vector<std::string> RelativeLinks(const std::string& text) {
  // Group 1 is the target of "](...)", which links and pictures share; group 2 is the src of an
  // img tag. A target ends at ")" and may hold no white space. The backslash before the last quote
  // is needed: a bare quote after that parenthesis would end the raw string early.
  static const std::regex kLink(R"(\]\(([^)\s]+)\)|<img[^>]*\ssrc="([^"]+)\")");
  std::vector<std::string> targets;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), kLink);
       match != std::sregex_iterator(); ++match) {
    std::string target = (*match)[1].matched ? (*match)[1].str() : (*match)[2].str();
    // Targets with a scheme lead outside the installed tree and cannot be checked on disk.
    if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
    // Without a "#", find gives npos and substr keeps the whole target. "docs/b.md#part" becomes
    // "docs/b.md", while "#here" becomes empty and is dropped as a link within the same guide.
    target = target.substr(0, target.find('#'));
    if (!target.empty()) targets.push_back(target);
  }
  return targets;
}

// Checks the helper by itself, since a form that it missed would go unnoticed in the tree test
// below. Six targets go in and four come out, in the order of the text.
TEST(InstalledGuideLinks, AreFoundInEveryFormTheGuidesUse) {
  EXPECT_EQ(RelativeLinks("see [a](a.md), [b](docs/b.md#part), ![c](images/c.png) and "
                          "<img src=\"d.gif\" width=\"4\">; [e](#here), [f](https://x.org/f.md)"),
            (std::vector<std::string>{"a.md", "docs/b.md", "images/c.png", "d.gif"}));
}

// Every link of every installed guide, README.md included, leads to a file
// installed with it.
TEST_F(InstalledTree, GuideLinksResolveInTheInstalledTree) {
  const fs::path docs = Installed("share/doc/qrb-pictures");
  size_t links = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(docs)) {
    if (entry.path().extension() != ".md") continue;
    for (const std::string& target : RelativeLinks(ReadText(entry.path()))) {
      ++links;
      // A target counts from the directory of the guide that holds it, not from the top of the
      // documents: "images/c.png" in docs/editor.md means docs/images/c.png.
      EXPECT_TRUE(fs::exists(entry.path().parent_path() / target))
          << fs::relative(entry.path(), docs).string() << " links to " << target;
    }
  }
  // If the pattern stopped matching, the loop above would check nothing and pass. The count is
  // taken over all guides together.
  EXPECT_GT(links, 20u) << "the links were not found";
}

// The copyright file is LICENSE in Debian's form: the same copyright line
// and the same text, line for line.
TEST_F(InstalledTree, CopyrightFileHoldsTheLicence) {
  const std::string copyright = ReadText(Installed("share/doc/qrb-pictures/copyright"));
  std::istringstream licence(ReadText(fs::path(QRB_SOURCE_DIR) / "LICENSE"));
  std::string expected = "License: Expat\n";
  bool inText = false;
  for (std::string line; std::getline(licence, line);) {
    if (line.rfind("Copyright (c) ", 0) == 0) {
      EXPECT_NE(copyright.find("\nCopyright: " + line.substr(14) + "\n"), std::string::npos);
    }
    inText = inText || line.rfind("Permission", 0) == 0;
    // Debian's format indents each line of a long field by one space and writes an empty line as "
    // .", because a truly empty line would end the paragraph.
    if (inText) expected += line.empty() ? " .\n" : " " + line + "\n";
  }
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/", 0), 0u);
  // The text is searched as one block, so a line that is missing, added or wrapped differently
  // anywhere in it fails the test.
  EXPECT_NE(copyright.find(expected), std::string::npos) << copyright;
}

TEST_F(InstalledTree, ManPagesFormatWithoutWarnings) {
  if (!OnPath("groff")) GTEST_SKIP() << "groff is not installed";
  const ScratchDirectory scratch;
  for (const std::string& page : kManPages) {
    SCOPED_TRACE(page);
    const fs::path text = scratch.Root() / (page + ".1");
    // The stream is a temporary, destroyed at the end of this statement; that flushes and closes
    // the file before groff reads it.
    std::ofstream(text) << ManPage(page);
    const Outcome formatted =
        RunCommand({{"groff", "-man", "-Tutf8", "-ww", "-z", text.string()}, {}, {}});
    EXPECT_EQ(formatted.exitCode, 0);
    // groff can warn and still exit with 0, so the warnings that -ww turns on show only here. -z
    // suppresses the formatted page.
    EXPECT_EQ(formatted.errors, "");
  }
}

// The editor opens a resource file and the viewer shows it: two entries for
// one file type.
const std::vector<std::string> kDesktopEntries = {"editqrb.desktop", "kaboomer.desktop"};

// Each entry's program, icon and file type are all among the installed files.
TEST_F(InstalledTree, DesktopEntriesNameWhatWasInstalled) {
  for (const std::string& name : kDesktopEntries) {
    SCOPED_TRACE(name);
    const std::string entry = ReadText(Installed("share/applications/" + name));
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(EntryValue(entry, "Type"), "Application");
    const std::string exec = EntryValue(entry, "Exec");
    // The program is the part of Exec before the first space.
    EXPECT_TRUE(IsExecutable(Installed("bin/" + exec.substr(0, exec.find(' ')))));
    // %f stands for a single file, which fits a starter that refuses two arguments. Without any
    // space in Exec, npos + 1 is 0, the whole line is compared and the test fails.
    EXPECT_EQ(exec.substr(exec.find(' ') + 1), "%f");
    const std::string icon = EntryValue(entry, "Icon");
    EXPECT_TRUE(fs::is_regular_file(Installed("share/icons/hicolor/48x48/apps/" + icon + ".png")));
    EXPECT_TRUE(
        fs::is_regular_file(Installed("share/icons/hicolor/scalable/apps/" + icon + ".svg")));
    const std::string mimeType = EntryValue(entry, "MimeType");
    ASSERT_FALSE(mimeType.empty());
    const std::string declared = ReadText(Installed("share/mime/packages/editqrb.xml"));
    // MimeType is a list with ";" after each type; the first one has to be declared, spelled
    // alike, in the installed MIME package. Otherwise the desktop would not connect the files with
    // the program.
    EXPECT_NE(declared.find("<mime-type type=\"" + mimeType.substr(0, mimeType.find(';')) + "\">"),
              std::string::npos);
  }
}

TEST_F(InstalledTree, DesktopEntriesPassDesktopFileValidate) {
  if (!OnPath("desktop-file-validate")) {
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
  }
  for (const std::string& name : kDesktopEntries) {
    SCOPED_TRACE(name);
    const Outcome validated =
        RunCommand({{"desktop-file-validate", Installed("share/applications/" + name)}, {}, {}});
    EXPECT_EQ(validated.exitCode, 0) << validated.output << validated.errors;
    // Warnings and hints do not change the exit status, so the output has to be empty as well.
    EXPECT_EQ(validated.output + validated.errors, "");
  }
}

// What software centres read: valid AppStream for appstreamcli, each
// component launching an installed desktop entry, and each screenshot one
// of the guides' pictures that was installed with them.
TEST_F(InstalledTree, SoftwareCentreMetadataPassesAppstreamcliAndNamesInstalledFiles) {
  if (!OnPath("appstreamcli")) GTEST_SKIP() << "appstreamcli (appstream) is not installed";
  // The two patterns match the tags exactly as written here, without further attributes; a change
  // of form in the metadata needs a change here.
  const std::regex launchable("<launchable type=\"desktop-id\">([^<]+)</launchable>");
  const std::regex image("<image>[^<]*/docs/images/([^<]+)</image>");
  for (const std::string name : {"editqrb", "kaboomer"}) {
    SCOPED_TRACE(name);
    const fs::path metainfo = Installed("share/metainfo/" + name + ".metainfo.xml");
    // --no-net keeps the validator from fetching the addresses in the file, so the result does not
    // depend on a connection.
    const Outcome validated =
        RunCommand({{"appstreamcli", "validate", "--no-net", metainfo.string()}, {}, {}});
    EXPECT_EQ(validated.exitCode, 0) << validated.output << validated.errors;
    const std::string text = ReadText(metainfo);
    // The match holds iterators into text, so text has to outlive it and must not change while the
    // match is in use.
    std::smatch entry;
    ASSERT_TRUE(std::regex_search(text, entry, launchable));
    EXPECT_EQ(entry[1].str(), name + ".desktop");
    EXPECT_TRUE(fs::is_regular_file(Installed("share/applications/" + entry[1].str())));
    int screenshots = 0;
    for (auto shot = std::sregex_iterator(text.begin(), text.end(), image);
         shot != std::sregex_iterator(); ++shot, ++screenshots) {
      EXPECT_TRUE(fs::is_regular_file(
          Installed("share/doc/qrb-pictures/docs/images/" + (*shot)[1].str())))
          << (*shot)[1].str();
    }
    // Without this, metadata whose pictures the pattern did not match would pass with nothing
    // checked.
    EXPECT_GT(screenshots, 0);
  }
}

// An install into a data folder the desktop reads rebuilds its file-type
// and menu databases there; one into any other folder writes none.
TEST(InstallDatabases, RebuiltOnlyForAFolderTheDesktopReads) {
  for (const std::string tool : {"update-mime-database", "update-desktop-database"}) {
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const ScratchDirectory home;
  const fs::path prefix = home.Path(".local");
  // The prefix's share directory is also the user's data folder, so this install goes where the
  // desktop looks.
  const Outcome read = RunCommand(
      {{QRB_CMAKE, "--install", QRB_BUILD_DIR, "--prefix", prefix.string()},
       {{"XDG_DATA_HOME", (prefix / "share").string()}},
       {}});
  ASSERT_EQ(read.exitCode, 0) << read.output << read.errors;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/mime/mime.cache"));
  EXPECT_NE(ReadText(prefix / "share/applications/mimeinfo.cache")
                .find("application/x-qrb-resource=editqrb.desktop;kaboomer.desktop;"),
            std::string::npos);

  const fs::path elsewhere = home.Path("elsewhere");
  // XDG_DATA_HOME still names the first prefix. Only the destination differs between the two runs,
  // so only it can account for the missing databases.
  const Outcome unread = RunCommand(
      {{QRB_CMAKE, "--install", QRB_BUILD_DIR, "--prefix", elsewhere.string()},
       {{"XDG_DATA_HOME", (prefix / "share").string()}},
       {}});
  ASSERT_EQ(unread.exitCode, 0) << unread.output << unread.errors;
  EXPECT_FALSE(fs::exists(elsewhere / "share/mime/mime.cache"));
  EXPECT_FALSE(fs::exists(elsewhere / "share/applications/mimeinfo.cache"));
}

// The thumbnailer entry: one group of three keys, a program that was
// installed and the file type that was declared.
TEST_F(InstalledTree, ThumbnailerEntryNamesWhatWasInstalled) {
  const std::string entry = ReadText(Installed("share/thumbnailers/qrb.thumbnailer"));
  std::istringstream lines(entry);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "[Thumbnailer Entry]");
  std::vector<std::string> keys;
  while (std::getline(lines, line)) {
    // Every line after the heading must hold a "=", so a blank line, a comment or a second group
    // fails here.
    ASSERT_NE(line.find('='), std::string::npos) << line;
    keys.push_back(line.substr(0, line.find('=')));
  }
  // The comparison covers the order too, and a repeated or extra key fails it.
  EXPECT_EQ(keys, (std::vector<std::string>{"TryExec", "Exec", "MimeType"}));
  EXPECT_TRUE(IsExecutable(Installed("bin/" + EntryValue(entry, "TryExec"))));
  const std::string exec = EntryValue(entry, "Exec");
  EXPECT_TRUE(IsExecutable(Installed("bin/" + exec.substr(0, exec.find(' ')))));
  for (const char* code : {"%i", "%o", "%s"}) EXPECT_NE(exec.find(code), std::string::npos) << code;
  const std::string mimeType = EntryValue(entry, "MimeType");
  ASSERT_EQ(mimeType.back(), ';');
  const std::string declared = ReadText(Installed("share/mime/packages/editqrb.xml"));
  // Only the final ";" is cut off, so the entry must name exactly one type; with two, a ";" would
  // remain inside and no declaration would match.
  EXPECT_NE(declared.find("<mime-type type=\"" + mimeType.substr(0, mimeType.size() - 1) + "\">"),
            std::string::npos);
}

// The entry's command as a file manager runs it: its words with %i, %o and
// %s put in, the program found on the PATH.
TEST_F(InstalledTree, ThumbnailerWritesAPngWithinTheSizeAskedOrNoneForADamagedFile) {
  const std::string exec =
      EntryValue(ReadText(Installed("share/thumbnailers/qrb.thumbnailer")), "Exec");
  const ScratchDirectory scratch;
  MakeSample(scratch.Path("sample"));
  const fs::path damaged = scratch.Path("cut.qrb");
  // One byte short of a single record, so the file holds not even one whole picture.
  std::ofstream(damaged) << std::string(kRecordSize - 1, 'x');
  auto thumbnail = [&](const fs::path& file, int size, const fs::path& out) {
    Command command{{}, {{"PATH", Installed("bin").string() + ":/usr/bin:/bin"}}, scratch.Root()};
    // The command is split before the placeholders are filled in, so a path with spaces stays one
    // argument. Only a word that is exactly %i, %o or %s is replaced.
    std::istringstream words(exec);
    for (std::string word; words >> word;) {
      if (word == "%i") word = file.string();
      if (word == "%o") word = out.string();
      if (word == "%s") word = std::to_string(size);
      command.arguments.push_back(word);
    }
    return RunCommand(command);
  };
  for (int size : {128, 256, 512}) {
    SCOPED_TRACE(size);
    const fs::path out = scratch.Path("thumbnail-" + std::to_string(size) + ".png");
    const Outcome made = thumbnail(scratch.Path("sample/Resource.qrb"), size, out);
    EXPECT_EQ(made.exitCode, 0) << made.errors;
    const auto [width, height] = PngSize(out);
    // The picture must fill more than half of the width allowed, so for 128 a width of 65 to 128
    // passes. A file that is no PNG reads as 0 by 0 and fails.
    EXPECT_GT(width, static_cast<uint32_t>(size) / 2);
    EXPECT_LE(width, static_cast<uint32_t>(size));
    EXPECT_GT(height, 0u);
    EXPECT_LE(height, static_cast<uint32_t>(size));
  }
  const Outcome refused = thumbnail(damaged, 128, scratch.Path("damaged.png"));
  // A file manager would take any file at the output path for a thumbnail, so a refusal has to
  // leave none besides reporting failure.
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_FALSE(fs::exists(scratch.Path("damaged.png")));
}

TEST_F(InstalledTree, IconsHaveTheSizeOfTheirDirectory) {
  for (const std::string& icon : kIcons) {
    for (int size : kIconSizes) {
      SCOPED_TRACE(icon + " " + std::to_string(size));
      const std::string side = std::to_string(size);
      const auto [width, height] =
          PngSize(Installed("share/icons/hicolor/" + side + "x" + side + "/apps/" + icon + ".png"));
      EXPECT_EQ(width, static_cast<uint32_t>(size));
      EXPECT_EQ(height, static_cast<uint32_t>(size));
    }
    const std::string svg = ReadText(Installed("share/icons/hicolor/scalable/apps/" + icon + ".svg"));
    // The tag must be the very first bytes: an XML declaration or a comment before it would fail.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  }
}

// Fills the left-hand roof of sample picture 0 with colour 9, saves, takes a
// shot and writes the title under relative names, which land in the
// editor's working directory, and quits.
constexpr const char* kShotName = "where.png";
constexpr const char* kTitleName = "title.txt";
// The script names its two files literally, so they have to be kept equal to kShotName and
// kTitleName.
constexpr const char* kFillAndSave =
    "wait 3\nkey 5\nwait 2\nclick left 59 64\nwait 2\nclick left 107 113\nwait 3\n"
    "key S\nwait 5\nshot where.png\ntitle title.txt\nkey Q\n";
// Quits without the save key, for runs after which the file has to be unchanged.
constexpr const char* kQuit = "wait 3\nkey Q\n";

// Runs the installed starter headless with no PATH to the build, so that it
// must find the editor beside itself.
Outcome RunStarter(const fs::path& starter, const std::vector<std::string>& arguments,
                   const ScratchDirectory& scratch, const std::string& script,
                   const fs::path& dataHome) {
  const fs::path scriptPath = scratch.Root() / "input.txt";
  std::ofstream(scriptPath) << script;
  // A TMPDIR of its own, empty at first, lets the caller see whether the starter left anything
  // behind.
  const fs::path temporary = scratch.Root() / "tmp";
  fs::create_directories(temporary);
  // The process starts in the scratch root, not beside the picture file. A shot found beside the
  // file therefore proves that the starter changed directory.
  Command command{{starter.string()}, {}, scratch.Root()};
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  // These are added to the inherited environment, replacing variables of the same name.
  // XDG_DATA_HOME moves the user's own file into the test's directory, away from the real one of
  // whoever runs the tests.
  command.setting = {{"QRB_DISPLAY", "headless"}, {"QRB_INPUT", scriptPath.string()},
                     {"QRB_MAX_FRAMES", "20000"}, {"QRB_RECOVERY", "off"}, {"PATH", "/usr/bin:/bin"},
                     {"TMPDIR", temporary.string()}, {"XDG_DATA_HOME", dataHome.string()}};
  return RunCommand(command);
}

// Record 0 differs, every other byte is as it was.
void ExpectOnlyPictureZeroSaved(const std::string& before, const std::string& after) {
  // Sizes come first, since offsets mean the same picture only in files of equal length. A failed
  // ASSERT leaves this helper alone; the calling test goes on.
  ASSERT_EQ(after.size(), before.size());
  // A difference is demanded, not just allowed: an edit that was never saved would leave the two
  // files equal and fail here.
  EXPECT_NE(after.substr(0, kRecordSize), before.substr(0, kRecordSize));
  EXPECT_EQ(after.substr(kRecordSize), before.substr(kRecordSize));
}

TEST_F(InstalledTree, StarterOpensTheFileOrDirectoryItIsGiven) {
  struct Case {
    std::string name;
    std::string directory;  // under the scratch directory
    std::string fileName;   // the file the sample is put in
    bool giveDirectory;     // the argument is the directory, not the file
  };
  // Two such parts and a slash make 201 characters below the scratch root, well past 90, while
  // each part stays within the 255 that Linux file systems commonly allow for a name.
  const std::string longName(100, 'x');
  const std::vector<Case> cases = {
      {"a file of another name", "pictures", "castle.qrb", false},
      {"a file named Resource.qrb", "pictures", "Resource.qrb", false},
      {"a directory", "pictures", "Resource.qrb", true},
      {"a directory past the editor's 90 characters", longName + "/" + longName, "Resource.qrb",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so a shot or title left by the case before cannot satisfy the
    // checks.
    const ScratchDirectory scratch;
    const fs::path directory = scratch.Root() / c.directory;
    const std::string before = MakeSample(directory);
    // qrb writes Resource.qrb. After the renaming no file of that name is left in the directory,
    // so the starter has to get the editor to open the other name.
    if (c.fileName != "Resource.qrb") fs::rename(directory / "Resource.qrb", directory / c.fileName);
    const fs::path argument = c.giveDirectory ? directory : directory / c.fileName;

    const Outcome outcome = RunStarter(Installed("bin/editqrb-open"), {argument.string()}, scratch,
                                       kFillAndSave, scratch.Root() / "data");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    // Reads the file under the name it was given, so a save that reached only a copy or a replaced
    // link fails.
    ExpectOnlyPictureZeroSaved(before, ReadText(directory / c.fileName));
    EXPECT_TRUE(fs::is_regular_file(directory / kShotName)) << "the editor ran elsewhere";
    const std::string title = "EditQRB - " + c.fileName + " - picture 0 - ";
    EXPECT_EQ(ReadText(directory / kTitleName).substr(0, title.size()), title)
        << "the title names another file than the one opened";
    EXPECT_TRUE(fs::is_empty(scratch.Root() / "tmp")) << "the scratch link was left behind";
    EXPECT_FALSE(fs::exists(scratch.Root() / "data")) << "the user's own file was made";
  }
}

TEST_F(InstalledTree, StarterWithoutArgumentOpensTheUsersOwnFileMadeOnce) {
  const ScratchDirectory scratch;
  const fs::path dataHome = scratch.Root() / "data";
  const fs::path own = dataHome / "EditQRB" / "Resource.qrb";
  // The starter's own first file is expected to equal what qrb sample writes; this copy is the
  // reference for it.
  const std::string sample = MakeSample(scratch.Root() / "sample");

  const Outcome first =
      RunStarter(Installed("bin/editqrb-open"), {}, scratch, kFillAndSave, dataHome);
  EXPECT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_EQ(ReadText(own).size(), kRecordSize * kRecordCount);
  ExpectOnlyPictureZeroSaved(sample, ReadText(own));
  EXPECT_TRUE(fs::is_regular_file(own.parent_path() / kShotName)) << "the editor ran elsewhere";

  // Taken after the edit, so it differs from the sample in picture 0. Had the second start made
  // the file again, that edit would be gone and the comparison below would fail.
  const std::string saved = ReadText(own);
  const Outcome second = RunStarter(Installed("bin/editqrb-open"), {}, scratch, kQuit, dataHome);
  EXPECT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_EQ(ReadText(own), saved) << "the user's file was made again";
}

// Under its other name the starter shows the file's pictures: the screen
// at a moment of the show is the one Kaboomer gives for the same pictures
// when it is started on their directory itself.
TEST_F(InstalledTree, StarterUnderTheViewersNameShowsTheFile) {
  constexpr const char* kShowAndEnd = "wait 300\nshot where.png\nkey Space\n";
  const ScratchDirectory scratch;
  const std::string sample = MakeSample(scratch.Root() / "sample");
  // Kaboomer is started directly here and stays in the working directory it is given, so this shot
  // lands in the scratch root. The starter's shots land in the directories named by shownFrom and
  // do not overwrite it.
  const Outcome direct = RunStarter(Installed("bin/Kaboomer"), {(scratch.Root() / "sample").string()},
                                    scratch, kShowAndEnd, scratch.Root() / "unused");
  ASSERT_EQ(direct.exitCode, 0) << direct.errors;
  const std::string expected = ReadText(scratch.Root() / kShotName);
  // Guards the comparisons below: with an empty reference, an empty shot would count as a match.
  ASSERT_FALSE(expected.empty());

  struct Case {
    std::string name;
    std::string argument;  // under the scratch directory; none when empty
    fs::path shownFrom;    // where the program runs, so where the shot lands
  };
  const fs::path dataHome = scratch.Root() / "data";
  const std::vector<Case> cases = {
      {"a file of another name", "pictures/castle.qrb", scratch.Root() / "pictures"},
      {"a directory", "sample", scratch.Root() / "sample"},
      {"nothing: the user's own file", "", dataHome / "EditQRB"},
  };
  // Only pictures/ is prepared. The EditQRB directory of the last case is left for the starter to
  // make.
  fs::create_directories(scratch.Root() / "pictures");
  fs::copy_file(scratch.Root() / "sample" / "Resource.qrb",
                scratch.Root() / "pictures" / "castle.qrb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments;
    if (!c.argument.empty()) arguments.push_back((scratch.Root() / c.argument).string());
    const Outcome outcome = RunStarter(Installed("bin/kaboomer-open"), arguments, scratch,
                                       kShowAndEnd, dataHome);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    // Compares the PNG files byte for byte, so the same script must give the same frame in each
    // run.
    EXPECT_EQ(ReadText(c.shownFrom / kShotName), expected);
    EXPECT_TRUE(fs::is_empty(scratch.Root() / "tmp")) << "the scratch link was left behind";
  }
  // The last case made this file; it has to hold the sample pictures, unchanged by having been
  // shown.
  EXPECT_EQ(ReadText(dataHome / "EditQRB" / "Resource.qrb"), sample);
}

TEST_F(InstalledTree, StarterRefusesWhatItCannotOpen) {
  const ScratchDirectory scratch;
  // One path that does not exist, and one call with more arguments than the starter takes.
  const std::vector<std::vector<std::string>> cases = {
      {(scratch.Root() / "no-such-file.qrb").string()},
      {"one.qrb", "two.qrb"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments.front());
    const Outcome outcome =
        RunStarter(Installed("bin/editqrb-open"), arguments, scratch, kQuit, scratch.Root() / "d");
    // The refusal has a status of its own, 2, and its message goes to standard error under the
    // starter's name, with nothing on standard output.
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.errors.rfind("editqrb-open: ", 0), 0u) << outcome.errors;
    EXPECT_EQ(outcome.output, "");
  }
}

}  // namespace
}  // namespace install_test
