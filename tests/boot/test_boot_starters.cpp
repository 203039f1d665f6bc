// The start-up tests' starters and desktop (test_boot_starters.h).
#include "test_boot_starters.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Programs are started with fork and exec, waited for by polling, and watched by running
// command-line X tools and reading their text. A Desktop brings up a private X server, then
// openbox, then tint2, each step waiting for the one before, and its destructor takes them down in
// the reverse order. Its queries go through display_, so they mean something once that is set.
// Each pid that StartProgram hands out still has to be waited for, by FinishProgram, a destructor
// or TearDown. Timed waits share PollUntil, whose patience grows with the machine's load.
extern char** environ;

namespace boottest {

namespace {

const char* const kAppId = "com.brevolt.Tessaroon";

// How many times slower than at rest the machine runs now: its load (the last minute's mean or the
// threads runnable this moment, whichever is higher) over the processors this process may use, at
// least 1.
double LoadStretch() {
  // With a minute's mean of 6.0, "3/456" runnable and 4 processors this gives 6 / 4 = 1.5; atof
  // stops at the slash and reads 3. Where the file cannot be read both figures are 0 and the
  // result is 1.
  std::ifstream in("/proc/loadavg");
  double minute = 0;
  std::string five, fifteen, runnable;
  in >> minute >> five >> fifteen >> runnable;   // runnable as "3/456"
  cpu_set_t set;
  const int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::max(1.0, std::max(minute, std::atof(runnable.c_str())) / std::max(processors, 1));
}

// A scalable font the system's box can write in, served to a private X server from a folder of
// its own: a bare Xvfb has only its built-in fixed font, which the box does not take, and the core
// X fonts may not be installed. The folder's path, or "" when no such font is here.
std::string MakeBoxFontFolder() {
  const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf"};
  for (const char* font : candidates) {
    // A font that is missing or unreadable is passed over before a folder is made for it.
    if (access(font, R_OK) != 0) continue;
    const std::string folder = harness::MakeTempDir("tsr-xfonts");
    const std::string name = fs::path(font).filename().string();
    fs::create_symlink(font, fs::path(folder) / name);
    // The first line of fonts.dir is the count of entries, so the 2 must match the lines below it.
    // Both name the same file, once per encoding; the zeros for the sizes mark the font as
    // scalable.
    WriteText(fs::path(folder) / "fonts.dir", "2\n" + name + " -misc-box-medium-r-normal--0-0-0-0-p-0-iso10646-1\n" +
                                                  name + " -misc-box-medium-r-normal--0-0-0-0-p-0-iso8859-1\n");
    return folder;
  }
  return "";
}

// The test's own settings for the window manager (a theme of a 5 px border) and the panel (30 px
// along the bottom, reserving its height).
constexpr char kThemerc[] = R"(border.width: 5
padding.width: 3
padding.height: 2
window.client.padding.width: 0
window.client.padding.height: 0
border.color: #202020
window.active.title.bg: flat solid
window.active.title.bg.color: #3a5a8a
window.inactive.title.bg: flat solid
window.inactive.title.bg.color: #707070
window.active.label.text.color: #ffffff
window.inactive.label.text.color: #dddddd
)";
// In tint2's format each "rounded" line opens a new background, numbered from 1: the panel takes
// the first and the active task the second, so their order matters. The strut_policy line makes
// the panel reserve its height, which Desktop's constructor waits to see.
constexpr char kTint2rc[] = R"(rounded = 0
border_width = 0
background_color = #2a2a2a 100
border_color = #000000 0
rounded = 0
border_width = 1
background_color = #5a5a5a 100
border_color = #b0b0b0 100
panel_items = T
panel_size = 100% 30
panel_margin = 0 0
panel_padding = 2 2 4
panel_background_id = 1
panel_position = bottom center horizontal
panel_layer = top
panel_monitor = all
strut_policy = follow_size
panel_dock = 0
wm_menu = 0
taskbar_mode = single_desktop
task_icon = 1
task_text = 1
task_centered = 1
task_maximum_size = 180 26
task_padding = 4 2 4
task_font_color = #ffffff 100
task_active_font_color = #ffffff 100
task_background_id = 0
task_active_background_id = 2
)";
// The theme's name has to match the folder under .themes that Desktop's constructor writes. The
// rule for BorderOnly takes the decorations off windows of type normal with the game's title, so
// its dialogs keep theirs; keepBorder leaves the border on a window without decorations.
std::string OpenboxRc(Framing framing) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>tessaroon-test</name><keepBorder>yes</keepBorder><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
  <applications>)") +
         (framing == Framing::BorderOnly
              ? R"(<application title="Tessaroon" type="normal"><decor>no</decor></application>)"
              : "") +
         "</applications>\n</openbox_config>\n";
}

}  // namespace

