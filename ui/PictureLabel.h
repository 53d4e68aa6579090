// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A picture that reports a click, or Space or Enter while it has the focus.
// Its background colour (that of the top-left pixel) is masked out so the
// parent's colour shows around the figure. It is checked while its pattern is
// the selected one, which screen readers are told.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    PictureLabel(const QString& resource, QWidget* parent);

    bool isChecked() const { return checked_; }
    void setChecked(bool checked);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool checked_ = false;
};
