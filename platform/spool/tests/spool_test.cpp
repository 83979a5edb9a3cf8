// The CUPS road's layer against real spoolers of the test's own: the
// queues of a private CUPS server, and jobs to an IPP Everywhere printer
// as the printer itself reports them (ipptool) and keeps them (pdfinfo).
#include "platform/spool/spool.h"
#include "platform/spool/test_printers.h"

#include <cups/cups.h>

#include "platform/gdi/pdf.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include "../../gdi/tests/pdf_pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

namespace spool = platform::spool;
namespace st = platform::spool::testing;
namespace fs = std::filesystem;

// Skips the calling test, with the missing programs as the reason. GTEST_SKIP returns from the
// function it stands in, so the macro belongs directly in a test body, ahead of the servers that
// need those programs.
#define NEED_PROGRAMS(...) \
    if (const std::string missing = st::missingPrograms({__VA_ARGS__}); !missing.empty()) GTEST_SKIP() << missing

// All tests run in one process, so the choice of server outlives a test. It is reset on both sides
// of each body: a server picked with useServer does not carry over to the next test, even when a
// failed ASSERT leaves the body early.
class Spool : public ::testing::Test {
protected:
    void SetUp() override { st::useNoServer(dir.path()); }
    void TearDown() override { st::useNoServer(dir.path()); }
    // A document of pages pages of 50 x 30 mm.
    fs::path document(int pages)
    {
        // The name is fixed, so calls within one test share a single path. Use a returned path
        // before asking for another document.
        const fs::path file = dir / "doc.pdf";
        platform::gdi::HDC dc = platform::gdi::createPdfDC(file.string(), {50, 30, 8, 0, 0, "doc"});
        for (int p = 0; p < pages; ++p) {
            platform::gdi::startPage(dc);
            platform::gdi::endPage(dc);
        }
        // The document is ended and its context deleted before the path goes out, because callers
        // print or measure the file at once.
        platform::gdi::endDoc(dc);
        platform::gdi::deleteDC(dc);
        return file;
    }
    // gtest builds a new fixture per test, so each test has its own folder. It is removed after
    // the body's locals and TearDown, so servers started in subfolders are gone by then.
    platform::testing::TempDir dir;
};

TEST_F(Spool, WithoutAServerThereIsNoQueueAndNoPrinter)
{
    EXPECT_TRUE(spool::listQueues().empty());
    EXPECT_FALSE(spool::defaultQueue());
    std::string why;
    // An empty name asks for the default queue, which is why this message speaks of a default and
    // the one for "Label" of a name.
    EXPECT_EQ(spool::Printer::open("", &why), nullptr);
    EXPECT_EQ(why, "no default printer is set up");
    EXPECT_EQ(spool::Printer::open("Label", &why), nullptr);
    EXPECT_EQ(why, "no printer \"Label\" is set up");
}

TEST_F(Spool, TheQueuesAndTheDefaultComeFromTheServer)
{
    NEED_PROGRAMS("cupsd");
    std::string why;
    auto server =
        st::CupsServer::start(dir / "cups", {{"Floor2", "Marquill 200 on floor 2"}, {"Office", "Office laser"}}, &why);
    ASSERT_TRUE(server) << why;
    // Has to come before the first query: until then the process is still set to no server.
    st::useServer(server->socket());
    const std::vector<spool::Queue> queues = spool::listQueues();
    // ASSERT, since the indexing below would read past the end of a shorter list.
    ASSERT_EQ(queues.size(), 2u);
    EXPECT_EQ(queues[0].name, "Floor2");
    EXPECT_EQ(queues[0].info, "Marquill 200 on floor 2");
    EXPECT_TRUE(queues[0].isDefault);
    EXPECT_EQ(queues[1].name, "Office");
    EXPECT_EQ(queues[1].info, "Office laser");
    EXPECT_FALSE(queues[1].isDefault);
    const auto def = spool::defaultQueue();
    ASSERT_TRUE(def);
    EXPECT_EQ(def->name, "Floor2");
}

// One row: the printer to start, the job to send and what that printer must then report. Sizes are
// in hundredths of a millimetre, so 10300 by 6400 is a label of 103 x 64 mm.
struct JobCase {
    const char* name;
    // Used twice: it sets up the printer, and it is the copy limit the opened queue must report.
    int mostCopies;
    spool::JobOptions options;
    const char* mediaAttribute;  // where the printer reports the paper
    // Looked for as a part of the reported value, since a media-col holds more than the two
    // dimensions.
    const char* media;           // and what it reports there
    const char* orientation;
};
WMS_CASE_PRINTS_NAME(JobCase)