// The condition is asked before the clock is looked at, so it is asked at least once, and once
// more after the last sleep. With a patience of 20 s and a stretch of 1.5 the wait gives up after
// 30 s.
bool PollUntil(const std::function<bool()>& condition, std::chrono::seconds patience,
               std::chrono::milliseconds every) {
  const auto start = std::chrono::steady_clock::now();
  // Set a second back so that the first failed round reads the load at once.
  auto loadRead = start - std::chrono::seconds(1);
  double stretch = 1;
  while (!condition()) {
    const auto now = std::chrono::steady_clock::now();
    if (now - loadRead >= std::chrono::milliseconds(50)) {   // the load as often as before, however often asked
      // The highest load seen counts for the whole wait: a peak that has passed does not shorten
      // it again.
      stretch = std::max(stretch, LoadStretch());
      loadRead = now;
    }
    if (now - start > patience * stretch) return false;
    std::this_thread::sleep_for(every);
  }
  return true;
}

// The environment and arguments are built before the fork, leaving the child little but system
// calls before exec. Failures in the child show as exit statuses: 126 when it could not become
// nobody, 127 when the program could not be run. The pid is -1 when fork itself fails.
pid_t StartProgram(const std::string& exe, const std::vector<std::string>& extra, const fs::path& errFile,
                   const fs::path& outFile, const Launch& how) {
  std::vector<std::string> env;
  const char* gameLeakOptions = std::getenv("TESSAROON_GAME_LSAN_OPTIONS");
  if (how.onlyTheEnvironmentGiven) {
    env = extra;
    for (const char* kept : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* value = std::getenv(kept)) env.push_back(std::string(kept) + "=" + value);
  } else {
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      // Names are compared up to and including the "=": an inherited "HOME=/a" gives way to an
      // extra "HOME=/b", while "HOMEPAGE=x" stays. Without this the program would get two entries
      // of one name.
      if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
          v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("XDG_DATA_HOME=", 0) == 0 || v.rfind("HOME=", 0) == 0 ||
          (gameLeakOptions && v.rfind("LSAN_OPTIONS=", 0) == 0) ||
          std::any_of(extra.begin(), extra.end(),
                      [&](const std::string& x) { return v.compare(0, v.find('=') + 1, x, 0, x.find('=') + 1) == 0; }))
        continue;
      env.push_back(v);
    }
  }
  if (gameLeakOptions) env.push_back(std::string("LSAN_OPTIONS=") + gameLeakOptions);
  // With the environment given alone, extra is already in env.
  if (!how.onlyTheEnvironmentGiven)
    for (const std::string& v : extra) env.push_back(v);
  std::vector<char*> envp;
  // The pointers lead into env's own strings, so env must be complete by here: a later push_back
  // could move them.
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{exe};
  args.insert(args.end(), how.args.begin(), how.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The descriptors opened here close at exec, but the copies dup2 makes do not carry that flag,
    // so the program keeps 0, 1 and 2. Opening comes before the change of user, as nobody may have
    // no right to write in the folder.
    const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nul = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int out = outFile.empty() ? nul : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    dup2(fd, 2);
    dup2(out, 1);
    dup2(nul, 0);
    // errFile has been created and emptied all the same, so reading it later gives an empty text.
    if (how.closedOutputs) {
      close(1);
      close(2);
    }
    // The group's id becomes the child's pid, which is what lets kill(-pid) reach the program and
    // the helpers it starts.
    if (how.groupOfItsOwn) setpgid(0, 0);
    // The user goes last: once root is given up, the process may no longer change its groups.
    if (how.asNobody && getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(126);
    // The name is looked up on the PATH of the test process, not on the one in envp.
    execvpe(exe.c_str(), argv.data(), envp.data());
    // _exit, not exit: the child must not run the test program's exit handlers or write out its
    // copied buffers.
    _exit(127);
  }
  return pid;
}

