#include "Render.h"

#include <unistd.h>

#include <chrono>

#include "AtomicFile.h"
#include "BoardExport.h"
#include "BoardFile.h"
#include "Rule.h"

namespace {

using Clock = std::chrono::steady_clock;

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

life::FileResult RenderGif(const RenderRequest& request, life::BoardState& board, Progress& progress) {
    BoardAnimationFile animation(request.scale);
    life::FileResult result = animation.Begin(request.output, request.delay, board);
    for (int generation = 0; result && generation <= request.generations; ++generation) {
        if (generation > 0) {
            life::ComputeNextGeneration(board);
            life::CommitNext(board);
            ++board.IterationCount;
        }
        result = animation.Add(board);
        progress.At(generation);
    }
    if (result) result = animation.Finish();
    return result;
}

life::FileResult RenderPng(const RenderRequest& request, life::BoardState& board, Progress& progress) {
    for (int generation = 1; generation <= request.generations; ++generation) {
        life::ComputeNextGeneration(board);
        life::CommitNext(board);
        ++board.IterationCount;
        progress.At(generation);
    }
    std::string bytes;
    life::FileResult result = EncodeBoardPng(board, request.scale, bytes);
    life::AtomicFile file;
    if (result) result = file.Create(request.output);
    if (result) result = file.Write(bytes);
    if (result) result = file.Commit();
    return result;
}

}  // namespace

int RunRender(const RenderRequest& request, std::FILE* errors) {
    // As Open places it: loaded as the memory at the board's alive value, then recalled.
    life::BoardState board;
    board.TailLength = board.PreviousTailLength = request.tail;
    if (const life::FileResult loaded = life::LoadBoardFile(request.file, board.AliveValue(), board.MemoryGrid);
        !loaded) {
        std::fprintf(errors, "life: %s\n", loaded.Reason().c_str());
        return 1;
    }
    board.CurrentGrid = board.NextGrid = board.MemoryGrid;

    Progress progress(errors, request.generations);
    const life::FileResult result = request.kind == RenderRequest::Kind::Gif ? RenderGif(request, board, progress)
                                                                             : RenderPng(request, board, progress);
    if (!result) {
        progress.End();
        std::fprintf(errors, "life: cannot write %s: %s\n", life::Quoted(request.output).c_str(),
                     result.Reason().c_str());
        return 1;
    }
    return 0;
}
