// SPDX-License-Identifier: GPL-3.0-or-later
#include "Census.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <optional>

#include "Geometry.h"

namespace life {

namespace {

constexpr int N = GridSize;
constexpr int MostAtomsSplit = 12;  // larger groups are kept whole rather than searched

class DisjointSets {
public:
    explicit DisjointSets(size_t size) : parent_(size) { std::iota(parent_.begin(), parent_.end(), 0); }
    int Find(int v) {
        while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
        return v;
    }
    void Join(int a, int b) {
        a = Find(a);
        b = Find(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<int> parent_;
};

// Every live cell of every phase, numbered phase by phase.
struct SpaceTime {
    int period = 0;
    std::vector<int> start;      // the first node of each phase, and one past the last
    std::vector<uint16_t> cell;  // x · N + y of each node
};

SpaceTime Nodes(const std::vector<LiveCells>& phases) {
    SpaceTime nodes;
    nodes.period = static_cast<int>(phases.size());
    for (const LiveCells& phase : phases) {
        nodes.start.push_back(static_cast<int>(nodes.cell.size()));
        for (int w = 0; w < LiveCells::Words; ++w)
            for (uint64_t word = phase.words[w]; word; word &= word - 1)
                nodes.cell.push_back(static_cast<uint16_t>((w >> 1) * N + (w & 1) * 64 + std::countr_zero(word)));
    }
    nodes.start.push_back(static_cast<int>(nodes.cell.size()));
    return nodes;
}

// Nodes are linked within a phase, and a node to what made it in the phase
// before: a cell that stays alive to itself, a cell born to the live cells
// around it. Groups link nodes within two of each other in a phase (nothing
// outside a group ever reaches it); atoms, nodes next to each other, so that
// an atom is an island of touching cells followed through the cycle, the
// smallest piece the community's census splits off.
struct Links {
    DisjointSets groups, atoms;
    explicit Links(size_t nodes) : groups(nodes), atoms(nodes) {}
    void JoinBoth(int a, int b) {
        groups.Join(a, b);
        atoms.Join(a, b);
    }
};

// Line v of the torus for v from −2 to N + 1, without a division.
int Wrapped(int v) {
    static const std::array<int, N + 4> lines = [] {
        std::array<int, N + 4> table{};
        for (int i = 0; i < N + 4; ++i) table[static_cast<size_t>(i)] = OnTorus(i - 2);
        return table;
    }();
    return lines[static_cast<size_t>(v + 2)];
}

void Link(const SpaceTime& nodes, Links& links) {
    std::vector<int> here(N * N, -1);
    auto fill = [&](int t, bool set) {
        for (int i = nodes.start[t]; i < nodes.start[t + 1]; ++i) here[nodes.cell[i]] = set ? i : -1;
    };
    for (int t = 0; t < nodes.period; ++t) {
        fill(t, true);
        for (int i = nodes.start[t]; i < nodes.start[t + 1]; ++i) {
            const int x = nodes.cell[i] / N, y = nodes.cell[i] % N;
            // Half the square around the cell: the other half links from the other end.
            for (int dx = 0; dx <= 2; ++dx) {
                for (int dy = dx ? -2 : 1; dy <= 2; ++dy) {
                    const int j = here[Wrapped(x + dx) * N + Wrapped(y + dy)];
                    if (j < 0) continue;
                    links.groups.Join(i, j);
                    if (dx <= 1 && dy >= -1 && dy <= 1) links.atoms.Join(i, j);
                }
            }
        }
        const int after = (t + 1) % nodes.period;
        for (int i = nodes.start[after]; i < nodes.start[after + 1]; ++i) {
            const int x = nodes.cell[i] / N, y = nodes.cell[i] % N;
            if (here[nodes.cell[i]] >= 0) {
                links.JoinBoth(i, here[nodes.cell[i]]);
                continue;
            }
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (const int j = here[Wrapped(x + dx) * N + Wrapped(y + dy)]; j >= 0) links.JoinBoth(i, j);
        }
        fill(t, false);
    }
}

// An atom's cells phase by phase, each phase's sorted.
struct Atom {
    std::vector<std::vector<uint16_t>> phases;
};

// What a set of atoms does alone, run on the plane through the board's whole cycle.
struct AloneRun {
    bool repeats = false;
    std::string reason;
    int period = 0;
    PlaneCell heading;
    std::vector<PlaneCells> phases;  // its own period's phases, from the settling generation
};

// The largest run of empty lines round the torus ends just before the returned line.
int FirstLine(const bool (&used)[N], int& longestGap) {
    longestGap = 0;
    int first = 0;
    for (int start = 0; start < N; ++start) {
        if (used[start] || !used[OnTorus(start - 1)]) continue;
        int gap = 0;
        while (gap < N && !used[OnTorus(start + gap)]) ++gap;
        if (gap > longestGap) {
            longestGap = gap;
            first = OnTorus(start + gap);
        }
    }
    return first;
}

std::vector<uint16_t> Cells(const std::vector<const Atom*>& atoms, int t) {
    std::vector<uint16_t> cells;
    for (const Atom* atom : atoms) cells.insert(cells.end(), atom->phases[t].begin(), atom->phases[t].end());
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The cells on the plane, from the line after the widest gap round the torus in each direction.
struct Unwrapping {
    PlaneCells cells;
    int left = 0, top = 0;
    int gapX = 0, gapY = 0;
};

Unwrapping Unwrapped(const std::vector<uint16_t>& cells) {
    bool columns[N] = {}, rows[N] = {};
    for (const uint16_t c : cells) {
        columns[c / N] = true;
        rows[c % N] = true;
    }
    Unwrapping plane;
    plane.left = FirstLine(columns, plane.gapX);
    plane.top = FirstLine(rows, plane.gapY);
    for (const uint16_t c : cells) plane.cells.push_back({OnTorus(c / N - plane.left), OnTorus(c % N - plane.top)});
    return plane;
}

bool RepeatsOnTheBoard(const std::vector<const Atom*>& atoms, int own, int period) {
    for (const Atom* atom : atoms)
        for (int t = own; t < period; ++t)
            if (atom->phases[t] != atom->phases[t % own]) return false;
    return true;
}

AloneRun RunAlone(const std::vector<const Atom*>& atoms, int period, const LifeRule& rule) {
    AloneRun result;
    const Unwrapping start = Unwrapped(Cells(atoms, 0));
    std::optional<PlaneRun> run = PlaneRun::Start(start.cells);
    if (!run) {
        result.reason = start.gapX < 3 || start.gapY < 3 ? "wraps around the torus" : "too large to follow";
        return result;
    }
    const PlaneRun first = *run;
    std::vector<uint16_t> seen;
    for (int t = 1; t <= period; ++t) {
        if (!result.period) result.phases.push_back(run->Cells());
        if (!run->Step(rule)) {
            result.reason = "too large to follow";
            return result;
        }
        seen.clear();
        for (const PlaneCell& c : run->Cells())
            seen.push_back(static_cast<uint16_t>(OnTorus(c.x + start.left) * N + OnTorus(c.y + start.top)));
        std::sort(seen.begin(), seen.end());
        if (seen != Cells(atoms, t % period)) {
            result.reason = "does not repeat alone as it does on the board";
            return result;
        }
        if (!result.period) {
            if (const std::optional<PlaneCell> move = first.OffsetTo(*run)) {
                result.period = t;
                result.heading = *move;
            }
        }
        // An object that stays in place repeats its own period; where each of
        // its atoms does so on the board through the rest of the cycle, there
        // is nothing left to run.
        if (result.period && result.heading == PlaneCell{0, 0} && RepeatsOnTheBoard(atoms, result.period, period))
            break;
    }
    if (!result.period) {
        result.reason = "does not repeat alone as it does on the board";
        return result;
    }
    result.repeats = true;
    return result;
}

CensusObject Unnamed(const std::vector<uint16_t>& cells, std::string reason) {
    CensusObject object;
    object.code = "zz_" + std::to_string(cells.size());
    object.reason = std::move(reason);
    for (const uint16_t c : cells) object.cells.push_back({c / N, c % N});
    return object;
}

CensusObject Object(const std::vector<const Atom*>& atoms, const AloneRun& run) {
    if (!run.repeats) return Unnamed(Cells(atoms, 0), run.reason);
    CensusObject object;
    object.period = run.period;
    object.heading = run.heading;
    object.kind = run.period == 1                  ? ObjectKind::StillLife
                  : run.heading == PlaneCell{0, 0} ? ObjectKind::Oscillator
                                                   : ObjectKind::Spaceship;
    object.code = Apgcode(object.kind, run.phases);
    for (const uint16_t c : Cells(atoms, 0)) object.cells.push_back({c / N, c % N});
    return object;
}

// Splits a set of atoms into parts that each repeat alone, as many as a
// search that takes the smallest part first finds; every run is kept.
class Splitter {
public:
    Splitter(std::vector<const Atom*> atoms, int period, const LifeRule& rule)
        : atoms_(std::move(atoms)),
          period_(period),
          rule_(rule),
          runs_(size_t{1} << atoms_.size()),
          split_(size_t{1} << atoms_.size(), Unknown) {}

    uint32_t All() const { return (uint32_t{1} << atoms_.size()) - 1; }

    // The parts as sets of atoms, or empty if not even the whole repeats alone.
    std::vector<uint32_t> Parts() {
        std::vector<uint32_t> parts;
        if (!Split(All())) return parts;
        for (uint32_t rest = All(); rest; rest &= ~split_[rest]) parts.push_back(split_[rest]);
        return parts;
    }

    std::vector<const Atom*> Members(uint32_t set) const {
        std::vector<const Atom*> members;
        for (size_t i = 0; i < atoms_.size(); ++i)
            if ((set >> i) & 1) members.push_back(atoms_[i]);
        return members;
    }

    const AloneRun& Run(uint32_t set) {
        if (!runs_[set]) runs_[set] = RunAlone(Members(set), period_, rule_);
        return *runs_[set];
    }

private:
    static constexpr uint32_t Unknown = ~uint32_t{0}, Impossible = 0;

    // Whether set splits into parts that each repeat alone; split_[set] is then the first part.
    bool Split(uint32_t set) {
        if (!set) return true;
        if (split_[set] != Unknown) return split_[set] != Impossible;
        split_[set] = Impossible;
        const uint32_t lowest = set & (~set + 1), others = set ^ lowest;
        std::vector<uint32_t> parts;
        for (uint32_t sub = others;; sub = (sub - 1) & others) {
            parts.push_back(sub | lowest);
            if (!sub) break;
        }
        std::stable_sort(parts.begin(), parts.end(),
                         [](uint32_t a, uint32_t b) { return std::popcount(a) < std::popcount(b); });
        for (const uint32_t part : parts) {
            if (!Run(part).repeats || !Split(set ^ part)) continue;
            split_[set] = part;
            return true;
        }
        return false;
    }

    std::vector<const Atom*> atoms_;
    int period_;
    const LifeRule& rule_;
    std::vector<std::optional<AloneRun>> runs_;
    std::vector<uint32_t> split_;
};

std::vector<const Atom*> Pointers(const std::vector<Atom>& atoms) {
    std::vector<const Atom*> pointers;
    for (const Atom& atom : atoms) pointers.push_back(&atom);
    return pointers;
}

void GroupObjects(const std::vector<Atom>& atoms, int period, const LifeRule& rule,
                  std::vector<CensusObject>& objects) {
    const std::vector<const Atom*> all = Pointers(atoms);
    if (all.size() > MostAtomsSplit) {
        objects.push_back(Object(all, RunAlone(all, period, rule)));
        return;
    }
    Splitter splitter(all, period, rule);
    const std::vector<uint32_t> parts = splitter.Parts();
    if (parts.empty()) {
        objects.push_back(Object(all, splitter.Run(splitter.All())));
        return;
    }
    for (const uint32_t part : parts) objects.push_back(Object(splitter.Members(part), splitter.Run(part)));
}

std::vector<uint16_t> AllCells(const LiveCells& cells) {
    std::vector<uint16_t> all;
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y)
            if (cells.Get(x, y)) all.push_back(static_cast<uint16_t>(x * N + y));
    return all;
}

}  // namespace

std::vector<CensusObject> TakeCensus(const LiveCells& settled, int period, const LifeRule& rule) {
    std::vector<CensusObject> objects;
    if (settled.Empty()) return objects;
    if (rule.Born(0)) {
        objects.push_back(Unnamed(AllCells(settled), "the rule gives birth on empty ground"));
        return objects;
    }
    if (period < 1 || period > LongestCensusPeriod) {
        objects.push_back(Unnamed(AllCells(settled), "its cycle is too long to follow"));
        return objects;
    }
    std::vector<LiveCells> phases{settled};
    for (int t = 1; t < period; ++t) phases.push_back(NextLiveCells(phases.back(), rule));

    const SpaceTime nodes = Nodes(phases);
    Links links(nodes.cell.size());
    Link(nodes, links);

    // Atoms by group, in the order of their first node, so that the census comes out in board order.
    const size_t count = nodes.cell.size();
    std::vector<int> groupOf(count, -1), atomOf(count, -1);
    std::vector<std::vector<Atom>> groups;
    for (int t = 0; t < period; ++t) {
        for (int i = nodes.start[t]; i < nodes.start[t + 1]; ++i) {
            const int g = links.groups.Find(i), a = links.atoms.Find(i);
            if (groupOf[g] < 0) {
                groupOf[g] = static_cast<int>(groups.size());
                groups.emplace_back();
            }
            std::vector<Atom>& atoms = groups[groupOf[g]];
            if (atomOf[a] < 0) {
                atomOf[a] = static_cast<int>(atoms.size());
                atoms.push_back(Atom{std::vector<std::vector<uint16_t>>(period)});
            }
            atoms[atomOf[a]].phases[t].push_back(nodes.cell[i]);
        }
    }
    for (const std::vector<Atom>& atoms : groups) GroupObjects(atoms, period, rule, objects);
    return objects;
}

}  // namespace life