Outcome FinishProgram(pid_t pid, const fs::path& errFile, std::chrono::seconds patience) {
  Outcome out;
  int status = 0;
  // waitpid gives 0 while the program still runs, so the poll also collects its status when it
  // ends.
  if (!PollUntil([&] { return waitpid(pid, &status, WNOHANG) != 0; }, patience)) {
    // A negative pid signals a whole group. That is done only where the program leads one, since
    // otherwise its group may be the tests' own.
    kill(getpgid(pid) == pid ? -pid : pid, SIGKILL);
    waitpid(pid, &status, 0);
    out.err = ReadText(errFile);
    return out;
  }
  // A program that died of a signal by itself gives -1 too, like one killed here.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  out.err = ReadText(errFile);
  return out;
}

// Xvfb picks a free display number itself and writes it to the pipe once it is ready, so the
// constructor blocks until a line arrives or the pipe closes. When nothing usable comes, display_
// stays empty.
PrivateXServer::PrivateXServer(int w, int h, bool boxFont, bool endsWithLastClient) {
  int fds[2];
  if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(fds) != 0) return;
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp",
                                   endsWithLastClient ? "-terminate" : "-noreset", "-r"};
  if (boxFont) {
    fonts_ = MakeBoxFontFolder();
    // The folder goes ahead of the built-in fonts, which stay in the path as the server's basic
    // ones.
    args.insert(args.end(), {"-fp", fonts_.empty() ? std::string("built-ins") : fonts_ + ",built-ins"});
  }
  args.insert(args.end(), {"-screen", "0", std::to_string(w) + "x" + std::to_string(h) + "x24"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int nul = open("/dev/null", O_RDWR);
    dup2(nul, 1);
    dup2(nul, 2);
    // No reset when the last client leaves: the polls of its window list come and go all the time.
    // No key repeat (-r): on a loaded machine a typed key can stay down past the repeat delay, and
    // a name typed as "Anna" would arrive as "AAAAAAnna".
    execv("/usr/bin/Xvfb", argv.data());
    _exit(127);
  }
  // The parent's copy of the write end must go: while it is open, the read below would never see
  // the end of the pipe if Xvfb dies without writing.
  close(fds[1]);
  char buf[32] = {};
  ssize_t n = 0, got = 0;
  // A read may bring only part of the line, so it goes on to the newline. The last byte of buf is
  // never filled and ends the text: "99\n" becomes ":99".
  while (got < static_cast<ssize_t>(sizeof buf) - 1 && (n = read(fds[0], buf + got, sizeof buf - 1 - got)) > 0) {
    got += n;
    if (std::memchr(buf, '\n', size_t(got))) break;
  }
  close(fds[0]);
  if (got > 0 && buf[0] >= '0' && buf[0] <= '9') display_ = ":" + std::string(buf, std::strcspn(buf, "\n"));
}

PrivateXServer::~PrivateXServer() {
  // SIGTERM lets Xvfb clear up its lock and socket. The fonts go afterwards, as the server reads
  // them while it runs.
  End(SIGTERM);
  if (!fonts_.empty()) harness::RemoveTree(fonts_);
}

void PrivateXServer::Pause(bool paused) const {
  if (pid_ > 0) kill(pid_, paused ? SIGSTOP : SIGCONT);
}

void PrivateXServer::End(int sig) {
  if (pid_ <= 0) return;
  // A server held by Pause would not act on SIGTERM until continued, and the waitpid below would
  // block.
  kill(pid_, SIGCONT);
  kill(pid_, sig);
  waitpid(pid_, nullptr, 0);
  // Makes a second End, such as the destructor's after a test's own, do nothing.
  pid_ = -1;
}

bool PrivateXServer::HasWindow(const std::string& title) const {
  // The quotes belong to the match, so "Tess" does not find "Tessaroon". The whole tree is listed,
  // so a window inside a manager's frame is found too.
  return CommandOutput("xwininfo -root -tree -display " + display_ + " 2>/dev/null").find("\"" + title + "\"") !=
         std::string::npos;
}

