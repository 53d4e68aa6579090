// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Classic patterns written in each format a file may hold, the pictures they
// stand for, and where the loader must put them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BoardPictures.h"
#include "BoardState.h"

namespace life::samples {

using Picture = std::vector<std::string>;

inline constexpr int32_t Alive = 51;  // the alive value at tail length 50

// picture drawn with its top-left cell on [left][top], everything else dead.
inline CellGrid GridOf(const Picture& picture, int left, int top) {
    BoardState board;
    board.TailLength = Alive - 1;
    testing::Draw(board, left, top, picture);
    return board.CurrentGrid;
}

// Where the loader must put a picture whose rows set the pattern's size.
inline CellGrid Centred(const Picture& picture) {
    std::size_t width = 0;
    for (const auto& row : picture) width = std::max(width, row.size());
    const int height = static_cast<int>(picture.size());
    return GridOf(picture, (GridSize - static_cast<int>(width)) / 2, (GridSize - height) / 2);
}

inline const Picture GliderPicture = {".O.", "..O", "OOO"};
inline const std::string GliderRle = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
inline const std::string GliderCells = "!Name: Glider\n.O.\n..O\nOOO\n";

inline const Picture GunPicture = {
    "........................O...........", "......................O.O...........",
    "............OO......OO............OO", "...........O...O....OO............OO",
    "OO........O.....O...OO..............", "OO........O...O.OO....O.O...........",
    "..........O.....O.......O...........", "...........O...O....................",
    "............OO......................",
};
inline const std::string GunRle =
    "#N Gosper glider gun\n#C The first gun found.\nx = 36, y = 9, rule = B3/S23\n"
    "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bo\n"
    "bo$10bo5bo7bo$11bo3bo$12b2o!\n";

inline const Picture RPentominoPicture = {".OO", "OO.", ".O."};
inline const std::string RPentominoRle = "x = 3, y = 3\nb2o$2ob$bo!";
inline const std::string RPentominoCells = "!Name: R-pentomino\n.OO\nOO.\n.O.\n";

// Life 1.05 as collections write it: descriptions, the rule, a block offset
// that puts the centre near 0, 0, and rows that stop at their last live cell.
inline const std::string GliderLife105 =
    "#Life 1.05\n#D Glider\n#D Moves one cell diagonally every four generations.\n"
    "#N\n#P -1 -1\n.*\n..*\n***\n";
inline const std::string GliderLife106 = "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n";
inline const std::string RPentominoLife105 = "#Life 1.05\n#D R-pentomino\n#R 23/3\n#P -1 -1\n.**\n**\n.*\n";
inline const std::string RPentominoLife106 = "#Life 1.06\n0 -1\n1 -1\n-1 0\n0 0\n0 1\n";

inline const Picture AcornPicture = {".O.....", "...O...", "OO..OOO"};
inline const std::string AcornLife105 =
    "#Life 1.05\r\n#D Acorn\r\n#D A methuselah of seven cells.\r\n#N\r\n#P -3 -1\r\n.*\r\n...*\r\n**..***\r\n";

// Two still lifes, one block at a negative offset, with dead space between.
inline const Picture TwoBlocksPicture = {
    "OO............", "OO............", "..............", "..............", "............OO", "............OO",
};
inline const std::string TwoBlocksLife105 = "#Life 1.05\n#D Two blocks\n#P -10 -3\n**\n**\n#P 2 1\n**\n**\n";
inline const std::string TwoBlocksLife106 = "#Life 1.06\n-10 -3\n-9 -3\n-10 -2\n-9 -2\n2 1\n3 1\n2 2\n3 2\n";

}  // namespace life::samples