const JobCase kJobs[] = {
    {"three_copies_on_a_label_of_its_own_size",
     999,
     {"label", 3, "", 10300, 6400, spool::Orientation::Portrait},
     "media-col",
     "x-dimension=10300 y-dimension=6400",
     "portrait"},
    {"a4_turned",
     999,
     {"sheet", 1, "iso_a4_210x297mm", 0, 0, spool::Orientation::Landscape},
     "media",
     "iso_a4_210x297mm",
     "landscape"},
    {"a_printer_without_copies",
     1,
     {"one", 1, "iso_a5_148x210mm", 0, 0, spool::Orientation::Portrait},
     "media",
     "iso_a5_148x210mm",
     "portrait"},
    {"further_options_give_the_paper_a_job_leaves_open",
     999,
     {"user", 1, "", 0, 0, spool::Orientation::Portrait, "application/pdf", {{"media", "iso_a5_148x210mm"}}},
     "media",
     "iso_a5_148x210mm",
     "portrait"},
    {"the_jobs_own_paper_and_orientation_win",
     999,
     {"own",
      2,
      "iso_a4_210x297mm",
      0,
      0,
      spool::Orientation::Portrait,
      "application/pdf",
      {{"media", "iso_a5_148x210mm"}, {"orientation-requested", "4"}}},
     "media",
     "iso_a4_210x297mm",
     "portrait"},
    {"a_label_size_wins_over_a_paper_by_name",
     999,
     {"label", 1, "", 5000, 3000, spool::Orientation::Portrait, "application/pdf", {{"media", "iso_a5_148x210mm"}}},
     "media-col",
     "x-dimension=5000 y-dimension=3000",
     "portrait"},
};

// Every row runs as a test with its own folder and printer, so the body can count on exactly one
// job and one document.
class Jobs : public Spool, public ::testing::WithParamInterface<JobCase> {};

TEST_P(Jobs, ThePrinterReceivesTheCopiesMediaAndOrientation)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo");
    const JobCase& c = GetParam();
    std::string why;
    auto printer = st::IppPrinter::start(dir / "printer", {"Label Printer", c.mostCopies}, &why);
    ASSERT_TRUE(printer) << why;
    // Opened by the printer's own address instead of a queue name, so no CUPS server takes part
    // and cupsd is not among the needed programs.
    auto queue = spool::Printer::open(printer->uri(), &why);
    ASSERT_TRUE(queue) << why;
    const spool::Capabilities& caps = queue->capabilities();
    EXPECT_EQ(caps.mostCopies, c.mostCopies);
    EXPECT_TRUE(caps.takesPdf);
    // 254 dots per inch of 25.4 mm make one dot 0.1 mm. The margins below are in hundredths of a
    // millimetre: 300 is 3 mm at the sides, 200 is 2 mm at top and bottom.
    EXPECT_EQ(caps.dotsPerInch, 254);
    EXPECT_EQ(caps.margins.left, 300);
    EXPECT_EQ(caps.margins.right, 300);
    EXPECT_EQ(caps.margins.top, 200);
    EXPECT_EQ(caps.margins.bottom, 200);
    EXPECT_EQ(caps.mediaWidth, 21000) << "A4, its default";
    EXPECT_EQ(caps.mediaLength, 29700);
    // A job that went out gives its id, which is above 0; 0 means failure with the reason in why.
    // The null argument is the stop callback, so nothing interrupts this job.
    const int id = queue->print(document(2).string(), c.options, nullptr, &why);
    ASSERT_GT(id, 0) << why;
    const auto jobs = printer->jobs({"copies", c.mediaAttribute, "orientation-requested"});
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].id, id);
    EXPECT_EQ(jobs[0].attributes.at("copies"), std::to_string(c.options.copies));
    const std::string media = jobs[0].attributes.at(c.mediaAttribute);
    EXPECT_NE(media.find(c.media), std::string::npos) << media;
    // In the row where the job's own settings win, the further options ask for orientation 4,
    // which is landscape in IPP, while the job says portrait. Portrait must arrive.
    EXPECT_EQ(jobs[0].attributes.at("orientation-requested"), c.orientation);
    const auto kept = printer->documents();
    ASSERT_EQ(kept.size(), 1u);
    const auto info = pdf_pages::info(kept[0]);
    ASSERT_TRUE(info);
    // Copies are left to the printer and not multiplied into the file: three copies of the
    // two-page document still arrive as 2 pages, not 6.
    EXPECT_EQ(info->pages, 2) << "the document as it was sent";
}