Desktop::Desktop(int w, int h, Framing framing) : home_(harness::MakeTempDir("tsr-desk")) {
  for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/tint2", "/usr/bin/xprop",
                           "/usr/bin/xwininfo", "/usr/bin/xdotool"})
    if (access(tool, X_OK) != 0) {
      why_ = std::string("no ") + tool + " here";
      return;
    }
  // From here on a failure counts as the desktop's, not as a missing tool.
  present_ = true;
  WriteText(fs::path(home_) / ".themes/tessaroon-test/openbox-3/themerc", kThemerc);
  WriteText(fs::path(home_) / "openbox.xml", OpenboxRc(framing));
  WriteText(fs::path(home_) / "tint2rc", kTint2rc);
  server_ = std::make_unique<PrivateXServer>(w, h, false);
  // Set ahead of the step it describes and left standing on success, so why() has a meaning only
  // while display() is empty.
  why_ = "Xvfb did not start";
  if (server_->display().empty()) return;
  const std::string display = server_->display();
  // Home, configuration and data all lie under home_, so the settings of whoever runs the tests
  // are not picked up.
  const std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/config",
                                        "XDG_DATA_HOME=" + home_ + "/data"};
  const Launch alone{{}, false, false, true, true};
  Launch openbox = alone;
  openbox.args = {"--sm-disable", "--config-file", home_ + "/openbox.xml"};
  manager_ = StartProgram("openbox", env, home_ + "/openbox.err", {}, openbox);
  // openbox sets this property on the root window when it takes over. The local display is used
  // because display_ is still empty here.
  if (!PollUntil([&] { return !Prop(display, "-root", "_NET_SUPPORTING_WM_CHECK").empty(); }, std::chrono::seconds(20))) {
    why_ = "openbox did not come up within 20 s: " + ReadText(home_ + "/openbox.err");
    return;
  }
  Launch tint2 = alone;
  tint2.args = {"-c", home_ + "/tint2rc"};
  panel_ = StartProgram("tint2", env, home_ + "/tint2.err", {}, tint2);
  // WorkArea reads through display_, so it must be set before the wait below; it is cleared again
  // if the panel fails.
  display_ = display;
  // Until the panel reserves its strip the work area is as high as the screen: 768 becomes 738
  // with the 30 px panel. The test above 0 rules out the empty Rect of a failed read.
  if (!PollUntil([&] { return WorkArea().h > 0 && WorkArea().h < h; }, std::chrono::seconds(20))) {
    why_ = "tint2 reserved no strip within 20 s: " + ReadText(home_ + "/tint2.err");
    display_.clear();
  }
}

Desktop::~Desktop() {
  for (const pid_t p : {panel_, manager_}) {
    // Given 0 or -1, kill would signal the tests' own group or every process it may reach.
    if (p <= 0) continue;
    kill(-p, SIGTERM);
    kill(p, SIGTERM);
    kill(p, SIGCONT);   // a window manager held stopped ends too
    waitpid(p, nullptr, 0);
  }
  // The server goes after its clients, and the folder they use after them all.
  server_.reset();
  harness::RemoveTree(home_);
}

void Desktop::HoldManager(bool hold) const {
  if (manager_ > 0) kill(manager_, hold ? SIGSTOP : SIGCONT);
}

std::string Desktop::Prop(const std::string& display, const std::string& window, const std::string& name) {
  const std::string text = CommandOutput("xprop -display " + display + " " + window + " " + name + " 2>/dev/null");
  // xprop reports a missing property in its ordinary output, so that text is turned into "". A
  // window that is gone gives no output, and so "" as well.
  return text.find("not found") != std::string::npos || text.find("no such atom") != std::string::npos ? "" : text;
}

