// korva-host report: the VEN122 report without a display, for schedules.
// The host opens the database and loads the module as `run` does; the
// command's filters reach the window as a user's steps (ReportScript.h) and
// the window itself prints to a PDF file or a printer, or exports the report
// statement's rows to a workbook. What the window refused, it says in its
// own words.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Arguments.h"
#include "Commands.h"
#include "Connect.h"
#include "ModuleHost.h"
#include "ReportScript.h"
#include "dbe/Engine.h"
#include "office/WorkbookInfo.h"
#include "office/WriteFailure.h"
#include "routines/HostRoutines.h"
#include "routines/SessionHandOver.h"
#include "rtl/Exceptions.h"

namespace korva::host {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: korva-host report --db FILE [--company N] [--manifest N] [--driver N] [--plate P]\n"
    "                         [--from DD/MM/YYYY] [--to DD/MM/YYYY] [--no-address]\n"
    "                         [--no-page-per-manifest] [--language N] [--module PATH]\n"
    "                         (--pdf OUT | --xlsx OUT | --printer NAME [--copies N])\n"
    "\n"
    "Runs the VEN122 report through its window without a display, as a user would:\n"
    "fills in the filters, then prints it or exports the report's rows.\n"
    "  --db FILE|URL            the database file or PostgreSQL server (see 'korva-host demo-db')\n"
    "  --company N              the company (0: all; default: the session's, the first\n"
    "                           the user may see)\n"
    "  --manifest N             one manifest (default 0: all)\n"
    "  --driver N               one driver (default 0: all)\n"
    "  --plate P                one vehicle plate (default: all)\n"
    "  --from, --to DD/MM/YYYY  the invoices' dates (default: today)\n"
    "  --no-address             leave out the delivery addresses\n"
    "  --no-page-per-manifest   do not start each manifest on a new page\n"
    "  --language N             1 Portuguese (default), 2 Spanish, 3 English\n"
    "  --module PATH            the module library (default: libven122.so of the\n"
    "                           modules folder)\n"
    "  --pdf OUT                print the report to the PDF file OUT\n"
    "  --xlsx OUT               export the report's rows to the workbook OUT\n"
    "  --printer NAME           print the report on the printer NAME\n"
    "  --copies N               copies on the printer (default 1)\n"
    "Exit status: 0 done, 2 bad arguments or values the window refuses, 1 other failures.\n";

// DD/MM/YYYY as typed into the window's date fields; whether it is a real
// day is the window's to say.
std::string DateText(const std::string& option, const char* text) {
  const std::string t = text;
  // Only the shape is tested: 31/02/2024 passes, 1/2/2024 fails on its length. The length test
  // comes first because it makes reading positions 2 and 5 valid.
  bool ok = t.size() == 10 && t[2] == '/' && t[5] == '/';
  for (std::size_t i = 0; ok && i < t.size(); ++i)
    if (i != 2 && i != 5) ok = t[i] >= '0' && t[i] <= '9';
  if (!ok) throw UsageError{option + " needs a date as DD/MM/YYYY, not '" + t + "'"};
  return t;
}

// Texts go to the window as typed: one line.
std::string OneLine(const std::string& option, const char* text) {
  const std::string t = text;
  // The script holds one step a line, so a line break inside a plate or a path would end its step
  // early and start another.
  if (t.find_first_of("\r\n") != std::string::npos) throw UsageError{option + " cannot span lines"};
  return t;
}

ReportOptions Parse(int argc, char** argv) {
  ReportOptions o;
  // Kept apart from o.copies, whose default of 1 looks the same as a typed --copies 1.
  bool copiesGiven = false;
  auto output = [&](ReportOutput kind, const std::string& a, const char* v) {
    // A second output option is refused even when it repeats the first one's kind.
    if (o.output != ReportOutput::None) throw UsageError{"give only one of --pdf, --xlsx and --printer"};
    o.output = kind;
    o.target = OneLine(a, v);
    if (o.target.empty()) throw UsageError{a + " needs a value"};
  };
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    // Taking the value moves i on, so the loop does not read it as an option. Whatever follows is
    // taken as it stands: in "--pdf --xlsx" the file is named "--xlsx".
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw UsageError{a + " needs a value"};
      return argv[++i];
    };
    // Twelve digits stay far below 2^53, so CheckCodes can bind these codes as doubles without
    // losing a digit.
    constexpr long long kMaxCode = 999999999999LL;
    if (a == "--db") o.db = value();
    else if (a == "--module") o.module = value();
    else if (a == "--language") o.language = static_cast<int>(WholeNumber(a, value(), 1, 3));
    else if (a == "--company") o.company = WholeNumber(a, value(), 0, 999999);
    else if (a == "--manifest") o.manifest = WholeNumber(a, value(), 0, kMaxCode);
    else if (a == "--driver") o.driver = WholeNumber(a, value(), 0, kMaxCode);
    else if (a == "--plate") o.plate = OneLine(a, value());
    else if (a == "--from") o.from = DateText(a, value());
    else if (a == "--to") o.to = DateText(a, value());
    else if (a == "--no-address") o.address = false;
    else if (a == "--no-page-per-manifest") o.pagePerManifest = false;
    else if (a == "--pdf") output(ReportOutput::Pdf, a, value());
    else if (a == "--xlsx") output(ReportOutput::Xlsx, a, value());
    else if (a == "--printer") output(ReportOutput::Printer, a, value());
    else if (a == "--copies") o.copies = static_cast<int>(WholeNumber(a, value(), 1, 9999)), copiesGiven = true;
    else throw UsageError{"unknown option '" + a + "'"};
  }
  // Rules that join several options wait until all are read, so --copies may come before
  // --printer.
  if (o.db.empty()) throw UsageError{"--db FILE is required"};
  if (o.output == ReportOutput::None) throw UsageError{"say where the report goes: --pdf, --xlsx or --printer"};
  if (copiesGiven && o.output != ReportOutput::Printer) throw UsageError{"--copies goes with --printer"};
  // ReportScript writes the name without quotes, as in "print NAME copies 2", so a blank or a
  // quote in it would upset the step.
  if (o.output == ReportOutput::Printer && o.target.find_first_of(" \t\"") != std::string::npos)
    throw UsageError{"--printer needs a printer's name, not '" + o.target + "'"};
  if (o.module.empty()) o.module = DefaultModule();
  return o;
}

