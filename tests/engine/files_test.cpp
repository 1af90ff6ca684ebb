/*
 * Exercises the file helpers against real folders on disk: atomic writes, reads that explain their
 * failure, and joining a relative name to a folder. The write tests read the content back and then
 * list the folder, so a leftover temporary shows up as an extra name. Reads carry a failure in
 * their returned value, while WriteFileAtomic and JoinInside throw FileError, so the two kinds are
 * checked differently.
 */
#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no defined order, so the names are sorted to let tests compare them with
// a fixed list.
std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FilesTest, WriteFileAtomicCreatesAndReplacesLeavingNoTemporaryFile) {
  TempFolder folder;
  // Nothing creates "sub" beforehand, so the first write also has to make the parent folder.
  const fs::path file = folder.path() / "sub" / "save.json";
  WriteFileAtomic(file, "first version, rather long");
  EXPECT_EQ(ReadFileText(file), "first version, rather long");
  // The second text is shorter than the first, so a tail left over from the old content would
  // show.
  WriteFileAtomic(file, "second");
  EXPECT_EQ(ReadFileText(file), "second");
  EXPECT_EQ(FolderEntries(file.parent_path()), (std::vector<std::string>{"save.json"}));

  // The explicit length keeps the embedded zero byte; without it the string would end after "a".
  const std::string binary("a\0b\xff", 4);
  WriteFileAtomic(file, binary);
  EXPECT_EQ(ReadFileBytes(file), ToBytes(binary));
  WriteFileAtomic(file, "");
  EXPECT_EQ(ReadFileText(file), "");
}

// A writer killed between creating its temporary and renaming it leaves the temporary behind; the
// next write of the same file removes it once its process is gone, and leaves those of live
// writers and of other files alone.
TEST(FilesTest, WriteFileAtomicRemovesTemporariesOfKilledWritersOfTheSameFile) {
  TempFolder folder;
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  // On a failed fork the wait below would get -1, meaning any child. The wait also reaps the
  // child, whose pid would otherwise still exist as a zombie.
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  const fs::path file = folder.path() / "save.json";
  // Each of the three names differs in what matters: killed has a dead pid and this target, live
  // has the running test's pid, and other has a dead pid but a different target.
  const std::string killed = fmt::format("save.json.tmp{}-17", dead);
  const std::string live = fmt::format("save.json.tmp{}-18", ::getpid());
  const std::string other = fmt::format("other.json.tmp{}-19", dead);
  for (const std::string& name : {killed, live, other})
    WriteFileAtomic(folder.path() / name, "half");
  WriteFileAtomic(file, "whole");
  EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{other, "save.json", live}));
}

TEST(FilesTest, WriteFileAtomicFailureKeepsTheOldFileAndNamesThePath) {
  TempFolder folder;
  // A folder in the way of the target: the rename must fail and leave nothing behind.
  const fs::path blocked = folder.path() / "blocked";
  fs::create_directories(blocked / "inside");
  try {
    WriteFileAtomic(blocked, "data");
    FAIL() << "expected a FileError";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("blocked"), std::string::npos) << e.what();
  }
  // One listing shows both that the folder survived and that the temporary is gone.
  EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"blocked"}));

  // A file where a folder should be: the temporary file cannot be created.
  const fs::path file = folder.path() / "plain";
  WriteFileAtomic(file, "keep me");
  EXPECT_THROW(WriteFileAtomic(file / "child.txt", "x"), FileError);
  EXPECT_EQ(ReadFileText(file), "keep me");
}

TEST(FilesTest, ReadingAMissingFileOrAFolderSaysWhy) {
  TempFolder folder;
  const fs::path missing = folder.path() / "missing";
  EXPECT_EQ(ReadFileText(missing).error(), "cannot read " + missing.string() + ": no such file");
  EXPECT_FALSE(ReadFileBytes(missing).has_value());
  EXPECT_EQ(ReadFileText(folder.path()).error(),
            "cannot read " + folder.path().string() + ": not a regular file");
}

TEST(FilesTest, JoinInsideAcceptsRelativeNamesThatStayInside) {
  const fs::path folder = "/data/persistent";
  // "..data" and "a..b" contain two dots without being a ".." component, so a plain substring
  // search would wrongly refuse them.
  for (const char* name : {"save.json", "a/b/c.txt", "./x", "dir/./y", "..data", "a..b"}) {
    // Paths compare component by component, so "./x" must come back with its dot kept, not
    // normalized.
    EXPECT_EQ(JoinInside(folder, name), folder / name) << name;
  }
}

TEST(FilesTest, JoinInsideRejectsEscapesNamingTheName) {
  // "a/../b" would end up inside the folder and is refused all the same, as is "a/..", which leads
  // back to the folder itself.
  for (const char* name : {"/etc/passwd", "..", "../x", "a/../../x", "a/..", "a/../b", "", "//x"}) {
    SCOPED_TRACE(name);
    try {
      JoinInside("/data/persistent", name);
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("'" + std::string(name) + "'"), std::string::npos)
          << e.what();
    }
  }
}

TEST(FilesTest, JoinInsideRejectsANameWithAZeroByte) {
  using namespace std::string_literals;
  // The s suffix keeps the literal's full length; as a C string the first name would be just
  // "nul".
  for (const std::string& name : {"nul\0byte.txt"s, "\0"s, "a/\0/b"s}) {
    try {
      JoinInside("/data/persistent", name);
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("it contains a zero byte"), std::string::npos)
          << e.what();
      EXPECT_EQ(std::string(e.what()).find('\0'), std::string::npos);
    }
  }
}

// The name's text stays inside, but a symbolic link on its way leads out: refused. A link that
// stays inside the folder is fine.
TEST(FilesTest, JoinInsideLooksThroughSymbolicLinks) {
  hearth::testing::TempDir root;
  const fs::path folder = root.path() / "persistent";
  fs::create_directories(folder / "real");
  fs::create_directories(root.path() / "elsewhere");
  fs::create_directory_symlink(root.path() / "elsewhere", folder / "out");
  fs::create_directory_symlink(folder / "real", folder / "in");
  // The target file is never created, so this link dangles and must still be refused.
  fs::create_symlink(root.path() / "elsewhere" / "file.txt", folder / "file-out.txt");

  // The result keeps the link's own spelling instead of the resolved "real/save.json", and the
  // file need not exist.
  EXPECT_EQ(JoinInside(folder, "in/save.json"), folder / "in/save.json");
  for (const char* name : {"out/save.json", "out", "file-out.txt", "out/deeper/x"}) {
    SCOPED_TRACE(name);
    try {
      JoinInside(folder, name);
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("a symbolic link leads it out of"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace hearth::engine::test
