// SPDX-License-Identifier: GPL-3.0-or-later
// How the window shows the board: the theme in force, its menu entries, and
// the pace at which a run's boards reach the screen.
#include "PopulationWindow.h"
#include "ThemeMenu.h"
#include "Unit1.h"

void PresentBoard(ScreenRefresh refresh) {
    BoardSurface* surface = Form1->PaintBox1;
    if (refresh == ScreenRefresh::Now) {
        surface->present();
        Form1->RunFlashes.Shown();
    } else if (Form1->Session->display().reduceFlashing) {
        // What is held back stays in the image: the next board shown, or the
        // present at the run's end, brings it.
        if (Form1->RunFlashes.Take()) surface->present();
    } else if (Board.StepDelay > 0) {
        surface->present();
    } else {
        surface->presentAtFramePace();
    }
}

void TForm1::CreateDisplayMenu() {
    ContextMenu->addSeparator();
    DisplayMenu = new ThemeMenu(
        ContextMenu, [this] { return Session->display(); },
        [this](const life::DisplayChoice& choice) { Session->setDisplay(choice); });
    connect(Session, &BoardSession::displayChanged, this, [this] {
        PaintBoard();
        Population->Graph->setColours(life::GraphColoursOf(Session->display().theme));
    });
}