// A refusal of the values given: exit status 2 with the message.
struct Refusal {
  // Not a std::exception, so it needs its own catch clause in ReportCommand. Unlike a UsageError,
  // it is reported without the usage text.
  std::string message;
};

// The file the report goes to must be able to be there.
void CheckOutputPath(ReportOptions& o) {
  if (o.output != ReportOutput::Pdf && o.output != ReportOutput::Xlsx) return;
  std::error_code ec;
  // An absolute target always has a parent folder: for a bare "out.pdf" parent_path would be empty
  // and fail the folder test below. Quiet also lists that folder to find the file in progress. If
  // the path cannot be made absolute, the target stays as typed.
  const fs::path p = fs::absolute(o.target, ec);
  if (!ec) o.target = p.string();
  const fs::path folder = fs::path(o.target).parent_path();
  if (!fs::is_directory(folder, ec)) throw Refusal{office::MensagemDeFalha(o.target, ENOENT)};
  if (fs::is_directory(o.target, ec)) throw Refusal{office::MensagemDeFalha(o.target, EISDIR)};
}

// The company and the manifest the window would accept without a word
// (it lists only the user's companies and leaves an unknown manifest's
// description blank), checked in the host's session.
void CheckCodes(dbe::Connection& c, const ReportOptions& o, int sessionCompany) {
  // Zero can only come from FirstPermittedCompany, because a positive --company is used as the
  // session's company without asking the database.
  if (sessionCompany == 0)
    throw Refusal{"O usuário " + c.Session().user + " não tem permissão para ver nenhuma empresa."};
  if (o.company && *o.company != 0 &&
      c.QueryValue("SELECT COUNT(*) FROM korva.empresas_permitidas WHERE codigo_empresa = :e",
                   {{"e", Variant(static_cast<double>(*o.company))}})
              .ToFloat() == 0)
    throw Refusal{"A empresa " + std::to_string(*o.company) + " não está entre as empresas do usuário."};
  if (o.manifest && *o.manifest != 0) {
    // With --company 0 this is 0, and DECODE then compares codigo_empresa with itself, so the
    // manifest may belong to whichever company. With --company 3 only a manifest of company 3
    // counts; without the option, one of the session's company.
    const long long empresa = o.company ? *o.company : sessionCompany;
    const Variant n = c.QueryValue(
        "SELECT COUNT(*) FROM korva_ven.romaneio WHERE sequencial_romaneio = :r "
        "AND codigo_empresa = DECODE(:e, 0, codigo_empresa, :e)",
        {{"r", Variant(static_cast<double>(*o.manifest))}, {"e", Variant(static_cast<double>(empresa))}});
    if (n.ToFloat() == 0)
      throw Refusal{"O romaneio " + std::to_string(*o.manifest) + " não existe" +
                    (empresa ? " na empresa " + std::to_string(empresa) : std::string()) + "."};
  }
}