// "_NET_WORKAREA(CARDINAL) = 0, 0, 1024, 738" gives those four numbers.
// "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x1400003" gives one: "window" and "id" hold letters
// outside the accepted set and are dropped, and base 0 lets stoul read both decimal and
// hexadecimal.
std::vector<unsigned long> Desktop::Numbers(const std::string& window, const std::string& name) const {
  std::vector<unsigned long> out;
  std::string text = Prop(display_, window, name);
  const size_t eq = text.find_first_of("=:");
  if (eq == std::string::npos) return out;
  text = text.substr(eq + 1);
  for (char& c : text)
    if (c == ',' || c == '#') c = ' ';
  std::istringstream in(text);
  std::string word;
  while (in >> word)
    if (word.find_first_not_of("0123456789abcdefx") == std::string::npos) out.push_back(std::stoul(word, nullptr, 0));
  return out;
}

Rect Desktop::WorkArea() const {
  const std::vector<unsigned long> n = Numbers("-root", "_NET_WORKAREA");
  // The property holds four numbers per desktop; the first four are desktop one's, the only one
  // openbox.xml sets up.
  return n.size() >= 4 ? Rect{int(n[0]), int(n[1]), int(n[2]), int(n[3])} : Rect{};
}

unsigned long Desktop::Active() const {
  const std::vector<unsigned long> n = Numbers("-root", "_NET_ACTIVE_WINDOW");
  return n.empty() ? 0 : n[0];
}

std::vector<unsigned long> Desktop::Stacking() const { return Numbers("-root", "_NET_CLIENT_LIST_STACKING"); }

unsigned long Desktop::Top() const {
  const std::vector<unsigned long> all = Stacking();
  // Stacking runs bottom to top, so the walk starts from its end.
  for (auto w = all.rbegin(); w != all.rend(); ++w)
    if (Prop(*w, "_NET_WM_WINDOW_TYPE").find("_DOCK") == std::string::npos) return *w;
  return 0;
}

// Appended, not prepended, which GCC's -Wrestrict misreads once inlined.
std::string Desktop::Quoted(const std::string& text) { return std::string("\"").append(text).append("\""); }

std::vector<unsigned long> Desktop::Titled(const std::string& title) const {
  std::vector<unsigned long> out;
  for (unsigned long w : Stacking())
    if (Prop(w, "_NET_WM_NAME").find(Quoted(title)) != std::string::npos) out.push_back(w);
  return out;
}

std::vector<std::string> Desktop::IconSizes(unsigned long w) const {
  std::vector<std::string> out;
  const std::string text = Prop(w, "_NET_WM_ICON");
  // "Icon (48 x 48):" gives "48 x 48": 6 is the length of "Icon (", and the text runs up to the
  // closing bracket.
  for (size_t at = text.find("Icon ("); at != std::string::npos; at = text.find("Icon (", at + 1))
    out.push_back(text.substr(at + 6, text.find(')', at) - at - 6));
  return out;
}

bool Desktop::OfTheGame(unsigned long w) const {
  // WM_CLASS holds two quoted strings, an instance and a class; a match on either is enough.
  return Prop(w, "WM_CLASS").find(Quoted(kAppId)) != std::string::npos;
}

bool Desktop::Dialog(unsigned long w) const { return Prop(w, "_NET_WM_WINDOW_TYPE").find("_DIALOG") != std::string::npos; }

bool Desktop::Viewable(unsigned long w) const {
  return CommandOutput("xwininfo -display " + display_ + " " + Id(w) + " 2>/dev/null").find("IsViewable") != std::string::npos;
}

unsigned long Desktop::GameWindow() const {
  for (unsigned long w : Titled("Tessaroon"))
    if (OfTheGame(w) && !Dialog(w) && Viewable(w)) return w;
  return 0;
}

Rect Desktop::Client(unsigned long w) const {
  const std::string text = CommandOutput("xwininfo -display " + display_ + " " + Id(w) + " 2>/dev/null");
  // A label that is not found gives -1, so a window that is gone reads as -1 in all four fields.
  // atoi skips the spaces after the label.
  auto value = [&](const char* label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(label));
  };
  return Rect{value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:")};
}

Rect Desktop::Framed(unsigned long w) const {
  const Rect c = Client(w);
  const std::vector<unsigned long> e = Numbers(Id(w), "_NET_FRAME_EXTENTS");   // left, right, top, bottom
  if (e.size() < 4) return Rect{};
  // A client at 105, 130 of 800 x 600 with extents 5, 5, 25, 5 gives a frame at 100, 105 of 810 x
  // 630.
  return Rect{c.x - int(e[0]), c.y - int(e[2]), c.w + int(e[0] + e[1]), c.h + int(e[2] + e[3])};
}