// CaseName turns each row's name into the test's suffix, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Spool, Jobs, ::testing::ValuesIn(kJobs), platform::testing::CaseName{});

// The options this user keeps: one lpoptions line per queue, written and
// read back as libcups reads them, every other line kept.
struct UserOptionsCase {
    const char* name;
    std::string before;  // the file as it was, "" none
    spool::OptionList options;
    std::string after;
};
WMS_CASE_PRINTS_NAME(UserOptionsCase)

const UserOptionsCase kUserOptions[] = {
    {"a_first_line",
     "",
     {{"media", "iso_a5_148x210mm"}, {"print-quality", "5"}},
     "Dest Dock media=iso_a5_148x210mm print-quality=5\n"},
    {"the_queues_line_replaced_the_others_kept",
     "Dest Office sides=one-sided\nDest Dock media=na_letter_8.5x11in\n",
     {{"media", "iso_a4_210x297mm"}},
     "Dest Office sides=one-sided\nDest Dock media=iso_a4_210x297mm\n"},
    {"the_users_default_stays_default",
     "Default Dock print-quality=3\n",
     {{"print-quality", "4"}},
     "Default Dock print-quality=4\n"},
    {"values_with_spaces_and_quotes_quoted",
     "",
     {{"job-sheets", "none none"}, {"printer-info", "Dock \"4\" label"}},
     "Dest Dock job-sheets=\"none none\" printer-info=\"Dock \\\"4\\\" label\"\n"},
    {"no_options_leave_an_empty_line", "Dest Dock media=iso_a4_210x297mm\n", {}, "Dest Dock\n"},
};

// Points HOME at the test's folder, so that the real user's lpoptions file is neither read nor
// changed.
class UserOptions : public Spool, public ::testing::WithParamInterface<UserOptionsCase> {
protected:
    void SetUp() override
    {
        Spool::SetUp();
        const char* home = std::getenv("HOME");
        // Copied at once, because the pointer from getenv may no longer be valid after setenv.
        if (home) savedHome = home;
        ::setenv("HOME", dir.path().c_str(), 1);
    }
    void TearDown() override
    {
        // HOME goes back before the fixture's folder is removed, or later tests would run with a
        // HOME that no longer exists. An empty savedHome stands for a HOME that was not set.
        if (savedHome.empty())
            ::unsetenv("HOME");
        else
            ::setenv("HOME", savedHome.c_str(), 1);
        Spool::TearDown();
    }
    std::string savedHome;
};

TEST_P(UserOptions, AreKeptInTheUsersOwnLpoptions)
{
    const UserOptionsCase& c = GetParam();
    const fs::path file = dir / ".cups" / "lpoptions";
    // With an empty before, not even the .cups folder exists, so saving has to create folder and
    // file.
    if (!c.before.empty()) {
        fs::create_directories(file.parent_path());
        platform::testing::writeFile(file, c.before);
    }
    std::string why;
    ASSERT_TRUE(spool::saveUserOptions("Dock", c.options, &why)) << why;
    EXPECT_EQ(platform::testing::readFile(file), c.after);
    // Checks the quoting in both directions: the value Dock "4" label is stored with backslashes
    // before its quotes and must come back without them.
    EXPECT_EQ(spool::userOptions("Dock"), c.options) << "read back as written";
    EXPECT_TRUE(spool::userOptions("Annex").empty()) << "a queue without a line";
}

INSTANTIATE_TEST_SUITE_P(Spool, UserOptions, ::testing::ValuesIn(kUserOptions), platform::testing::CaseName{});