std::string ReadAll(const std::string& path) {
  // A file that cannot be opened reads as an empty text, not as an error. A missing transcript
  // therefore reaches JudgeTranscript as no lines at all.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The page count a PDF file states in its page tree; -1 when not found.
long PdfPages(const std::string& path) {
  const std::string pdf = ReadAll(path);
  // The search takes the last page tree node in the file and the first /Count after it. The 6
  // steps over "/Count" itself and strtol skips the blank, so "/Count 12" gives 12. This needs the
  // node written uncompressed, with exactly this spacing and its count after its type.
  const auto tree = pdf.rfind("/Type /Pages");
  if (tree == std::string::npos) return -1;
  const auto count = pdf.find("/Count", tree);
  if (count == std::string::npos) return -1;
  return std::strtol(pdf.c_str() + count + 6, nullptr, 10);
}

// Tells whether a file was written between two looks at it: one replaced by a rename shows another
// inode, one rewritten in place another time. A missing file equals the default stamp.
struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  long long mtime = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  // Seconds and nanoseconds are joined in one number, so 5 s and 20 ns become 5000000020, and two
  // writes within the same second can still differ.
  return {true, st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// While the module works: the module's own chatter goes to a file, and a
// terminal gets a line saying how long it has been at it.
class Quiet {
public:
  // Redirects descriptor 2 itself, so both stdio output and direct writes by the module land in
  // the capture file. The flush first sends text already buffered to the old place. If either
  // descriptor cannot be had, stderr stays where it was.
  Quiet(const std::string& capture, const std::string& target) : target_(target) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (saved_ >= 0 && fd >= 0) ::dup2(fd, 2);
    if (fd >= 0) ::close(fd);
    // Started last, because the thread uses saved_ and target_. When stderr is not a terminal, as
    // in a scheduled run, there is no thread.
    if (saved_ >= 0 && ::isatty(saved_)) progress_ = std::thread([this] { Progress(); });
  }
  ~Quiet() {
    // The thread must be told to stop and joined before saved_ is closed, since it writes there.
    // The wait is about one 200 ms sleep at most, plus the work of that round.
    done_ = true;
    if (progress_.joinable()) progress_.join();
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }

private:
  void Progress() {
    const auto start = std::chrono::steady_clock::now();
    bool shown = false;
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
      // Whole seconds are cut down, so 1999 ms counts as 1 and nothing is shown; quick reports
      // leave the terminal untouched.
      if (seconds.count() < 2) continue;
      std::string line = "\rkorva-host report: working, " + std::to_string(seconds.count()) + " s";
      if (const auto bytes = BytesSoFar(); bytes > 0)
        line += ", " + std::to_string(bytes / 1024) + " KiB written";
      // The carriage return at the start rewrites the same line, and this sequence erases what is
      // left of a longer earlier one.
      line += "\033[K";
      (void)!::write(saved_, line.data(), line.size());
      shown = true;
    }
    if (shown) (void)!::write(saved_, "\r\033[K", 4);
  }
  // The file being written beside the target, before it takes its place.
  long long BytesSoFar() const {
    // A printer has no file to watch; Quiet gets an empty target for it.
    if (target_.empty()) return 0;
    std::error_code ec;
    const fs::path t(target_);
    // For a target "out.pdf" the first name beginning "out.pdf.part-" is measured. If that file
    // vanishes before its size is read, the result is -1, which Progress leaves out like 0.
    const std::string prefix = t.filename().string() + ".part-";
    for (fs::directory_iterator it(t.parent_path(), ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().rfind(prefix, 0) == 0) return static_cast<long long>(it->file_size(ec));
    return 0;
  }

  std::string target_;
  int saved_ = -1;
  // Set by the destructor's thread and read by the progress thread, hence atomic.
  std::atomic<bool> done_{false};
  std::thread progress_;
};

// Sets an environment variable for the module while it runs.
class Env {
public:
  Env(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv replaces it. The optional keeps "was not set" apart
    // from "was set to an empty text", so the destructor restores either exactly.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Env() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

class ScratchFolder {
public:
  ScratchFolder() {
    std::string tmpl = (fs::temp_directory_path() / "korva-report-XXXXXX").string();
    // mkdtemp fills in the X's inside tmpl itself, so path_ can only be taken from it afterwards.
    if (!::mkdtemp(tmpl.data())) throw Exception("cannot make a scratch folder: " + std::string(std::strerror(errno)));
    path_ = tmpl;
  }
  ~ScratchFolder() {
    // The error code form keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

private:
  fs::path path_;
};

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "korva-host report: %s\n", message.c_str());
  return status;
}

}  // namespace

// Bad arguments end in the first try block with the usage text. After that, the values are
// checked, the session is prepared, the module plays the script, and the transcript, the exports'
// messages and the output file decide the exit status, in that order.
int ReportCommand(int argc, char** argv) {
  ReportOptions o;
  try {
    if (WantsHelp(argc, argv)) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    o = Parse(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "korva-host report: %s\n\n%s", e.message.c_str(), kUsage);
    return 2;
  }
  try {
    if (!dbe::IsServerUrl(o.db) && !fs::exists(o.db)) throw Refusal{"the database file " + o.db + " does not exist"};
    // Done before the database is opened, and before the target is used for the script, the stamp
    // and the progress line, which all need its absolute form.
    CheckOutputPath(o);
    InstallHostRoutines();
    auto connection = dbe::Connection::Open(o.db, ConnectOptionsFor(o.db));
    // A company other than "all" is the session's: the window opens on it;
    // else the first the user may see.
    const int sessionCompany =
        o.company && *o.company > 0 ? static_cast<int>(*o.company) : FirstPermittedCompany(*connection);
    // Must come before the session is prepared and the hand-over rows are left, so that refused
    // values change neither.
    CheckCodes(*connection, o, sessionCompany);
    PrepareHostSession(*connection, sessionCompany);
    LeaveHandOverRows(*connection, {{"LANGUAGE", std::to_string(o.language)},
                                    {"DEFAULT COMPANY", std::to_string(sessionCompany)},
                                    {"SERVER NAME", connection->Path()},
                                    {"USER NAME", connection->Session().user}});

    // Lives outside the inner block because the transcript is read after the module has been
    // unloaded.
    ScratchFolder scratch;
    const std::string script = scratch.File("report.script"), transcript = scratch.File("transcript");
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the module starts.
    std::ofstream(script) << ReportScript(o);
    // Taken before the module runs, so that a PDF left by an earlier run is not mistaken for this
    // one's.
    const FileStamp before = StampOf(o.target);
    std::string failure;
    {
      // The window plays the steps on the headless backend, modally, and
      // writes down what it showed.
      Env backend("KORVA_UI_BACKEND", "headless"), steps("KORVA_UI_SCRIPT", script),
          seen("KORVA_UI_TRANSCRIPT", transcript);
      // Declared between the variables and the module on purpose: in reverse order the module
      // unloads while its output is still captured, then stderr comes back, then the environment.
      Quiet quiet(scratch.File("stderr"),
                  o.output == ReportOutput::Printer ? std::string() : o.target);
      LoadedModule module(o.module);
      // Keeps the first failure only and returns whether this call failed. A message that is empty
      // but not null is still a failure and gets a text of its own.
      auto failed = [&failure](const char* message) {
        if (message && failure.empty()) failure = *message ? message : "the module failed without a message";
        return message != nullptr;
      };
      // The window opens only if DBSync succeeded; the 1 asks for it modally, so the call returns
      // once the scripted steps are over. LibExit below is called either way.
      if (!failed(module.DBSync(0, connection->Handle(), 0))) failed(module.Ex_F_RMontagemCargas(0, 1));
      failed(module.LibExit());
    }
    // The window's own refusal goes before an export's message, as it says more and can carry
    // status 2.
    const ReportOutcome outcome = JudgeTranscript(ReadTranscript(ReadAll(transcript)), o);
    if (outcome.status != 0) return Fail(outcome.status, outcome.message);
    if (!failure.empty()) return Fail(1, failure);

    switch (o.output) {
      case ReportOutput::Pdf: {
        // For a PDF, a transcript without complaints, even an empty one, is judged a success, so
        // only a changed stamp shows that the file was written.
        if (StampOf(o.target) == before || !StampOf(o.target).exists) return Fail(1, "the report was not printed");
        const long pages = PdfPages(o.target);
        std::printf("wrote %s: %ld %s\n", o.target.c_str(), pages, pages == 1 ? "page" : "pages");
        break;
      }
      case ReportOutput::Xlsx: {
        const long dimension = office::LinhasDaPlanilha(o.target);
        // A sheet of 41 lines holds 40 rows; a count of zero or less is reported as 0 rows.
        const long rows = dimension > 0 ? dimension - 1 : 0;  // below the header of names
        std::printf("wrote %s: %ld %s\n", o.target.c_str(), rows, rows == 1 ? "row" : "rows");
        break;
      }
      case ReportOutput::Printer:
        std::printf("printed on %s: %d %s\n", o.target.c_str(), o.copies, o.copies == 1 ? "copy" : "copies");
        break;
      // Not reached, since Parse refuses a command without an output; listed so that the switch
      // covers the whole enum.
      case ReportOutput::None:
        break;
    }
    return 0;
  } catch (const Refusal& r) {
    return Fail(2, r.message);
  } catch (const Exception& e) {
    return Fail(1, e.Message);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }
}

}  // namespace korva::host
