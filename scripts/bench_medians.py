#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the medians of model_bench's JSON output (the file named first) as
the tables scripts/bench shows."""

import json
import sys

results = json.load(open(sys.argv[1]))
medians, counters, iteration = {}, {}, {}
for b in results["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"].removesuffix("/manual_time")
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    medians[name] = b["real_time"] * scale
    name = name.split("/min_time:")[0]
    for counter in ("changed_cells", "per_device_pixel_2_over_1"):
        if counter in b:
            counters[name] = b[counter]
    themes = {key.removesuffix("_over_classic"): value for key, value in b.items() if key.endswith("_over_classic")}
    if themes:
        counters[name] = {"classic_us": b["classic_us"], **themes}
    if "iteration_median_us" in b:
        iteration[name] = b["iteration_median_us"]

def us(name):
    return medians[name]

context = results["context"]
print()
print(f"Instruction sets picked on this machine: live cells {context.get('live_cells_step', '?')}, "
      f"the step with tails {context.get('generation_step', '?')}")
print()
print("The step, before (main's byte kernel, B3/S23 only) and now, side by side in one run;")
print("medians of the single iterations, in microseconds, which a busy machine disturbs least")
print(f"  {'ComputeNextGeneration':34} {'main':>8} {'now':>8} {'main/now':>9}")
for scenario, label in (("random_T50", "random board, T = 50"), ("random_T0", "random board, T = 0"),
                        ("still_lifes_T50", "blocks and beehives, T = 50")):
    old, new = iteration[f"Compute/{scenario}/main"], iteration[f"Compute/{scenario}/fast"]
    print(f"    {label:32} {old:8.2f} {new:8.2f} {old / new:8.2f}x")
kernels = sorted(k for k in iteration if k.startswith("Compute/random_T50/kernel_"))
print("  each build of it at T = 50: " +
      ", ".join(f"{k.removeprefix('Compute/random_T50/kernel_')} {iteration[k]:.2f}" for k in kernels))
runs = sorted(k for k in iteration if k.startswith("Compute/random_T50/compact_run_") and not k.endswith("_begin"))
print("  a run's generations between frames, in a compact run: " +
      ", ".join(f"{k.removeprefix('Compute/random_T50/compact_run_')} {iteration[k]:.2f}" for k in runs) +
      f" ({iteration['Compute/random_T50/fast'] / iteration[runs[0]]:.1f}x the step on the grids); the grids written"
      f" back and a run begun again {iteration['Compute/random_T50/compact_run_settle_and_begin']:.2f}")
old = iteration["LiveCells/random/main_per_cell"]
line = iteration["LiveCells/random/LiveWordsStep"]
print(f"  live cells alone, random board: main's per-cell step {old:.2f}, a line of generations (LiveWordsStep) "
      f"{line:.3f} ({old / line:.0f}x), NextLiveCells with its copy {iteration['LiveCells/random/NextLiveCells']:.3f}")
print("  each build of the bit-sliced step: " +
      ", ".join(f"{k.removeprefix('LiveCells/random/kernel_')} {iteration[k]:.3f}"
                for k in sorted(iteration) if k.startswith("LiveCells/random/kernel_")))

print()
print("Every preset and 20 random rules, a random board at T = 50 after 200 generations under the rule")
print("(live cells alone as a line of generations steps them);")
print("medians of the single iterations in microseconds, and each against Life in the same run")
print(f"  {'rule':28} {'with tails':>10} {'/ Life':>7} {'compact run':>12} {'/ Life':>7} {'live cells':>11} {'/ Life':>7}")
rules = [k.split("/")[1] for k in iteration if k.startswith("Rule/") and k.endswith("/with_tails")]
life_tails, life_live = iteration["Rule/Life/with_tails"], iteration["Rule/Life/live_cells"]
life_run = iteration["Rule/Life/compact_run"]
worst_tails = worst_live = worst_run = 0
for rule in rules:
    tails, live = iteration[f"Rule/{rule}/with_tails"], iteration[f"Rule/{rule}/live_cells"]
    run = iteration[f"Rule/{rule}/compact_run"]
    worst_tails, worst_live = max(worst_tails, tails / life_tails), max(worst_live, live / life_live)
    worst_run = max(worst_run, run / life_run)
    print(f"  {rule:28} {tails:10.3f} {tails / life_tails:6.2f}x {run:12.3f} {run / life_run:6.2f}x "
          f"{live:11.3f} {live / life_live:6.2f}x")
print(f"  slowest rule against Life: with tails {worst_tails:.2f}x, in a compact run {worst_run:.2f}x, "
      f"live cells alone {worst_live:.2f}x")

print()
print("Medians, in microseconds")
print(f"  {'ComputeNextGeneration':34} {'fast':>8} {'reference':>10} {'reference/fast':>15}")
for scenario, label in (("random_T50", "random board, T = 50"), ("random_T0", "random board, T = 0"),
                        ("still_lifes_T50", "blocks and beehives, T = 50")):
    fast, reference = us(f"Compute/{scenario}/fast"), us(f"Compute/{scenario}/reference")
    print(f"    {label:32} {fast:8.2f} {reference:10.2f} {reference / fast:14.1f}x")
fast = us("Compute/random_T50/fast")
for build, label in (("baseline", "built for any x86-64"), ("cloned", "with the rule's instruction-set clones")):
    floor = us(f"Floor/increment_grid/{build}")
    print(f"  one read-and-write pass over a grid, {label}: {floor:.2f} (fast rule at T = 50: {fast / floor:.1f}x)")
print(f"  CommitNext: {us('Floor/copy_grid(CommitNext)'):.2f}")
for scenario, label in (("random_T50", "steady, after 200 generations"), ("fresh_T50", "fresh random board")):
    changed = counters[f"FullStep/{scenario}"]
    print(f"  T = 50, {label} ({changed:.0f} cells change):")
    print(f"    full step (compute, PaintChanges, CommitNext): {us(f'FullStep/{scenario}'):7.2f}")
    print(f"    PaintChanges alone:                            {us(f'PaintChanges/{scenario}'):7.2f}")
print(f"  PaintBoard, T = 50: {us('PaintBoard/random_T50'):.2f}")

# At scale 2 a cell is 10 x 10 device pixels, four times the pixels of scale 1.
print()
print("At scale 2 (a high-density screen), in microseconds, and the cost per device pixel against scale 1,")
print("timed in turns with scale 1 in one benchmark")
for name, label in (("PaintChanges/random_T50", "PaintChanges, steady"), ("PaintChanges/fresh_T50", "PaintChanges, fresh"),
                    ("PaintBoard/random_T50", "PaintBoard")):
    one, two = us(name), us(f"{name}/scale_2")
    ratio = counters[f"{name}/scale_2_over_1"]
    print(f"  {label:22} scale 1 {one:7.2f}  scale 2 {two:7.2f}  per device pixel {ratio:.2f}x")

# Every theme drawn in turns with Classic over the same boards in one benchmark.
print()
print("The painters in each theme, live cells apart, against Classic timed in turns in one benchmark")
print("(medians; above 1 is slower)")
rows = (("PaintChanges/random_T50", "PaintChanges, steady"), ("PaintChanges/fresh_T50", "PaintChanges, fresh"),
        ("PaintBoard/random_T50", "PaintBoard"))
figures = [counters[f"{name}/themes_over_classic"] for name, _ in rows]
print(f"  {'':22}" + "".join(f" {label:>22}" for _, label in rows))
print(f"  {'Classic (us)':22}" + "".join(f" {f['classic_us']:22.2f}" for f in figures))
for theme in (key for key in figures[0] if key != "classic_us"):
    print(f"  {theme:22}" + "".join(f" {f[theme]:21.3f}x" for f in figures))
