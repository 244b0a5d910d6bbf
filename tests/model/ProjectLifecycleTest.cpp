#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "model/ProjectArchive.h"
#include "model/ProjectLifecycle.h"
#include "tests/model/SampleProjects.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder per test, removed afterwards.
class ProjectFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zelvane-lifecycle-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path m_dir;
};

std::vector<std::string> Texts(const ProjectResult& result) {
  std::vector<std::string> texts;
  for (const auto& m : result.messages) texts.push_back(m.text);
  return texts;
}

// Real files, except that the n-th write or move (counted from 1) fails with a full disk.
class FailingFileSystem : public PosixFileSystem {
 public:
  explicit FailingFileSystem(int failAt) : m_failAt(failAt) {}
  FileError WriteTemporary(const std::string& beside, std::string_view bytes,
                           std::string& temp) override {
    if (++m_step == m_failAt) return FileError::kDiskFull;
    return PosixFileSystem::WriteTemporary(beside, bytes, temp);
  }
  FileError Rename(const std::string& from, const std::string& to) override {
    if (++m_step == m_failAt) return FileError::kDiskFull;
    return PosixFileSystem::Rename(from, to);
  }
  int m_step = 0;

 private:
  int m_failAt;
};

}  // namespace

TEST_F(ProjectFiles, SaveWritesBothFilesAndOpenReadsThemBack) {
  CMorletDoc doc = RichProject();
  doc.SetModifiedFlag();
  const std::string path = Path("line3.prj");
  ProjectResult saved = SaveProject(doc, path);
  ASSERT_TRUE(saved.bOk) << ::testing::PrintToString(Texts(saved));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "line3.prj");
  EXPECT_EQ(Names(), (std::vector<std::string>{"line3.prj", "line3.prj.aux"}));
  EXPECT_EQ(Read(path), StoreProjectArchive(doc));
  EXPECT_EQ(Read(path + ".aux"), StoreSideArchive(doc));

  CMorletDoc opened(CMorletDoc::kEnglish);
  opened.SetModifiedFlag();
  ProjectResult result = OpenProject(opened, path);
  ASSERT_TRUE(result.bOk);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_TRUE(SameProjectContents(opened, doc));
  EXPECT_FALSE(opened.m_bNewProject);
  EXPECT_FALSE(opened.IsModified());
  EXPECT_EQ(opened.m_wUnits, CMorletDoc::kEnglish);  // the file does not carry the units
  EXPECT_EQ(opened.GetPathName(), path);
}

TEST_F(ProjectFiles, OpenWithoutSideFileGivesEmptyTextsSilently) {
  CMorletDoc doc = RichProject();
  ASSERT_TRUE(SaveProject(doc, Path("a.prj")).bOk);
  fs::rename(Path("a.prj"), Path("b.prj"));
  CMorletDoc opened;
  ProjectResult result = OpenProject(opened, Path("b.prj"));
  ASSERT_TRUE(result.bOk);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_EQ(opened.m_strNotes, "");
  EXPECT_EQ(opened.m_strAuthor, "");
  EXPECT_EQ(opened.m_strProductionLine, "");
  EXPECT_EQ(opened.m_programs, doc.m_programs);
}

TEST_F(ProjectFiles, EmptyFileOpensAsANewProjectWithDefaults) {
  Write(Path("empty.prj"), "");
  Write(Path("empty.prj.aux"), StoreSideArchive(RichProject()));  // not read for an empty file
  CMorletDoc doc;
  ProjectResult result = OpenProject(doc, Path("empty.prj"));
  ASSERT_TRUE(result.bOk);
  EXPECT_TRUE(doc.m_bNewProject);
  EXPECT_TRUE(SameProjectContents(doc, CMorletDoc()));
  EXPECT_EQ(doc.GetTitle(), "empty.prj");
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProjectFiles, FailedOpensLeaveTheDocumentAlone) {
  const std::string good = StoreProjectArchive(RichProject());
  Write(Path("cut.prj"), good.substr(0, good.size() - 10));  // inside the gun list
  Write(Path("sidecut.prj"), good);
  Write(Path("sidecut.prj.aux"), StoreSideArchive(RichProject()).substr(0, 5));
  fs::create_directory(Path("folder.prj"));
  ASSERT_EQ(::mkfifo(Path("pipe.prj").c_str(), 0600), 0);  // nothing ever writes it: a read would wait for good
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {"missing.prj", Path("missing.prj") + " was not found."},
      {"cut.prj", "Unexpected file format."},
      {"sidecut.prj", "Unexpected file format."},
      {"folder.prj", "Access to " + Path("folder.prj") + " was denied."},
      {"pipe.prj", "Access to " + Path("pipe.prj") + " was denied."},
      {"nofolder/x.prj", Path("nofolder/x.prj") + " was not found."},
  };
  for (const auto& c : cases) {
    CMorletDoc doc = FactoryProject();
    doc.SetModifiedFlag();
    ProjectResult result = OpenProject(doc, Path(c.file));
    EXPECT_FALSE(result.bOk) << c.file;
    EXPECT_EQ(Texts(result), std::vector<std::string>{c.message}) << c.file;
    EXPECT_TRUE(SameProjectContents(doc, FactoryProject())) << c.file;
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
  }
}

