// Editing the board by mouse and keyboard, and choosing what a stamp puts down.
#include <QCoreApplication>

#include "Unit1.h"
#include "Unit1Parts.h"

void MouseDownOnBoard(Qt::MouseButton button, int X, int Y) {
    if (button == Qt::LeftButton) {
        Form1->Session->pressCell(X, Y);
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        // Inside a run the loop goes on to the next step and its sleep as
        // soon as this returns; what is pending (the screen's update among
        // it) is handled first, so the stamp shows at once at any speed.
        if (Form1->Session->stamp(X, Y)) QCoreApplication::processEvents();
    } else {
        Form1->Session->endDrag();
    }
}

void DragOnBoard(int X, int Y) { Form1->Session->dragTo(X, Y); }

void TForm1::PaintBox1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    MouseDownOnBoard(Button, X, Y);
}

// The selected pattern's panel is highlighted, the other one is not.
void TForm1::SelectPattern(life::PatternKind pattern) {
    Board.SelectedPattern = pattern;
    SetColour(PanelGider, pattern == life::PatternGlider ? SelectedColour : PanelColour);
    SetColour(PanelRabbits, pattern == life::PatternRabbits ? SelectedColour : PanelColour);
    ImageGlider->setChecked(pattern == life::PatternGlider);
    ImageRabbit->setChecked(pattern == life::PatternRabbits);
}

void TForm1::ImageGliderClick() { SelectPattern(life::PatternGlider); }
void TForm1::ImageRabbitClick() { SelectPattern(life::PatternRabbits); }
