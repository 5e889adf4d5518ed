// How long the program's window stops answering while the title candidates
// of a typed text are put into its drop-down, on a generated library.
//
// The real program is started on the library with no limit on the candidates
// (`LastLimit` 0, the longest lists there are). For each text the benchmark
// types it into the search box and, until the drop-down holds every
// candidate, sends the main window WM_NULL again and again from a thread of
// its own: the longest of those round trips is the longest the window's
// thread was busy. Idle round trips are measured first as the floor.
//
//   candidate_window_bench.exe [--items N] [--runs N]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "db/library_connection.h"
#include "e2e/program_runner_win.h"
#include "library_fixture.h"
#include "platform/codepage.h"
#include "scratch_library.h"
#include "search/candidates.h"

using namespace vel;
using namespace vel::bench;
using namespace vel::test;

namespace {

constexpr int kSearchTextId = 2102;
constexpr double kGoalMs = 16.0;  // one frame

double RoundTripMs(HWND window) {
  const auto start = Clock::now();
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
  return Ms(Clock::now() - start);
}

struct Pinging {
  std::vector<double> trips;
  std::atomic<bool> stop{false};
};

// Sends WM_NULL until told to stop, keeping each round trip.
void Ping(HWND window, Pinging& pinging) {
  while (!pinging.stop.load()) pinging.trips.push_back(RoundTripMs(window));
}

int Entries(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }

struct Case {
  const char* name;
  std::string text;  // CP932, as typed
};

struct Result {
  int entries = 0;
  double untilFull = 0, longest = 0;
};

// Puts `text` into the search box and waits until the drop-down holds `wanted` entries (the text
// itself and its candidates).
Result TypeAndWatch(HWND main, HWND edit, const std::string& text, int wanted) {
  SetWindowTextA(edit, "");  // hides the drop-down: the text is too short
  Pinging pinging;
  const auto start = Clock::now();
  std::thread pinger(Ping, main, std::ref(pinging));
  SetWindowTextA(edit, text.c_str());
  Result result;
  HWND list = nullptr;
  bool full = WaitFor(
      [&] {
        HWND drop = FindWindowA("CandidateListWnd", nullptr);
        list = drop ? FindWindowExA(drop, nullptr, "LISTBOX", nullptr) : nullptr;
        return list && Entries(list) == wanted;
      },
      120000);
  result.untilFull = Ms(Clock::now() - start);
  pinging.stop = true;
  pinger.join();
  result.entries = list ? Entries(list) : 0;
  if (!full) std::fprintf(stderr, "  the drop-down holds %d entries, %d wanted\n", result.entries, wanted);
  for (double trip : pinging.trips) result.longest = std::max(result.longest, trip);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  int items = 100000, runs = 3;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--items")) items = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[++i]));
  }
  BaseFolder base;
  const std::string database = base.File("Velmarook.db");
  {
    ScratchLibrary library(database, 1);
    LibraryShape shape;
    shape.items = items;
    shape.distinctTitles = true;
    if (!library.Generate(shape)) return 1;
  }
  {
    FILE* settings = std::fopen(base.File("Velmarook2.ini").c_str(), "wb");
    if (!settings) return 1;
    std::fputs("[SearchWindow]\r\nLastLimit=0\r\n", settings);
    std::fclose(settings);
  }

  const Case cases[] = {
      {"every title (\" #\")", " #"},
      {"Japanese titles (\"no\" in kana)", Jp("の")},
      {"a few hundred (\"#12\")", "#12"},
  };
  // The entries each text must end with, from the program's own statement.
  std::vector<int> wanted;
  {
    LibraryConnection db;
    db.Open(database, "");
    for (const Case& c : cases) {
      CandidateRequest request;
      request.text = c.text;
      request.lastLimit = 0;
      if (auto error = db.Query(CandidateStatement(request))) {
        std::fprintf(stderr, "candidates: %s\n", error->c_str());
        return 1;
      }
      wanted.push_back(db.RowCount() + 1);
    }
  }

  RunningProgram program(base.Path(), "-nosplash");
  HWND main = program.WaitUntilReady(300000);
  HWND edit = main ? FindControl(main, kSearchTextId) : nullptr;
  if (!edit) {
    std::fprintf(stderr, "the program did not start\n");
    return 1;
  }
  // The floor: the same pinging for a second with nothing to do.
  std::vector<double> idleLongest;
  double idleMs = 0;
  for (int run = 0; run < runs; ++run) {
    Pinging pinging;
    std::thread pinger(Ping, main, std::ref(pinging));
    Sleep(1000);
    pinging.stop = true;
    pinger.join();
    idleMs = Median(pinging.trips);
    idleLongest.push_back(*std::max_element(pinging.trips.begin(), pinging.trips.end()));
  }

  std::printf("Candidate drop-down, %d items, LastLimit 0, Windows build (median of %d runs)\n", items, runs);
  std::printf("WM_NULL round trip when idle: %.2f ms, the longest in a second %.1f ms\n\n", idleMs,
              Median(idleLongest));
  std::printf("%-28s %8s %14s %16s %8s\n", "typed", "entries", "full list ms", "longest busy ms", "goal");
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<double> full, longest;
    int entries = 0;
    for (int run = 0; run < runs; ++run) {
      Result r = TypeAndWatch(main, edit, cases[i].text, wanted[i]);
      full.push_back(r.untilFull);
      longest.push_back(r.longest);
      entries = r.entries;
    }
    const double busy = Median(longest);
    std::printf("%-28s %8d %14.1f %16.1f %8s\n", cases[i].name, entries, Median(full), busy,
                busy <= kGoalMs ? "<=16 ok" : "> 16");
  }
  program.Close();
  return 0;
}