TEST_F(ProjectFiles, SavingOverAProjectKeepsItsPermissions) {
  CMorletDoc doc = RichProject();
  ASSERT_TRUE(SaveProject(doc, Path("private.prj")).bOk);
  fs::permissions(Path("private.prj"), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(Path("private.prj.aux"), fs::perms::owner_read | fs::perms::owner_write);
  doc.m_strNotes = "second save";
  ASSERT_TRUE(SaveProject(doc, Path("private.prj")).bOk);
  for (const char* name : {"private.prj", "private.prj.aux"})
    EXPECT_EQ(fs::status(Path(name)).permissions(), fs::perms::owner_read | fs::perms::owner_write) << name;
}

TEST_F(ProjectFiles, TemplateProjectsAndTheirFailures) {
  const std::string templatePath = Path("template.prj");
  {  // absent: the file message, then the template message, then defaults
    CMorletDoc doc = RichProject();
    ProjectResult result = NewProjectFromTemplate(doc, m_dir.string());
    EXPECT_TRUE(result.bOk);
    EXPECT_EQ(Texts(result),
              (std::vector<std::string>{templatePath + " was not found.", kTemplateFailedMessage}));
    EXPECT_EQ(result.messages[1].icon, MessageIcon::kStop);
    EXPECT_TRUE(SameProjectContents(doc, CMorletDoc()));
    EXPECT_TRUE(doc.m_bNewProject);
  }
  const std::string good = StoreProjectArchive(RichProject());
  Write(templatePath, good.substr(0, 300));  // cut inside the program list
  {
    CMorletDoc doc;
    ProjectResult result = NewProjectFromTemplate(doc, m_dir.string() + "/");
    EXPECT_EQ(Texts(result),
              (std::vector<std::string>{"Unexpected file format.", kTemplateFailedMessage}));
    EXPECT_TRUE(SameProjectContents(doc, CMorletDoc()));
    EXPECT_EQ(doc.m_gunComps.size(), 4u);
  }
  Write(templatePath, good);
  Write(templatePath + ".aux", StoreSideArchive(RichProject()));
  {
    CMorletDoc doc;
    ProjectResult result = NewProjectFromTemplate(doc, m_dir.string());
    EXPECT_TRUE(result.messages.empty());
    EXPECT_TRUE(SameProjectContents(doc, RichProject()));
    EXPECT_FALSE(doc.m_bNewProject);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
  }
  CMorletDoc plain = RichProject();
  EXPECT_TRUE(NewProjectFromDefaults(plain).messages.empty());
  EXPECT_TRUE(SameProjectContents(plain, CMorletDoc()));
}

// A save that fails at any step (either temporary file, either move) leaves the previous
// project file and side file byte-identical, leaves no temporary behind, and keeps the
// document modified.
TEST_F(ProjectFiles, SaveFailingHalfWayKeepsThePreviousFiles) {
  const std::string path = Path("line.prj");
  for (bool previousFiles : {true, false}) {
    for (int failAt = 1; failAt <= 4; ++failAt) {
      fs::remove(path);
      fs::remove(path + ".aux");
      CMorletDoc old = FactoryProject();
      old.m_strNotes = "old notes";
      if (previousFiles) ASSERT_TRUE(SaveProject(old, path).bOk);
      const std::string oldProject = Read(path);
      const std::string oldSide = Read(path + ".aux");

      CMorletDoc doc = RichProject();
      doc.SetModifiedFlag();
      FailingFileSystem failing(failAt);
      ProjectResult result = SaveProject(doc, path, failing);
      SCOPED_TRACE("step " + std::to_string(failAt) + (previousFiles ? " over old files" : ""));
      EXPECT_FALSE(result.bOk);
      std::string failedFile = failAt == 1 || failAt == 4 ? path : path + ".aux";
      EXPECT_EQ(Texts(result), std::vector<std::string>{"Disk full while accessing " + failedFile + "."});
      EXPECT_TRUE(doc.IsModified());
      EXPECT_EQ(doc.GetPathName(), "");
      EXPECT_EQ(Read(path), oldProject);
      EXPECT_EQ(Read(path + ".aux"), oldSide);
      const std::vector<std::string> expected =
          previousFiles ? std::vector<std::string>{"line.prj", "line.prj.aux"}
                        : std::vector<std::string>{};
      EXPECT_EQ(Names(), expected);
    }
  }
}

// A project reached through a symbolic link (a shared folder, a "current" link) is saved
// into the file the link names: the links stay links, the real files get the new contents
// and keep their permissions, and no temporary is left in either folder.
TEST_F(ProjectFiles, SaveThroughSymbolicLinksWritesTheFilesTheyName) {
  fs::create_directory(Path("share"));
  CMorletDoc old = FactoryProject();
  ASSERT_TRUE(SaveProject(old, Path("share/real.prj")).bOk);
  fs::permissions(Path("share/real.prj"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("share/real.prj", Path("line.prj"));                 // relative
  fs::create_symlink(Path("share/real.prj.aux"), Path("line.prj.aux"));   // absolute
  fs::create_symlink("line.prj", Path("current.prj"));                    // a chain
  fs::create_symlink("line.prj.aux", Path("current.prj.aux"));
  fs::create_symlink("share/later.prj", Path("new.prj"));                 // names no file yet

  for (const char* name : {"line.prj", "current.prj"}) {
    CMorletDoc doc = RichProject();
    doc.m_strAuthor = name;
    doc.SetModifiedFlag();
    ProjectResult saved = SaveProject(doc, Path(name));
    ASSERT_TRUE(saved.bOk) << ::testing::PrintToString(Texts(saved));
    EXPECT_EQ(doc.GetPathName(), Path(name)) << "the document keeps the name it was saved under";
    EXPECT_TRUE(Read(Path("share/real.prj")) == StoreProjectArchive(doc)) << name;
    EXPECT_TRUE(Read(Path("share/real.prj.aux")) == StoreSideArchive(doc)) << name;
  }
  CMorletDoc fresh = RichProject();
  ASSERT_TRUE(SaveProject(fresh, Path("new.prj")).bOk);
  EXPECT_TRUE(Read(Path("share/later.prj")) == StoreProjectArchive(fresh));

  for (const char* link : {"line.prj", "line.prj.aux", "current.prj", "current.prj.aux", "new.prj"})
    EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
  EXPECT_EQ(fs::status(Path("share/real.prj")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), (std::vector<std::string>{"current.prj", "current.prj.aux", "line.prj", "line.prj.aux",
                                               "new.prj", "new.prj.aux", "share"}));
  std::vector<std::string> shared;
  for (const auto& entry : fs::directory_iterator(Path("share"))) shared.push_back(entry.path().filename());
  std::sort(shared.begin(), shared.end());
  EXPECT_EQ(shared, (std::vector<std::string>{"later.prj", "real.prj", "real.prj.aux"}));
}

// A save replaces a file by renaming a complete copy over it, which would split a file with
// several hard links: the other names would keep the old project. Such a save is refused
// with a message, before anything is written, and the document stays modified.
TEST_F(ProjectFiles, SaveOverAHardLinkedFileIsRefusedAndChangesNothing) {
  CMorletDoc old = FactoryProject();
  old.m_strNotes = "old notes";
  for (const char* linked : {"line.prj", "line.prj.aux"}) {
    SCOPED_TRACE(linked);
    fs::remove_all(m_dir);
    fs::create_directory(m_dir);
    ASSERT_TRUE(SaveProject(old, Path("line.prj")).bOk);
    fs::create_hard_link(Path(linked), Path("other"));
    const std::string oldProject = Read(Path("line.prj"));
    const std::string oldSide = Read(Path("line.prj.aux"));

    CMorletDoc doc = RichProject();
    doc.SetModifiedFlag();
    ProjectResult result = SaveProject(doc, Path("line.prj"));
    EXPECT_FALSE(result.bOk);
    EXPECT_EQ(Texts(result), std::vector<std::string>{FileErrorText(FileError::kHardLinked, Path(linked))});
    EXPECT_NE(result.messages.at(0).text.find("hard link"), std::string::npos) << result.messages[0].text;
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(Read(Path("line.prj")) == oldProject);
    EXPECT_TRUE(Read(Path("line.prj.aux")) == oldSide);
    EXPECT_EQ(fs::hard_link_count(Path("other")), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"line.prj", "line.prj.aux", "other"}));
  }
}

// Real projects stay under 100 KB; a file far beyond that is not a project and is refused
// as one before it is read (a huge file read whole would exhaust the memory). The files
// here start as a valid project or side file, so only their size is wrong; they are sparse,
// so the test writes almost nothing.
TEST_F(ProjectFiles, FilesBeyondTheSizeLimitAreRefusedUnread) {
  const std::string good = StoreProjectArchive(RichProject());
  auto sparse = [&](const std::string& name, const std::string& head, off_t size) {
    Write(Path(name), head);
    ASSERT_EQ(::truncate(Path(name).c_str(), size), 0) << name;
  };
  const off_t limit = static_cast<off_t>(kMaxProjectFileBytes);
  sparse("big.prj", good, limit + 1);
  sparse("side.prj", good, static_cast<off_t>(good.size()));
  sparse("side.prj.aux", StoreSideArchive(RichProject()), limit + 1);
  sparse("huge.prj", good, off_t{1} << 40);
  sparse("edge.prj", good, limit);  // at the limit: still read (trailing bytes are ignored)

  for (const char* name : {"big.prj", "side.prj", "huge.prj"}) {
    CMorletDoc doc = FactoryProject();
    ProjectResult result = OpenProject(doc, Path(name));
    EXPECT_FALSE(result.bOk) << name;
    EXPECT_EQ(Texts(result), std::vector<std::string>{"Unexpected file format."}) << name;
    EXPECT_TRUE(SameProjectContents(doc, FactoryProject())) << name;
  }
  CMorletDoc doc;
  EXPECT_TRUE(OpenProject(doc, Path("edge.prj")).bOk);
}
