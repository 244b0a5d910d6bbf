/*
 * Runs the built zelvanectl program through the shell and checks its exit status, what it prints
 * and the files it leaves. Most tests save a sample project with the model library, hand its path
 * to a command, and compare the result with fixed text or with bytes the model library wrote. The
 * fixture gives each test a temporary directory, where the captured output lands too. Each run
 * overwrites the captures of the run before, so they are read into the returned struct at once and
 * earlier results stay usable.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "model/FileSystem.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "model/ProjectArchive.h"
#include "model/ProjectLifecycle.h"
#include "tests/model/SampleProjects.h"

namespace fs = std::filesystem;

namespace {

struct CliRun {
  // The exit code, or -1 when the shell did not end normally; exit codes run 0..255, so the two
  // cannot be confused.
  int status;
  std::string out;
  std::string err;
};

// Runs zelvanectl with the arguments (already quoted for the shell).
CliRun Zelvanectl(const std::string& args, const fs::path& dir) {
  std::string outPath = (dir / "stdout.txt").string();
  std::string errPath = (dir / "stderr.txt").string();
  std::string command = std::string(ZELVANECTL_PATH) + " " + args + " >" + outPath + " 2>" + errPath;
  int raw = std::system(command.c_str());
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // std::system returns a wait status, not the exit code: on Linux exit 2 arrives as 512, and
  // WEXITSTATUS turns it back into 2.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(outPath), read(errPath)};
}

// Reads in binary so that comparisons see the stored bytes. A file that cannot be opened comes
// back as an empty string, not as an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ZelvanectlRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zelvanectl-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so pattern names the new directory
    // afterwards. If it fails, the assertion ends SetUp and GoogleTest skips the test body.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string P(const std::string& name) const { return (m_dir / name).string(); }
  fs::path m_dir;
};

}  // namespace

TEST_F(ZelvanectlRun, ExportImportReproducesProjectAndSideFile) {
  CMorletDoc doc = RichProject();
  ASSERT_TRUE(SaveProject(doc, P("a.prj")).bOk);
  CliRun exported = Zelvanectl("export " + P("a.prj"), m_dir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The temporary stream closes at the end of this statement, so the JSON is complete on disk
  // before the import starts.
  std::ofstream(P("a.json")) << exported.out;
  CliRun imported = Zelvanectl("import " + P("a.json") + " -o " + P("b.prj"), m_dir);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // Equal bytes show that the JSON carries what both files store; the import has to write the side
  // file by itself beside the -o path.
  EXPECT_EQ(ReadFile(P("b.prj")), ReadFile(P("a.prj")));
  EXPECT_EQ(ReadFile(P("b.prj.aux")), ReadFile(P("a.prj.aux")));
}

TEST_F(ZelvanectlRun, ShowSummarisesSettingsGunsAndPrograms) {
  CMorletDoc rich = RichProject();
  ASSERT_TRUE(SaveProject(rich, P("line.prj")).bOk);
  CliRun shown = Zelvanectl("show " + P("line.prj"), m_dir);
  ASSERT_EQ(shown.status, 0) << shown.err;
  for (const char* expected : {"Project:          line.prj", "Author:           Author",
                               "Auto start:             Automatic", "Programs (3)",
                               "Gun 3: offsets 100 mm / 100 mm, Distance mode, 3 points",
                               "      12  0   5   0   0    ddd", "Random Length"})
    EXPECT_NE(shown.out.find(expected), std::string::npos) << expected << "\n" << shown.out;
  CliRun english = Zelvanectl("show --units english " + P("line.prj"), m_dir);
  // 100 mm / 25.4 = 3.937, shown with two decimals as 3.94.
  EXPECT_NE(english.out.find("offsets 3.94 in / 3.94 in"), std::string::npos) << english.out;
}

TEST_F(ZelvanectlRun, FailuresExitNonZeroWithTheMessage) {
  std::string bytes = StoreProjectArchive(RichProject());
  std::ofstream(P("cut.prj"), std::ios::binary) << bytes.substr(0, 100);
  std::ofstream(P("bad.json")) << R"({"reserved1": 1})";
  std::ofstream(P("broken.json")) << "{";
  struct Case {
    std::string args;
    std::string err;
  } cases[] = {
      {"export " + P("missing.prj"), P("missing.prj") + " was not found.\n"},
      {"show " + P("cut.prj"), "Unexpected file format.\n"},
      {"import " + P("bad.json") + " -o " + P("x.prj"), P("bad.json") + ": operatingMode: missing\n"},
      {"import " + P("broken.json") + " -o " + P("x.prj"), P("broken.json") + ": not valid JSON\n"},
      {"import " + P("bad.json"), "usage: zelvanectl import FILE.json -o FILE.prj [--units metric|english] [--force]\n"},
      {"frobnicate", "zelvanectl: unknown command \"frobnicate\"\n"},
      // Refused before any port is opened, so a huge figure cannot overflow.
      {"status --port 1 --timeout 429496730", "zelvanectl: --timeout needs seconds 1..3600, not \"429496730\"\n"},
      {"status --port 1 --timeout 0", "zelvanectl: --timeout needs seconds 1..3600, not \"0\"\n"},
      {"get --port 1 --timeout 5s -o " + P("x.prj"), "zelvanectl: --timeout needs seconds 1..3600, not \"5s\"\n"},
  };
  for (const auto& c : cases) {
    CliRun run = Zelvanectl(c.args, m_dir);
    EXPECT_NE(run.status, 0) << c.args;
    // Only the start has to match, so further lines may follow the message. When stderr is shorter
    // than expected, substr returns what there is and the comparison fails.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.args;
  }
  EXPECT_FALSE(fs::exists(P("x.prj")));

  // Output that cannot be written fails, however little of it there is.
  CMorletDoc empty;
  ASSERT_TRUE(SaveProject(empty, P("small.prj")).bOk);
  for (const char* command : {"export", "show"}) {
    // Built by hand because the helper sends stdout to a file. Opening /dev/full succeeds and
    // writing to it fails with no space left; output this short can sit in a buffer until the
    // final flush, so the failure may show only there.
    const std::string line = std::string(ZELVANECTL_PATH) + " " + command + " " + P("small.prj") +
                             " >/dev/full 2>" + P("full.txt");
    const int raw = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << command;
    EXPECT_NE(ReadFile(P("full.txt")).find("the output could not be written"), std::string::npos) << command;
  }
}

// A port that cannot be opened is named with its device and the reason, once,
// and no library message repeats half of it.
TEST_F(ZelvanectlRun, PortThatCannotBeOpenedIsNamedWithItsReasonOnce) {
  std::ofstream(P("plain-file")) << "not a terminal";
  struct Case {
    std::string device;
    std::string reason;
  } cases[] = {
      {P("no-such-adapter"), "no such device (is the adapter plugged in?)"},
      {P("plain-file"), "not a serial device"},
  };
  for (const auto& c : cases) {
    // The program inherits this variable through the shell and takes it as the device behind port
    // 3. The 1 replaces a value already set, and the variable is removed right after the run so
    // that it does not reach later tests.
    setenv("SERIALBRIDGE_COM3", c.device.c_str(), 1);
    CliRun run = Zelvanectl("status --port 3 -v", m_dir);
    unsetenv("SERIALBRIDGE_COM3");
    EXPECT_EQ(run.status, 1);
    // One line: "HH:MM:SS  COM3 = ... could not be opened: reason".
    const std::string line = "COM3 = " + c.device + " could not be opened: " + c.reason + "\n";
    // Drops the time and its two blanks, ten characters that change from run to run. The rest must
    // match whole, so a second message would fail. Shorter output is kept as it is, since substr
    // throws when the start lies past the end.
    EXPECT_EQ(run.err.size() > 10 ? run.err.substr(10) : run.err, line) << run.err;
  }
}

// Files far beyond any real project are refused before they are read, by every command that
// reads one. The files are sparse: valid contents followed by a hole up to the size.
TEST_F(ZelvanectlRun, OversizedInputsAreRefusedUnread) {
  CMorletDoc doc = RichProject();
  ASSERT_TRUE(SaveProject(doc, P("big.prj")).bOk);
  CliRun exported = Zelvanectl("export " + P("big.prj"), m_dir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  std::ofstream(P("big.json")) << exported.out;
  std::ofstream(P("small.json")) << exported.out;
  for (const char* name : {"big.prj", "big.json"})
    ASSERT_EQ(::truncate(P(name).c_str(), static_cast<off_t>(kMaxProjectFileBytes) + 1), 0) << name;

  struct Case {
    std::string args;
    std::string err;
  } cases[] = {
      {"export " + P("big.prj"), "Unexpected file format.\n"},
      {"show " + P("big.prj"), "Unexpected file format.\n"},
      {"import " + P("big.json") + " -o " + P("x.prj"), P("big.json") + ": Unexpected file format.\n"},
  };
  for (const auto& c : cases) {
    CliRun run = Zelvanectl(c.args, m_dir);
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  EXPECT_FALSE(fs::exists(P("x.prj")));

  // A pipe cannot be weighed beforehand; it is read up to the limit and still imports.
  const std::string piped = "cat " + P("small.json") + " | " + ZELVANECTL_PATH + " import /dev/stdin -o " +
                            P("piped.prj") + " 2>" + P("piped.txt");
  // The shell reports the status of the last command in a pipe, so this is zelvanectl's and not
  // cat's.
  const int raw = std::system(piped.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(P("piped.txt"));
  // The expected bytes are built in memory because big.prj was lengthened above and no longer
  // holds them.
  EXPECT_EQ(ReadFile(P("piped.prj")), StoreProjectArchive(doc));
}

TEST_F(ZelvanectlRun, ReportPrintsThePagesAsTextForDiffing) {
  CMorletDoc rich = RichProject();
  ASSERT_TRUE(SaveProject(rich, P("line3.prj")).bOk);
  CliRun summary = Zelvanectl("report summary --date 2024-03-05 " + P("line3.prj"), m_dir);
  ASSERT_EQ(summary.status, 0) << summary.err;
  // rfind from position 0 can match only at the very start, so this asks that the output begins
  // with the title.
  EXPECT_EQ(summary.out.rfind("page 1\ny=200 centre W/2 title \"Project Summary List\"\n", 0), 0u) << summary.out;
  EXPECT_NE(summary.out.find(" col 6u value \"line3.prj\"\n"), std::string::npos) << summary.out;
  EXPECT_NE(summary.out.find(" right W-2u small \"March 05, 2024\"\n"), std::string::npos) << summary.out;

  // The same pages every time, and into a file with -o.
  CliRun again = Zelvanectl("report program --programs 1-2 --date 2024-03-05 -o " + P("r.txt") + " " + P("line3.prj"),
                            m_dir);
  ASSERT_EQ(again.status, 0) << again.err;
  const std::string text = ReadFile(P("r.txt"));
  EXPECT_NE(text.find("page 2\n"), std::string::npos);
  EXPECT_EQ(text.find("page 3\n"), std::string::npos);
  EXPECT_EQ(Zelvanectl("report program --programs 1-2 --date 2024-03-05 " + P("line3.prj"), m_dir).out, text);

  CliRun invalid = Zelvanectl("report program --programs 5-3 -o " + P("bad.txt") + " " + P("line3.prj"), m_dir);
  // A bad program list ends with 1 and leaves no output file, while an option that does not go
  // with the report, as below, ends with 2.
  EXPECT_EQ(invalid.status, 1);
  EXPECT_EQ(invalid.err,
            "Invalid list of programs specified. Please check the list of programs you supplied for accuracy.\n");
  EXPECT_FALSE(fs::exists(P("bad.txt")));
  EXPECT_EQ(Zelvanectl("report summary --programs 1 " + P("line3.prj"), m_dir).status, 2);
}

// A report written over the project it was made from would lose the project:
// the output may be neither the project nor its side file, by any name.
TEST_F(ZelvanectlRun, ReportRefusesToWriteOverItsOwnProject) {
  CMorletDoc rich = RichProject();
  ASSERT_TRUE(SaveProject(rich, P("line3.prj")).bOk);
  // Taken before the runs, because the status alone would not show a file emptied before the
  // refusal.
  const std::string project = ReadFile(P("line3.prj"));
  const std::string side = ReadFile(P("line3.prj.aux"));
  fs::create_symlink(P("line3.prj"), P("link.prj"));
  // A hard link has no target path to follow, so comparing resolved paths would miss it; it has to
  // be recognised as the same file.
  fs::create_hard_link(P("line3.prj"), P("hard.prj"));
  for (const std::string& output :
       {P("line3.prj"), P("link.prj"), P("hard.prj"), (m_dir / "." / "line3.prj").string(), P("line3.prj.aux")}) {
    CliRun run = Zelvanectl("report summary -o " + output + " " + P("line3.prj"), m_dir);
    EXPECT_EQ(run.status, 2) << output;
    EXPECT_NE(run.err.find("itself"), std::string::npos) << run.err;
  }
  // Through a link to the project the output is refused just the same.
  EXPECT_EQ(Zelvanectl("report summary -o " + P("line3.prj") + " " + P("link.prj"), m_dir).status, 2);
  EXPECT_EQ(ReadFile(P("line3.prj")), project);
  EXPECT_EQ(ReadFile(P("line3.prj.aux")), side);
  EXPECT_EQ(Zelvanectl("report summary -o " + P("other.txt") + " " + P("line3.prj"), m_dir).status, 0);
}

// The editors refuse beads that overlap or run backwards; an import must not
// let them in by the back door, unless the technician insists.
TEST_F(ZelvanectlRun, ImportRefusesBeadsTheEditorWouldNotPlaceUnlessForced) {
  CMorletDoc doc = FactoryProject();
  CProgram one(1);
  one.Initialize();
  // Each bead is origin and length. The third covers 20..25 and the fourth starts at 24, so index
  // 3 is the one reported. Saving does not refuse it, which is how it gets into the JSON.
  one.m_channels[0].m_beads = {{0, 5}, {10, 5}, {20, 5}, {24, 3}};
  doc.InsertProgram(one);
  ASSERT_TRUE(SaveProject(doc, P("bad.prj")).bOk);
  CliRun exported = Zelvanectl("export " + P("bad.prj"), m_dir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  std::ofstream(P("bad.json")) << exported.out;

  CliRun refused = Zelvanectl("import " + P("bad.json") + " -o " + P("out.prj"), m_dir);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("programs[1].channels[0].beads[3]: overlaps the bead before it\n"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(P("out.prj")));

  CliRun forced = Zelvanectl("import " + P("bad.json") + " -o " + P("out.prj") + " --force", m_dir);
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(forced.err.find("warning: programs[1].channels[0].beads[3]"), std::string::npos) << forced.err;
  // Forcing turns the refusal into a warning and leaves the beads as they were, down to the byte.
  EXPECT_EQ(ReadFile(P("out.prj")), ReadFile(P("bad.prj")));

  // Beads a tenth of an inch apart are sound in inches only.
  doc.m_programs[1].m_channels[0].m_beads = {{0, 0.5f}, {0.6f, 0.2f}};
  ASSERT_TRUE(SaveProject(doc, P("inches.prj")).bOk);
  std::ofstream(P("inches.json")) << Zelvanectl("export " + P("inches.prj"), m_dir).out;
  CliRun metric = Zelvanectl("import " + P("inches.json") + " -o " + P("i.prj"), m_dir);
  EXPECT_EQ(metric.status, 1);
  EXPECT_NE(metric.err.find("--units english"), std::string::npos) << metric.err;
  EXPECT_EQ(Zelvanectl("import " + P("inches.json") + " --units english -o " + P("i.prj"), m_dir).status, 0);
}

// A project numbered 0, 3, 12 is a valid file, but the unit would file its
// programs as 1 and 2: the import says so while it still writes the file.
TEST_F(ZelvanectlRun, ImportWarnsOfAGapInTheProgramNumbers) {
  CMorletDoc rich = RichProject();
  ASSERT_TRUE(SaveProject(rich, P("a.prj")).bOk);
  std::ofstream(P("a.json")) << Zelvanectl("export " + P("a.prj"), m_dir).out;
  CliRun imported = Zelvanectl("import " + P("a.json") + " -o " + P("b.prj"), m_dir);
  // A gap is only a warning: the status is 0 without --force, unlike the overlapping beads above.
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.err.find("warning: Program 3 follows program 0: programs 1 and 2 are missing, so program 3 "
                              "would be stored on the unit as program 1."),
            std::string::npos)
      << imported.err;
  EXPECT_TRUE(fs::exists(P("b.prj")));
}
