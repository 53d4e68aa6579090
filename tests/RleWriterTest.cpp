// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BoardFile.h"
#include "RleWriter.h"
#include "Rule.h"
#include "TestSupport.h"

namespace life {
namespace {

using life::testing::PrintTo;

using Picture = std::vector<std::string>;
using testing::GridDifference;
using testing::Repeat;

constexpr int32_t Alive = 51;  // the alive value at tail length 50

// 'O' is alive and 'f' a fading cell, which is dead for the writer; the
// picture's top-left character lands on [left][top], wrapping round the edges.
CellGrid GridOf(const Picture& picture, int left, int top) {
    // Starts with every cell dead, so '.' and any other character need no branch.
    CellGrid grid{};
    for (int dy = 0; dy < static_cast<int>(picture.size()); ++dy)
        for (int dx = 0; dx < static_cast<int>(picture[dy].size()); ++dx) {
            // The picture is indexed row first and the grid column first. The remainder wraps the
            // cell round: with left 99, dx 1 lands in column 0. Both left and top must not be
            // negative, or the index would be too.
            int32_t& cell = grid[(left + dx) % GridSize][(top + dy) % GridSize];
            if (picture[dy][dx] == 'O') cell = Alive;
            if (picture[dy][dx] == 'f') cell = Alive - 1;
        }
    return grid;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line break, and a break at the very end adds no empty line: "o!\n" gives
    // one entry. An empty line in the middle is kept as an empty string.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Where both edges are occupied, tries every start of a wrap-around interval
// and keeps the shortest one that holds every occupied index, the earliest
// start among equals; otherwise the plain interval from the first occupied
// index to the last.
struct Interval {
    // An interval may run past the last index and go on from 0: start 99 with length 3 covers 99,
    // 0 and 1. Length 0 means nothing is occupied.
    int start, length;
};
Interval BoxInterval(const std::vector<bool>& occupied) {
    if (!occupied.front() || !occupied.back()) {
        // The plain interval: last is overwritten at each occupied index, while first is set once.
        // Indices 5 and 94 give start 5 and length 90; with none occupied both stay at -1 and the
        // result is {0, 0}.
        int first = -1, last = -1;
        for (int i = 0; i < GridSize; ++i)
            if (occupied[i]) last = i, first = first < 0 ? i : first;
        return first < 0 ? Interval{0, 0} : Interval{first, last - first + 1};
    }
    Interval best{0, 0};
    bool any = false;
    // Tries all 100 starts instead of searching for the largest gap, so the expected value is
    // reached by simple means that are easy to check.
    for (int start = 0; start < GridSize; ++start) {
        int length = 0;
        // The length needed from this start is the farthest occupied index, counted rightwards
        // round the edge, plus one. With 99, 0 and 39 occupied, start 99 needs (39 - 99 + 100) %
        // 100 + 1 = 41, while start 0 needs 100.
        for (int i = 0; i < GridSize; ++i)
            if (occupied[i]) length = std::max(length, (i - start + GridSize) % GridSize + 1);
        if (length == 0) continue;
        // The strict comparison keeps the earliest start among equals. With 98, 99, 0 and 49
        // occupied, starts 49 and 98 both need 52, and 49 wins.
        if (!any || length < best.length) best = {start, length};
        any = true;
    }
    return best;
}

// What reading the writer's text back must give: the live cells moved round
// the torus so that their box is centred as the reader centres it,
// every other cell dead.
CellGrid CentredOnTheTorus(const CellGrid& grid) {
    // Finds which columns and rows hold a live cell and boxes each direction by itself, so a
    // pattern may cross one edge, both or neither. Fading cells are not equal to Alive and do not
    // widen the box.
    std::vector<bool> columns(GridSize), rows(GridSize);
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (grid[x][y] == Alive) columns[x] = rows[y] = true;
    const Interval across = BoxInterval(columns), down = BoxInterval(rows);
    // Integer division rounds down, so an odd remainder leaves the extra dead column on the right
    // and the extra row at the bottom: a width of 3 gives left 48, with 48 columns before it and
    // 49 after.
    const int left = (GridSize - across.length) / 2, top = (GridSize - down.length) / 2;
    CellGrid centred{};
    // The remainder turns a column into its offset inside the box, and left is then added without
    // wrapping, because the box fits on the board. For a glider starting in column 99, columns 99,
    // 0 and 1 become 48, 49 and 50.
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (grid[x][y] == Alive)
                centred[(x - across.start + GridSize) % GridSize + left][(y - down.start + GridSize) % GridSize + top] =
                    Alive;
    return centred;
}

CellGrid ReadBack(const std::string& text) {
    CellGrid grid{};
    const FileResult result = ParseBoardText(text, Alive, grid, testing::IgnoredRule());
    // A failure is recorded together with the text that caused it, and the grid is returned all
    // the same, so the caller's comparison still runs.
    EXPECT_TRUE(result) << result.Reason() << "\n" << text;
    return grid;
}

// --- Exact text of small boards ----------------------------------------------------

struct WrittenCase {
    const char* name;
    Picture picture;
    // The place on the board for the picture's top-left cell, passed to GridOf. It may lie so near
    // an edge that the picture wraps round.
    int left, top;
    std::string text;
};

// A picture one column wide, its cells given top to bottom.
Picture ColumnOf(const std::string& cells) {
    Picture column;
    // Makes a string of one character for each cell, so "O..O" becomes four rows of width 1.
    for (const char c : cells) column.emplace_back(1, c);
    return column;
}

// Filled by a lambda that is called on the spot, so the board can be const. The four cells are
// neighbours across the edges, which is why the writer's box for them is 2 by 2 and not 100 by
// 100.
const Picture FourCorners = [] {
    Picture board(GridSize, std::string(GridSize, '.'));
    for (const int x : {0, GridSize - 1})
        for (const int y : {0, GridSize - 1}) board[y][x] = 'O';
    return board;
}();

const Picture GosperGun = {
    "........................O...........", "......................O.O...........",
    "............OO......OO............OO", "...........O...O....OO............OO",
    "OO........O.....O...OO..............", "OO........O...O.OO....O.O...........",
    "..........O.....O.......O...........", "...........O...O....................",
    "............OO......................",
};

// The expected texts hold runs of o for alive, b for dead and $ for a row end, with a count in
// front when it is above one. Live rows 0, 3 and 5 give "o3$o2$o!", since three row ends lead from
// row 0 to row 3. The table must stay below FourCorners, GosperGun and ColumnOf: it copies the two
// pictures, and globals in one file are initialised from top to bottom.
const WrittenCase WrittenCases[] = {
    {"EmptyBoard", {}, 0, 0, "x = 0, y = 0, rule = B3/S23:T100,100\n!\n"},
    {"OnlyFadingCells", {"fff", "f.f"}, 40, 40, "x = 0, y = 0, rule = B3/S23:T100,100\n!\n"},
    {"OneCell", {"O"}, 17, 83, "x = 1, y = 1, rule = B3/S23:T100,100\no!\n"},
    {"Glider", {".O.", "..O", "OOO"}, 10, 20, "x = 3, y = 3, rule = B3/S23:T100,100\nbo$2bo$3o!\n"},
    {"FadingCellsAreDead", {"fOf", "ffO", "OOO"}, 10, 20, "x = 3, y = 3, rule = B3/S23:T100,100\nbo$2bo$3o!\n"},
    {"RunsMerged", {"OOO..OOOO", "O.......O"}, 5, 5, "x = 9, y = 2, rule = B3/S23:T100,100\n3o2b4o$o7bo!\n"},
    {"DeadCellsAtARowEndDropped", {"OOOO", "O...", ".O.."}, 0, 0, "x = 4, y = 3, rule = B3/S23:T100,100\n4o$o$bo!\n"},
    {"BlankRowsMergedIntoOneCount",
     {"O", ".", ".", "O", ".", "O"},
     50,
     0,
     "x = 1, y = 6, rule = B3/S23:T100,100\no3$o2$o!\n"},
    {"WholeRow", {std::string(GridSize, 'O')}, 0, 64, "x = 100, y = 1, rule = B3/S23:T100,100\n100o!\n"},
    {"AcrossTheRightEdge", {".O.", "..O", "OOO"}, 99, 30, "x = 3, y = 3, rule = B3/S23:T100,100\nbo$2bo$3o!\n"},
    {"AcrossTheBottomEdge", {".O.", "..O", "OOO"}, 30, 98, "x = 3, y = 3, rule = B3/S23:T100,100\nbo$2bo$3o!\n"},
    {"AcrossTheCorner", {".O.", "..O", "OOO"}, 98, 99, "x = 3, y = 3, rule = B3/S23:T100,100\nbo$2bo$3o!\n"},
    {"FourCornersAreOneBlock", FourCorners, 0, 0, "x = 2, y = 2, rule = B3/S23:T100,100\n2o$2o!\n"},
    // Columns 5 and 94: 88 empty columns lie between them, only 10 beyond them,
    // but a box round the edge would move the pattern apart on a plane.
    {"GapInsideTheBoardKeepsThePlainBox",
     {"O" + std::string(88, '.') + "O"},
     5,
     7,
     "x = 90, y = 1, rule = B3/S23:T100,100\no88bo!\n"},
    {"RowGapInsideTheBoardKeepsThePlainBox", ColumnOf("O" + std::string(92, '.') + "O"), 40, 3,
     "x = 1, y = 94, rule = B3/S23:T100,100\no93$o!\n"},
    // Columns 99, 0, 1 and 40: across the edge, so the box goes round it.
    {"BothEdgesTakeTheBoxRoundTheEdge",
     {"OO" + std::string(38, '.') + "O"},
     99,
     0,
     "x = 41, y = 1, rule = B3/S23:T100,100\n2o38bo!\n"},
    // Columns 20 to 22 and 71 leave 48 empty columns either side.
    {"EqualGapsStartNearestColumnZero",
     {"O.O" + std::string(48, '.') + "O"},
     20,
     0,
     "x = 52, y = 1, rule = B3/S23:T100,100\nobo48bo!\n"},
    // Columns 98 to 0 and 49: the two boxes, from 49 and from 98, both cross the edge.
    {"EqualGapsBothAcrossTheEdge",
     {"OOO" + std::string(48, '.') + "O"},
     98,
     0,
     "x = 52, y = 1, rule = B3/S23:T100,100\no48b3o!\n"},
    // Rows 30 to 32 and 81 likewise.
    {"EqualGapsStartNearestRowZero", ColumnOf("O.O" + std::string(48, '.') + "O"), 0, 30,
     "x = 1, y = 52, rule = B3/S23:T100,100\no2$o49$o!\n"},
    {"GosperGun", GosperGun, 60, 80,
     "x = 36, y = 9, rule = B3/S23:T100,100\n"
     "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\n"
     "obo$10bo5bo7bo$11bo3bo$12b2o!\n"},
    {"LineOfSeventyCharacters",
     {Repeat("O.", 49) + "O"},
     0,
     0,
     "x = 99, y = 1, rule = B3/S23:T100,100\n" + Repeat("ob", 35) + "\n" + Repeat("ob", 14) + "o!\n"},
    {"CountsAreNeverSplitAtALineEnd", Picture(3, Repeat("OOOOOOOOOO..........", 4) + "OOOOOOOOOO"), 0, 0,
     "x = 90, y = 3, rule = B3/S23:T100,100\n" + Repeat(Repeat("10o10b", 4) + "10o$", 2) +
         "10o10b10o10b\n10o10b10o10b10o!\n"},
    {"BangMovesToTheNextLineWhenTheLineIsFull",
     {Repeat("O.", 34) + "OO"},
     0,
     0,
     "x = 70, y = 1, rule = B3/S23:T100,100\n" + Repeat("ob", 34) + "2o\n!\n"},
};

class RleWritten : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(RleWritten, GivesTheExactText) {
    const WrittenCase& c = GetParam();
    // Checks the text itself: the header, the merging of runs and the line breaks, which a reader
    // would accept in other forms too.
    EXPECT_EQ(FormatRle(GridOf(c.picture, c.left, c.top), Alive, ConwayRule), c.text);
}

TEST_P(RleWritten, ReadsBackToTheSameLiveCellsCentred) {
    const WrittenCase& c = GetParam();
    const CellGrid grid = GridOf(c.picture, c.left, c.top);
    // Compares whole grids, so the reader's result must have the right place and no extra cells.
    // The expected grid is built from the original board and not from the text.
    EXPECT_EQ(GridDifference(ReadBack(FormatRle(grid, Alive, ConwayRule)), CentredOnTheTorus(grid)), "");
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, RleWritten, ::testing::ValuesIn(WrittenCases), life::testing::ByCaseName);

TEST(RleWriter, TakesTheGivenAliveValue) {
    CellGrid grid{};
    grid[3][3] = 1;  // alive at tail length 0
    // With 1 as the alive value, 51 is just another value that counts as dead. Were it taken as
    // alive, the box would be two columns wide and the header would say x = 2.
    grid[4][3] = Alive;
    EXPECT_EQ(FormatRle(grid, 1, ConwayRule), "x = 1, y = 1, rule = B3/S23:T100,100\no!\n");
}

TEST(RleWriter, WritesTheBoardsRuleAndReadsItBack) {
    const struct {
        // The first mask holds the neighbour counts for birth and the second those for survival,
        // with bit n standing for n neighbours: bits 3 and 6 give B36. An empty mask leaves its
        // letter with no digits, as in B/S.
        LifeRule rule;
        const char* header;
    } cases[] = {
        {{1u << 3 | 1u << 6, 1u << 2 | 1u << 3}, "x = 1, y = 1, rule = B36/S23:T100,100"},
        {{1u << 2, 0}, "x = 1, y = 1, rule = B2/S:T100,100"},
        {{1u << 0, RuleCountsMask}, "x = 1, y = 1, rule = B0/S012345678:T100,100"},
        {{0, 0}, "x = 1, y = 1, rule = B/S:T100,100"},
    };
    CellGrid grid{};
    grid[3][3] = Alive;
    for (const auto& c : cases) {
        const std::string text = FormatRle(grid, Alive, c.rule);
        EXPECT_EQ(text, std::string(c.header) + "\no!\n");
        CellGrid read{};
        // Declared anew in each round, so a rule left from the case before cannot make the
        // comparison pass. An optional that is still empty is not equal to a rule.
        std::optional<LifeRule> rule;
        ASSERT_TRUE(ParseBoardText(text, Alive, read, rule)) << text;
        EXPECT_EQ(rule, c.rule) << text;
    }
}

// --- Random boards ---------------------------------------------------------------

struct RandomCase {
    const char* name;
    unsigned seed;
    int width, height;  // of the region the cells are scattered in, placed anywhere
    // The chance that a cell of the region is alive. At 0.0005 the whole board gets about five
    // live cells.
    double density;
};

const RandomCase RandomCases[] = {
    {"HalfAliveBoard", 1, 100, 100, 0.5},      {"SparseBoard", 2, 100, 100, 0.01},
    {"FewCellsAnywhere", 3, 100, 100, 0.0005}, {"SmallDenseRegion", 4, 12, 7, 0.6},
    {"WideFlatRegion", 5, 95, 3, 0.3},         {"TallThinRegion", 6, 2, 99, 0.4},
    {"MediumRegion", 7, 40, 55, 0.2},          {"AnotherMediumRegion", 8, 61, 33, 0.1},
};

CellGrid RandomGrid(const RandomCase& c) {
    // The engine's numbers are fixed by the C++ standard for a given seed, but the distributions
    // are not, so another standard library may scatter the cells differently. The tests therefore
    // compute what they expect from the grid and hold no stored text.
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<int> place(0, GridSize - 1);
    std::bernoulli_distribution alive(c.density);
    const int left = place(random), top = place(random);
    CellGrid grid{};
    for (int dx = 0; dx < c.width; ++dx)
        for (int dy = 0; dy < c.height; ++dy) {
            int32_t& cell = grid[(left + dx) % GridSize][(top + dy) % GridSize];
            // The second draw is made only when the first fails, so a density of 0.5 gives about
            // half alive, a quarter fading and a quarter dead. Fading values run from 50 down to 1
            // and so are never mistaken for alive or for 0.
            if (alive(random))
                cell = Alive;
            else if (alive(random))
                cell = Alive - 1 - static_cast<int32_t>(random() % 50);
        }
    return grid;
}

class RleWrittenAtRandom : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RleWrittenAtRandom, ReadsBackToTheSameLiveCellsCentred) {
    const CellGrid grid = RandomGrid(GetParam());
    EXPECT_EQ(GridDifference(ReadBack(FormatRle(grid, Alive, ConwayRule)), CentredOnTheTorus(grid)), "");
}

// Every line fits in 70 characters, holds whole runs only, and is cut only
// where the next run would not have fitted.
TEST_P(RleWrittenAtRandom, FillsLinesOfAtMostSeventyCharactersWithWholeRuns) {
    const std::vector<std::string> lines = LinesOf(FormatRle(RandomGrid(GetParam()), Alive, ConwayRule));
    // The header and at least one line of runs. Even a board with no live cells has the line with
    // the bang.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back().back(), '!');
    // Starts at 1 because the header is not made of runs and the limit is not checked for it.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // An ASSERT, since line.back() below is undefined on an empty string.
        ASSERT_FALSE(line.empty()) << "line " << i + 1;
        EXPECT_LE(line.size(), 70u) << "line " << i + 1;
        // A line that ends in a digit would have a count cut off from its letter. The cast is
        // needed because isalpha is undefined for negative char values.
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(line.back())) || line.back() == '$' || line.back() == '!')
            << "line " << i + 1 << " ends inside a run: " << line;
        if (i + 1 < lines.size()) {
            const std::string& next = lines[i + 1];
            // The digits of the count plus the one character after them give the length of the
            // next line's first run: "10o" has its first non-digit at 2, so the length is 3. After
            // a line of 68 characters that makes 71, which justifies the break.
            const std::size_t firstRun = next.find_first_not_of("0123456789") + 1;
            EXPECT_GT(line.size() + firstRun, 70u)
                << "line " << i + 2 << " starts with a run that fits on line " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, RleWrittenAtRandom, ::testing::ValuesIn(RandomCases), life::testing::ByCaseName);

// --- What another Life program runs ----------------------------------------------

std::set<std::pair<int, int>> LiveSet(const CellGrid& grid, int32_t alive) {
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (grid[x][y] == alive) cells.emplace(x, y);
    return cells;
}

// Whether b is a moved round the torus: the two programs place a pattern
// differently, and the torus has no corner to tell them by.
bool SameOnTheTorus(const std::set<std::pair<int, int>>& a, const std::set<std::pair<int, int>>& b) {
    // With equal sizes it is enough to find every moved cell of a in b: the move keeps cells
    // distinct, so they then fill b completely.
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    // A move that takes a to b must take the first cell of a to some cell of b. Trying each cell
    // of b as that target therefore covers all the moves that could work, without going through
    // all 10,000.
    const auto [ax, ay] = *a.begin();
    for (const auto& [bx, by] : b) {
        // Adding GridSize keeps the shift above zero, so the remainder below is never negative. A
        // shift from column 99 to column 1 is 2, held as 1 - 99 + 100.
        const int dx = bx - ax + GridSize, dy = by - ay + GridSize;
        if (std::all_of(a.begin(), a.end(), [&, dx = dx, dy = dy](const std::pair<int, int>& cell) {
                return b.count({(cell.first + dx) % GridSize, (cell.second + dy) % GridSize}) > 0;
            }))
            return true;
    }
    return false;
}

// bgolly, the command-line Golly of Debian's golly package, runs the text on
// the torus its rule names; after as many generations its cells must be ours.
TEST(RleWriterWithBgolly, CopiedBoardsRunToTheSameCellsOnItsTorus) {
    // The shell returns 0 when it finds the program. Otherwise the skip ends the test here and
    // reports it as skipped, not as passed.
    if (std::system("command -v bgolly >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "bgolly is not installed (scripts/install-deps test installs golly)";
    constexpr int Generations = 300;
    const RandomCase boards[] = {
        {"SoupOverTheWholeBoard", 11, 100, 100, 0.35},
        {"RegionAcrossTheEdges", 12, 30, 60, 0.4},
        {"SparseCellsAwayFromTheEdges", 13, 95, 95, 0.03},
    };
    testing::ScratchFolder folder;
    for (const RandomCase& c : boards) {
        BoardState board;
        // Makes the alive value 51, the value RandomGrid writes and FormatRle and LiveSet are
        // given.
        board.TailLength = Alive - 1;
        // The board keeps the rule that a new BoardState has, while the text names ConwayRule. The
        // comparison makes sense only as long as the two agree.
        board.CurrentGrid = board.NextGrid = RandomGrid(c);
        const std::string in =
            folder.Write(std::string(c.name) + ".rle", FormatRle(board.CurrentGrid, Alive, ConwayRule));
        const std::string out = folder / (std::string(c.name) + "-out.rle");
        // Both programs must run the same number of generations, so the count is taken from the
        // same constant as the loop below. The single quotes keep paths with spaces in one piece.
        const std::string command =
            "bgolly -m " + std::to_string(Generations) + " -o '" + out + "' '" + in + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        for (int i = 0; i < Generations; ++i) {
            ComputeNextGeneration(board);
            CommitNext(board);
        }
        CellGrid theirs{};
        // The reader centres what it loads, so the cells come back in another place than on our
        // board. That is why the sets are compared up to a move and not cell by cell.
        const FileResult read = ParseBoardText(testing::ReadWhole(out), Alive, theirs, testing::IgnoredRule());
        ASSERT_TRUE(read) << c.name << ": " << read.Reason();
        const auto ours = LiveSet(board.CurrentGrid, Alive);
        // Two boards that have both died out would count as the same and show nothing about the
        // runs between, so live cells are required.
        EXPECT_FALSE(ours.empty()) << c.name;
        EXPECT_TRUE(SameOnTheTorus(ours, LiveSet(theirs, Alive)))
            << c.name << ": " << ours.size() << " live cells here, " << LiveSet(theirs, Alive).size() << " in bgolly";
    }
}

}  // namespace
}  // namespace life
