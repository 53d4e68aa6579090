// SPDX-License-Identifier: GPL-3.0-or-later
#include "PopulationWindow.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "BoardSession.h"
#include "CensusTable.h"

namespace {

constexpr int FrameMilliseconds = 16;
constexpr int64_t GenerationsAtATime = 32;
constexpr qint64 SliceNanoseconds = 500000;  // of each 16 ms frame
constexpr qint64 IdleSliceNanoseconds = 8000000;

}  // namespace

PopulationGraph::PopulationGraph(const life::PopulationRecord& record, QWidget* parent)
    : QWidget(parent), record_(record) {
    setObjectName(QStringLiteral("PopulationGraph"));
    setAccessibleName(tr("Population graph"));
    setAccessibleDescription(
        tr("Live cells (white), births (green) and deaths (red) for each generation Back walks through; the yellow "
           "line is the generation on screen. Click or drag to go to a generation."));
    setMinimumSize(200, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int64_t PopulationGraph::GenerationAt(int x) const {
    const int64_t count = record_.Count();
    if (count <= 1 || width() <= 1) return 0;
    const int64_t offset =
        (static_cast<int64_t>(std::clamp(x, 0, width() - 1)) * (count - 1) + (width() - 1) / 2) / (width() - 1);
    return std::clamp<int64_t>(offset, 0, count - 1);
}

void PopulationGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto qcolour = [](life::Colour c) { return QColor(life::RedOf(c), life::GreenOf(c), life::BlueOf(c)); };
    painter.fillRect(rect(), qcolour(colours.background));
    const auto& figures = record_.Figures();
    if (figures.empty()) return;
    const int64_t count = record_.Count();
    const double top = std::max(1, record_.MostAlive());
    const double h = height() - 2;
    // One point a pixel column, of the generations counted so far.
    const auto counted = static_cast<int64_t>(figures.size());
    const int columns = static_cast<int>(
        std::min<int64_t>(width(), (counted - 1) * (width() - 1) / std::max<int64_t>(1, record_.Count() - 1) + 1));
    std::vector<QPointF> points(std::max(columns, 1));
    const auto line = [&](auto value, QColor colour) {
        for (int x = 0; x < static_cast<int>(points.size()); ++x) {
            const int64_t g =
                count == 1
                    ? 0
                    : std::min<int64_t>(counted - 1, static_cast<int64_t>(x) * (count - 1) / std::max(1, width() - 1));
            points[x] = QPointF(x, 1 + h - h * value(figures[g]) / top);
        }
        painter.setPen(colour);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    };
    line([](const life::PopulationFigures& f) { return f.born; }, qcolour(colours.born));
    line([](const life::PopulationFigures& f) { return f.died; }, qcolour(colours.died));
    line([](const life::PopulationFigures& f) { return f.alive; }, qcolour(colours.alive));
    const int at = count == 1 ? 0 : static_cast<int>(record_.Current() * (width() - 1) / (count - 1));
    painter.setPen(qcolour(colours.current));
    painter.drawLine(at, 0, at, height());
}

void PopulationGraph::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit generationChosen(GenerationAt(static_cast<int>(event->position().x())));
}

void PopulationGraph::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) emit generationChosen(GenerationAt(static_cast<int>(event->position().x())));
}

PopulationWindow::PopulationWindow(BoardSession& session, std::function<void(int64_t)> goTo, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session) {
    setObjectName(QStringLiteral("PopulationWindow"));
    setWindowTitle(tr("Population"));
    setAccessibleName(tr("Population"));
    setAccessibleDescription(tr("The number of live cells per generation, with births and deaths"));
    Graph = new PopulationGraph(record_, this);
    Figures = new QLabel(this);
    Figures->setObjectName(QStringLiteral("PopulationFigures"));
    Figures->setAccessibleName(tr("Figures of the generation on screen"));
    Figures->setAccessibleDescription(tr("Its generation, live cells, births and deaths"));
    Figures->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Graph, 1);
    layout->addWidget(Figures);
    FateLine = new QLabel(this);
    FateLine->setObjectName(QStringLiteral("PopulationFate"));
    FateLine->setAccessibleName(tr("Fate of the board"));
    FateLine->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(FateLine);
    Census = new CensusTable(this);
    layout->addWidget(Census, 1);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(Census->CopyAction);
    connect(Graph, &PopulationGraph::generationChosen, this, [this, goTo](qint64 offset) {
        goTo(offset);
        Refresh();
    });
    frames_.setInterval(FrameMilliseconds);
    connect(&frames_, &QTimer::timeout, this, &PopulationWindow::Refresh);
}

void PopulationWindow::Refresh() {
    // Counting costs the run loop what it takes of each frame: at most a
    // slice while the counter moves, and half of each frame once it stands,
    // so that a fast run's graph catches up within a second or two of its end.
    QElapsedTimer clock;
    clock.start();
    const qint64 slice = session_.board().IterationCount != lastCounter_ ? SliceNanoseconds : IdleSliceNanoseconds;
    lastCounter_ = session_.board().IterationCount;
    bool changed = false;
    do changed = record_.Update(session_.history(), session_.board(), GenerationsAtATime) || changed;
    while (!record_.Complete() && clock.nsecsElapsed() < slice);
    if (!changed) return;
    const auto& figures = record_.Figures();
    if (record_.Current() < static_cast<int64_t>(figures.size())) {
        const life::PopulationFigures now = figures[record_.Current()];
        Figures->setText(tr("Generation %1: %2 alive, %3 born, %4 died")
                             .arg(session_.board().IterationCount)
                             .arg(now.alive)
                             .arg(now.born)
                             .arg(now.died));
    } else {
        Figures->setText(tr("Generation %1: counting…").arg(session_.board().IterationCount));
    }
    Graph->update();
}

void PopulationWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    frames_.start();
}

void PopulationWindow::hideEvent(QHideEvent* event) {
    frames_.stop();
    QWidget::hideEvent(event);
}

void PopulationWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}
