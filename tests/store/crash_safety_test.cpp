// A change interrupted at any file operation - by an I/O error that ends the program, or by a
// crash that kills it on the spot - leaves a data set that opens and shows either the state
// before the change or the state after it.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "store/data_set.h"
#include "tests/store/store_fixture.h"
#include "tests/support/headless_machine.h"

namespace {

using Words = std::vector<std::uint16_t>;

enum class Change { Append, Insert, Delete };

const Words kBefore = {7, 3, 1, 2};

Words expectedAfter(Change change) {
  switch (change) {
    case Change::Append: return {7, 3, 1, 2, 4};
    case Change::Insert: return {7, 4, 3, 1, 2};
    case Change::Delete: return {7, 3, 2};
  }
  return {};
}

void makeChange(store::DataSet& ds, Change change) {
  const auto form = store_test::formOf(store_test::filmTitled("Neu"));
  std::uint16_t position = change == Change::Delete ? 2 : 1;
  switch (change) {
    case Change::Append: ds.appendRecord(form, position, ds.recordCount); break;
    case Change::Insert: ds.insertRecord(form, position, ds.recordCount); break;
    case Change::Delete: ds.deleteRecord(position, ds.recordCount); break;
  }
}

struct Step {
  Change change;
  std::string fault;  // OP:MASK#N; the action is added by the test
  bool changeLands;   // NAME.STR is the new one once this step is reached
};

std::string name(Change c) {
  return c == Change::Append ? "append" : c == Change::Insert ? "insert" : "delete";
}

// The control file is read once while opening (entries) before a change reads its header;
// NAME.STR is opened once by the test before the change reopens it.
std::vector<Step> steps() {
  std::vector<Step> out;
  for (const Change c : {Change::Append, Change::Insert}) {
    out.push_back({c, "write:*.DAT#1", false});
    out.push_back({c, "commit:*.DAT#1", false});
  }
  for (const Change c : {Change::Append, Change::Insert, Change::Delete}) {
    out.push_back({c, "read:*.STR#2", false});
    out.push_back({c, "create:*.$ST#1", false});
    out.push_back({c, "write:*.$ST#1", false});
    out.push_back({c, "commit:*.$ST#1", false});
    out.push_back({c, "close:*.$ST#1", false});
    out.push_back({c, "rename:*.$ST#1", false});
    out.push_back({c, "commit:*.STR#1", true});  // the directory, after the rename
    out.push_back({c, "open:*.STR#2", true});    // the reopen of the new file
  }
  return out;
}

std::string stepName(const ::testing::TestParamInfo<Step>& info) {
  std::string n = name(info.param.change) + "_" + info.param.fault;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

class InterruptedChange : public ::testing::TestWithParam<Step> {
 protected:
  void SetUp() override {
    store_test::writeDataSet(box, "FILME", store_test::numberedFilms(3), kBefore);
  }

  void expectOneOfTheTwoStates(bool changeLands) {
    const store_test::OpenCheck check = store_test::checkOpens("FILME");
    ASSERT_TRUE(check.opens) << check.problem;
    EXPECT_EQ(check.controlWords, changeLands ? expectedAfter(GetParam().change) : kBefore);
    EXPECT_FALSE(box.exists("FILME.$ST"));
    const std::size_t size = box.readFile("FILME.DAT").size();
    EXPECT_TRUE(size == 4 * 967u || size == 5 * 967u) << size;
  }

  e2e::Sandbox box;
  store_test::WorkingDirectory cwd{box.dir()};
};

TEST_P(InterruptedChange, AnIoErrorEndsTheProgramWithItsNumberAndLosesNothing) {
  const Step& step = GetParam();
  {
    auto open = store_test::openDataSet("FILME", step.fault + "=152");
    try {
      makeChange(*open->dataSet, step.change);
      FAIL() << "the change went through";
    } catch (const testing_support::ProgramEnded& end) {
      EXPECT_EQ(end.exitCode, 152);
      EXPECT_EQ(open->machine->errorCode(), 152);
    }
  }
  expectOneOfTheTwoStates(step.changeLands);
}

TEST_P(InterruptedChange, ACrashAtTheStepLeavesADataSetThatOpens) {
  const Step& step = GetParam();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    try {
      auto open = store_test::openDataSet("FILME", step.fault + "=crash");
      makeChange(*open->dataSet, step.change);
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);  // the step never came: the test below fails
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  expectOneOfTheTwoStates(step.changeLands);
}

INSTANTIATE_TEST_SUITE_P(Steps, InterruptedChange, ::testing::ValuesIn(steps()), stepName);

TEST(UninterruptedChange, EveryChangeLeavesTheNewStateAndNoTemporary) {
  for (const Change c : {Change::Append, Change::Insert, Change::Delete}) {
    e2e::Sandbox box;
    store_test::WorkingDirectory cwd{box.dir()};
    store_test::writeDataSet(box, "FILME", store_test::numberedFilms(3), kBefore);
    {
      auto open = store_test::openDataSet("FILME");
      makeChange(*open->dataSet, c);
    }
    const store_test::OpenCheck check = store_test::checkOpens("FILME");
    ASSERT_TRUE(check.opens) << check.problem;
    EXPECT_EQ(check.controlWords, expectedAfter(c)) << name(c);
    EXPECT_FALSE(box.exists("FILME.$ST"));
  }
}

}  // namespace
