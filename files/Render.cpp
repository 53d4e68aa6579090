// SPDX-License-Identifier: GPL-3.0-or-later
#include "Render.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include "AtomicFile.h"
#include "BoardExport.h"
#include "BoardFile.h"
#include "Generation.h"
#include "GoTo.h"
#include "QuotedText.h"

namespace {

using Clock = std::chrono::steady_clock;

// The temporary file of the render in progress, for the signal handler: a
// fixed buffer, since the handler may use only what is async-signal-safe.
char temporaryPath[4096];

extern "C" void RemoveTemporaryAndDie(int signal) {
    if (temporaryPath[0] != '\0') ::unlink(temporaryPath);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// While it lives, the named temporary file goes with the program on a signal
// that ends it.
class TemporaryGuard {
public:
    TemporaryGuard() {
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndDie;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < Count; ++i) ::sigaction(Signals[i], &action, &old_[i]);
    }
    ~TemporaryGuard() {
        Watch({});
        for (int i = 0; i < Count; ++i) ::sigaction(Signals[i], &old_[i], nullptr);
    }
    // Call before the temporary file is made: the signals wait until Watch
    // names it, so that none can come between.
    void Hold() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : Signals) sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, &before_);
        holding_ = true;
    }
    void Watch(const std::string& path) {
        temporaryPath[0] = '\0';
        if (path.size() < sizeof temporaryPath) std::memcpy(temporaryPath, path.c_str(), path.size() + 1);
        if (holding_) ::sigprocmask(SIG_SETMASK, &before_, nullptr);
        holding_ = false;
    }

private:
    static constexpr int Count = 3;
    static constexpr int Signals[Count] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction old_[Count];
    sigset_t before_;
    bool holding_ = false;
};

// "generation 412 of 1000" on one line of a terminal, from a second on.
class Progress {
public:
    Progress(std::FILE* errors, int total) : errors_(errors), total_(total), shown_(::isatty(::fileno(errors))) {}
    ~Progress() { End(); }
    // Ends the progress line, so that what follows starts a line of its own.
    void End() {
        if (printed_) std::fputs("\n", errors_);
        printed_ = false;
    }
    void At(int generation) {
        if (!shown_ || (generation & 15) != 0) return;
        const auto now = Clock::now();
        if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        printed_ = true;
        std::fprintf(errors_, "\rlife: rendering generation %d of %d", generation, total_);
        std::fflush(errors_);
    }

private:
    std::FILE* errors_;
    int total_;
    bool shown_, printed_ = false;
    Clock::time_point start_ = Clock::now(), last_{};
};

life::FileResult RenderGif(const RenderRequest& request, life::BoardState& board, TemporaryGuard& guard,
                           Progress& progress) {
    BoardAnimationFile animation(request.scale, request.theme);
    const int delay =
        request.reduceFlashing ? std::max(request.delay, RenderRequest::ReducedFlashingDelay) : request.delay;
    guard.Hold();
    life::FileResult result = animation.Begin(request.output, delay, board);
    guard.Watch(animation.TemporaryPath());
    for (int generation = 0; result && generation <= request.generations; ++generation) {
        if (generation > 0) life::AdvanceGeneration(board);
        result = animation.Add(board);
        progress.At(generation);
    }
    if (result) result = animation.Finish();
    return result;
}

life::FileResult RenderPng(const RenderRequest& request, life::BoardState& board, TemporaryGuard& guard,
                           Progress& progress) {
    // Looking for the cycle costs no more than the generations it may save.
    const std::optional<life::Fate> fate = life::FindFate(board, request.generations);
    if (fate) {
        life::AdvanceTo(board, request.generations, fate);
    } else {
        for (int generation = 1; generation <= request.generations; ++generation) {
            life::AdvanceGeneration(board);
            progress.At(generation);
        }
    }
    std::string bytes;
    if (life::FileResult encoded = EncodeBoardPng(board, request.scale, bytes, request.theme); !encoded) return encoded;
    guard.Hold();
    return life::WriteWholeFile(request.output, bytes,
                                [&guard](const std::string& temporary) { guard.Watch(temporary); });
}

}  // namespace

int RunRender(const RenderRequest& request, std::FILE* errors) {
    // As Open places it: loaded as the memory at the board's alive value, then recalled.
    life::BoardState board;
    board.TailLength = board.PreviousTailLength = request.tail;
    std::optional<life::LifeRule> rule;
    if (const life::FileResult loaded =
            life::LoadBoardFile(request.file, board.AliveValue(), board.MemoryGrid, rule);
        !loaded) {
        std::fprintf(errors, "life: %s\n", loaded.Reason().c_str());
        return 1;
    }
    board.Rule = request.rule.value_or(rule.value_or(board.Rule));
    board.CurrentGrid = board.NextGrid = board.MemoryGrid;

    TemporaryGuard guard;
    Progress progress(errors, request.generations);
    const life::FileResult result = request.kind == RenderRequest::Kind::Gif
                                        ? RenderGif(request, board, guard, progress)
                                        : RenderPng(request, board, guard, progress);
    if (!result) {
        progress.End();
        std::fprintf(errors, "life: cannot write %s: %s\n", life::Quoted(request.output).c_str(),
                     result.Reason().c_str());
        return 1;
    }
    return 0;
}
