// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "Population.h"
#include "Theme.h"

class BoardSession;

// The graph of live cells, births and deaths over the generations Back walks
// through; a click or a drag asks to go to the generation under the pointer.
class PopulationGraph : public QWidget {
    Q_OBJECT
public:
    explicit PopulationGraph(const life::PopulationRecord& record, QWidget* parent = nullptr);
    // The generation offset shown at x, 0 … Count() - 1.
    int64_t generationAt(int x) const;
    QSize sizeHint() const override { return {420, 180}; }
    // On the board's dead colour, readable in the theme in force; the
    // description names the colours the lines are drawn in.
    const life::GraphColours& colours() const { return colours_; }
    void setColours(const life::GraphColours& colours);
    // The counter at offset 0, for the scale along the bottom.
    int64_t firstGeneration = 0;
    // Where the fate settles, as the counter shows it, marked when on the graph.
    std::optional<int64_t> settlesAt;

signals:
    void generationChosen(qint64 offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The part inside the axes and their scales.
    QRect plotArea() const;
    void paintAxes(QPainter& painter, const QRect& plot, QColor colour) const;

    const life::PopulationRecord& record_;
    life::GraphColours colours_;
};

// The "Population" tool window. It follows the board at frame pace while it
// is shown and only reads the board and its history; a choice on the graph
// goes through goTo, as Back and Forward do.
class PopulationWindow : public QWidget {
    Q_OBJECT
public:
    PopulationWindow(BoardSession& session, std::function<void(int64_t)> goTo, QWidget* parent);

    PopulationGraph* Graph;
    QLabel* Figures;
    // The fate's sentence, above the census.
    QLabel* FateLine;
    // Below the figures: the census of the board's fate, given through its
    // ShowFate once the fate is known (and with none when the board changes);
    // its Copy census is in this window's context menu.
    class CensusTable* Census;

    // Brings the record and what shows up to date with the board now.
    void refresh();
    const life::PopulationRecord& record() const { return record_; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    BoardSession& session_;
    life::PopulationRecord record_;
    int32_t lastCounter_ = -1;
    QTimer frames_;
};
