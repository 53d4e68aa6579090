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
#include "FramePace.h"

namespace {

constexpr int64_t GenerationsAtATime = 32;
constexpr qint64 SliceNanoseconds = 500000;  // of each 16 ms frame
constexpr qint64 IdleSliceNanoseconds = 8000000;

}  // namespace

PopulationGraph::PopulationGraph(const life::PopulationRecord& record, QWidget* parent)
    : QWidget(parent), record_(record) {
    setObjectName(QStringLiteral("PopulationGraph"));
    setAccessibleName(tr("Population graph"));
    setColours(life::GraphColoursOf({}));
    setMinimumSize(200, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PopulationGraph::setColours(const life::GraphColours& colours) {
    colours_ = colours;
    // A theme's live colour has no everyday name; each other line is drawn in
    // Classic's colour or, on a light background, a darker shade of it.
    const life::GraphColours classic = life::GraphColoursOf({});
    const QString alive = colours_.alive == life::White   ? tr("white")
                          : colours_.alive == life::Black ? tr("black")
                                                          : tr("in the live cells' colour");
    setAccessibleDescription(
        tr("Live cells (%1), births (%2) and deaths (%3) for each generation Back walks through; %4 is the "
           "generation on screen and the dashed one where the board settles. Click or drag to go to a generation.")
            .arg(alive, colours_.born == classic.born ? tr("green") : tr("dark green"),
                 colours_.died == classic.died ? tr("red") : tr("dark red"),
                 colours_.current == classic.current ? tr("the yellow line") : tr("the dark yellow line")));
    update();
}

QRect PopulationGraph::plotArea() const {
    const int left = fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 6;
    const int bottom = fontMetrics().height() + 4;
    return rect().adjusted(left, 4, -8, -bottom);
}

int64_t PopulationGraph::generationAt(int x) const {
    const int64_t count = record_.Count();
    const QRect plot = plotArea();
    if (count <= 1 || plot.width() <= 1) return 0;
    const int64_t along = std::clamp(x, plot.left(), plot.right()) - plot.left();
    const int64_t offset = (along * (count - 1) + (plot.width() - 1) / 2) / (plot.width() - 1);
    return std::clamp<int64_t>(offset, 0, count - 1);
}

// Generations along the bottom as the counter shows them, live cells up the side, each with its ends and middle.
void PopulationGraph::paintAxes(QPainter& painter, const QRect& plot, QColor colour) const {
    painter.setPen(colour);
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    const QFontMetrics metrics = fontMetrics();
    const int top = std::max(1, record_.MostAlive());
    for (const int value : {0, top / 2, top}) {
        const int y = plot.bottom() - static_cast<int>(int64_t{value} * plot.height() / top);
        painter.drawLine(plot.left() - 3, y, plot.left(), y);
        const QString label = QString::number(value);
        painter.drawText(QRect(0, y - metrics.height() / 2, plot.left() - 5, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    const int64_t last = std::max<int64_t>(0, record_.Count() - 1);
    for (const int64_t offset : {int64_t{0}, last / 2, last}) {
        const int x = plot.left() + static_cast<int>(last == 0 ? 0 : offset * (plot.width() - 1) / last);
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + 3);
        const QString label = QString::number(firstGeneration + offset);
        const int w = metrics.horizontalAdvance(label);
        const int left = std::clamp(x - w / 2, 0, std::max(0, width() - w));
        painter.drawText(left, plot.bottom() + 3 + metrics.ascent(), label);
    }
}

void PopulationGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto qcolour = [](life::Colour c) { return QColor(life::RedOf(c), life::GreenOf(c), life::BlueOf(c)); };
    painter.fillRect(rect(), qcolour(colours_.background));
    const QRect plot = plotArea();
    paintAxes(painter, plot, qcolour(colours_.alive));
    const auto& figures = record_.Figures();
    if (figures.empty() || plot.width() <= 1) return;
    const int64_t count = record_.Count();
    const int pw = plot.width();
    const double top = std::max(1, record_.MostAlive());
    const double h = plot.height();
    const auto xOf = [&](int64_t offset) {
        return plot.left() + static_cast<int>(count <= 1 ? 0 : offset * (pw - 1) / (count - 1));
    };
    // One point a pixel column, of the generations counted so far.
    const auto counted = static_cast<int64_t>(figures.size());
    const int columns =
        static_cast<int>(std::min<int64_t>(pw, (counted - 1) * (pw - 1) / std::max<int64_t>(1, count - 1) + 1));
    std::vector<QPointF> points(std::max(columns, 1));
    const auto line = [&](auto value, QColor colour) {
        for (int x = 0; x < static_cast<int>(points.size()); ++x) {
            const int64_t g =
                count == 1 ? 0 : std::min<int64_t>(counted - 1, static_cast<int64_t>(x) * (count - 1) / (pw - 1));
            points[x] = QPointF(plot.left() + x, plot.bottom() - h * value(figures[g]) / top);
        }
        painter.setPen(colour);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    };
    line([](const life::PopulationFigures& f) { return f.born; }, qcolour(colours_.born));
    line([](const life::PopulationFigures& f) { return f.died; }, qcolour(colours_.died));
    line([](const life::PopulationFigures& f) { return f.alive; }, qcolour(colours_.alive));
    if (settlesAt && *settlesAt >= firstGeneration && *settlesAt - firstGeneration < count) {
        QPen mark(qcolour(colours_.alive));
        mark.setStyle(Qt::DashLine);
        painter.setPen(mark);
        const int x = xOf(*settlesAt - firstGeneration);
        painter.drawLine(x, plot.top(), x, plot.bottom());
    }
    painter.setPen(qcolour(colours_.current));
    const int at = xOf(record_.Current());
    painter.drawLine(at, plot.top(), at, plot.bottom());
}

void PopulationGraph::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit generationChosen(generationAt(static_cast<int>(event->position().x())));
}

void PopulationGraph::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) emit generationChosen(generationAt(static_cast<int>(event->position().x())));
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
        refresh();
    });
    frames_.setInterval(FrameMilliseconds);
    connect(&frames_, &QTimer::timeout, this, &PopulationWindow::refresh);
    connect(&session_, &BoardSession::fateChanged, this, [this] {
        Graph->settlesAt = session_.fate() ? std::optional<int64_t>(session_.fate()->start) : std::nullopt;
        Graph->update();
    });
}

void PopulationWindow::refresh() {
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
    Graph->firstGeneration = session_.lineStart();
    Graph->settlesAt = session_.fate() ? std::optional<int64_t>(session_.fate()->start) : std::nullopt;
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
    refresh();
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
