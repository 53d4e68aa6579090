#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "PixelCanvas.h"

// The board surface: a retained image the painters draw into. What is drawn
// stays until drawn over; the screen receives it when presented. On a
// high-density screen the image holds device pixels, so squares stay sharp.
class BoardSurface : public QWidget {
    Q_OBJECT
public:
    explicit BoardSurface(QWidget* parent = nullptr);
    ~BoardSurface() override;

    life::PixelCanvas& canvas() { return *pixels_; }
    // Device pixels: (BoardPixels × scale) square.
    const QImage& image() const { return image_; }
    int scale() const { return scale_; }

    // Copies what was drawn since the last present to the screen, at once.
    void Present();
    // As Present, but at most once a display frame; the rest waits for a later call.
    void PresentAtFramePace();
    // As Present, but from the event loop; for use inside a paint event. The
    // board is taken as drawn afresh: that paint does not call onExposed.
    void PresentLater();

    // Called for a paint the window system asked for (first show, uncovering,
    // a move to a screen of another density), before the image is copied, so
    // the board can be drawn afresh.
    std::function<void()> onExposed;

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A right click on the board stamps; only the keyboard's menu request
    // goes on to the window.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Allocate(int scale);
    int ScreenScale() const;

    QImage image_;
    int scale_ = 0;
    std::unique_ptr<life::PixelCanvas> pixels_;
    QElapsedTimer sinceFrame_;
    bool presenting_ = false;
    bool painting_ = false;
    bool fresh_ = false;
};