bool Desktop::Minimise(unsigned long w) const {
  Key("windowminimize " + std::to_string(w));
  return PollUntil([&] {
    return Prop(w, "WM_STATE").find("Iconic") != std::string::npos && !Viewable(w) && Active() != w;
  }, std::chrono::seconds(10));
}

unsigned long Desktop::MinimisedToAWindow(unsigned long full) const {
  Key("key ctrl+m");
  unsigned long windowed = 0;
  const bool minimised = PollUntil([&] {
    // The full-screen window may carry the same title and class, so it is told apart by its id.
    for (unsigned long c : Titled("Tessaroon"))
      if (c != full && OfTheGame(c)) windowed = c;
    return windowed != 0 && Prop(windowed, "WM_STATE").find("Iconic") != std::string::npos;
  }, std::chrono::seconds(30));
  return minimised ? windowed : 0;
}

bool Desktop::Restore(unsigned long w) const {
  Key("windowactivate " + std::to_string(w));
  return PollUntil([&] {
    const Rect area = WorkArea(), frame = Framed(w);
    // With a work area of 738 rows from 0, a frame at 105 and 630 high ends at 735 and passes; one
    // still sliding past either edge does not.
    return Viewable(w) && frame.y >= area.y && frame.y + frame.h <= area.y + area.h;
  }, std::chrono::seconds(10));
}

std::string Desktop::Capture(unsigned long w) const {
  return CommandOutput("import -display " + display_ + " -window " + std::to_string(w) +
                       " -depth 8 rgb:- 2>/dev/null");
}

// Takes the rest of an xdotool command line, not just keys: "key ctrl+m" or "windowminimize 123".
// A failure marks the test failed but lets it go on.
void Desktop::Key(const std::string& keys) const {
  const std::string command = "DISPLAY=" + display_ + " xdotool " + keys + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}


void DesktopTest::SetUp() { root_ = harness::MakeTempDir("tsr-deskgame"); }

void DesktopTest::TearDown() {
  for (pid_t p : started_) {
    // Kills each game's whole group before the folder it may still write to is removed. The wait
    // does not block, so a game that End has already collected costs nothing.
    kill(-p, SIGKILL);
    waitpid(p, nullptr, WNOHANG);
  }
  harness::RemoveTree(root_);
}

std::string DesktopTest::Exe() { return std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Tessaroon"; }

pid_t DesktopTest::Game(const Desktop& d, const std::string& user, const fs::path& errFile, const std::string& exe,
                        const std::string& home) {
  // Without a home, user is a folder name under root_, where Settings looks too; with one, user is
  // itself the path of the data folder.
  const std::string data = home.empty() ? root_ + "/" + user : user;
  const pid_t p = StartProgram(exe,
                               {"DISPLAY=" + d.display(), "XDG_DATA_HOME=" + data,
                                "HOME=" + (home.empty() ? root_ + "/home" : home), "SDL_AUDIODRIVER=dummy",
                                "ALSOFT_DRIVERS=null"},
                               errFile, {}, Launch{{}, false, false, true, true});
  // Noted so that TearDown ends the game even when the test stops early.
  started_.push_back(p);
  return p;
}

fs::path DesktopTest::Install(const std::string& folder) const {
  const fs::path prefix = fs::path(root_) / folder, exe = prefix / "bin/tessaroon";
  fs::create_directories(exe.parent_path());
  fs::create_directories(prefix / "share/tessaroon");
  // copy_file throws when the target exists, so a folder name serves for one install per test.
  fs::copy_file(Exe(), exe);
  fs::copy_file(fs::path(Exe()).parent_path() / "Resources/game.dat", prefix / "share/tessaroon/game.dat");
  return exe;
}

// The signal goes to the game alone, not its group. A game still running after the patience is
// killed and gives -1, as does one that dies of the signal instead of exiting.
int DesktopTest::End(pid_t p) {
  kill(p, SIGTERM);
  return FinishProgram(p, {}, std::chrono::seconds(30)).status;
}

}  // namespace boottest