TEST_F(Spool, UserOptionsNeedAHomeAndAQueue)
{
    // This test changes HOME itself because it also needs it unset. Its checks are all EXPECT: a
    // failing ASSERT would return before HOME is restored at the end.
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    ::unsetenv("HOME");
    std::string why;
    EXPECT_FALSE(spool::saveUserOptions("Dock", {{"media", "iso_a4_210x297mm"}}, &why));
    EXPECT_EQ(why, "no home folder to keep settings in");
    EXPECT_TRUE(spool::userOptions("Dock").empty());
    ::setenv("HOME", dir.path().c_str(), 1);
    // HOME is set again by now, so the empty queue name is the only ground for refusal.
    EXPECT_FALSE(spool::saveUserOptions("", {{"media", "iso_a4_210x297mm"}}, &why));
    EXPECT_EQ(why, "no queue to keep the settings for");
    // Names and values that would break the file's lines are refused, and
    // the file stays as it was.
    for (const auto& [queue, options] : std::vector<std::pair<std::string, spool::OptionList>>{
             {"Dock\nDefault Evil", {{"media", "iso_a4_210x297mm"}}},
             {"Dock Annex", {}},
             {"Dock", {{"media\nDefault", "x"}}},
             {"Dock", {{"media", "iso_a4\nDefault Evil"}}},
             {"Dock", {{"", "x"}}},
         }) {
        // Written as it stands, "Dock\nDefault Evil" would start a second line that makes Evil the
        // default, and the space in "Dock Annex" would end the queue's name early.
        EXPECT_FALSE(spool::saveUserOptions(queue, options, &why)) << queue;
        EXPECT_NE(why.find("no line may"), std::string::npos) << why;
    }
    // No file existed before these calls, so unchanged means that none was created.
    EXPECT_FALSE(fs::exists(dir / ".cups" / "lpoptions"));
    // A folder where the file should be: nothing written, the reason said.
    fs::create_directories(dir / ".cups" / "lpoptions");
    EXPECT_FALSE(spool::saveUserOptions("Dock", {{"media", "iso_a4_210x297mm"}}, &why));
    EXPECT_NE(why.find("cannot be written"), std::string::npos) << why;
    if (saved.empty())
        ::unsetenv("HOME");
    else
        ::setenv("HOME", saved.c_str(), 1);
}

TEST_F(Spool, APrintersOfferedValuesAndDefaults)
{
    NEED_PROGRAMS("ippeveprinter", "dbus-daemon");
    std::string why;
    auto printer = st::IppPrinter::start(dir / "printer", {}, &why);
    ASSERT_TRUE(printer) << why;
    auto queue = spool::Printer::open(printer->uri(), &why);
    ASSERT_TRUE(queue) << why;
    // Compared as a whole list, so the order counts too. The last two entries are the bounds for
    // custom sizes, from 10 x 10 mm to 300 x 1000 mm.
    EXPECT_EQ(queue->supportedValues("media"),
              (std::vector<std::string>{"iso_a4_210x297mm", "iso_a5_148x210mm", "custom_min_10x10mm",
                                        "custom_max_300x1000mm"}));
    EXPECT_EQ(queue->defaultValue("media"), "iso_a4_210x297mm");
    // IPP enums come back here as numbers in text: 3 is portrait and 4 landscape. The job tests
    // see words instead, because they read what ipptool prints.
    EXPECT_EQ(queue->supportedValues("orientation-requested"), (std::vector<std::string>{"3", "4", "5", "6"}));
    EXPECT_EQ(queue->defaultValue("orientation-requested"), "3");
    EXPECT_TRUE(queue->supportedValues("no-such-option").empty());
    EXPECT_EQ(queue->defaultValue("no-such-option"), "");
}

// A stop callback for print: true ends the job, false lets it go on.
bool stopAtOnce()
{
    return true;
}

TEST_F(Spool, AStoppedJobIsCancelledAndAPrinterGoneRefusesTheNext)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon");
    std::string why;
    auto printer = st::IppPrinter::start(dir / "printer", {}, &why);
    ASSERT_TRUE(printer) << why;
    auto queue = spool::Printer::open(printer->uri(), &why);
    ASSERT_TRUE(queue) << why;
    spool::JobOptions options;
    options.title = "stopped";
    EXPECT_EQ(queue->print(document(1).string(), options, &stopAtOnce, &why), 0);
    EXPECT_EQ(why, "the job was stopped");
    // The request was never ended: no job, or one the printer gave up on
    // the cut document; never printed either way.
    for (const st::SeenJob& job : printer->jobs({"job-state"}))
        EXPECT_THAT(job.attributes.at("job-state"), ::testing::AnyOf("canceled", "aborted"));
    EXPECT_TRUE(printer->documents().empty());
    // Cleared so that a failure of the next job does not show the earlier reason.
    why.clear();
    // Sent through the same Printer object, which must stay usable after a job was cut off.
    EXPECT_GT(queue->print(document(1).string(), options, nullptr, &why), 0) << "the next job goes out: " << why;
    EXPECT_EQ(printer->documents().size(), 1u);

    // The queue was opened while the printer still ran, so the next print fails at the job itself.
    // Opening the address anew fails earlier, hence the two different messages.
    printer->kill();
    why.clear();
    EXPECT_EQ(queue->print(document(1).string(), options, nullptr, &why), 0);
    EXPECT_NE(why.find("refused the job"), std::string::npos) << why;
    EXPECT_EQ(spool::Printer::open(printer->uri(), &why), nullptr);
    EXPECT_NE(why.find("does not answer"), std::string::npos) << why;
}

