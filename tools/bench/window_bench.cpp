// The real program's window on a generated library, timed from outside as a
// user waits for it: the start-up with a last query of the whole library,
// searches from the search box, and how long the window stops answering
// while the title candidates of a typed text fill the drop-down.
//
// Start-up: from the main window's appearance until the item list holds the
// whole library. Searches: from Enter in the search box until the item list
// holds the search's rows (the group list is rebuilt before the list is
// given its count) and the window answers a WM_NULL. Each search follows one
// that finds nothing, so that its count is seen to arrive; the rows expected
// are counted beforehand by the program's own search code on a connection
// of the benchmark's.
//
// Candidates: the program runs with no limit on the candidates (`LastLimit`
// 0, the longest lists there are); until the drop-down holds every
// candidate, a thread of the benchmark's sends the main window WM_NULL again
// and again: the longest round trip is the longest the window's thread was
// busy. Idle round trips over a second are the floor.
//
//   window_bench.exe [--items N] [--runs N] [--only start|search|candidates]
#include <windows.h>
#include <commctrl.h>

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
#include "search/item_list_query.h"
#include "search/search_items.h"

using namespace vel;
using namespace vel::bench;
using namespace vel::test;

namespace {

constexpr int kItemListId = 1001;
constexpr int kSearchTextId = 2102;
constexpr double kFrameMs = 16.0;

double RoundTripMs(HWND window) {
  const auto start = Clock::now();
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
  return Ms(Clock::now() - start);
}

int ListRows(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

// Polls closely (a millisecond apart) until `done` holds; false after `timeoutMs`.
template <typename Done>
bool Await(Done done, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (!done()) {
    if (GetTickCount64() > end) return false;
    Sleep(1);
  }
  return true;
}

struct Pinging {
  std::vector<double> trips;
  std::atomic<bool> stop{false};
};

// Sends WM_NULL until told to stop, keeping each round trip.
void Ping(HWND window, Pinging& pinging) {
  while (!pinging.stop.load()) pinging.trips.push_back(RoundTripMs(window));
}

struct SearchCase {
  const char* name;
  std::string text;  // CP932, as typed
  int target;
  int rows = 0;  // counted beforehand
};

struct CandidateCase {
  const char* name;
  std::string text;
  int entries = 0;  // the text itself and its candidates, counted beforehand
};

// The search's time, from Enter until its rows are listed and the window answers.
double TimeSearch(HWND main, HWND list, const SearchCase& search) {
  SearchInBox(main, "zzqxj", kTargetTitle);  // finds nothing
  if (!Await([&] { return ListRows(list) == 0; }, 120000)) std::fprintf(stderr, "  the list was not emptied\n");
  RoundTripMs(main);
  SearchInBox(main, search.text, search.target);
  const auto start = Clock::now();
  if (!Await([&] { return ListRows(list) == search.rows; }, 120000))
    std::fprintf(stderr, "  %s: %d rows listed, %d wanted\n", search.name, ListRows(list), search.rows);
  RoundTripMs(main);
  return Ms(Clock::now() - start);
}

struct CandidateTimes {
  int entries = 0;
  double untilFull = 0, longest = 0;
};

// Puts `text` into the search box and waits until the drop-down holds
// `wanted` entries, pinging the window meanwhile.
CandidateTimes WatchCandidates(HWND main, HWND edit, const CandidateCase& c) {
  SetWindowTextA(edit, "");  // hides the drop-down: the text is too short
  Pinging pinging;
  const auto start = Clock::now();
  std::thread pinger(Ping, main, std::ref(pinging));
  SetWindowTextA(edit, c.text.c_str());
  CandidateTimes result;
  HWND list = nullptr;
  auto entries = [&] { return list ? static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)) : 0; };
  bool full = Await(
      [&] {
        HWND drop = FindWindowA("CandidateListWnd", nullptr);
        list = drop ? FindWindowExA(drop, nullptr, "LISTBOX", nullptr) : nullptr;
        return entries() == c.entries;
      },
      120000);
  result.untilFull = Ms(Clock::now() - start);
  pinging.stop = true;
  pinger.join();
  result.entries = entries();
  if (!full) std::fprintf(stderr, "  the drop-down holds %d entries, %d wanted\n", result.entries, c.entries);
  for (double trip : pinging.trips) result.longest = std::max(result.longest, trip);
  return result;
}

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  int items = 100000, runs = 3;
  std::string only;  // "start", "search" or "candidates": that part alone
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--items")) items = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--only")) only = argv[++i];
  }
  auto part = [&only](const char* name) { return only.empty() || only == name; };
  BaseFolder base;
  const std::string database = base.File("Velmarook.db");
  {
    ScratchLibrary library(database, 1);
    LibraryShape shape;
    shape.items = items;
    shape.distinctTitles = true;
    if (!library.Generate(shape)) return 1;
  }

  std::vector<SearchCase> searches = {
      {"fuzzy \"dragon\" (narrow)", "dragon", kTargetFuzzy},
      {"fuzzy two kanji (narrow)", Jp("魔法"), kTargetFuzzy},
      {"title \"quest\"", "quest", kTargetTitle},
      {"fuzzy \"a\" (broad)", "a", kTargetFuzzy},
  };
  std::vector<CandidateCase> candidates = {
      {"every title (\" #\")", " #"},
      {"Japanese titles (\"no\" in kana)", Jp("の")},
      {"a few hundred (\"#12\")", "#12"},
  };
  int libraryRows = 0;
  {
    // The rows each search and look-up must give, by the program's own code;
    // then the whole library as the last query the program starts with.
    LibraryConnection db;
    db.Open(database, "");
    SearchEnvironment env;
    env.db = &db;
    ListQueryState state;
    for (SearchCase& s : searches) s.rows = SearchItems(env, state, s.text, s.target, kMatchContains, false).rows;
    for (CandidateCase& c : candidates) {
      CandidateRequest request;
      request.text = c.text;
      request.lastLimit = 0;
      if (auto error = db.Query(CandidateStatement(request))) {
        std::fprintf(stderr, "candidates: %s\n", error->c_str());
        return 1;
      }
      c.entries = db.RowCount() + 1;
    }
    if (auto error = db.Query("DROP VIEW IF EXISTS list_view;"
                              "CREATE VIEW list_view AS SELECT * FROM all_item_view WHERE ( 1 );"
                              "SELECT COUNT(*) FROM list_view;")) {
      std::fprintf(stderr, "last query: %s\n", error->c_str());
      return 1;
    }
    libraryRows = std::atoi(db.Cell(1, 0).c_str());
  }

  std::printf("The program's window, %d items, Windows build (median of %d runs)\n\n", items, runs);
  // Start-up: each run a program of its own on the same library.
  std::vector<double> toWindow, toList;
  for (int run = 0; run < (part("start") ? runs : 0); ++run) {
    const auto start = Clock::now();
    RunningProgram program(base.Path(), "-nosplash");
    HWND main = nullptr, list = nullptr;
    Await(
        [&] {
          for (HWND window : WindowsOfProcess(program.ProcessId(), "NORMAL0"))
            if (IsWindowVisible(window)) main = window;
          return main != nullptr || program.HasExited();
        },
        300000);
    const auto shown = Clock::now();
    bool filled = main && Await(
                              [&] {
                                if (!list) list = FindControl(main, kItemListId);
                                return list && ListRows(list) == libraryRows;
                              },
                              300000);
    if (filled) RoundTripMs(main);
    const auto ready = Clock::now();
    if (!filled) std::fprintf(stderr, "  start-up: the list holds %d rows, %d wanted\n", list ? ListRows(list) : 0, libraryRows);
    toWindow.push_back(Ms(shown - start));
    toList.push_back(Ms(ready - shown));
    program.WaitUntilReady(300000);
    program.Close();
  }
  std::printf("%-40s %8s %12s %8s\n", "operation", "rows", "ms", "goal ms");
  if (part("start")) {
    std::printf("%-40s %8s %12.1f %8s\n", "start: process to window", "", Median(toWindow), "");
    std::printf("%-40s %8d %12.1f %8d\n", "start: window to the filled list", libraryRows, Median(toList), 1000);
  }

  // The searches with the settings as shipped (50 candidates at most).
  if (part("search")) {
    RunningProgram program(base.Path(), "-nosplash");
    HWND main = program.WaitUntilReady(300000);
    HWND list = main ? FindControl(main, kItemListId) : nullptr;
    if (!list) {
      std::fprintf(stderr, "the program did not start\n");
      return 1;
    }
    for (const SearchCase& s : searches) {
      std::vector<double> times;
      for (int run = 0; run < runs; ++run) times.push_back(TimeSearch(main, list, s));
      const bool broad = s.rows * 2 > libraryRows;
      std::printf("%-40s %8d %12.1f %8d\n", (std::string("search ") + s.name).c_str(), s.rows, Median(times),
                  broad ? 500 : 150);
    }
    program.Close();
  }

  if (!part("candidates")) return 0;
  if (!WriteFile(base.File("Velmarook2.ini"), "[SearchWindow]\r\nLastLimit=0\r\n")) return 1;
  RunningProgram program(base.Path(), "-nosplash");
  HWND main = program.WaitUntilReady(300000);
  HWND edit = main ? FindControl(main, kSearchTextId) : nullptr;
  if (!edit) {
    std::fprintf(stderr, "the program did not start\n");
    return 1;
  }

  // The floor for the candidates: the same pinging for a second with nothing to do.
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
  std::printf("\nCandidate drop-down, LastLimit 0: WM_NULL round trip when idle %.2f ms, the longest in an idle "
              "second %.1f ms\n",
              idleMs, Median(idleLongest));
  std::printf("%-40s %8s %12s %16s %8s\n", "typed", "entries", "full list ms", "longest busy ms", "goal ms");
  for (const CandidateCase& c : candidates) {
    std::vector<double> full, longest;
    int entries = 0;
    for (int run = 0; run < runs; ++run) {
      CandidateTimes t = WatchCandidates(main, edit, c);
      full.push_back(t.untilFull);
      longest.push_back(t.longest);
      entries = t.entries;
    }
    std::printf("%-40s %8d %12.1f %16.1f %8.0f\n", c.name, entries, Median(full), Median(longest), kFrameMs);
  }
  program.Close();
  return 0;
}
