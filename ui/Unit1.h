#pragma once

#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "BoardState.h"
#include "BoardSurface.h"
#include "PictureLabel.h"

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    BoardSurface* PaintBox1;
    QPushButton* ButtonRun;
    QPushButton* ButtonStep;
    QPushButton* ButtonStop;
    QLabel* Label1;
    QLineEdit* EditIterations;
    QLabel* Label4;
    QSlider* TrackBarTail;
    QLabel* Label2;
    QSlider* TrackBar1;
    QLabel* Label3;
    QGroupBox* GroupBoxReset;
    QPushButton* ButtonRandom;
    QPushButton* ButtonDead;
    QPushButton* ButtonRecall;
    QFrame* PanelGider;
    PictureLabel* ImageGlider;
    QFrame* PanelRabbits;
    PictureLabel* ImageRabbit;
    QGroupBox* GroupBox1;
    QPushButton* ButtonOpen;
    QPushButton* ButtonSave;
    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;

public slots:
    void FormShow();
    void FormPaint();
    void ButtonRunClick();
    void ButtonStepClick();
    void ButtonStopClick();
    void TrackBar1Change();
    void ButtonRandomClick();
    void ButtonDeadClick();
    void ButtonRecallClick();
    void ImageGliderClick();
    void ImageRabbitClick();
    void PaintBox1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void TrackBarTailChange();
    void ButtonSaveClick();
    void ButtonOpenClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectEvents();
    void DescribeControls();
    bool shown_ = false;
};

// The one window and the one board of the program.
extern TForm1* Form1;
extern life::BoardState Board;

// The window module's operations on Board, drawing on Form1.
enum class ScreenRefresh { Now, AtFramePace };
void ShowIterationCount(int32_t count);
void PaintBoard();
void ResetBoard(life::ResetMode mode);
void StepOnce(ScreenRefresh refresh = ScreenRefresh::Now);
void RunLoop();
void SaveMemoryFile();
void OpenMemoryFile();
// Loads the file at path as Open does, from the dialog, the command line or a
// drop: on success it becomes the memory and is recalled; on failure a message
// box says why and nothing changes.
bool OpenBoardFile(const std::string& path);