// A process killed while it prints through a queue leaves no job that
// waits for its document: none at all before the server has the whole
// document, the printed one after it.
enum class KilledAt { TheFirstBlock, MidDocument, ThePrinterHasIt };
struct KillCase {
    const char* name;
    KilledAt at;
    std::size_t jobs;
};
WMS_CASE_PRINTS_NAME(KillCase)

const KillCase kKills[] = {
    {"before_the_first_block", KilledAt::TheFirstBlock, 0},
    {"in_the_middle_of_the_document", KilledAt::MidDocument, 0},
    {"once_the_queue_has_the_job", KilledAt::ThePrinterHasIt, 1},
};

// Set in the forked child only. It is a global because the stop callback takes no arguments.
int g_blocksBeforeKill = 0;

// Counts down one per call: from 1 the first call kills, from 3 two calls return false and the
// third kills. SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up the job.
bool killWhenDue()
{
    if (--g_blocksBeforeKill == 0) ::kill(::getpid(), SIGKILL);
    return false;
}

void killOnceSent(int)
{
    ::kill(::getpid(), SIGKILL);
}

// The queue's jobs as the server lists them, whatever their state.
std::vector<ipp_jstate_t> queueJobs(const char* queue)
{
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, not just the caller's own, and finished jobs are
    // included, so a printed one is counted as well.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    std::vector<ipp_jstate_t> states;
    // States are copied out before cupsFreeJobs releases the array.
    for (int i = 0; i < n; ++i) states.push_back(jobs[i].state);
    cupsFreeJobs(n, jobs);
    return states;
}

class Killed : public Spool, public ::testing::WithParamInterface<KillCase> {};

TEST_P(Killed, AProcessKilledWhilePrintingLeavesNoEmptyJob)
{
    NEED_PROGRAMS("cupsd", "ippeveprinter", "ipptool", "dbus-daemon");
    const KillCase& c = GetParam();
    std::string why;
    // The printer starts first because the server's queue needs its address. As locals go in
    // reverse order, the server also stops before the printer does.
    auto printer = st::IppPrinter::start(dir / "printer", {}, &why);
    ASSERT_TRUE(printer) << why;
    auto server = st::CupsServer::start(dir / "cups", {{"Label", "Label printer"}}, &why, printer->uri());
    ASSERT_TRUE(server) << why;
    // Chosen before the fork, so that the child inherits it and the parent lists jobs on the same
    // server afterwards.
    st::useServer(server->socket());
    // Enough pages for a document of several blocks.
    const std::string doc = document(800).string();
    // Above 49152 bytes, so that the countdown of 3 is due while the document is still being sent.
    ASSERT_GT(fs::file_size(doc), 3u * 16384u);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto queue = spool::Printer::open("Label", &error);
        // The child leaves through _exit alone: a normal return would run the destructors of the
        // parent's servers and folder. Code 2 means the queue did not open and 3 that print
        // returned; either fails the signal check below.
        if (!queue) ::_exit(2);
        g_blocksBeforeKill = c.at == KilledAt::MidDocument ? 3 : 1;
        if (c.at == KilledAt::ThePrinterHasIt) spool::setJobSentObserver(&killOnceSent);
        spool::JobOptions options;
        options.title = c.name;
        // The last case passes no stop callback, since its kill comes from the observer once the
        // job is sent.
        queue->print(doc, options, c.at == KilledAt::ThePrinterHasIt ? nullptr : &killWhenDue, &error);
        ::_exit(3);
    }
    int status = 0;
    // Waits until the child is gone, so that the job list is read only after the kill.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed while it printed";
    const std::vector<ipp_jstate_t> jobs = queueJobs("Label");
    EXPECT_EQ(jobs.size(), c.jobs) << "no job is left waiting for a document";
    for (ipp_jstate_t state : jobs) EXPECT_NE(state, IPP_JSTATE_HELD) << "held for a document that never comes";
}

INSTANTIATE_TEST_SUITE_P(Spool, Killed, ::testing::ValuesIn(kKills), platform::testing::CaseName{});

}  // namespace

// The tests bring their own main because the private network must be entered before gtest is
// initialised. Failing to enter it only prints a message: the tests still run, and the exit status
// is gtest's.
int main(int argc, char** argv)
{
    std::string why;
    // Before gtest or anything else starts a thread.
    if (!st::enterPrivateNetwork(&why)) std::fprintf(stderr, "spool tests: %s\n", why.c_str());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
